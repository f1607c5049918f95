// Cloud request id channel over System V shared memory.
#include <cstring>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "AppMgr/Platform.h"
#include "ScriptableBackend.h"
#include "YkThread.h"

namespace {

class CloudReqIdTest : public tb::BackendTest {
protected:
    CloudReqIdTest() : tb::BackendTest(false) {}
    void SetUp() override
    {
        tb::BackendTest::SetUp();
        setString("Base", "dORVANETEMPDIR", home());
    }
    // The key file of the calling thread.
    std::string keyPath() const
    {
        return home() + "/APPMGR_CLOUD_COMM_SHARED_MEMORY_" + std::to_string(::getpid()) + "_" +
               std::to_string(YkThread::getCurrentThreadID());
    }
};

// A segment someone else made for the key, holding 77; removed at the end.
class PlantedSegment {
public:
    explicit PlantedSegment(key_t key) : id_(::shmget(key, 4, IPC_CREAT | IPC_EXCL | 0666))
    {
        const unsigned int value = 77;
        if (void* at = attach()) {
            std::memcpy(at, &value, sizeof value);
            ::shmdt(at);
        }
    }
    ~PlantedSegment()
    {
        if (id_ >= 0) ::shmctl(id_, IPC_RMID, nullptr);
    }
    PlantedSegment(const PlantedSegment&) = delete;
    PlantedSegment& operator=(const PlantedSegment&) = delete;

    bool made() const { return id_ >= 0; }
    // The value it holds, or -1 when it is gone.
    long long value() const
    {
        struct shmid_ds state;
        if (id_ < 0 || ::shmctl(id_, IPC_STAT, &state) != 0) return -1;
        void* at = attach();
        if (!at) return -1;
        unsigned int held = 0;
        std::memcpy(&held, at, sizeof held);
        ::shmdt(at);
        return held;
    }
    // Gives the segment to another user.
    bool giveAway(uid_t uid) const
    {
        struct shmid_ds state;
        if (::shmctl(id_, IPC_STAT, &state) != 0) return false;
        state.shm_perm.uid = uid;
        return ::shmctl(id_, IPC_SET, &state) == 0;
    }

private:
    void* attach() const
    {
        void* at = ::shmat(id_, nullptr, 0);
        return at == reinterpret_cast<void*>(-1) ? nullptr : at;
    }
    int id_;
};

constexpr uid_t kOtherUser = 4242;

TEST_F(CloudReqIdTest, ExportedFunctionsStoreNothing)
{
    EXPECT_TRUE(setAppMgrCloudReqID(42));
    EXPECT_EQ(getAppMgrCloudReqID(), 0u);
    AppMgrShmUtil shm;
    EXPECT_EQ(shm.getAPIRequest().requestId, 0u);   // nothing was written to the channel
}

TEST_F(CloudReqIdTest, ValueIsReadOnceByTheWritingThread)
{
    AppMgrShmUtil writer;
    ASSERT_TRUE(writer.setAPIRequest(0x100000005UL));
    AppMgrShmUtil reader;   // a second object on the same thread addresses the same segment
    EXPECT_EQ(reader.getAPIRequest().requestId, 5u);
    EXPECT_EQ(reader.getAPIRequest().requestId, 0u);
    // The entry names the key file (not its directory) and the key.
    const std::string keyFile = "APPMGR_CLOUD_COMM_SHARED_MEMORY_" + std::to_string(::getpid()) + "_" +
                                std::to_string(YkThread::getCurrentThreadID());
    EXPECT_NE(logText().find("ERROR [AppMgrShmUtil::getAPIRequest] Failed to open shared memory [" + keyFile + "]["),
              std::string::npos)
        << logText();
    EXPECT_NE(logText().find("] to read the AppMgr request id. Error Code = "), std::string::npos);
}

TEST_F(CloudReqIdTest, SecondWriteOverwrites)
{
    AppMgrShmUtil shm;
    ASSERT_TRUE(shm.setAPIRequest(7));
    ASSERT_TRUE(shm.setAPIRequest(9));
    EXPECT_EQ(shm.getAPIRequest().requestId, 9u);
}

TEST_F(CloudReqIdTest, AnotherThreadReadsNothing)
{
    AppMgrShmUtil shm;
    ASSERT_TRUE(shm.setAPIRequest(11));
    unsigned int other = 99;
    std::thread([&other] { other = AppMgrShmUtil().getAPIRequest().requestId; }).join();
    EXPECT_EQ(other, 0u);
    EXPECT_EQ(shm.getAPIRequest().requestId, 11u);
}

TEST_F(CloudReqIdTest, MissingKeyDirectoryFailsCleanly)
{
    setString("Base", "dORVANETEMPDIR", home() + "/no/such/dir");
    AppMgrShmUtil shm;
    EXPECT_FALSE(shm.setAPIRequest(3));
    EXPECT_NE(logText().find("Shared memory key creation failed. -1, 2, "), std::string::npos) << logText();
    // No key can be derived: nothing is attached or deleted.
    EXPECT_EQ(shm.getAPIRequest().requestId, 0u);
    EXPECT_NE(logText().find("Failed to generate ftok key. " + home() + "/no/such/dir/APPMGR_CLOUD_COMM_SHARED_MEMORY_"),
              std::string::npos)
        << logText();
    EXPECT_EQ(logText().find("deleteSharedMemory failed"), std::string::npos);
}

// A key file that is not this user's own regular file keys no segment: the
// segment its key names (made by someone else) is neither written, read
// nor removed.
TEST_F(CloudReqIdTest, AKeyFileThatIsNotThisUsersOwnIsRefused)
{
    const std::string target = home() + "/elsewhere";
    struct Case {
        const char* what;
        bool needsRoot;  // only root can give a file to another user
        void (*plant)(const std::string& keyPath, const std::string& target);
    };
    const Case cases[] = {
        {"symbolic link", false,
         [](const std::string& keyPath, const std::string& target) {
             ::close(::open(target.c_str(), O_CREAT | O_WRONLY, 0600));
             ::symlink(target.c_str(), keyPath.c_str());
         }},
        {"another user's file", true,
         [](const std::string& keyPath, const std::string&) {
             ::close(::open(keyPath.c_str(), O_CREAT | O_WRONLY, 0600));
             ::chown(keyPath.c_str(), kOtherUser, kOtherUser);
         }},
    };
    int ran = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && ::geteuid() != 0) continue;
        ++ran;
        c.plant(keyPath(), target);
        PlantedSegment planted(::ftok(keyPath().c_str(), 0xfefa));
        ASSERT_TRUE(planted.made());
        const std::size_t before = logText().size();
        AppMgrShmUtil shm;
        EXPECT_FALSE(shm.setAPIRequest(5));
        EXPECT_EQ(shm.getAPIRequest().requestId, 0u);
        EXPECT_EQ(planted.value(), 77);
        EXPECT_NE(logText().find("The shared memory key file " + keyPath() + " is not a regular file of this user's",
                                 before),
                  std::string::npos)
            << logText();
        ::unlink(keyPath().c_str());
        ::unlink(target.c_str());
    }
    EXPECT_GE(ran, 1);
}

// A segment that belongs to another user is not used, though the key file
// is this user's: it is neither written, read nor removed.
TEST_F(CloudReqIdTest, ASegmentOfAnotherUserIsRefused)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a segment to another user";
    ::close(::open(keyPath().c_str(), O_CREAT | O_WRONLY, 0600));
    PlantedSegment planted(::ftok(keyPath().c_str(), 0xfefa));
    ASSERT_TRUE(planted.made());
    ASSERT_TRUE(planted.giveAway(kOtherUser));
    AppMgrShmUtil shm;
    EXPECT_FALSE(shm.setAPIRequest(5));
    EXPECT_EQ(shm.getAPIRequest().requestId, 0u);
    EXPECT_EQ(planted.value(), 77);
    EXPECT_NE(logText().find("ERROR [AppMgrShmUtil::setAPIRequest] The shared memory segment ["), std::string::npos)
        << logText();
    EXPECT_NE(logText().find("ERROR [AppMgrShmUtil::getAPIRequest] The shared memory segment ["), std::string::npos);
    ::unlink(keyPath().c_str());
}

}  // namespace
