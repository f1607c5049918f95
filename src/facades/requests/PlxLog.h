// The log lines of the agent requests.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

#include "EvDebug.h"

#include "foundation/LogMask.h"

namespace ykplx {

inline std::string vformat(const char* format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    char small[512];
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) return {};
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    std::string text(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(&text[0], text.size(), format, args);
    text.resize(static_cast<size_t>(n));
    return text;
}

}  // namespace ykplx

// Where a request writes its lines: the global log writer under the
// operation's signature text (with the job id where there is one), or the
// platform debug log under the operation's name.
struct YkPlxLog {
    const char* name;
    long long jobId;
    bool debugLog;

    void trace(int level, int line, const char* format, ...) const __attribute__((format(printf, 4, 5)))
    {
        va_list args;
        va_start(args, format);
        write(level, line, format, args);
        va_end(args);
    }
    void error(int line, const char* format, ...) const __attribute__((format(printf, 3, 4)))
    {
        va_list args;
        va_start(args, format);
        write(-1, line, format, args);
        va_end(args);
    }

    // A request or answer text as a line of this level shows it: masked, and
    // only worked out when the line is written (error lines: level -1).
    std::string shown(int level, const std::string& xml) const
    {
        return writes(level) ? ykservice::maskSecretXml(xml) : std::string();
    }

private:
    bool writes(int level) const
    {
        if (level < 0) return true;
        if (debugLog) return EvDebug::getDebugLevel() >= level;
        YkLogWriter* writer = g_ptrLogWriter.get();
        return writer && writer->getLevel() >= level;
    }
    void write(int level, int line, const char* format, va_list args) const
    {
        if (debugLog) {
            std::string text = ykplx::vformat(format, args);
            EvEvent ev(name);
            if (level < 0) ev.Error(name, "%s", text.c_str());
            else ev.DebugLvl(name, level, "%s", text.c_str());
            return;
        }
        YkLogWriter* writer = g_ptrLogWriter.get();
        if (writer && (level < 0 || writer->getLevel() >= level))
            writer->writeJobV(level, name, line, jobId, 0, format, args);
    }
};

