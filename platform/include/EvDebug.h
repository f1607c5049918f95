// Debug and event log of the base library (libYkLib).
#pragma once
#include <cstdarg>
#include <cstddef>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

class EvMessageContainer;

// One log file shared by every handle created on it. The file lives in the
// directory named by YK_LOG_DIR, or "<home>/Log Files" when that is unset
// (home: see YKPI_Base::getHomeDirectory; $TMPDIR or /tmp when neither is
// set), and is named after the process ("<program>.log"). The default-built
// instance resolves that path again on every write, so a change of
// YK_LOG_DIR / YK_HOME takes effect at once. Writes are serialised and the
// file is renamed to "<file>.1" (replacing an older one) before a line would
// take it past its size limit.
//
// Line format (one entry per line):
//   "YYYY-MM-DD HH:MM:SS.mmm <pid> <tid> <tag> [<label>] <text>"
// tag is "L<level>" or "ERROR"; label is the operation name; text is the
// formatted message with trailing line ends dropped and inner CR/LF turned
// into spaces. A text longer than EvMaxLogTextBytes keeps its first
// EvMaxLogTextBytes bytes followed by "… (N bytes left out)"; a longer text
// is never copied whole. Log files are created readable by their owner only
// (0600), the rotated file too.
constexpr std::size_t EvMaxLogTextBytes = 64u * 1024u;

class EvDebugFileInstance {
public:
    EvDebugFileInstance();
    explicit EvDebugFileInstance(const std::string& filePath);
    ~EvDebugFileInstance();
    EvDebugFileInstance(const EvDebugFileInstance&) = delete;
    EvDebugFileInstance& operator=(const EvDebugFileInstance&) = delete;

    // Full path of the log file.
    std::string getFilePath() const;
    // Size limit in megabytes (0 = the default of 5).
    void setMaxSizeMB(unsigned long long mb);
    // Size limit in bytes (0 = the default); for tests of rotation.
    void setMaxSizeBytes(unsigned long long bytes);
    // Appends one already formatted line (no trailing newline needed).
    void writeLine(const std::string& line);

    struct Impl;
private:
    Impl* impl_;
};

// The library-wide default instance (one per process).
EvDebugFileInstance* EvGetDefaultDebugFileInstance();

class EvDebug {
public:
    EvDebug();                                   // on the default instance
    explicit EvDebug(EvDebugFileInstance* inst);
    virtual ~EvDebug();

    int initialize(unsigned int moduleCode, long long value, bool flag, const std::string& text);
    int setLogFileSize(unsigned long long sizeMB);
    // Re-reads the logging parameters (the level) from the configuration store.
    int refreshAllParams();

    // Writes at level 1.
    void Debug(const char* op, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void DebugLvl(const char* op, int level, const char* format, ...) __attribute__((format(printf, 4, 5)));
    // Writes at a level under the handle's default label (level -1 is
    // always written).
    void debug(int level, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // Always written, labelled as an error.
    void Error(const char* op, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // Formats and writes one entry when level <= the current debug level.
    void handleMsgEventDebug_NEW(int level, const char* op, int, long long, const char* sysName,
                                 const char* format, va_list args);

    // Current level of the process log: section "EventManager", key
    // "AppMgr_DEBUGLEVEL" of the configuration store, default 1; cached and
    // re-read by refreshAllParams().
    static int getDebugLevel();
    // Sets the cached level until the next refreshAllParams().
    static void setDebugLevel(int level);
    // The name of the client this process runs on: section "Base", key
    // "sClientName" of the configuration store, else the host name.
    static std::string getClientName();

protected:
    void writeEntry(const char* tag, const char* op, const std::string& text);
    EvDebugFileInstance* inst_;
    // Label used when a message is written with a null or empty operation name.
    std::string defaultOp_;
};

// An event object of one operation; writes its plain entries through the
// debug log, under its own name when the entry's operation name is empty.
// Kinds of an event argument: a 32-bit int as 4 bytes in little-endian
// order, and a zero-terminated text.
enum EvArgumentKind : int { EV_ARG_INT = 5, EV_ARG_TEXT = 11 };
typedef void (*EvEventCallback)(void* data);

// An event of the event log: initialised once, then given its arguments in
// order, then formatted (evPrintf) or raised (CriticalEvent). Both consume
// the arguments given so far. An event's text comes from the event
// catalogue (the message id's template with %1 .. %9 for the arguments);
// a message id the catalogue does not know reads "Event [0x<id>]" followed
// by its arguments.
class EvEvent : public EvDebug {
public:
    EvEvent();
    explicit EvEvent(const char* name);
    ~EvEvent() override;
    const std::string& getName() const { return name_; }

    // Raises an information event of the message: one "EVENT" line in the
    // debug log, and the sink's call when one is set. 0.
    static int InfoEvent(const EvMessageContainer& message, long long eventNumber, int flags);
    // The message's text from the event catalogue, "%1".."%9" replaced by
    // its arguments, written into buffer (at most size - 1 characters and a
    // terminating NUL). An id without a catalogue text reads
    // "Event message 0x<id>" followed by its arguments. The text's length.
    static int evPrintf(const EvMessageContainer& message, char* buffer, std::size_t size, int flags);
    // The catalogue text of an id (process-wide; an empty text removes it).
    static void setMessageText(int messageId, const std::string& text);
    // The locale of the event log's texts (1033, English).
    static constexpr unsigned long kEnglishLocaleId = 1033;
    static unsigned long getLocaleId();
    // Receives every information event (tests, hosts); null removes it.
    using InfoEventSink = void (*)(const EvMessageContainer& message, long long eventNumber);
    static void setInfoEventSink(InfoEventSink sink);
    using EvDebug::initialize;
    // module and category are kept as they are given; 0.
    int initialize(int module, unsigned long category, int flags, EvEventCallback callback,
                   const std::string& text);
    // data points to 4 little-endian bytes (EV_ARG_INT) or is a text
    // (EV_ARG_TEXT, null reads as ""). Non-zero for another kind.
    int addArgument(const void* data, int kind);
    EvEvent& operator<<(int value);
    EvEvent& operator<<(const char* text);
    // The event's text into buffer, cut to size - 1 bytes and always
    // terminated; the length written, -1 without room for the terminator.
    int evPrintf(unsigned int messageId, char* buffer, std::size_t size, int flags);
    // Writes the event's text to the log as a critical event entry; 0.
    int CriticalEvent(unsigned int messageId, int flags, int options);

    // Number of arguments waiting (tests).
    std::size_t argumentCount() const { return arguments_.size(); }

private:
    std::string eventText(unsigned int messageId) const;

    std::string name_;
    int module_ = 0;
    unsigned long category_ = 0;
    std::vector<std::string> arguments_;
};

// The global log writer: level, function signature, source line, format.
// Entries go to the default instance, level-filtered like EvDebug, with the
// label "<function>:<line>" (just "<function>" when line <= 0).
class YkLogWriter {
public:
    virtual ~YkLogWriter() = default;
    virtual void write(int level, const char* function, int line, const char* format, ...)
        __attribute__((format(printf, 5, 6)));
    // The writer's current level (that of the debug log): a statement is
    // written only when this is at least its level; errors (-1) always are.
    virtual int getLevel() const;
    // A statement of a job: level, function signature, source line, job id
    // (0 for none), flags (0), format. The job id follows the label as
    // "job <id>" when it is not 0.
    void writeJob(int level, const char* function, int line, long long jobId, int flags, const char* format, ...)
        __attribute__((format(printf, 7, 8)));
    virtual void writeJobV(int level, const char* function, int line, long long jobId, int flags,
                           const char* format, va_list args);
};
extern boost::shared_ptr<YkLogWriter> g_ptrLogWriter;
