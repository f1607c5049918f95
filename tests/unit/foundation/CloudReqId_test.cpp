// Cloud request id channel over System V shared memory.
#include <string>
#include <thread>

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
};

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

}  // namespace
