// The stored text of a time zone: "<DS flags>:<offset>:<name>", DS flags
// unsigned ("%lu"), offset signed ("%ld"), the name unchanged and possibly
// holding ':' itself. Shared by every entity that keeps a time zone.
#pragma once

#include <string>

#include "AppMgr/TimeZoneData.h"

namespace yktz {

// Fills tz from text: the defaults {0, 1500, ""} first; the text is split at
// its first two delimiters and everything after the second is the name (cut
// to the record's capacity). A part without a number keeps its default. A
// text with fewer than two delimiters keeps the defaults and writes one debug
// line under logLabel; a null logLabel writes nothing.
void extractTimeZone(const std::string& text, TimeZoneData& tz, const char* logLabel);

// The stored text of tz.
void encodeTimeZone(const TimeZoneData& tz, std::string& text);

// The record of an entity without a time zone: {0, 1500, name}.
void setDefaultTimeZone(TimeZoneData& tz, const std::string& name = std::string());

}  // namespace yktz
