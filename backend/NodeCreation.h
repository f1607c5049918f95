// Who is creating a pending application node, and whether that creator is
// still at work (see AppIdBackend.cpp for the pending mark itself).
//
// The creator of a pending node locks one byte of the lock file
// "<database>-creating" (the byte at the node's row key) from before the
// node commits until its mark is gone. The lock is an open-file-description
// lock: it conflicts between the threads of one process as between
// processes, and the system drops it when its holder ends, however it ends.
// A forked child does not keep its parent's creation locks: the child's
// copies of the lock descriptors are replaced at the fork, so that the lock
// goes with the creator alone.
//
// The mark records which file was locked (its device and inode) and which
// process locked it (boot id, pid and start time). A marked node whose byte
// nobody holds, in the file the mark names, is one whose creator is gone (or
// gave the creation up). When the file at the lock path is no longer the one
// the creator locked (it was removed or replaced while the creator ran), the
// lock cannot be asked: the creator counts as at work for as long as its
// process lives.
#pragma once

#include <cstdint>
#include <string>

namespace ykbackend {

// What a pending mark records of its creator. A mark written before
// creators were recorded has neither, and one whose creator's process is
// not known records no lock file: its creator is asked only through the
// lock file as it now is.
struct CreatorMark {
    std::int64_t lockDev = 0;  // the lock file's device and inode (bit patterns)
    std::int64_t lockIno = 0;
    std::string process;       // "<boot id> <pid> <start time>", "" when not known

    bool recorded() const { return lockDev || lockIno; }
};

// The lock a creator holds on its pending node.
class CreationLock {
public:
    CreationLock() = default;
    ~CreationLock() { release(); }
    CreationLock(const CreationLock&) = delete;
    CreationLock& operator=(const CreationLock&) = delete;

    // Takes the node's byte in the lock file of the database; throws
    // StoreError when it cannot.
    void take(const std::string& databasePath, std::int64_t row);
    // Gives the byte up (closing the descriptor drops the lock).
    void release() noexcept;

    // What the node's mark records of this creator.
    const CreatorMark& mark() const { return mark_; }
    // Whether the lock was taken by this process (false in a forked child,
    // which holds no lock of its parent's and creates nothing for it).
    bool takenHere() const;

private:
    int fd_ = -1;
    bool held_ = false;
    int pid_ = 0;
    CreatorMark mark_;
};

// Whether this thread of this process is the creator of the pending node:
// its own post-create step may resolve or create its node again, and must
// not wait for itself.
bool ownCreation(std::int64_t row);

// Asks whether the creators of pending nodes are at work, with one look at
// the lock file for all of them. When the lock file cannot be asked, the
// creator is taken to be at work: a caller then waits, and never takes back
// a creation that may still answer.
class CreationProbe {
public:
    explicit CreationProbe(const std::string& databasePath);
    ~CreationProbe();
    CreationProbe(const CreationProbe&) = delete;
    CreationProbe& operator=(const CreationProbe&) = delete;

    bool live(std::int64_t row, const CreatorMark& creator) const;

private:
    int fd_ = -1;
    std::int64_t dev_ = 0;
    std::int64_t ino_ = 0;
};

// How long a caller waits for the creator of a pending node: 30 seconds,
// or the milliseconds YK_NODE_CREATION_WAIT_MS gives (1 to 30000).
long creationWaitMs();

}  // namespace ykbackend
