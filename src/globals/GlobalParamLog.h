// How global-parameter values appear in the log.
#pragma once

#include <string>

// Written in place of a secret value.
constexpr const char* YK_GLOBAL_PARAM_MASKED_VALUE = "******";

// The text to log for a parameter's value: YK_GLOBAL_PARAM_MASKED_VALUE when
// the name is a secret's (ykIsSecretName) or the value is the
// prevent-admin-access marker; otherwise the value itself (valid while value
// lives).
const char* ykGlobalParamLogValue(const std::string& name, const std::string& value);
