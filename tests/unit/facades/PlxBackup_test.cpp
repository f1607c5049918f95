// The agent-request facade over its interface (kind 14): roads, message
// fields, log texts.
#include <cstdarg>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/PlxBackup.h"
#include "EvDebug.h"
#include "ScriptableBackend.h"
#include "VirtualTable.h"
#include "foundation/LogMask.h"

namespace {

// Keeps what the global log writer is given.
class CapturingWriter : public YkLogWriter {
public:
    // Each captured log call keeps its level, the function signature it names, the job id, and the
    // formatted text.
    struct Line {
        int level;
        std::string function;
        long long jobId;
        std::string text;
    };
    std::vector<Line> lines;
    // The writer reports level 10, so the lines the tests look at (levels -1, 3, 5 and 6) are not
    // filtered out.
    int level = 10;

    int getLevel() const override { return level; }
    void writeJobV(int lvl, const char* function, int, long long jobId, int, const char* format,
                   va_list args) override
    {
        char text[8192];
        // Text is formatted into an 8192-byte buffer, which vsnprintf cuts rather than overruns. A
        // null function name is kept as an empty string.
        std::vsnprintf(text, sizeof text, format, args);
        lines.push_back({lvl, function ? function : "", jobId, text});
    }
    // texts returns the texts of one level in the order they were logged.
    std::vector<std::string> texts(int lvl) const
    {
        std::vector<std::string> out;
        for (const Line& l : lines)
            if (l.level == lvl) out.push_back(l.text);
        return out;
    }
};

template <class M>
std::string xmlOf(const M& m)
{
    std::string xml;
    // The agent answers the tests script are built with this helper, so an expected log text can
    // embed the exact answer it was given.
    m.serialize(xml, false);
    return xml;
}

// Requests set kAnyField and answers set kAnyField + 1, so afterwards a message shows separately
// whether its request field survived and whether the answer arrived.
constexpr std::uint32_t kAnyField = 77;   // a field of the tests' own

class PlxBackupTest : public tb::BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // The global writer is saved and replaced. The shared pointer owns the CapturingWriter,
        // and writer_ stays valid until TearDown puts the saved one back.
        saved_ = g_ptrLogWriter;
        writer_ = new CapturingWriter();
        g_ptrLogWriter.reset(writer_);
        EvDebug::setDebugLevel(10);
    }
    void TearDown() override
    {
        // The writer is restored before the base TearDown, so the test's writer is gone before the
        // back end is torn down.
        g_ptrLogWriter = saved_;
        EvDebug::setDebugLevel(1);
        BackendTest::TearDown();
    }
    // The agent answers every request with `answer` and `status`.
    void agentAnswers(std::string answer, int status = 0)
    {
        // answer and status are captured by value, so the handler stays valid after agentAnswers
        // returns.
        backend().on<PlxBackupInterface, 2>([answer, status](unsigned long, unsigned int, std::string& xml) {
            xml = answer;
            return status;
        });
    }
    std::vector<tb::Call> requests() { return backend().calls(PlxBackupInterfaceType, 2); }

    CapturingWriter& writer() { return *writer_; }

private:
    boost::shared_ptr<YkLogWriter> saved_;
    CapturingWriter* writer_ = nullptr;
};

TEST_F(PlxBackupTest, VirtualOrder)
{
    // This pins getPlxBackupInterface at virtual-table entry 2, as for the log monitor.
    EXPECT_EQ(tb::tableEntry(&PlxBackup::getPlxBackupInterface), 2);
}

TEST_F(PlxBackupTest, WithoutBackEnd)
{
    // Without the interface the methods answer in two ways. setSybaseCatalogEntries,
    // getObjectList, getClientBaseVersion and getAssociatedDBInstances return -1, and
    // getVSMemberServers and getUTCToClientLocalTime return YK_GET_INTERFACE_FAILED. The failure
    // text goes either to the log or, for getObjectList, to the captured writer at level -1. The
    // caller's XML stays as it was.
    backend().serve(PlxBackupInterfaceType, false);
    PlxBackup plx;
    std::string xml = "<r/>";
    EXPECT_EQ(plx.setSybaseCatalogEntries(3, xml, nullptr), -1);
    EXPECT_EQ(plx.getErrorString(), "get Interface failed");
    EXPECT_NE(logText().find("[setSybaseCatalogEntries] Internal error failed to get the PlxBackupInterface"),
              std::string::npos);
    EXPECT_EQ(plx.getVSMemberServers(3, xml, nullptr), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(xml, "<r/>");
    Plx::OraObjectList list;
    EXPECT_EQ(plx.getObjectList(0, 5, list), -1);
    EXPECT_EQ(writer().texts(-1), std::vector<std::string>{"Failed to get the handle PlxBackupInterface"});
    EXPECT_EQ(plx.getErrorString(), "get Interface failed");
    Plx::GetUTCToLocalTimeofClient utc;
    EXPECT_EQ(plx.getUTCToClientLocalTime(1, 2, utc, 3), YK_GET_INTERFACE_FAILED);
    std::string version = "v";
    EXPECT_EQ(plx.getClientBaseVersion(4, version), -1);
    App::GetAssociatedDBInstanceListResp resp;
    EXPECT_EQ(plx.getAssociatedDBInstances(4, 80, resp, nullptr), -1);
    EXPECT_NE(logText().find("[getAssociatedDBInstances] Internal error failed to get the PlxBackupInterface"),
              std::string::npos);
    EXPECT_NE(logText().find("[PlxBackup::getPlxBackupInterface] get Interface failed"), std::string::npos);
}

TEST_F(PlxBackupTest, PlainTextRequestsCarryTheCallersNumber)
{
    agentAnswers("<answer/>", 0);
    PlxBackup plx;
    std::string a = "<a/>", b = "<b/>";
    // The caller's number reaches the agent whole, even above 32 bits. Each method sends its own
    // message id, and the agent's answer replaces the caller's text.
    EXPECT_EQ(plx.setSybaseCatalogEntries(0x100000005UL, a, nullptr), 0);
    EXPECT_EQ(plx.getVSMemberServers(9, b, nullptr), 0);
    EXPECT_EQ(a, "<answer/>");
    auto calls = requests();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].arg<unsigned long>(0), 0x100000005UL);
    EXPECT_EQ(calls[0].arg<unsigned int>(1), 380966727u);
    EXPECT_EQ(calls[0].arg<std::string>(2), "<a/>");
    EXPECT_EQ(calls[1].arg<unsigned int>(1), 512645420u);
    EXPECT_FALSE(calls[0].normalRoad);
    EXPECT_EQ(backend().live(), 0);
}

// ---------------------------------------------------------------- Oracle job requests

struct JobCase {
    // Each case gives the message id the agent must receive and the signature that every log line
    // of the call must carry.
    const char* name;
    unsigned int messageId;
    const char* signature;
    bool parsed;      // the answer is read
    bool reset;       // the message is reset before the answer is read
    bool firstGroup;  // texts of the first group
    // Runs the request with a message holding field kAnyField = "request";
    // answer: the agent's text for the class. Reports which fields the
    // message holds afterwards.
    std::function<int(PlxBackup&, long long, const std::string& answerValue, bool& requestKept,
                      bool& answerRead, std::string& answer)>
        run;
};

// The reply is serialised before the call and does not depend on the back end. The request itself
// sends a throwaway first argument: the tests below expect 2 as the first number whatever it
// holds. After the call, the two flags report whether kAnyField still says "request" and whether
// kAnyField + 1 now holds the answer.
template <class M, int (PlxBackup::*Op)(const unsigned int&, const long long&, M&)>
int runJob(PlxBackup& plx, long long jobId, const std::string& answerValue, bool& requestKept, bool& answerRead,
           std::string& answer)
{
    M reply;
    reply.setstring(2, 2, answerValue, reply.getTagID(), kAnyField + 1);
    answer = xmlOf(reply);
    M msg;
    msg.setstring(1, 1, "request", msg.getTagID(), kAnyField);
    unsigned int unused = 0;
    int status = (plx.*Op)(unused, jobId, msg);
    requestKept = msg.getstring(1, 1, msg.getTagID(), kAnyField) == "request";
    answerRead = msg.getstring(2, 2, msg.getTagID(), kAnyField + 1) == answerValue;
    return status;
}

// updateOracleProperties ignores the answer. setBrowseError and fetchRegKeys read it without
// resetting the message first, so the request field stays. The first three cases log in the first
// group's texts.
const JobCase kJobCases[] = {
    {"updateOracleProperties", 381226585,
     "int PlxBackup::updateOracleProperties(const unsigned int&, const longlong_t&, Plx::OraDatabase&)", false,
     false, true, runJob<Plx::OraDatabase, &PlxBackup::updateOracleProperties>},
    {"getObjectList", 379014619,
     "int PlxBackup::getObjectList(const unsigned int&, const longlong_t&, Plx::OraObjectList&)", true, true, true,
     runJob<Plx::OraObjectList, &PlxBackup::getObjectList>},
    {"getDatabaseContent", 382965728,
     "int PlxBackup::getDatabaseContent(const unsigned int&, const longlong_t&, Plx::OraDatabaseContent&)", true,
     true, true, runJob<Plx::OraDatabaseContent, &PlxBackup::getDatabaseContent>},
    {"checkOraPhaseSkip", 378645206,
     "int PlxBackup::checkOraPhaseSkip(const unsigned int&, const longlong_t&, Plx::OraBkpPhaseCheck&)", true, true,
     false, runJob<Plx::OraBkpPhaseCheck, &PlxBackup::checkOraPhaseSkip>},
    {"getDataSize", 380787625,
     "int PlxBackup::getDataSize(const unsigned int&, const longlong_t&, Plx::OraDataSize&)", true, true, false,
     runJob<Plx::OraDataSize, &PlxBackup::getDataSize>},
    {"setBrowseError", 384053248,
     "int PlxBackup::setBrowseError(const unsigned int&, const longlong_t&, Plx::OraBrowseError&)", true, false,
     false, runJob<Plx::OraBrowseError, &PlxBackup::setBrowseError>},
    {"fetchRegKeys", 381233289,
     "int PlxBackup::fetchRegKeys(const unsigned int&, const longlong_t&, Plx::RegKeyList&)", true, false, false,
     runJob<Plx::RegKeyList, &PlxBackup::fetchRegKeys>},
};

TEST_F(PlxBackupTest, JobRequestsSendParseAndTrace)
{
    for (const JobCase& c : kJobCases) {
        backend().reset();
        backend().install();
        writer().lines.clear();
        std::string answer;
        bool kept = false, read = false;
        PlxBackup plx;
        // First pass only to learn the class's answer text.
        c.run(plx, 0, "answered", kept, read, answer);
        backend().reset();
        backend().install();
        writer().lines.clear();
        agentAnswers(answer);
        // The job id is above 32 bits, and every log line must carry it whole.
        EXPECT_EQ(c.run(plx, 0x100000009LL, "answered", kept, read, answer), 0) << c.name;
        auto calls = requests();
        ASSERT_EQ(calls.size(), 1u) << c.name;
        // Every job request sends 2 as the first number, whatever its first argument.
        EXPECT_EQ(calls[0].arg<unsigned long>(0), 2u);
        EXPECT_EQ(calls[0].arg<unsigned int>(1), c.messageId) << c.name;
        EXPECT_NE(calls[0].arg<std::string>(2).find("request"), std::string::npos);
        EXPECT_EQ(read, c.parsed) << c.name;
        EXPECT_EQ(kept, !c.reset) << c.name;
        ASSERT_FALSE(writer().lines.empty());
        for (const auto& l : writer().lines) {
            EXPECT_EQ(l.function, c.signature);
            EXPECT_EQ(l.jobId, 0x100000009LL);
        }
        const std::string& first = writer().lines[0].text;
        // rfind at position 0 is a starts-with test. fetchRegKeys's first line names the "req
        // XML", and the others do not.
        EXPECT_EQ(first.rfind(std::string(c.messageId == 381233289 ? "After serializing req XML errorCode = [0]"
                                                                   : "After serializing XML errorCode = [0]"),
                              0),
                  0u)
            << first;
        if (c.parsed) {
            // A parsed answer adds two level-5 lines, the second showing the answer text. The
            // first group opens it with '{' and the others with '['; both close with ']'.
            ASSERT_EQ(writer().texts(5).size(), 2u) << c.name;
            EXPECT_EQ(writer().texts(5)[1], (c.firstGroup ? "serialized XML = {" : "serialized response XML = [") +
                                                answer + "]");
        }
        EXPECT_EQ(backend().live(), 0);
    }
}

TEST_F(PlxBackupTest, JobRequestFailuresUseTheirGroupsTexts)
{
    for (const JobCase& c : kJobCases) {
        std::string answer;
        bool kept = false, read = false;
        // A request that fails: the message is neither reset nor parsed.
        backend().reset();
        backend().install();
        writer().lines.clear();
        agentAnswers("<ignored/>", 0x66);
        PlxBackup plx;
        // A failed request returns the agent's code and keeps the request field, since nothing is
        // reset or read. The log shows the code in decimal: 0x66 is 102. The second group's text
        // has a space at each end.
        EXPECT_EQ(c.run(plx, 1, "x", kept, read, answer), 0x66) << c.name;
        EXPECT_TRUE(kept);
        EXPECT_EQ(writer().texts(-1),
                  std::vector<std::string>{c.firstGroup ? "Call PlxBackupIfc->handleXMLRequest failed with an error [102]"
                                                        : " Call PlxBackupIfc->handleXMLRequest failed with an error [102] "})
            << c.name;
        if (!c.parsed) continue;
        // An answer that does not parse.
        writer().lines.clear();
        agentAnswers("not xml <");
        int status = c.run(plx, 1, "x", kept, read, answer);
        EXPECT_NE(status, 0) << c.name;
        // Shown by its size and digest only: the parser refuses it.
        const std::string shown = ykservice::maskSecretXml("not xml <");
        const std::string expected =
            c.firstGroup
                ? "XML UnSerialization failed  for str [" + shown + "] errorCode=[" + std::to_string(status) + "]"
                : "XML Unserialize failed for str [" + shown + "] errorCode [" + std::to_string(status) + "]";
        EXPECT_EQ(writer().texts(-1), std::vector<std::string>{expected}) << c.name;
    }
}

TEST_F(PlxBackupTest, UnserialisableMessageIsNotSent)
{
    PlxBackup plx;
    Plx::OraDataSize msg;
    // A string with an embedded zero cannot be serialised. The call returns QM_ERR_UNREPRESENTABLE
    // before any interface is made, and getDataSize's log text ends with a space where
    // getObjectList's does not.
    msg.setstring(1, 1, std::string("a\0b", 3), msg.getTagID(), kAnyField);
    const int status = plx.getDataSize(0, 1, msg);
    EXPECT_EQ(status, QM_ERR_UNREPRESENTABLE);
    EXPECT_EQ(backend().created(), 0);
    EXPECT_EQ(writer().texts(-1), std::vector<std::string>{"XML Serialization failed [10] "});
    Plx::OraObjectList list;
    list.setstring(1, 1, std::string("\0", 1), list.getTagID(), kAnyField);
    writer().lines.clear();
    EXPECT_EQ(plx.getObjectList(0, 1, list), QM_ERR_UNREPRESENTABLE);
    EXPECT_EQ(writer().texts(-1), std::vector<std::string>{"XML Serialization failed [10]"});
    EXPECT_EQ(backend().created(), 0);
}

// ---------------------------------------------------------------- message ids

// Each request goes to the agent once, with its own message id and first
// number, over one interface object that is released.
TEST_F(PlxBackupTest, EveryRequestCarriesItsMessageIdAndFirstNumber)
{
    // first is the number the agent must receive. It is the caller's value for the two text
    // requests, getSybaseArchFileDetails (6) and getUTCToClientLocalTime (5), and 2 for all
    // others.
    struct Case {
        const char* name;
        std::function<void(PlxBackup&)> run;
        unsigned long first;
        unsigned int messageId;
    };
    const Case cases[] = {
        {"setSybaseCatalogEntries",
         [](PlxBackup& p) {
             std::string x = "<a/>";
             p.setSybaseCatalogEntries(7, x, nullptr);
         },
         7, 380966727u},
        {"getVSMemberServers", [](PlxBackup& p) { std::string x = "<a/>"; p.getVSMemberServers(8, x, nullptr); }, 8,
         512645420u},
        {"updateOracleProperties", [](PlxBackup& p) { Plx::OraDatabase m; p.updateOracleProperties(0, 1, m); }, 2,
         381226585u},
        {"getObjectList", [](PlxBackup& p) { Plx::OraObjectList m; p.getObjectList(0, 1, m); }, 2, 379014619u},
        {"getDatabaseContent", [](PlxBackup& p) { Plx::OraDatabaseContent m; p.getDatabaseContent(0, 1, m); }, 2,
         382965728u},
        {"checkOraPhaseSkip", [](PlxBackup& p) { Plx::OraBkpPhaseCheck m; p.checkOraPhaseSkip(0, 1, m); }, 2,
         378645206u},
        {"getDataSize", [](PlxBackup& p) { Plx::OraDataSize m; p.getDataSize(0, 1, m); }, 2, 380787625u},
        {"setBrowseError", [](PlxBackup& p) { Plx::OraBrowseError m; p.setBrowseError(0, 1, m); }, 2, 384053248u},
        {"fetchRegKeys", [](PlxBackup& p) { Plx::RegKeyList m; p.fetchRegKeys(0, 1, m); }, 2, 381233289u},
        {"getOracleDB2RedirectRestorePaths",
         [](PlxBackup& p) { Plx::OracleDB2DatabasePaths m; p.getOracleDB2RedirectRestorePaths(3, 1, m, 0); }, 2,
         373008061u},
        {"getDatabasePathsForClient", [](PlxBackup& p) { Plx::ClientDatabasePaths m; p.getDatabasePathsForClient(m); },
         2, 378837512u},
        {"getRacJobControlHost", [](PlxBackup& p) { Plx::GetRacJobControlHostReq m; p.getRacJobControlHost(m); }, 2,
         383895928u},
        {"disableBlockTrackingOnRacNode",
         [](PlxBackup& p) { Plx::DisableBlockLevelOnRacNodeWorkQReq m; p.disableBlockTrackingOnRacNode(m); }, 2,
         374594934u},
        {"getProxyDBInstallDir",
         [](PlxBackup& p) {
             Plx::GetProxyDBInstallDirReq q;
             Plx::GetProxyDBInstallDirResp r;
             p.getProxyDBInstallDir(q, r);
         },
         2, 374917782u},
        {"getClientBaseVersion", [](PlxBackup& p) { std::string v; p.getClientBaseVersion(12, v); }, 2, 381254488u},
        {"getHanaSnapBackupJobId", [](PlxBackup& p) { int j = 0; p.getHanaSnapBackupJobId("b", j); }, 2, 365122329u},
        {"createNewAppClusterEntities",
         [](PlxBackup& p) {
             Plx::DiscoverAppClusterEntities q;
             Plx::GenericResp r;
             p.createNewAppClusterEntities(q, r);
         },
         2, 371049315u},
        {"getAssociatedDBInstances",
         [](PlxBackup& p) {
             App::GetAssociatedDBInstanceListResp r;
             p.getAssociatedDBInstances(12, 80, r, nullptr);
         },
         2, 516161297u},
        {"getSybaseArchFileDetails",
         [](PlxBackup& p) {
             Plx::SybaseDBBackupInfo i;
             p.getSybaseArchFileDetails(i, 6, 1);
         },
         6, 371855493u},
        {"getUTCToClientLocalTime",
         [](PlxBackup& p) {
             Plx::GetUTCToLocalTimeofClient m;
             p.getUTCToClientLocalTime(5, 12, m, 1700000000ul);
         },
         5, 379697841u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend().reset();
        agentAnswers("<x/>");
        PlxBackup plx;
        c.run(plx);
        const auto calls = requests();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].arg<unsigned long>(0), c.first);
        EXPECT_EQ(calls[0].arg<unsigned int>(1), c.messageId);
        // Exactly one interface object is made per request and none is left alive, so each request
        // releases what it took.
        EXPECT_EQ(backend().created(), 1);
        EXPECT_EQ(backend().live(), 0);
    }
}

// ---------------------------------------------------------------- plain requests

TEST_F(PlxBackupTest, PlainRequestsResetAndParseTheAnswer)
{
    Plx::ClientDatabasePaths reply;
    // The answer fills kAnyField and the request sets kAnyField + 1. After the call only the
    // answer field is set, which shows the message is reset before the answer is read.
    reply.setstring(2, 2, "paths", reply.getTagID(), kAnyField);
    agentAnswers(xmlOf(reply));
    PlxBackup plx;
    Plx::ClientDatabasePaths msg;
    msg.setstring(1, 1, "request", msg.getTagID(), kAnyField + 1);
    EXPECT_EQ(plx.getDatabasePathsForClient(msg), 0);
    EXPECT_EQ(msg.getstring(2, 2, msg.getTagID(), kAnyField), "paths");
    EXPECT_FALSE(msg.isSet(1, msg.getTagID(), kAnyField + 1));
    EXPECT_EQ(requests()[0].arg<unsigned int>(1), 378837512u);
    // These requests log at levels 5 and 6 with job id 0 and the method's full signature.
    EXPECT_EQ(writer().texts(5), std::vector<std::string>{"XML errorCode after serializing request = [0]"});
    EXPECT_EQ(writer().texts(6), std::vector<std::string>{"Response XML [" + xmlOf(reply) + "]"});
    for (const auto& l : writer().lines) {
        EXPECT_EQ(l.function, "int PlxBackup::getDatabasePathsForClient(Plx::ClientDatabasePaths&)");
        EXPECT_EQ(l.jobId, 0);
    }

    Plx::GetProxyDBInstallDirResp dirReply;
    dirReply.setstring(1, 1, "/opt/db", 0, kAnyField);
    agentAnswers(xmlOf(dirReply));
    writer().lines.clear();
    Plx::GetProxyDBInstallDirReq request;
    Plx::GetProxyDBInstallDirResp answer;
    EXPECT_EQ(plx.getProxyDBInstallDir(request, answer), 0);
    EXPECT_EQ(answer.getstring(1, 1, answer.getTagID(), kAnyField), "/opt/db");
    // getProxyDBInstallDir parses into the separate answer object, and its level-5 text spells
    // "error Code" apart.
    EXPECT_EQ(writer().texts(5), std::vector<std::string>{"XML error Code after serializing request = [0]"});
}

TEST_F(PlxBackupTest, PlainRequestFailures)
{
    PlxBackup plx;
    // A failed request returns the agent's code, keeps the request field and writes nothing at
    // level -1.
    agentAnswers("<x/>", 0x70);
    Plx::GetRacJobControlHostReq msg;
    msg.setstring(1, 1, "request", msg.getTagID(), kAnyField);
    EXPECT_EQ(plx.getRacJobControlHost(msg), 0x70);
    EXPECT_EQ(msg.getstring(1, 1, msg.getTagID(), kAnyField), "request");
    EXPECT_TRUE(writer().texts(-1).empty());

    // The answer is shown by its size and digest only: the parser refuses it.
    const std::string shown = ykservice::maskSecretXml("bad");
    struct Case {
        std::function<int(PlxBackup&)> run;
        std::string failure;
    };
    // The four texts differ only in where tabs stand, and the comparison is exact.
    const Case cases[] = {
        {[](PlxBackup& p) { Plx::ClientDatabasePaths m; return p.getDatabasePathsForClient(m); },
         "XML Unserialization failed for response [" + shown + "] errorCode = ["},
        {[](PlxBackup& p) { Plx::GetRacJobControlHostReq m; return p.getRacJobControlHost(m); },
         "XML Unserialization failed for response [" + shown + "] errorCode\t= ["},
        {[](PlxBackup& p) { Plx::DisableBlockLevelOnRacNodeWorkQReq m; return p.disableBlockTrackingOnRacNode(m); },
         "XML Unserialization failed\tfor response [" + shown + "] errorCode = ["},
        {[](PlxBackup& p) {
             Plx::GetProxyDBInstallDirReq q;
             Plx::GetProxyDBInstallDirResp r;
             return p.getProxyDBInstallDir(q, r);
         },
         "XML Unserialization failed\tfor response [" + shown + "] errorCode = ["},
    };
    agentAnswers("bad");
    for (const Case& c : cases) {
        writer().lines.clear();
        int status = c.run(plx);
        EXPECT_NE(status, 0);
        EXPECT_EQ(writer().texts(-1), std::vector<std::string>{c.failure + std::to_string(status) + "]"});
    }
    backend().serve(PlxBackupInterfaceType, false);
    writer().lines.clear();
    // Without the interface the plain requests return -1 and log the handle failure at level -1.
    EXPECT_EQ(cases[0].run(plx), -1);
    EXPECT_EQ(writer().texts(-1), std::vector<std::string>{"Failed to get the handle PlxBackupInterface"});
}

TEST_F(PlxBackupTest, ClusterEntitiesParseWithoutResetAndReportOnlyRealFailures)
{
    Plx::GenericResp reply;
    reply.setstring(2, 2, "done", 0, kAnyField);
    PlxBackup plx;
    Plx::DiscoverAppClusterEntities request;
    Plx::GenericResp answer;
    // createNewAppClusterEntities reads into the answer without a reset, so the preset "mine"
    // stays beside the agent's "done". Both the input and output XML are logged at level 3.
    answer.setstring(1, 1, "mine", 0, kAnyField + 1);

    agentAnswers(xmlOf(reply));
    EXPECT_EQ(plx.createNewAppClusterEntities(request, answer), 0);
    EXPECT_EQ(answer.getstring(2, 2, answer.getTagID(), kAnyField), "done");
    EXPECT_EQ(answer.getstring(1, 1, answer.getTagID(), kAnyField + 1), "mine");
    EXPECT_EQ(requests()[0].arg<unsigned int>(1), 371049315u);
    ASSERT_EQ(writer().texts(3).size(), 2u);
    EXPECT_EQ(writer().texts(3)[0].rfind("Input XML [", 0), 0u);
    EXPECT_EQ(writer().texts(3)[1], "Output XML [" + xmlOf(reply) + "]");

    // The request's own failure stands; a parse failure counts only after
    // a successful request.
    agentAnswers("bad", 0x21);
    EXPECT_EQ(plx.createNewAppClusterEntities(request, answer), 0x21);
    agentAnswers("bad", 0);
    // A status of 0 with an answer that does not parse yields the parser's nonzero code.
    EXPECT_NE(plx.createNewAppClusterEntities(request, answer), 0);

    // A request that cannot be serialised is not sent.
    backend().reset();
    backend().install();
    // The embedded zero makes the request unserialisable: it is not sent and leaves no interface
    // alive.
    request.setstring(1, 1, std::string("\0", 1), request.getTagID(), kAnyField);
    EXPECT_EQ(plx.createNewAppClusterEntities(request, answer), QM_ERR_UNREPRESENTABLE);
    EXPECT_TRUE(requests().empty());
    EXPECT_EQ(backend().live(), 0);
}

// ---------------------------------------------------------------- built messages

constexpr std::uint32_t kSybaseTag = 371855493;
// The tag and field that hold the Sybase details inside the wrapper message.
constexpr std::uint32_t kWrapperTag = 378120374;
constexpr std::uint32_t kWrapperDetails = 6706277;

// The Sybase details inside a request text.
Plx::SybaseDBBackupInfo detailsOf(const std::string& xml)
{
    // The request text is a PlxBackupInfo wrapper. The nested details object is copied out of it
    // through the accessor, so its fields can be checked by tag and field.
    Plx::PlxBackupInfo wrapper;
    EXPECT_EQ(wrapper.unserialize(xml), 0) << xml;
    Plx::SybaseDBBackupInfo info;
    static_cast<QMMessageBase&>(info) =
        wrapper.getObjectAccessor(true, false, 2, 2, kWrapperTag, kWrapperDetails, 22, 205);
    return info;
}

TEST_F(PlxBackupTest, SybaseBackupDetailsRequestFields)
{
    struct Case {
        unsigned int fourth;
        int last;
        std::int64_t kind;
        bool lastSet, fourthSet;
    };
    // A fourth argument of 0 leaves field 3 unset and sends kind 2; a nonzero one sets field 3 and
    // sends kind 1. A last argument of -1 leaves field 9 unset. 0 and -5 are sent as unsigned
    // 32-bit values: -5 becomes 4294967291.
    const Case cases[] = {{0, -1, 2, false, false}, {3, 0, 1, true, true}, {1, -5, 1, true, true}};
    for (const Case& c : cases) {
        backend().reset();
        backend().install();
        std::string sent;
        // The handler returns nothing and answers a wrapper without details. The call still
        // succeeds, and info keeps its own fields.
        backend().on<PlxBackupInterface, 2>([&sent](unsigned long, unsigned int, std::string& xml) {
            sent = xml;
            xml = "<Plx_PlxBackupInfo />";
        });
        PlxBackup plx;
        Plx::SybaseDBBackupInfo info;
        const unsigned int first = 0xFFFFFFFFu, second = 4, instance = 6;
        const long long job = 0x200000001LL;
        EXPECT_EQ(plx.getSybaseDBBackupDetails(info, first, job, second, "db", instance, c.fourth, c.last, nullptr),
                  0);
        ASSERT_EQ(requests().size(), 1u);
        // 0xFFFFFFFF arrives as the first number and in field 1 as 4294967295, not as -1.
        EXPECT_EQ(requests()[0].arg<unsigned long>(0), 0xFFFFFFFFu);
        EXPECT_EQ(requests()[0].arg<unsigned int>(1), kSybaseTag);
        Plx::SybaseDBBackupInfo d = detailsOf(sent);
        EXPECT_EQ(d.getint64(1, kSybaseTag, 1107017), 0xFFFFFFFFLL);
        EXPECT_EQ(d.getint64(10, kSybaseTag, 633272), job);
        EXPECT_EQ(d.getint64(4, kSybaseTag, 3075641), 4);
        EXPECT_EQ(d.getstring(5, 5, kSybaseTag, 3050537), "db");
        EXPECT_EQ(d.getint64(2, kSybaseTag, 12831888), 6);
        EXPECT_EQ(d.isSet(3, kSybaseTag, 9142044), c.fourthSet);
        EXPECT_EQ(d.getint64(19, kSybaseTag, 4209912), c.kind);
        EXPECT_EQ(d.isSet(9, kSybaseTag, 15426173), c.lastSet);
        if (c.lastSet) {
            EXPECT_EQ(d.getint64(9, kSybaseTag, 15426173), std::int64_t(static_cast<unsigned int>(c.last)));
        }
        // An answer without details leaves the request's fields.
        EXPECT_EQ(info.getstring(5, 5, kSybaseTag, 3050537), "db");
    }
}

TEST_F(PlxBackupTest, SybaseAnswerReplacesTheDetails)
{
    Plx::SybaseDBBackupInfo details;
    details.setstring(5, 5, "from agent", kSybaseTag, 3050537);
    Plx::PlxBackupInfo wrapper;
    wrapper.setObjectAccessor(details, 2, 2, kWrapperTag, kWrapperDetails);
    std::string sent;
    backend().on<PlxBackupInterface, 2>([&sent, answer = xmlOf(wrapper)](unsigned long, unsigned int, std::string& xml) {
        sent = xml;
        xml = answer;
    });
    PlxBackup plx;
    Plx::SybaseDBBackupInfo info;
    info.setstring(5, 5, "mine", kSybaseTag, 3050537);
    // Here 0xFFFFFFFF is sent as -1 in field 13, next to kind 3. The agent's details replace info:
    // "mine" becomes "from agent", and field 1 stays unset.
    EXPECT_EQ(plx.getSybaseArchFileDetails(info, 7, 0xFFFFFFFFu), 0);
    Plx::SybaseDBBackupInfo d = detailsOf(sent);
    EXPECT_EQ(d.getint64(19, kSybaseTag, 4209912), 3);
    EXPECT_EQ(d.getint64(13, kSybaseTag, 5714861), -1);
    EXPECT_EQ(requests()[0].arg<unsigned int>(1), kSybaseTag);
    EXPECT_EQ(info.getstring(5, 5, kSybaseTag, 3050537), "from agent");
    EXPECT_FALSE(info.isSet(1, kSybaseTag, 1107017));
    // The details keep their own kind: they serialise again as themselves.
    EXPECT_NE(xmlOf(info).find("Plx_SybaseDBBackupInfo"), std::string::npos);
    EXPECT_NE(logText().find("[PlxBackup::getSybaseArchFileDetails] XML str = ["), std::string::npos);

    backend().answer<PlxBackupInterface, 2>(0x45);
    EXPECT_EQ(plx.getSybaseDBInfo("op", info), 0x45);
    // getSybaseDBInfo answers by reference, and both calls yield the address of the same object.
    EXPECT_EQ(&plx.getSybaseDBInfo("op", info), &plx.getSybaseDBInfo("op", info));
}

TEST_F(PlxBackupTest, RedirectRestorePathsRecordEveryFailure)
{
    constexpr std::uint32_t tag = 373008061;
    PlxBackup plx;
    Plx::OracleDB2DatabasePaths msg;
    agentAnswers("<x/>", 0x33);
    // The agent's failure code is written into field 12. 0xFFFFFFFF goes to field 5 as -1, and the
    // job id keeps all 64 bits in field 6. A last argument of 0 leaves field 19 unset.
    EXPECT_EQ(plx.getOracleDB2RedirectRestorePaths(0xFFFFFFFFu, 0x300000000LL, msg, 0), 0x33);
    EXPECT_EQ(msg.getint64(5, tag, 11371771), -1);
    EXPECT_EQ(msg.getint64(6, tag, 2052042), 0x300000000LL);
    EXPECT_FALSE(msg.isSet(19, tag, 2168846));
    EXPECT_TRUE(msg.isSet(13, tag, 15105854));
    EXPECT_EQ(msg.getint64(12, tag, 12873970), 0x33);
    EXPECT_EQ(requests()[0].arg<unsigned int>(1), tag);
    EXPECT_EQ(writer().lines.back().function,
              "int PlxBackup::getOracleDB2RedirectRestorePaths(const unsigned int&, const longlong_t&, "
              "Plx::OracleDB2DatabasePaths&, const longlong_t&)");

    backend().serve(PlxBackupInterfaceType, false);
    Plx::OracleDB2DatabasePaths other;
    // Without the interface the call returns -1, writes -1 into field 12, and still records the
    // last argument 9 in field 19.
    EXPECT_EQ(plx.getOracleDB2RedirectRestorePaths(1, 2, other, 9), -1);
    EXPECT_EQ(other.getint64(19, tag, 2168846), 9);
    EXPECT_EQ(other.getint64(12, tag, 12873970), -1);
}

TEST_F(PlxBackupTest, UtcTimeRequest)
{
    constexpr std::uint32_t tag = 379697841;
    std::string sent;
    backend().on<PlxBackupInterface, 2>([&sent](unsigned long, unsigned int, std::string& xml) {
        sent = xml;
        return 0x12;
    });
    PlxBackup plx;
    Plx::GetUTCToLocalTimeofClient msg;
    // The first number 0x700000000 reaches the agent whole. 0x100000002 reaches field 1 as its low
    // 32 bits, which is 2.
    EXPECT_EQ(plx.getUTCToClientLocalTime(0x700000000UL, 0x100000002UL, msg, 1700000000UL), 0x12);
    EXPECT_EQ(requests()[0].arg<unsigned long>(0), 0x700000000UL);
    EXPECT_EQ(requests()[0].arg<unsigned int>(1), tag);
    EXPECT_EQ(msg.getint64(1, tag, 2438726), 2);
    EXPECT_EQ(msg.getint64(2, tag, 10530417), 1700000000);
    // A failed call leaves the message as it was sent and logs the failure.
    EXPECT_EQ(xmlOf(msg), sent);   // left as it was sent
    EXPECT_NE(logText().find("[PlxBackup::getUTCToClientLocalTime] Call to PlxBackupIfc->handleXMLRequest() failed"),
              std::string::npos);
}

TEST_F(PlxBackupTest, ClientBaseVersion)
{
    auto answerWith = [](std::int64_t code) {
        Plx::GetClientBaseVersionResp r;
        r.setstring(1, 1, "11.80.5", 376827990, 2909961);
        // The answer carries the version text and an error code inside a nested object, which the
        // tests vary.
        r.getObjectAccessor(true, true, 2, 5, 376827990, 12898824, 22, 422).setint64(1, 1, code, 385007143, 10268693);
        return xmlOf(r);
    };
    std::string sent;
    std::string answer = answerWith(0);
    backend().on<PlxBackupInterface, 2>([&](unsigned long, unsigned int, std::string& xml) {
        sent = xml;
        xml = answer;
    });
    PlxBackup plx;
    std::string version = "preset";
    EXPECT_EQ(plx.getClientBaseVersion(42, version), 0);
    EXPECT_EQ(version, "11.80.5");
    EXPECT_EQ(requests()[0].arg<unsigned int>(1), 381254488u);
    Plx::GetClientBaseVersionReq req;
    ASSERT_EQ(req.unserialize(sent), 0);
    // The request carries the client number 42 inside its nested entity.
    EXPECT_EQ(req.getObjectAccessor(true, false, 1, 1, 381254488, 1242059, 18, 4).getint64(0, 305124270, 2438726), 42);

    // Only the low 32 bits of the code count: 0x100000000 has low bits 0, so the version is taken.
    answer = answerWith(0x100000000LL);   // low 32 bits 0: no error
    version = "preset";
    EXPECT_EQ(plx.getClientBaseVersion(42, version), 0);
    EXPECT_EQ(version, "11.80.5");

    answer = answerWith(5);
    version = "preset";
    writer().lines.clear();
    // A code of 5 still returns 0, but it leaves the caller's version and logs the whole answer at
    // level -1.
    EXPECT_EQ(plx.getClientBaseVersion(42, version), 0);
    EXPECT_EQ(version, "preset");
    EXPECT_EQ(writer().texts(-1), std::vector<std::string>{"Error returned from getClientBaseVersion. Response [" +
                                                           answer + "]"});
    EXPECT_EQ(writer().lines[0].function, "int PlxBackup::getClientBaseVersion(int, std::string&)");
}

TEST_F(PlxBackupTest, HanaSnapBackupJobId)
{
    auto answerWith = [](std::int64_t job) {
        JobManager::JobSummary r;
        r.setint64(1, 1, job, 362365257, 633272);
        return xmlOf(r);
    };
    std::string sent, answer = answerWith(77);
    backend().on<PlxBackupInterface, 2>([&](unsigned long, unsigned int, std::string& xml) {
        sent = xml;
        xml = answer;
    });
    PlxBackup plx;
    int job = -1;
    // The job id is read from the JobSummary answer, and the request carries the internal backup
    // id as a string field.
    EXPECT_EQ(plx.getHanaSnapBackupJobId("bk 1", job), 0);
    EXPECT_EQ(job, 77);
    JobManager::SapHanaBkp req;
    ASSERT_EQ(req.unserialize(sent), 0);
    EXPECT_EQ(req.getstring(2, 2, 365122329, 11809882), "bk 1");
    EXPECT_EQ(requests()[0].arg<unsigned int>(1), 365122329u);
    EXPECT_EQ(writer().texts(6)[0], "Request XML [" + sent + "]");

    answer = answerWith(0);
    job = -1;
    writer().lines.clear();
    // A job id of 0 counts as not found: the call answers 0, leaves the caller's job and logs the
    // id with the answer.
    EXPECT_EQ(plx.getHanaSnapBackupJobId("bk 1", job), 0);
    EXPECT_EQ(job, -1);
    EXPECT_EQ(writer().texts(-1), std::vector<std::string>{"Snap jobid not found for the internalbackupid [bk 1]. "
                                                           "Response [" + answer + "]"});

    backend().answer<PlxBackupInterface, 2>(0x19);
    writer().lines.clear();
    // A failed request returns its code, and the text shows it in decimal: 0x19 is 25.
    EXPECT_EQ(plx.getHanaSnapBackupJobId("bk 1", job), 0x19);
    EXPECT_EQ(writer().texts(-1), std::vector<std::string>{"Failed to get HANA Snap backup jobId.Error code [25]"});
}

TEST_F(PlxBackupTest, AssociatedInstancesParseEvenAfterAFailedRequest)
{
    App::GetAssociatedDBInstanceListResp reply;
    reply.setstring(3, 3, "listed", 515630013, kAnyField);
    std::string sent;
    backend().on<PlxBackupInterface, 2>([&sent, answer = xmlOf(reply)](unsigned long, unsigned int, std::string& xml) {
        sent = xml;
        xml = answer;
        return 0x40;
    });
    PlxBackup plx;
    App::GetAssociatedDBInstanceListResp answer;
    // The answer is read into the caller's object even though the request returned 0x40, and that
    // code is still what the caller gets.
    EXPECT_EQ(plx.getAssociatedDBInstances(12, 80, answer, nullptr), 0x40);
    EXPECT_EQ(answer.getstring(3, 3, 515630013, kAnyField), "listed");
    EXPECT_EQ(requests()[0].arg<unsigned int>(1), 516161297u);
    App::GetAssociatedDBInstanceListReq req;
    ASSERT_EQ(req.unserialize(sent), 0);
    // The request's nested entity carries 80 and the client number 12.
    QMMessageBase& entity = req.getObjectAccessor(true, false, 1, 1, 516161297, 8864517, 18, 5);
    EXPECT_EQ(entity.getint64(0, 315321865, 12057227), 80);
    EXPECT_EQ(entity.getint64(10, 315321865, 2438726), 12);
    EXPECT_NE(logText().find("[getAssociatedDBInstances] Input XML ["), std::string::npos);
}

}  // namespace
