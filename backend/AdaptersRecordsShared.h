// What the two files of the adapters interface's records group
// (AdaptersRecords.cpp, AdaptersKeptRecords.cpp) share: an operation's
// transaction under guarded.
#pragma once

#include <string>

#include "Backend.h"
#include "Store.h"

namespace ykbackend {

// Runs fn inside one read transaction under guarded.
template <class Fn>
int reading(std::string& errText, const char* op, Fn&& fn)
{
    return guarded(errText, op, [&] {
        Session s;
        return s.read([&] { return fn(s); });
    });
}

// Runs fn inside one write transaction under guarded.
template <class Fn>
int writing(std::string& errText, const char* op, Fn&& fn)
{
    return guarded(errText, op, [&] {
        Session s;
        return s.write([&] { return fn(s); });
    });
}

}  // namespace ykbackend
