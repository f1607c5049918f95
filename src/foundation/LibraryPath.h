// Where the process finds a back-end library.
#pragma once

#include <string>

// The two back-end libraries: the network back end, which also carries the
// service requests, and the embedded database back end.
inline constexpr const char kNetworkBackEndLibrary[] = "libYKVevOvuRud.so";
inline constexpr const char kDatabaseBackEndLibrary[] = "libYKAppMgrDB.so";

// name in the process's home directory when it has a focus with a home
// directory, otherwise name alone (found on the loader's path).
std::string backEndLibraryPath(const std::string& name);
