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
#include "AppMgr/ClientProperties.h"
#include "AppMgr/ClientApplicationList.h"
#include "AppMgr/CloudAppPolicyAssociation.h"
#include "AppMgr/ConfigurationPolicy.h"
#include "AppMgr/CredentialMgrHelper.h"
#include "AppMgr/DoroDaveReplication.h"
#include "AppMgr/ERAppId.h"
#include "AppMgr/JobManagerHelper.h"
#include "AppMgr/JournalEmail.h"
#include "AppMgr/PeltoDrive.h"
#include "AppMgr/PlxBackup.h"
#include "AppMgr/QueryExecutor.h"
#include "AppMgr/ServiceHelpers.h"
#include "AppMgr/Subclient.h"
#include "AppMgr/SubclientConf.h"
#include "AppMgr/SubclientMessages.h"
#include "AppMgr/ykGlobalParam.h"
#include "FailingAllocation.h"
#include "GlobalParamStore.h"
#include "QMMessageClasses.h"
#include "ContentBackend.h"
#include "ServiceFixture.h"
#include "SubclientBackend.h"
#include "VmSubclientAnswer.h"
#include "foundation/LogMask.h"

// The caching question of a client (SecretLogCaching_test.cpp).
void runCachingQuestion();

namespace {

// Tag of the password field in a credential; the hand-written XML fragments below spell the same
// number in their tag attributes.
constexpr std::uint32_t kPasswordTag = 9026203u;
// Tag of the job-token text that addSecrets places directly on a message.
constexpr std::uint32_t kJobTokenTag = 2030652u;
// Every secret below holds this mark; what is no secret does not.
constexpr const char* kMark = "S3cr3t";
// Plain password; it and the cipher text below both carry kMark, so one search of the log for
// kMark finds either.
const std::string kPassword = std::string("pw-") + kMark;
// What a stored password looks like on the wire: its cipher text.
const std::string kCipherPassword = std::string("1a2b3c4d5e6f") + kMark + "0a0b0c0d";
// Job token carrying the mark, so a logged token counts as a leak.
const std::string kToken = std::string("tok-") + kMark;

// A credential and a token placed in a message of any kind.
void addSecrets(QMMessageBase& message, const std::string& password)
{
    // The user name "admin" holds no mark and must stay readable; only the password and the token
    // hold it.
    Common::UserPassword credential;
    credential.setstring(1, 1, "admin", credential.getTagID(), 0x1AFCF6u);
    credential.setstring(2, 5, password, credential.getTagID(), kPasswordTag);
    // The credential goes in as an object under tag 4444 at position 3 and the token as text at
    // position 4, both under the message's own tag.
    message.setObjectAccessor(credential, 3, 3, message.getTagID(), 4444u);
    message.setstring(4, 4, kToken, message.getTagID(), kJobTokenTag);
}

// Replaces every occurrence, resuming the search after the inserted text so a replacement that
// contains the searched text is not matched again: replacing "ab" by "xaby" in "ab" gives "xaby"
// and the next search starts at index 4.
void replaceAll(std::string& text, const std::string& what, const std::string& with)
{
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// The shapes of an answer: the operation's own answer kind carrying the
// secrets, each shape also under the root of another kind (an answer the
// parser refuses, logged on the failure line).
enum class Shape { WellFormed, Truncated, PaddedTag, CharRefTag, InstructionInField, NamedElements };
// WellFormed sends the serialized answer as is; Truncated cuts it right after the password;
// PaddedTag pads the password tag number with spaces; CharRefTag writes its first digit as a
// character reference; InstructionInField splits the password with a processing instruction
// holding a closing tag; NamedElements appends password, key and credential elements named as
// such.
const Shape kShapes[] = {Shape::WellFormed, Shape::Truncated,          Shape::PaddedTag,
                         Shape::CharRefTag, Shape::InstructionInField, Shape::NamedElements};

// Builds the answer text: a copy of the given kind with the secrets added, serialized, then
// reshaped; wrongMessage renames the root so the parser refuses the answer and logs it on its
// failure line.
std::string answerText(const QMMessageBase& kind, Shape shape, bool wrongMessage, const std::string& password)
{
    QMMessageBase answer(kind);
    addSecrets(answer, password);
    std::string xml;
    EXPECT_EQ(answer.serializeUTF8(xml), 0);
    // The exact attribute a serialized password field carries; PaddedTag and CharRefTag rewrite it
    // so it no longer matches this text.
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
        // Both passwords have three characters before kMark, so the split leaves kMark whole and
        // the leak check still finds it.
        replaceAll(xml, password, password.substr(0, 3) + "<?x </str> ?>" + password.substr(3));
        break;
    case Shape::NamedElements: {
        const std::string elements = std::string("<password>") + kPassword + "</password><apiKey>key-" + kMark +
                                     "</apiKey><credentials><user>u</user><secret>cred-" + kMark +
                                     "</secret></credentials>";
        // The last "</" opens the root's closing tag, so the inserted elements become the root's
        // final children.
        const std::size_t close = xml.rfind("</");
        xml.insert(close, elements);
        break;
    }
    }
    if (wrongMessage) {
        // The same fields under a root of another kind.
        const std::size_t nameEnd = xml.find_first_of(" >/");
        const std::string root = xml.substr(1, nameEnd - 1);
        // Both the opening and the closing root tags are renamed, so the text stays as well formed
        // as the shape left it.
        replaceAll(xml, "<" + root, "<App_SomeOtherResp");
        replaceAll(xml, "</" + root + ">", "</App_SomeOtherResp>");
    }
    // Cut last, after any root rename, so the text ends right after the first password and the
    // root is never closed.
    if (shape == Shape::Truncated) xml.resize(xml.find(password) + password.size());
    return xml;
}

// The subclient the subclient rows work on; its disk-cleanup list names a
// group, so the group is looked up through the back end.
constexpr unsigned long kSubclientId = 7;

class SecretLogTest : public ServiceTestBase {
protected:
    // Stores a disk-cleanup file-type list naming the "%Documents%" group as a serialized property
    // of subclient kSubclientId.
    void SetUp() override
    {
        ServiceTestBase::SetUp();
        App::DiskCleanupFileTypes types;
        // One group name in the file-type list; the property is stored as the list's serialized
        // text.
        ykmsg::setTexts(types, ykmsg::kDiskCleanupFileTypes, std::vector<std::string>{"%Documents%"});
        std::string typesText;
        ASSERT_EQ(types.serialize(typesText, false), 0);
        subclients.addSubclient({kSubclientId, "sc", "GUID-7", 0x1, 0, 0, 2});
        subclients.put(kSubclientId, "DiskCleanup File Types", 1, typesText);
    }

    // Every gateway answers with text: the stored-procedure slots, the XML
    // handler (directly and over the network back end), the agent requests,
    // the subclients' file-type lookup and the credential manager (text is
    // the password and the credential text it hands back). The data-aging
    // switch is on, so that the alert list is asked for.
    void answerEverywhere(const std::string& text, int status)
    {
        // The subclient store serves the backend first; its file-type lookup then answers with the
        // same text.
        subclients.serve(backend());
        subclients.fileTypesAnswer = text;
        // Agent requests over PlxBackupInterface get the text and status back.
        backend().on<PlxBackupInterface, 2>([text, status](unsigned long, unsigned int, std::string& xml) {
            xml = text;
            return status;
        });
        // Credential manager slot: the user stays "admin" while the password and the third text
        // both carry the answer text, so any logged credential would show the secret.
        backend().on<AdaptersInterface, 176>([text, status](int, int, int&, std::string& user, std::string& password,
                                                            std::string& text3, int&, void*) {
            user = "admin";
            password = text;
            text3 = text;
            return status;
        });
        // The parameter store is cleared so each case starts with only the data-aging switch set.
        params.clear();
        params.stored["bDisableDataAgingOnFileAnomaly"] = "true";
        params.serve(backend());
        // One handler for the three stored-procedure slots 122, 161 and 162, each writing the text
        // into its response argument.
        const auto sp = [text, status](unsigned long, const std::string&, std::string& response, std::string&,
                                       void*) {
            response = text;
            return status;
        };
        backend().on<AdaptersInterface, 122>(sp);
        backend().on<AdaptersInterface, 161>(sp);
        backend().on<AdaptersInterface, 162>(sp);
        // Slot 140 hands the text back through its request argument.
        backend().on<AdaptersInterface, 140>([text, status](unsigned long, unsigned long, std::string& request,
                                                            std::string&, std::string, unsigned long) {
            request = text;
            return status;
        });
        // One subclient in every subclient list (the virtual-machine backup
        // set's parent is asked for over it).
        tb::answerOneVmSubclient(backend());
    }

    // Subclients and their properties, served to the backend again by each answerEverywhere call.
    tb::SubclientStore subclients;
    // Global parameters served to the backend; cleared and refilled for each case.
    tb::GlobalParamStore params;
};

// One logging operation under test: answerKind makes the empty message answerText fills, and run
// drives the service once.
struct Operation {
    const char* name;
    QMMessageBase (*answerKind)();
    void (*run)();
    int gatewayStatus = 0;  // what every gateway returns with its answer
};

// A default-constructed message of the given kind, used as an operation's answer kind.
template <class Message>
QMMessageBase kindOf()
{
    return Message();
}
// A blank message, used as the answer kind by the operations that name it.
QMMessageBase genericKind() { return QMMessageBase(30, 999); }

// The parameters named dbPassword and authToken carry secrets, so the logged request must mask
// them as well as the answer.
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

void runDbInfoUpdate()
{
    // The update request itself carries the secrets, so its request log is checked along with the
    // answer.
    Plx::DBInfoUpdate update;
    addSecrets(update, kPassword);
    std::string text;
    PlxDBUtil::updateDbInfo(update, text, nullptr);
}

void runSelectiveSync()
{
    PeltoDriveSelectiveSyncHelper helper(321, 9, 12);
    std::vector<App::PeltoDriveContent> content;
    helper.getContent(content);
}

void runPolicyNodes()
{
    ConfigurationPolicy policies;
    std::string answer;
    policies.getNodesAssociatedForConfigurationPolicy(7, Plx::CONFIGURATION_POLICY_TYPE_JOURNAL,
                                                      Plx::PLX_CONFIGURATION_POLICY_DETAIL_EMAIL, answer, nullptr);
}

void runAddRecipients()
{
    JournalEmail journal;
    Plx::JournalRecipientsInfo info;
    addSecrets(info, kPassword);
    std::string err;
    journal.AddRecipients(&info, err, nullptr);
}

// An alert list whose file-activity anomaly alert is active, so that the
// data-aging switch is sent as well.
QMMessageBase activeAnomalyAlert()
{
    // The item's inner object holds the alert name; field 12 of the item is set to 0.
    YKGui::AlertListResp answer;
    YKGui::AlertListItem item;
    item.getObjectAccessor(true, true, 1, 1, 16777220u, 9013596u, 1, 50)
        .setstring(2, 2, "File Activity Anomaly Alert", 16777219u, 3373707u);
    item.setint64(12, 12, 0, 16777220u, 13488114u);
    answer.getlistobject(1, 1, 16778218u, 13738010u, true).push_back(item);
    return answer;
}

// A client-version answer that carries an error code.
QMMessageBase failedClientVersion()
{
    // The error code 7 sits at field 1 of a nested object of the answer.
    Plx::GetClientBaseVersionResp answer;
    answer.getObjectAccessor(true, true, 2, 5, 376827990u, 12898824u, 22, 422)
        .setint64(1, 1, 7, 385007143u, 10268693u);
    return answer;
}

void runSourceJobs()
{
    // The jobs request carries the secrets and runs against subclient kSubclientId from SetUp.
    Subclient subclient(kSubclientId);
    std::vector<Plx::BLRFSSourceJobs> jobs(1);
    addSecrets(jobs[0], kPassword);
    subclient.setBLRSCSourceBackupJobs(jobs, nullptr);
}

void runVmParent()
{
    VSAVMBackupSet vm;
    unsigned long parent = 0;
    vm.GetParentInstanceFromChildBackupSet(8, parent);
}

void runProxyClients()
{
    ClientProperties client(12);
    std::vector<unsigned long> ids;
    client.getOpenVMSProxyClientList(ids, 1, nullptr);
}

void runAnomalyFlag()
{
    ClientProperties client(12);
    client.setAnomalyFlag(1, nullptr);
}

// The database agents' requests, one of each kind of exchange.
void runOraObjectList()
{
    // The request message carries the secrets, so both the sent request and the agent's answer are
    // logged masked.
    PlxBackup agent;
    Plx::OraObjectList list;
    addSecrets(list, kPassword);
    agent.getObjectList(1, 0x7FFFFFFFFLL, list);
}

void runRestorePaths()
{
    PlxBackup agent;
    Plx::OracleDB2DatabasePaths paths;
    agent.getOracleDB2RedirectRestorePaths(3, 0x7FFFFFFFFLL, paths, 5);
}

void runDatabasePaths()
{
    PlxBackup agent;
    Plx::ClientDatabasePaths paths;
    addSecrets(paths, kPassword);
    agent.getDatabasePathsForClient(paths);
}

void runAppClusterEntities()
{
    PlxBackup agent;
    Plx::DiscoverAppClusterEntities request;
    addSecrets(request, kPassword);
    Plx::GenericResp answer;
    agent.createNewAppClusterEntities(request, answer);
}

void runSybaseDetails()
{
    PlxBackup agent;
    Plx::SybaseDBBackupInfo info;
    // The password is also passed as a plain argument, not only inside a message.
    agent.getSybaseDBBackupDetails(info, 1, 0x7FFFFFFFFLL, 2, kPassword, 3, 4, 5, nullptr);
}

void runUtcToClientTime()
{
    PlxBackup agent;
    Plx::GetUTCToLocalTimeofClient msg;
    agent.getUTCToClientLocalTime(4, 12, msg, 1700000000ul);
}

void runSybaseCatalog()
{
    PlxBackup agent;
    // Catalog text from the caller with the password under the password tag number.
    std::string xml =
        std::string(R"(<Plx_SybaseCatalog><str tag="9026203">)") + kPassword + "</str></Plx_SybaseCatalog>";
    agent.setSybaseCatalogEntries(1, xml, nullptr);
}

// Each operation runs against every answer; entries ending in 5 make every gateway return 5, so
// the failure paths and their log lines run too.
const Operation kOperations[] = {
    {"PeltoDrive::getPeltoDriveSubclientForUser", kindOf<App::PeltoDriveAssocCheckResp>, runPeltoDriveUser},
    {"PeltoDrive::isPeltoDriveSubclient", kindOf<App::PeltoDriveAssocCheckResp>,
     [] {
         PeltoDrive drive;
         int user = 0;
         bool pelto = false;
         drive.isPeltoDriveSubclient(5, user, pelto);
     }},
    {"PeltoDriveSelectiveSyncHelper::getContent", kindOf<App::GetPeltoDriveSelectiveSyncContentResp>,
     runSelectiveSync},
    {"PeltoDriveSelectiveSyncHelper::getContent, the handler fails",
     kindOf<App::GetPeltoDriveSelectiveSyncContentResp>, runSelectiveSync, 5},
    {"PlxDBUtil::updateDbInfo", kindOf<Plx::GenericResp>, runDbInfoUpdate},
    {"PlxDBUtil::updateDbInfo, the gateway fails", kindOf<Plx::GenericResp>, runDbInfoUpdate, 5},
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
    {"ConfigurationPolicy::getNodesAssociatedForConfigurationPolicy", genericKind, runPolicyNodes},
    {"ConfigurationPolicy::getNodesAssociatedForConfigurationPolicy, the gateway fails", genericKind,
     runPolicyNodes, 5},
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
         // The credential manager writes the answer text into user, password and text3; none of it
         // may be logged.
         helper.getCredentialsFromAssocIdForEntity(1, 2, value, user, password, text3, value4, nullptr);
     }},
    {"CredentialMgrHelper::getCredentialsFromAssocIdForEntity, the manager fails", genericKind,
     [] {
         CredentialMgrHelper helper;
         int value = 0, value4 = 0;
         std::string user, password, text3;
         helper.getCredentialsFromAssocIdForEntity(1, 2, value, user, password, text3, value4, nullptr);
     },
     5},
    {"ClientProperties::getOpenVMSProxyClientList", kindOf<App::BackupConfigurationNodes>, runProxyClients},
    {"ClientProperties::getOpenVMSProxyClientList, the gateway fails", kindOf<App::BackupConfigurationNodes>,
     runProxyClients, 5},
    {"ClientProperties::setAnomalyFlag", activeAnomalyAlert, runAnomalyFlag},
    {"ClientProperties::setAnomalyFlag, the handler fails", activeAnomalyAlert, runAnomalyFlag, 5},
    {"ClientGroupCachingParams::isCachingEnabledOnClient", kindOf<App::GetCachingParameters>, runCachingQuestion},
    {"ClientGroupCachingParams::isCachingEnabledOnClient, the gateway fails", kindOf<App::GetCachingParameters>,
     runCachingQuestion, 5},
    {"Subclient::setBLRSCSourceBackupJobs", genericKind, runSourceJobs},
    {"Subclient::setBLRSCSourceBackupJobs, the gateway fails", genericKind, runSourceJobs, 5},
    {"VSAVMBackupSet::GetParentInstanceFromChildBackupSet", kindOf<JobManager::GetJMJobDataLinkResp>, runVmParent},
    {"VSAVMBackupSet::GetParentInstanceFromChildBackupSet, the gateway fails",
     kindOf<JobManager::GetJMJobDataLinkResp>, runVmParent, 5},
    {"PlxBackup::getObjectList", kindOf<Plx::OraObjectList>, runOraObjectList},
    {"PlxBackup::getObjectList, the agent fails", kindOf<Plx::OraObjectList>, runOraObjectList, 5},
    {"PlxBackup::getOracleDB2RedirectRestorePaths", kindOf<Plx::OracleDB2DatabasePaths>, runRestorePaths},
    {"PlxBackup::getDatabasePathsForClient", kindOf<Plx::ClientDatabasePaths>, runDatabasePaths},
    {"PlxBackup::getDatabasePathsForClient, the agent fails", kindOf<Plx::ClientDatabasePaths>, runDatabasePaths,
     5},
    {"PlxBackup::createNewAppClusterEntities", kindOf<Plx::GenericResp>, runAppClusterEntities},
    {"PlxBackup::createNewAppClusterEntities, the agent fails", kindOf<Plx::GenericResp>, runAppClusterEntities, 5},
    {"PlxBackup::getSybaseDBBackupDetails", kindOf<Plx::PlxBackupInfo>, runSybaseDetails},
    {"PlxBackup::getSybaseDBBackupDetails, the agent fails", kindOf<Plx::PlxBackupInfo>, runSybaseDetails, 5},
    {"PlxBackup::getUTCToClientLocalTime", kindOf<Plx::GetUTCToLocalTimeofClient>, runUtcToClientTime},
    {"PlxBackup::setSybaseCatalogEntries", genericKind, runSybaseCatalog},
    {"Subclient::getExpandedDiskCleanupFileTypes", kindOf<App::FileTypesAndExtensionsResp>,
     [] {
         Subclient subclient(kSubclientId);
         std::list<std::string> types;
         subclient.getExpandedDiskCleanupFileTypes(types, nullptr);
     }},
    {"SubclientConf::getFilters2", kindOf<App::FileTypesAndExtensionsResp>,
     [] {
         SubclientConf subclient(kSubclientId);
         BackupContent filters;
         subclient.getFilters2(4, filters, nullptr, false, true, false, false);
     }},
    {"ApplBackupContent::getXMLContentDifference", genericKind,
     [] {
         // Items the caller gives that are no SharePoint item.
         const std::string item = std::string(R"(<ZARiz_SharePointItem><str tag="9026203">)") + kPassword;
         // The first item never closes its field, the second does; both hold the password.
         BackupContent first = tb::contentOf({item}), second = tb::contentOf({item + "</str>"});
         BackupContent::ItemList out;
         ApplBackupContent::getXMLContentDifference(first, second, out, true);
         ApplBackupContent::getXMLCaseContentDifference(first, second, out);
     }},
    {"PlxBackup::getClientBaseVersion", failedClientVersion,
     [] {
         PlxBackup agent;
         std::string version;
         agent.getClientBaseVersion(12, version);
     }},
    {"PlxBackup::getHanaSnapBackupJobId", kindOf<JobManager::JobSummary>,
     [] {
         PlxBackup agent;
         int job = 0;
         agent.getHanaSnapBackupJobId("internal-1", job);
     }},
    {"YKGlobalParam::setProperty", genericKind,
     [] {
         YKGlobalParam gp;
         // Property names that hold credentials or keys; each is set to kPassword and the value
         // must not appear in the log.
         for (const char* name : {"ReportSettingsFTPandHTTPCredentials", "CloudClientSecret", "OAuthSettings",
                                  "SmtpPassword", "ApiKey"})
             gp.setProperty(ApplNativeProperty(name, 7, kPassword, 0), nullptr, true);
     }},
};

TEST_F(SecretLogTest, NoSecretReachesTheLogWhateverTheAnswer)
{
    // One answer: its shape, whether its root names another kind, and which password it carries.
    struct Answer {
        Shape shape;
        bool wrongMessage;
        const std::string* password;
    };
    std::vector<Answer> answers;
    // 6 shapes, 2 roots and 2 passwords give 24 answers for each operation.
    for (Shape shape : kShapes)
        for (bool wrongMessage : {false, true})
            for (const std::string* password : {&kPassword, &kCipherPassword})
                answers.push_back({shape, wrongMessage, password});
    // The default level 1 and level 10, at which more is logged.
    for (int level : {1, 10}) {
        int cases = 0, masked = 0;
        std::vector<std::string> leaks;
        for (const Operation& op : kOperations) {
            for (const Answer& a : answers) {
                // Resetting drops the previous case's handlers; the debug level is set again after
                // the reset.
                backend().reset();
                EvDebug::setDebugLevel(level);
                // The answer text is built fresh for each case from the operation's own answer
                // kind.
                answerEverywhere(answerText(op.answerKind(), a.shape, a.wrongMessage, *a.password), op.gatewayStatus);
                // Only the log written from here on belongs to this case.
                const std::size_t before = logText().size();
                op.run();
                const std::string log = logText().substr(before);
                ++cases;
                // Counts the cases whose log shows the mask, which shows the answer reached the
                // log at all.
                if (log.find("******") != std::string::npos) ++masked;
                // Any kMark in the case's log is a leak; the entry names the operation, shape
                // number, root and password kind, followed by the log.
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
    // 16 MiB beyond the parser's size limit.
    const std::size_t size = QMMessageBase::kMaxXmlBytes + (16u << 20);
    // Opens a root and a password field holding the secret and never closes them; the rest is
    // padding with 'a'.
    std::string big = "<JobManager_JobInfoResp><str tag=\"9026203\">" + kPassword + "</str>";
    big.resize(size, 'a');
    backend().on<AdaptersInterface, 162>(
        [&big](unsigned long, const std::string&, std::string& response, std::string&, void*) {
            // Swapping moves the buffer into the response, so the handler adds no copy of its own
            // to the allocation count.
            response.swap(big);  // the gateway's own answer, not a copy
        });
    EvDebug::setDebugLevel(10);
    JobManagerHelper helper;
    JobManager::JobInfoResp info;
    // The allocation tracker restarts at 0 so only this call's allocations count.
    tb::largestAllocation = 0;
    EXPECT_NE(helper.getJobDetails(7, info, nullptr), 0);
    const std::size_t largest = tb::largestAllocation;
    // Below 1 MiB while the answer is over 16 MiB, so the answer text was not copied to be logged.
    EXPECT_LT(largest, std::size_t(1) << 20) << "bytes of the largest allocation";

    const std::string log = logText();
    std::istringstream lines(log);
    std::size_t longest = 0;
    for (std::string line; std::getline(lines, line);) longest = std::max(longest, line.size());
    // Every log line stays within the log text cap plus 512 bytes.
    EXPECT_LE(longest, EvMaxLogTextBytes + 512);
    // The refused answer is described by its full byte count.
    EXPECT_NE(log.find("(" + std::to_string(size) + " bytes, not a message: "), std::string::npos);
    EXPECT_EQ(log.find(kMark), std::string::npos);
}

class RoadLogMaskTest : public ServiceTestBase {
protected:
    void SetUp() override
    {
        ServiceTestBase::SetUp();
        EvDebug::setDebugLevel(1000);  // everything the road can write
    }
};

// A credential inside a request that the caller filled.
template <class Message>
Message withSecrets(Message message)
{
    // Fixed secrets without kMark, so the checks below search for "hunter2" and "tok-123"
    // directly.
    Common::UserPassword credential;
    credential.setstring(1, 1, "admin", credential.getTagID(), 0x1AFCF6u);
    credential.setstring(2, 5, "hunter2", credential.getTagID(), kPasswordTag);
    message.setObjectAccessor(credential, 3, 3, message.getTagID(), 4444u);
    message.setstring(4, 4, "tok-123", message.getTagID(), kJobTokenTag);
    return message;
}

TEST_F(RoadLogMaskTest, RequestAndAnswerLogsShowNoSecret)
{
    // The answer echoes the secrets back.
    answerWith<162>(withSecrets(Plx::CloudAppAssociationsResp()));
    // The request holds the same credential and token as the answer.
    auto request = withSecrets(Plx::SetCloudAppPolicyAssociationReq());
    OneDriveUserPolicyAssociation od;
    std::string e;
    EXPECT_EQ(od.SetOneDriveUserPolicyAssociations(&request, e, nullptr), 0);
    // The secrets did go out; only the log is masked.
    const std::string sent = backend().calls<AdaptersInterface, 162>()[0].arg<std::string>(1);
    EXPECT_NE(sent.find("hunter2"), std::string::npos);

    // A second operation, whose own answer kind echoes the secrets.
    answerWith<162>(withSecrets(Plx::EmailAssociationsResp()));
    SmtpGatewayAlertsReports reports;
    auto report = withSecrets(ExchangeVirtualAgent::SmtpGatewayReport());
    EXPECT_EQ(reports.SetSmtpGatewayReport(&report, e, nullptr), 0);

    // An answer that does not decode is logged by its size and digest only.
    backend().on<AdaptersInterface, 162>([](unsigned long, const std::string&, std::string& response, std::string&,
                                            void*) { response = R"(<x><str tag="9026203">hunter2</str>)"; });
    // The answer names an unknown root and never closes it, so it cannot decode and the call
    // fails.
    EXPECT_NE(reports.SetSmtpGatewayReport(&report, e, nullptr), 0);

    const std::string log = logText();
    // The request, answer and refused-answer log lines all appear, so masking did not drop them.
    EXPECT_NE(log.find("Input xml = ["), std::string::npos);
    EXPECT_NE(log.find("output xml = ["), std::string::npos);
    EXPECT_NE(log.find("Unserialize Failed. Output XML["), std::string::npos);
    EXPECT_NE(log.find("admin"), std::string::npos);  // what is no secret stays readable
    // The masked value stands where the secrets were.
    EXPECT_NE(log.find(ykservice::kMaskedXmlValue), std::string::npos);
    EXPECT_EQ(log.find("hunter2"), std::string::npos) << log;
    EXPECT_EQ(log.find("tok-123"), std::string::npos) << log;
}

}  // namespace
