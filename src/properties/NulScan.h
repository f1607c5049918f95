// Where the first NUL byte of a text is. Property names and values are kept
// up to it and a name holding one cannot be stored; both are looked for on
// every record a load makes, and most texts are short, where a word at a
// time inline costs less than a call to memchr.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace ykdetail {
// Non-zero exactly when one of the eight bytes of the word is zero.
inline std::uint64_t zeroByteIn(std::uint64_t word) noexcept
{
    return (word - 0x0101010101010101ull) & ~word & 0x8080808080808080ull;
}
}  // namespace ykdetail

// The offset of the first NUL byte of [text, text + size), or size when the
// text holds none.
inline size_t ykNulAt(const char* text, size_t size) noexcept
{
    if (size > 64) {
        const void* nul = std::memchr(text, 0, size);
        return nul ? static_cast<size_t>(static_cast<const char*>(nul) - text) : size;
    }
    // Whole words, then the last eight bytes (overlapping the words before)
    // or, for a text shorter than a word, its bytes in a word of 0xFF.
    bool found = false;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text + i, 8);
        if (ykdetail::zeroByteIn(word)) {
            found = true;
            break;
        }
    }
    if (!found && i < size) {
        std::uint64_t word = ~std::uint64_t(0);
        if (size >= 8)
            std::memcpy(&word, text + size - 8, 8);
        else
            std::memcpy(&word, text, size);
        found = ykdetail::zeroByteIn(word) != 0;
    }
    if (!found)
        return size;
    for (; i < size; ++i) {
        if (text[i] == '\0')
            return i;
    }
    return size;
}

inline size_t ykNulAt(const std::string& text) noexcept { return ykNulAt(text.data(), text.size()); }

// Whether the text holds a NUL byte (a name that does cannot be stored).
inline bool ykHoldsNul(const std::string& text) noexcept { return ykNulAt(text) != text.size(); }
