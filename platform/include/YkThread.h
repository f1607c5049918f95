// Threads and synchronisation (libYkLib).
#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <pthread.h>
#include <semaphore.h>

class YkForkGuard;

// Re-entrant critical section.
class YkCriticalSectionH {
public:
    YkCriticalSectionH();
    // Also kept usable across fork(), taken there at this rank (YkForkGuard.h).
    explicit YkCriticalSectionH(int forkRank);
    ~YkCriticalSectionH();
    YkCriticalSectionH(const YkCriticalSectionH&) = delete;
    YkCriticalSectionH& operator=(const YkCriticalSectionH&) = delete;
    // wait true: block until held; false: try once. Non-zero when held.
    int enter(bool wait = true);
    void leave();
private:
    std::recursive_mutex m_;
    std::unique_ptr<YkForkGuard> fork_;
};

class YkThread {
public:
    typedef void* (*ThreadFunc)(void*);
    YkThread();
    ~YkThread();   // joins a thread that is still joinable
    YkThread(const YkThread&) = delete;
    YkThread& operator=(const YkThread&) = delete;
    // 0 on success.
    int createThread(ThreadFunc fn, void* arg);
    // Waits for the thread to end; 0 on success.
    int join();
    // Cancels the thread where it stands (kept for callers that need it;
    // prefer a cooperative stop and join()).
    int terminateThread();
    bool isRunning() const { return started_; }
    static unsigned long getCurrentThreadID();
private:
    pthread_t th_{};
    bool started_ = false;
};

// Semaphore known across processes by its name (POSIX named semaphore).
class YkNamedSemaphore {
public:
    // created receives true when this call made the semaphore.
    YkNamedSemaphore(const std::string& name, int initialCount, bool* created, bool flag);
    ~YkNamedSemaphore();       // closes (does not unlink)
    bool isValid() const { return sem_ != SEM_FAILED; }
    int release(int count = 1);  // 0 on success
    int wait();                  // 0 on success
    // 0 when lowered, 1 on time-out, -1 on error.
    int timedWait(unsigned int milliseconds);
    static int unlink(const std::string& name);
    // POSIX name used for a semaphore name ("/" + name with '/' replaced).
    static std::string posixName(const std::string& name);
private:
    sem_t* sem_ = SEM_FAILED;
};
