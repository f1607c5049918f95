// ArgumentInfo: the ordered integer arguments of an event message.
#ifndef YK_ARGUMENTINFO_H
#define YK_ARGUMENTINFO_H

#include <cstddef>
#include <cstdint>
#include <vector>

class ArgumentInfo {
public:
    // Argument codes.
    static constexpr int kInt32 = 5;
    static constexpr int kInt64 = 9;

    // Appends the integer stored at `address`: an int32_t for kInt32, an
    // int64_t for kInt64.  The value is copied now.  0, or non-zero (nothing
    // appended) for a null address or another code.
    int AddArgument(const void* address, int code);
    // Removes every argument.
    void Clear();

    std::size_t Count() const { return m_arguments.size(); }
    // Code and value (32-bit values widened with their sign) of argument i;
    // 0 for i out of range.
    int CodeAt(std::size_t i) const;
    std::int64_t ValueAt(std::size_t i) const;

private:
    struct Argument {
        int code;
        std::int64_t value;
    };
    std::vector<Argument> m_arguments;
};

#endif
