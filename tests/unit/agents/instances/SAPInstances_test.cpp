// The SAP and SAP MaxDB instances: every row of AppMgr/rows/SAPInstanceRows.def
// walked, the order of the SAP instance's virtual operations behind the
// Oracle ones, and the MaxDB password getters through the platform cipher.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/DerivedInstances.h"
#include "DatabaseInstanceWalk.h"
#include "InstanceBackend.h"
#include "VirtualTable.h"
#include "SealedText.h"

namespace {

constexpr unsigned long kId = 0x300000041UL;
using tb::sealedOf;

class SAPInstanceTest : public tb::EntityBackendTest {};

TEST_F(SAPInstanceTest, EverySapRow)
{
    std::vector<tb::RowCase<SAPInstance>> rows;
#define YK_CASE_ENTITY SAPInstance
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_SET YK_CASE_SET
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_SAPInstance YK_ROW_SELECTED
#include "AppMgr/rows/SAPInstanceRows.def"
#undef YK_ROW_IN_SAPInstance
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
    EXPECT_EQ(rows.size(), 6u);
    // Behind the Oracle instance's table and its destructor.
    const long first = tb::tableEntry(&OracleInstance::setCrosscheckTimeout) + 3;
    const std::map<std::string, long> pinned = {{"getSAPDataHome", first},      {"setSAPDataHome", first + 1},
                                                {"getSAPExeFolder", first + 2},     {"setSAPExeFolder", first + 3},
                                                {"isUseSAPSecureStore", -1},        {"setUseSAPSecureStore", -1}};
    tb::walkInstanceRows<SAPInstance>(rows, instances, backend(), kId,
                                      [] { return std::make_unique<SAPInstance>(kId); }, pinned);
}

TEST_F(SAPInstanceTest, EveryMaxDbRow)
{
    std::vector<tb::RowCase<SAPforSAPDBInstance>> rows;
#define YK_CASE_ENTITY SAPforSAPDBInstance
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_SET YK_CASE_SET
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_SAPforSAPDBInstance YK_ROW_SELECTED
#include "AppMgr/rows/SAPInstanceRows.def"
#undef YK_ROW_IN_SAPforSAPDBInstance
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
    EXPECT_EQ(rows.size(), 10u);
    tb::walkInstanceRows<SAPforSAPDBInstance>(rows, instances, backend(), kId,
                                              [] { return std::make_unique<SAPforSAPDBInstance>(kId); });
    // The MaxDB instance reads the SAP and Oracle settings of its instance.
    instances.clear();
    instances.put(kId, "SAP Data Home", 1, "/sapdata");
    instances.put(kId, "Use SAP Secure Store", 2, "1");
    SAPforSAPDBInstance maxdb(kId);
    std::string text;
    EXPECT_EQ(maxdb.getSAPDataHome(text, nullptr), 0);
    EXPECT_EQ(text, "/sapdata");
    bool secure = false;
    EXPECT_EQ(maxdb.isUseSAPSecureStore(secure, nullptr), 0);
    EXPECT_TRUE(secure);
}

struct PasswordRow {
    const char* key;
    const char* op;
    const char* message;
    int (SAPforSAPDBInstance::*get)(std::string&, void*);
    int (SAPforSAPDBInstance::*set)(const std::string&, void*);
};

const PasswordRow kPasswords[] = {
    {"SAP MAXDB OS User Password", "getOsUserPwd", "Failed to decrypt the OS User password",
     &SAPforSAPDBInstance::getOsUserPwd, &SAPforSAPDBInstance::setOsUserPwd},
    {"SAP MAXDB DB User Password", "getSapDBUserPwd", "Failed to decrypt the DB User password",
     &SAPforSAPDBInstance::getSapDBUserPwd, &SAPforSAPDBInstance::setSapDBUserPwd},
};

// A stored cipher text reads back in clear; the setter stores what it is
// given.
TEST_F(SAPInstanceTest, PasswordsReadInClear)
{
    for (const PasswordRow& p : kPasswords) {
        SCOPED_TRACE(p.key);
        instances.clear();
        const std::string sealed = sealedOf("s3cret pass");
        SAPforSAPDBInstance maxdb(kId);
        ASSERT_EQ((maxdb.*p.set)(sealed, nullptr), 0);
        EXPECT_EQ(instances.find(kId, p.key)->value, sealed);
        std::string clear = "x";
        EXPECT_EQ((SAPforSAPDBInstance(kId).*p.get)(clear, nullptr), 0);
        EXPECT_EQ(clear, "s3cret pass");
    }
}

// Absent or empty: "" with status 0, and the cipher is never asked (a
// refusal would log).
TEST_F(SAPInstanceTest, EmptyPasswordsSkipTheCipher)
{
    for (const PasswordRow& p : kPasswords) {
        for (bool stored : {false, true}) {
            SCOPED_TRACE(testing::Message() << p.key << (stored ? " stored empty" : " absent"));
            instances.clear();
            if (stored) instances.put(kId, p.key, 1, "");
            const std::string logBefore = logText();
            std::string text = "x";
            SAPforSAPDBInstance maxdb(kId);
            EXPECT_EQ((maxdb.*p.get)(text, nullptr), 0);
            EXPECT_EQ(text, "");
            EXPECT_EQ(logText().find("Failed to decrypt", logBefore.size()), std::string::npos);
        }
    }
}

// A text the cipher refuses: YK_DECRYPT_PSWD_FAILED, stored with its
// message, the stored text in the output, one error line under the
// operation's name and never the text itself.
TEST_F(SAPInstanceTest, RefusedPasswordFailsAndLogs)
{
    const std::string foreign = "clear-text-hunter2";
    for (const PasswordRow& p : kPasswords) {
        SCOPED_TRACE(p.key);
        instances.clear();
        SAPforSAPDBInstance maxdb(kId);
        ASSERT_EQ((maxdb.*p.set)(foreign, nullptr), 0);
        const std::string logBefore = logText();
        std::string text = "kept";
        EXPECT_EQ((maxdb.*p.get)(text, nullptr), YK_DECRYPT_PSWD_FAILED);
        EXPECT_EQ(maxdb.getStatus(), YK_DECRYPT_PSWD_FAILED);
        EXPECT_EQ(maxdb.getErrorString(), p.message);
        EXPECT_EQ(text, foreign);
        const std::string lines = logText().substr(logBefore.size());
        EXPECT_NE(lines.find(p.message), std::string::npos) << lines;
        EXPECT_NE(lines.find(p.op), std::string::npos) << lines;
        EXPECT_EQ(lines.find(foreign), std::string::npos) << "the text reached the log";
    }
    // A failed read: its status, the caller's text kept, nothing logged.
    instances.fail(6, 0xa0001);
    std::string text = "kept";
    EXPECT_EQ(SAPforSAPDBInstance(kId).getOsUserPwd(text, nullptr), 0xa0001);
    EXPECT_EQ(text, "kept");
}

TEST_F(SAPInstanceTest, DeletedThroughEachBase)
{
    instances.put(kId, "SAP Exe Folder", 1, "/exe");
    std::string text;
    Instance* byInstance = new SAPforSAPDBInstance(kId);
    EXPECT_EQ(dynamic_cast<SAPInstance&>(*byInstance).getSAPExeFolder(text, nullptr), 0);
    EXPECT_EQ(text, "/exe");
    delete byInstance;
    OracleInstance* byOracle = new SAPInstance(kId);
    delete byOracle;
    ApplProperties* byProperties = new SAPforSAPDBInstance(kId);
    delete byProperties;
    ApplBackupContent* byContent = new SAPInstance(kId);
    delete byContent;
    EXPECT_EQ(tb::tableEntry(&SAPforSAPDBInstance::getOsUserPwd), -1);
}

}  // namespace
