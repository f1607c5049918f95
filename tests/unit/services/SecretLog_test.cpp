// No secret reaches the log, whatever the back end answers: every operation
// that logs a request, an answer or a named value, driven at the default
// level and at level 10 with answers that carry a password, a job token and
// credential elements in the shapes a hostile or broken back end can send.
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <sstream>
#include <string>
#include <vector>

#include "AppMgr/AgentQueries.h"
#include "AppMgr/ApplProperty.h"
#include "AppMgr/ClientApplicationList.h"
#include "AppMgr/CloudAppPolicyAssociation.h"
#include "AppMgr/ConfigurationPolicy.h"
#include "AppMgr/CredentialMgrHelper.h"
#include "AppMgr/DoroDaveReplication.h"
#include "AppMgr/ERAppId.h"
#include "AppMgr/JobManagerHelper.h"
#include "AppMgr/JournalEmail.h"
#include "AppMgr/PeltoDrive.h"
#include "AppMgr/QueryExecutor.h"
#include "AppMgr/ServiceHelpers.h"
#include "AppMgr/ykGlobalParam.h"
#include "FailingAllocation.h"
#include "QMMessageClasses.h"
#include "ServiceFixture.h"

namespace {

constexpr std::uint32_t kPasswordTag = 9026203u;
constexpr std::uint32_t kJobTokenTag = 2030652u;
// Every secret below holds this mark; what is no secret does not.
constexpr const char* kMark = "S3cr3t";
const std::string kPassword = std::string("pw-") + kMark;
// What a stored password looks like on the wire: its cipher text.
const std::string kCipherPassword = std::string("1a2b3c4d5e6f") + kMark + "0a0b0c0d";
const std::string kToken = std::string("tok-") + kMark;

// A credential and a token placed in a message of any kind.
void addSecrets(QMMessageBase& message, const std::string& password)
{
    Common::UserPassword credential;
    credential.setstring(1, 1, "admin", credential.getTagID(), 0x1AFCF6u);
    credential.setstring(2, 5, password, credential.getTagID(), kPasswordTag);
    message.setObjectAccessor(credential, 3, 3, message.getTagID(), 4444u);
    message.setstring(4, 4, kToken, message.getTagID(), kJobTokenTag);
}

void replaceAll(std::string& text, const std::string& what, const std::string& with)
{
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// The shapes of an answer: the operation's own answer kind carrying the
// secrets, each shape also under the root of another kind (an answer the
// parser refuses, logged on the failure line).
enum class Shape { WellFormed, Truncated, PaddedTag, CharRefTag, InstructionInField, NamedElements };
const Shape kShapes[] = {Shape::WellFormed, Shape::Truncated,          Shape::PaddedTag,
                         Shape::CharRefTag, Shape::InstructionInField, Shape::NamedElements};

std::string answerText(const QMMessageBase& kind, Shape shape, bool wrongMessage, const std::string& password)
{
    QMMessageBase answer(kind);
    addSecrets(answer, password);
    std::string xml;
    EXPECT_EQ(answer.serializeUTF8(xml), 0);
    const std::string tag = "tag=\"" + std::to_string(kPasswordTag) + "\"";
    switch (shape) {
    case Shape::WellFormed:
        break;
    case Shape::Truncated:
        break;  // below, after the root is chosen
    case Shape::PaddedTag:
        replaceAll(xml, tag, "tag=\" " + std::to_string(kPasswordTag) + " \"");
        break;
    case Shape::CharRefTag:
        replaceAll(xml, tag, "tag=\"&#57;026203\"");
        break;
    case Shape::InstructionInField:
        replaceAll(xml, password, password.substr(0, 3) + "<?x </str> ?>" + password.substr(3));
        break;
    case Shape::NamedElements: {
        const std::string elements = std::string("<password>") + kPassword + "</password><apiKey>key-" + kMark +
                                     "</apiKey><credentials><user>u</user><secret>cred-" + kMark +
                                     "</secret></credentials>";
        const std::size_t close = xml.rfind("</");
        xml.insert(close, elements);
        break;
    }
    }
    if (wrongMessage) {
        // The same fields under a root of another kind.
        const std::size_t nameEnd = xml.find_first_of(" >/");
        const std::string root = xml.substr(1, nameEnd - 1);
        replaceAll(xml, "<" + root, "<App_SomeOtherResp");
        replaceAll(xml, "</" + root + ">", "</App_SomeOtherResp>");
    }
    if (shape == Shape::Truncated) xml.resize(xml.find(password) + password.size());
    return xml;
}

class SecretLogTest : public ServiceTestBase {
protected:
    // Every gateway answers with text: the stored-procedure slots and the
    // XML handler (directly and over the network back end).
    void answerEverywhere(const std::string& text, int status)
    {
        const auto sp = [text, status](unsigned long, const std::string&, std::string& response, std::string&,
                                       void*) {
            response = text;
            return status;
        };
        backend().on<AdaptersInterface, 122>(sp);
        backend().on<AdaptersInterface, 161>(sp);
        backend().on<AdaptersInterface, 162>(sp);
        backend().on<AdaptersInterface, 140>([text, status](unsigned long, unsigned long, std::string& request,
                                                            std::string&, std::string, unsigned long) {
            request = text;
            return status;
        });
    }
};

struct Operation {
    const char* name;
    QMMessageBase (*answerKind)();
    void (*run)();
    int gatewayStatus = 0;  // what every gateway returns with its answer
};

template <class Message>
QMMessageBase kindOf()
{
    return Message();
}
QMMessageBase genericKind() { return QMMessageBase(30, 999); }

void runQuery()
{
    QueryExecutor query;
    query.setQueryId(7);
    query.setParameters("client", "7");
    query.setParameters("dbPassword", kPassword);
    query.setParameters("authToken", kToken);
    App::DbQueryExecutorResp resp;
    query.executeQuery(resp);
}

void runPeltoDriveUser()
{
    PeltoDrive drive;
    int subclient = 0;
    bool associations = false;
    drive.getPeltoDriveSubclientForUser(321, subclient, associations);
}

void runAddRecipients()
{
    JournalEmail journal;
    Plx::JournalRecipientsInfo info;
    addSecrets(info, kPassword);
    std::string err;
    journal.AddRecipients(&info, err, nullptr);
}

const Operation kOperations[] = {
    {"PeltoDrive::getPeltoDriveSubclientForUser", kindOf<App::PeltoDriveAssocCheckResp>, runPeltoDriveUser},
    {"PeltoDrive::isPeltoDriveSubclient", kindOf<App::PeltoDriveAssocCheckResp>,
     [] {
         PeltoDrive drive;
         int user = 0;
         bool pelto = false;
         drive.isPeltoDriveSubclient(5, user, pelto);
     }},
    {"PlxDBUtil::updateDbInfo", kindOf<Plx::GenericResp>,
     [] {
         Plx::DBInfoUpdate update;
         addSecrets(update, kPassword);
         std::string text;
         PlxDBUtil::updateDbInfo(update, text, nullptr);
     }},
    {"QueryExecutor::executeQuery", kindOf<App::DbQueryExecutorResp>, runQuery},
    {"QueryExecutor::executeQuery, the handler fails", kindOf<App::DbQueryExecutorResp>, runQuery, 5},
    {"PeltoDrive::getPeltoDriveSubclientForUser, the gateway fails", kindOf<App::PeltoDriveAssocCheckResp>,
     runPeltoDriveUser, 5},
    {"JournalEmail::AddRecipients, the gateway fails", kindOf<Plx::JuornalRecipientsResp>, runAddRecipients, 5},
    {"ERAppId::getLastSuccessFulDRBackup", kindOf<App::GetLastSuccessfulDRBackupResp>,
     [] {
         ERAppId er;
         std::int64_t job = 0, time = 0;
         er.getLastSuccessFulDRBackup(job, time, "", true, nullptr);
     }},
    {"ERAppId::getDRBackupTimeForDelayStubbing", kindOf<App::GetLastSuccessfulDRBackupResp>,
     [] {
         ERAppId er;
         std::int64_t job = 0, time = 0;
         std::string text;
         er.getDRBackupTimeForDelayStubbing(3, job, time, text, 0, nullptr);
     }},
    {"MSSQLInstanceInterfaceCreate::isMSSQLAGConfigured", kindOf<App::GetSqlClientAndInstanceResp>,
     [] {
         MSSQLInstanceInterfaceCreate sql;
         bool configured = false;
         sql.isMSSQLAGConfigured(configured, nullptr);
     }},
    {"JournalEmail::AddRecipients", kindOf<Plx::JuornalRecipientsResp>, runAddRecipients},
    {"JournalEmail::getRecipients", kindOf<Plx::JuornalRecipientsResp>,
     [] {
         JournalEmail journal;
         Plx::JournalRecipientsInfo query;
         std::vector<Plx::JournalRecipientsInfo> out;
         std::string err;
         journal.getRecipients(&query, &out, err, Plx::ListPropertyLevels(), nullptr);
     }},
    {"SmtpGatewayAlertsReports::SetSmtpGatewayReport", genericKind,
     [] {
         SmtpGatewayAlertsReports reports;
         ExchangeVirtualAgent::SmtpGatewayReport report;
         addSecrets(report, kPassword);
         std::string err;
         reports.SetSmtpGatewayReport(&report, err, nullptr);
     }},
    {"OneDriveUserPolicyAssociation::SetOneDriveUserPolicyAssociations", kindOf<Plx::CloudAppAssociationsResp>,
     [] {
         OneDriveUserPolicyAssociation od;
         Plx::SetCloudAppPolicyAssociationReq request;
         addSecrets(request, kPassword);
         std::string err;
         od.SetOneDriveUserPolicyAssociations(&request, err, nullptr);
     }},
    {"JobManagerHelper::getJobDetails", kindOf<JobManager::JobInfoResp>,
     [] {
         JobManagerHelper helper;
         JobManager::JobInfoResp info;
         helper.getJobDetails(0x7FFFFFFFFFLL, info, nullptr);
     }},
    {"ConfigurationPolicy::getConfigurationPolicy", genericKind,
     [] {
         ConfigurationPolicy policies;
         Plx::ConfigurationPolicy query;
         std::vector<Plx::ConfigurationPolicy> out;
         std::string err;
         policies.getConfigurationPolicy(&query, Plx::LIST_PROPERTY_LEVEL_ALL, &out, err, nullptr);
     }},
    {"ConfigurationPolicy::getSubclientsForConfigurationPolicy", genericKind,
     [] {
         ConfigurationPolicy policies;
         std::string answer;
         policies.getSubclientsForConfigurationPolicy(7, Plx::CONFIGURATION_POLICY_TYPE_JOURNAL,
                                                      Plx::PLX_CONFIGURATION_POLICY_DETAIL_EMAIL, answer, nullptr);
     }},
    {"DoroDaveReplication::getSiteReplication", genericKind,
     [] {
         DoroDaveReplication dd;
         App::DoroDaveReplicationInfo query;
         std::list<App::DoroDaveReplicationInfo> records;
         std::string err;
         dd.getSiteReplication(&query, &records, &err, nullptr);
     }},
    {"ClientApplicationList::getSubclientPoliciesList", genericKind,
     [] {
         ClientApplicationList list;
         std::list<unsigned long> ids;
         std::list<std::string> names;
         std::list<int> values;
         list.getSubclientPoliciesList(ids, names, values, 1, nullptr, 0);
     }},
    {"CredentialMgrHelper::getCredentialsFromAssocIdForEntity", genericKind,
     [] {
         CredentialMgrHelper helper;
         int value = 0, value4 = 0;
         std::string user, password, text3;
         helper.getCredentialsFromAssocIdForEntity(1, 2, value, user, password, text3, value4, nullptr);
     }},
    {"YKGlobalParam::setProperty", genericKind,
     [] {
         YKGlobalParam gp;
         for (const char* name : {"ReportSettingsFTPandHTTPCredentials", "CloudClientSecret", "OAuthSettings",
                                  "SmtpPassword", "ApiKey"})
             gp.setProperty(ApplNativeProperty(name, 7, kPassword, 0), nullptr, true);
     }},
};

TEST_F(SecretLogTest, NoSecretReachesTheLogWhateverTheAnswer)
{
    struct Answer {
        Shape shape;
        bool wrongMessage;
        const std::string* password;
    };
    std::vector<Answer> answers;
    for (Shape shape : kShapes)
        for (bool wrongMessage : {false, true})
            for (const std::string* password : {&kPassword, &kCipherPassword})
                answers.push_back({shape, wrongMessage, password});
    for (int level : {1, 10}) {
        int cases = 0, masked = 0;
        std::vector<std::string> leaks;
        for (const Operation& op : kOperations) {
            for (const Answer& a : answers) {
                backend().reset();
                EvDebug::setDebugLevel(level);
                answerEverywhere(answerText(op.answerKind(), a.shape, a.wrongMessage, *a.password), op.gatewayStatus);
                const std::size_t before = logText().size();
                op.run();
                const std::string log = logText().substr(before);
                ++cases;
                if (log.find("******") != std::string::npos) ++masked;
                if (log.find(kMark) != std::string::npos)
                    leaks.push_back(std::string(op.name) + " shape " + std::to_string(static_cast<int>(a.shape)) +
                                    (a.wrongMessage ? " wrong message" : "") +
                                    (a.password == &kPassword ? " plain" : " cipher") + ": " + log);
            }
        }
        EXPECT_TRUE(leaks.empty()) << leaks.size() << " of " << cases << " cases at level " << level
                                   << " leak a secret; the first:\n"
                                   << (leaks.empty() ? "" : leaks.front());
        // The answers did reach the log, masked.
        EXPECT_GT(masked, cases / 4) << "level " << level;
    }
}

// A refused answer far above the parser's size limit: the log line is cut
// to its share and the text is never copied to be logged.
TEST_F(SecretLogTest, ALargeRefusedAnswerIsLoggedCappedWithoutACopy)
{
    const std::size_t size = QMMessageBase::kMaxXmlBytes + (16u << 20);
    std::string big = "<JobManager_JobInfoResp><str tag=\"9026203\">" + kPassword + "</str>";
    big.resize(size, 'a');
    backend().on<AdaptersInterface, 162>(
        [&big](unsigned long, const std::string&, std::string& response, std::string&, void*) {
            response.swap(big);  // the gateway's own answer, not a copy
        });
    EvDebug::setDebugLevel(10);
    JobManagerHelper helper;
    JobManager::JobInfoResp info;
    tb::largestAllocation = 0;
    EXPECT_NE(helper.getJobDetails(7, info, nullptr), 0);
    const std::size_t largest = tb::largestAllocation;
    EXPECT_LT(largest, std::size_t(1) << 20) << "bytes of the largest allocation";

    const std::string log = logText();
    std::istringstream lines(log);
    std::size_t longest = 0;
    for (std::string line; std::getline(lines, line);) longest = std::max(longest, line.size());
    EXPECT_LE(longest, EvMaxLogTextBytes + 512);
    EXPECT_NE(log.find("(" + std::to_string(size) + " bytes, not a message: "), std::string::npos);
    EXPECT_EQ(log.find(kMark), std::string::npos);
}

}  // namespace
