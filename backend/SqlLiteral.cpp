/*
 * Tells whether a pointer lies inside a read-only loadable segment of the object this code is
 * linked into. On the first call, dl_iterate_phdr visits each loaded object, and
 * collectOwnSegments recognises its own object by the load segment holding its own address. It
 * then records up to eight non-writable load segments. The ranges are cached in a function-local
 * static, so later calls only compare addresses.
 */
#include "SqlLiteral.h"

#include <link.h>

#include <cstdint>

namespace ykbackend {

namespace {

// The read-only loadable segments of this object, by address.
struct ReadOnlySegments {
    static constexpr int kMax = 8;
    std::uintptr_t begin[kMax] = {};
    std::uintptr_t end[kMax] = {};
    int count = 0;
};

bool holds(const dl_phdr_info& info, const ElfW(Phdr)& segment, std::uintptr_t address)
{
    const std::uintptr_t start = info.dlpi_addr + segment.p_vaddr;
    // The test subtracts rather than computing start plus p_memsz, so the end of a segment near
    // the top of the address space cannot overflow.
    return address >= start && address - start < segment.p_memsz;
}

// Called for each loaded object: the one that holds this function gives its
// segments that are loaded without write permission.
int collectOwnSegments(dl_phdr_info* info, size_t, void* data)
{
    const auto self = reinterpret_cast<std::uintptr_t>(&collectOwnSegments);
    bool own = false;
    for (int i = 0; i < info->dlpi_phnum && !own; ++i)
        own = info->dlpi_phdr[i].p_type == PT_LOAD && holds(*info, info->dlpi_phdr[i], self);
    if (!own) return 0;
    auto& out = *static_cast<ReadOnlySegments*>(data);
    for (int i = 0; i < info->dlpi_phnum && out.count < ReadOnlySegments::kMax; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W) != 0) continue;
        out.begin[out.count] = info->dlpi_addr + segment.p_vaddr;
        out.end[out.count] = out.begin[out.count] + segment.p_memsz;
        ++out.count;
    }
    // A nonzero return stops dl_iterate_phdr once the own object has been handled.
    return 1;
}

}  // namespace

bool isOwnLiteral(const char* text)
{
    static const ReadOnlySegments segments = [] {
        ReadOnlySegments found;
        ::dl_iterate_phdr(collectOwnSegments, &found);
        return found;
    }();
    const auto address = reinterpret_cast<std::uintptr_t>(text);
    for (int i = 0; i < segments.count; ++i)
        if (address >= segments.begin[i] && address < segments.end[i]) return true;
    return false;
}

}  // namespace ykbackend
