/*
 * Converts a time zone record to and from its stored text, and resets a record to the state of an
 * entity without a time zone. extractTimeZone starts from that reset, so a text it cannot split
 * yields the defaults, and a part without a number keeps its default.
 */
#include "entities/TimeZoneText.h"

#include <cstdio>

#include "EvDebug.h"

namespace yktz {

namespace {
const char kDelimiter = ':';
}

void setDefaultTimeZone(TimeZoneData& tz, const std::string& name)
{
    tz = TimeZoneData();
    tz.setName(name);
}

void extractTimeZone(const std::string& text, TimeZoneData& tz, const char* logLabel)
{
    setDefaultTimeZone(tz);
    const std::string::size_type first = text.find(kDelimiter);
    // The second delimiter is searched only after the first one. For example, with "1:-300:A:B"
    // first is 1 and second is 6, so the name is "A:B".
    const std::string::size_type second = first == std::string::npos ? first : text.find(kDelimiter, first + 1);
    if (second == std::string::npos) {
        if (logLabel) {
            EvEvent log(logLabel);
            log.Debug(logLabel, "%s", "Bad TimeZone found. Will use default values instead.");
        }
        return;
    }
    // Standard formatted input: leading blanks skipped, the number ends at
    // the first character that cannot continue it, no number leaves the
    // default.
    unsigned long flags = 0;
    if (std::sscanf(text.substr(0, first).c_str(), "%lu", &flags) == 1)
        tz.first = flags;
    long offset = 0;
    // The offset part lies strictly between the two delimiters. With "1::X" its length is zero,
    // sscanf fails, and the default offset stays.
    if (std::sscanf(text.substr(first + 1, second - first - 1).c_str(), "%ld", &offset) == 1)
        tz.second = offset;
    tz.setName(text.substr(second + 1));
}

void encodeTimeZone(const TimeZoneData& tz, std::string& text)
{
    char numbers[64];
    // 64 bytes hold both numbers and both delimiters even when long is 64 bits, since each number
    // takes at most 20 characters.
    std::snprintf(numbers, sizeof numbers, "%lu%c%ld%c", tz.first, kDelimiter, tz.second, kDelimiter);
    text = numbers;
    text += tz.getName();
}

}  // namespace yktz
