// The one rule for names whose values never reach a log: global parameters,
// request parameters, and the elements and attributes of logged XML.
#pragma once

#include <string_view>

// True when name holds (any case) one of the parts that mark a secret:
// "password", "passwd", "pwd", "key", "token", "credential", "secret",
// "auth".
bool ykIsSecretName(std::string_view name);
