// Where a member function stands in its class's table of virtual operations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tb {

// The entry of a member function in its class's virtual table, or -1 for a
// plain member. Under the Itanium C++ ABI a pointer to a virtual member
// function holds 1 + the entry's byte offset.
template <class M>
long tableEntry(M member)
{
    struct {
        std::uintptr_t ptr;
        std::ptrdiff_t adj;
    } rep;
    static_assert(sizeof(member) == sizeof(rep), "not an Itanium member pointer");
    std::memcpy(&rep, &member, sizeof(rep));
    return (rep.ptr & 1U) ? static_cast<long>((rep.ptr - 1) / sizeof(void*)) : -1;
}

}  // namespace tb
