// System V shared memory.
#include "YKSharedMemUtil.h"

#include <cstring>
#include <fstream>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <gtest/gtest.h>

#include "PlatformTestHome.h"

namespace {

TEST(SharedMemTest, CreateFindAndDelete) {
    TempHome home;
    std::string keyFile = home.dir() + "/shm.key";
    std::ofstream(keyFile) << "k";
    // ftok builds the key from the file's identity and the project id, so the file must exist
    // first; -1 means it could not.
    key_t key = ::ftok(keyFile.c_str(), 0xfefa);
    ASSERT_NE(-1, key);

    YKSharedMemUtil shm;
    void* a = nullptr;
    int ha = -1;
    ASSERT_EQ(0, shm.createSharedMemory(key, 4, &a, ha));
    ASSERT_NE(nullptr, a);
    std::memcpy(a, "\x01\x02\x03\x04", 4);

    void* again = nullptr;
    int hAgain = -1;
    // Creating an existing key is refused with 183 and leaves the out pointer null instead of
    // attaching.
    EXPECT_EQ(183, shm.createSharedMemory(key, 4, &again, hAgain));
    EXPECT_EQ(nullptr, again);

    void* b = nullptr;
    int hb = -1;
    ASSERT_EQ(0, shm.getSharedMemory(key, 4, &b, hb));
    EXPECT_EQ(ha, hb);
    EXPECT_EQ(0, std::memcmp(b, "\x01\x02\x03\x04", 4));
    EXPECT_NE(0, shm.getSharedMemory(key, 1 << 20, &again, hAgain));  // larger than the segment

    // The first mapping is detached directly, so deleteSharedMemory is left with only the second
    // mapping and the handle.
    ASSERT_EQ(0, ::shmdt(a));
    EXPECT_EQ(0, shm.deleteSharedMemory(b, hb));
    EXPECT_NE(0, shm.deleteSharedMemory(nullptr, hb));  // already removed
    // Once the segment is removed, the key no longer resolves.
    EXPECT_NE(0, shm.getSharedMemory(key, 4, &b, hb));
}

}  // namespace
