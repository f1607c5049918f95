// A minimal back-end library for the loading tests. Every event is appended
// as one line to "$YK_HOME/tb_backend.txt", so that a test can see which
// library served it and how often it was loaded.
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include "AppMgr/appMgrInterfaces.h"

namespace {

// Serializes the open, append and close sequence in note() among threads, so one line is never
// interleaved with another from this library.
std::mutex noteMutex;
// Counts the Adapters objects built and destroyed; tbBackendCounts reads both so a test can
// compare them.
std::atomic<int> objectsCreated{0};
std::atomic<int> objectsDeleted{0};

// Looks up the file this function's code was loaded from, so notes and responses name the copy of
// the library that did the work.
std::string selfPath()
{
    Dl_info info{};
    // Gives "?" when dladdr cannot resolve the address or reports no file name.
    if (dladdr(reinterpret_cast<void*>(&selfPath), &info) && info.dli_fname) return info.dli_fname;
    return "?";
}

void note(const std::string& line)
{
    const char* home = std::getenv("YK_HOME");
    // Falls back to /tmp when YK_HOME is unset or empty.
    std::string path = std::string(home && *home ? home : "/tmp") + "/tb_backend.txt";
    std::lock_guard<std::mutex> lock(noteMutex);
    // The file is opened again for each note with O_APPEND, so lines from separate loads pile up
    // in one file; if the open fails, the note is dropped.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    std::string data = line + "\n";
    ssize_t n = ::write(fd, data.data(), data.size());
    (void)n;
    ::close(fd);
}

struct LoadNote {
    // The global instance's constructor runs when the library is loaded, writing one "loaded
    // <path>" line for each load.
    LoadNote() { note("loaded " + selfPath()); }
} loadNote;

class Adapters : public AdaptersInterface {
public:
    Adapters() { ++objectsCreated; }
    ~Adapters() override { ++objectsDeleted; }
    int executeGetStoredProcedure(unsigned long, const std::string&, std::string& response, std::string&,
                                  void*) override
    {
        response = selfPath();
        return 0;
    }
    int handleXMLRequest(unsigned long, unsigned long messageId, std::string&, std::string& response, std::string,
                         unsigned long) override
    {
        // Message 5 gives "served 5 by <path>", so a test can tell which loaded copy answered.
        response = "served " + std::to_string(messageId) + " by " + selfPath();
        return 0;
    }
};

}  // namespace

extern "C" {

void* getLibraryInterface(AppMgrLibInterfaceType type)
{
    const char* none = std::getenv("TB_BACKEND_NO_OBJECTS");
    // Returns null for every type when TB_BACKEND_NO_OBJECTS starts with '1', and for any type
    // other than AdaptersInterfaceType.
    if ((none && *none == '1') || type != AdaptersInterfaceType) return nullptr;
    // The caller owns the new object; deleting it through the base pointer bumps objectsDeleted.
    return static_cast<AdaptersInterface*>(new Adapters());
}

// These entry points only record that they were called, in call order, in the note file.
void EnableClientMessageCache(bool enable) { note(enable ? "EnableClientMessageCache 1" : "EnableClientMessageCache 0"); }
void CleanClientSessionPool() { note("CleanClientSessionPool"); }
void TerminateClientSessions() { note("TerminateClientSessions"); }

// Both pointers must be non-null.
void tbBackendCounts(int* created, int* deleted)
{
    *created = objectsCreated.load();
    *deleted = objectsDeleted.load();
}
}
