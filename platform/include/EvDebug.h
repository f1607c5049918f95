// Debug and event log of the base library (libYkLib).
#pragma once
#include <cstdarg>
#include <string>

#include <boost/shared_ptr.hpp>

// One log file shared by every handle created on it. The file lives in the
// directory named by YK_LOG_DIR, or "<home>/Log Files" when that is unset
// (home: see YKPI_Base::getHomeDirectory), and is named after the process
// ("<program>.log"). Writes are serialised and the file is rotated once it
// grows past its size limit.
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
    // Always written, labelled as an error.
    void Error(const char* op, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // Formats and writes one entry when level <= the current debug level.
    void handleMsgEventDebug_NEW(int level, const char* op, int, long long, const char* sysName,
                                 const char* format, va_list args);

    // Current level of the process log: section "EventManager", key
    // "AppMgr_DEBUGLEVEL" of the configuration store, default 1; cached and
    // re-read by refreshAllParams().
    static int getDebugLevel();

protected:
    EvDebugFileInstance* inst_;
};

// An event object of one operation; writes its plain entries through the
// debug log under its own name.
class EvEvent : public EvDebug {
public:
    EvEvent();
    explicit EvEvent(const char* name);
    ~EvEvent() override;
    const std::string& getName() const { return name_; }
private:
    std::string name_;
};

// The global log writer: level, function signature, source line, format.
class YkLogWriter {
public:
    virtual ~YkLogWriter() = default;
    virtual void write(int level, const char* function, int line, const char* format, ...)
        __attribute__((format(printf, 5, 6)));
};
extern boost::shared_ptr<YkLogWriter> g_ptrLogWriter;
