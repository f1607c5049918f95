// The stored form of an entity record: its fields in a fixed order, each
// as 'n' <decimal> ';' (a 64-bit number, its bit pattern as unsigned) or
// 't' <length> ':' <bytes> (a text). A reader that meets the end, or a
// field it cannot parse, leaves the remaining fields as they were, so a
// record stored by an older back end with fewer fields still reads.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

namespace ykbackend {

class RecordWriter {
public:
    template <class T>
    RecordWriter& num(T value)
    {
        out_ += 'n';
        out_ += std::to_string(static_cast<std::uint64_t>(static_cast<std::int64_t>(value)));
        out_ += ';';
        return *this;
    }
    RecordWriter& text(const std::string& value)
    {
        out_ += 't';
        out_ += std::to_string(value.size());
        out_ += ':';
        out_ += value;
        return *this;
    }
    const std::string& str() const { return out_; }

private:
    std::string out_;
};

class RecordReader {
public:
    explicit RecordReader(const std::string& in) : in_(in) {}

    template <class T>
    RecordReader& num(T& value)
    {
        std::uint64_t n = 0;
        if (ok_ && readNumber('n', ';', n)) value = static_cast<T>(static_cast<std::int64_t>(n));
        else ok_ = false;
        return *this;
    }
    RecordReader& text(std::string& value)
    {
        std::uint64_t size = 0;
        if (ok_ && readNumber('t', ':', size) && size <= in_.size() - pos_) {
            value.assign(in_, pos_, static_cast<size_t>(size));
            pos_ += static_cast<size_t>(size);
        } else {
            ok_ = false;
        }
        return *this;
    }
    bool complete() const { return ok_; }

private:
    bool readNumber(char tag, char end, std::uint64_t& out)
    {
        if (pos_ >= in_.size() || in_[pos_] != tag) return false;
        size_t p = pos_ + 1;
        std::uint64_t n = 0;
        size_t digits = 0;
        while (p < in_.size() && in_[p] >= '0' && in_[p] <= '9' && digits < 20) {
            n = n * 10 + static_cast<std::uint64_t>(in_[p] - '0');
            ++p;
            ++digits;
        }
        if (digits == 0 || p >= in_.size() || in_[p] != end) return false;
        pos_ = p + 1;
        out = n;
        return true;
    }

    const std::string& in_;
    size_t pos_ = 0;
    bool ok_ = true;
};

}  // namespace ykbackend
