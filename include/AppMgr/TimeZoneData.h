// The time-zone record shared by the client, application type, subclient and
// Korvel entities: two numbers and a name held inside the record.
#pragma once

#include <cstddef>
#include <string>

struct TimeZoneData {
    // Capacity of the name array, terminating NUL included.
    static constexpr std::size_t NAME_CAPACITY = 128;

    unsigned long first = 0;
    long second = 1500;
    char name[NAME_CAPACITY] = {};

    // Copies `text` into the name array. A text longer than the array holds is
    // cut at the last whole UTF-8 character that fits; the copy always ends
    // with a NUL inside the array.
    void setName(const std::string& text);
    void setName(const char* text);
    std::string getName() const { return std::string(name); }
};

inline void TimeZoneData::setName(const char* text) {
    setName(std::string(text ? text : ""));
}

inline void TimeZoneData::setName(const std::string& text) {
    std::size_t n = text.find('\0');
    if (n == std::string::npos) n = text.size();
    if (n > NAME_CAPACITY - 1) {
        n = NAME_CAPACITY - 1;
        // Do not leave half of a multi-byte character at the end.
        std::size_t lead = n;
        while (lead > 0 && (static_cast<unsigned char>(text[lead]) & 0xC0) == 0x80) --lead;
        n = lead;
    }
    text.copy(name, n);
    name[n] = '\0';
}
