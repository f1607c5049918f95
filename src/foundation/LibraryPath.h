// Where the process finds a back-end library.
#pragma once

#include <string>

// name in the process's home directory when it has a focus with a home
// directory, otherwise name alone (found on the loader's path).
std::string backEndLibraryPath(const std::string& name);
