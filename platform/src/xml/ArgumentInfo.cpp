/*
 * Collects integer arguments given by raw address and type code: AddArgument copies a 32- or
 * 64-bit value into the list, and CodeAt and ValueAt read entries back by position, answering 0
 * past the end.
 */
#include "ArgumentInfo.h"

#include <cstring>

int ArgumentInfo::AddArgument(const void* address, int code)
{
    if (address == nullptr)
        return 1;
    if (code == kInt32) {
        std::int32_t value;
        // memcpy reads the value even from an address not aligned for its type.
        std::memcpy(&value, address, sizeof value);
        m_arguments.push_back({code, value});
        return 0;
    }
    if (code == kInt64) {
        std::int64_t value;
        std::memcpy(&value, address, sizeof value);
        m_arguments.push_back({code, value});
        return 0;
    }
    // Any other code is refused with 1, and nothing is stored.
    return 1;
}

void ArgumentInfo::Clear()
{
    m_arguments.clear();
}

int ArgumentInfo::CodeAt(std::size_t i) const
{
    return i < m_arguments.size() ? m_arguments[i].code : 0;
}

std::int64_t ArgumentInfo::ValueAt(std::size_t i) const
{
    return i < m_arguments.size() ? m_arguments[i].value : 0;
}
