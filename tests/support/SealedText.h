// Passwords as the library stores them: a clear text sealed with YKPassword,
// and a sealed text opened again.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YKPassword.h"

namespace tb {

inline std::string sealedOf(const std::string& clear)
{
    std::vector<char> buffer(1024, '\0');
    unsigned long size = buffer.size();
    YKPassword cipher;
    EXPECT_NE(cipher.encrypt(clear.c_str(), buffer.data(), &size), 0);
    return buffer.data();
}

// "<refused>" where the text does not open.
inline std::string clearOf(const std::string& sealed)
{
    std::vector<char> buffer(1024, '\0');
    unsigned long size = buffer.size();
    YKPassword cipher;
    if (cipher.decrypt(sealed.c_str(), buffer.data(), &size) == 0) return "<refused>";
    return buffer.data();
}

}  // namespace tb
