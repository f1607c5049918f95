// Answers of the service requests: an arbitrary answer text, handed back by
// the stored-procedure gateway, is read by the replication, configuration
// policy, e-mail and cloud-app association requests without harm (any
// status, no crash, no leak); so are the answers of the disaster-recovery,
// availability-group, clone and masking-policy requests (through the
// stored-procedure gateways and the XML handler). An answer that does not
// decode is logged whole, so the masking of secrets in the log reads the
// same text.
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "AppMgr/CloudAppPolicyAssociation.h"
#include "AppMgr/ConfigurationPolicy.h"
#include "AppMgr/DoroDaveReplication.h"
#include "AppMgr/EmailPolicyAssociation.h"
#include "AppMgr/AdHocInfo.h"
#include "AppMgr/AgentQueries.h"
#include "AppMgr/DoroDaveReplication.h"
#include "AppMgr/ERAppId.h"
#include "AppMgr/Subclient.h"
#include "QMMessageClasses.h"
#include "AppMgr/Platform.h"
#include "AppMgr/VSASiteReplication.h"
#include "AppMgr/appMgrInterfaces.h"

namespace {

// The answer every gateway call hands back. It is set from the input before any request runs, so
// one run sees one text everywhere.
std::string answerText;

// Stands in for the adapters interface. Each call returns 0 and ignores ids, request text and
// context, so the requests go on to read whatever answerText holds.
class FuzzAdapters : public AdaptersInterface {
public:
    int executeGetStoredProcedure(unsigned long, const std::string&, std::string& response, std::string&,
                                  void*) override
    {
        response = answerText;
        return 0;
    }
    int executeSetStoredProcedure(unsigned long, const std::string&, std::string& response, std::string&,
                                  void*) override
    {
        response = answerText;
        return 0;
    }
    int executeStoredProcedure(unsigned long, const std::string&, std::string& response, std::string&,
                               void*) override
    {
        response = answerText;
        return 0;
    }
    // Here the answer goes back through the request argument, which this call both takes and gives
    // back.
    int handleXMLRequest(unsigned long, unsigned long, std::string& request, std::string&, std::string,
                         unsigned long) override
    {
        request = answerText;
        return 0;
    }
};

// Only the adapters kind gets an object, a new one on each call; every other kind gets null.
void* entryPoint(AppMgrLibInterfaceType type)
{
    return type == AdaptersInterfaceType ? static_cast<AdaptersInterface*>(new FuzzAdapters) : nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The static initialiser installs the entry point once per process, before the first request,
    // so every request reaches FuzzAdapters instead of a loaded back end.
    static const bool installed = (PlatformInfoSingleton::setLibInterfaceFunction(&entryPoint), true);
    (void)installed;
    answerText.assign(reinterpret_cast<const char*>(data), size);

    VSASiteReplication site;
    std::string n2, t4, n3, t6, t13, t14, t15, t16;
    std::list<std::string> first, second;
    int reference = 0, backupSetId = 0, subclientId = 0, flags = 0;
    App::VSAReplicationStatus status = App::VSA_REPLICATION_STATUS_NONE;
    std::int64_t restore = 0, backup = 0, number11 = 0;
    // Every output starts from a set value, and the status codes are ignored: any status is
    // allowed and only the reading of the answer is exercised. The same holds for the calls below.
    site.getReplication("n1", n2, t4, n3, t6, first, second, reference, backupSetId, subclientId, status, flags, t13,
                        t14, t15, t16, restore, backup, number11, nullptr);
    site.setFlags("a", "b", "c", 1, nullptr);
    site.deleteReplication("a", "b", "c", nullptr);

    DoroDaveReplication doroDave;
    App::DoroDaveReplicationInfo query;
    std::list<App::DoroDaveReplicationInfo> records;
    // The query and records start empty, and both contexts are null.
    doroDave.getSiteReplication(&query, &records, nullptr, nullptr);
    doroDave.setSiteReplication(&query, nullptr, nullptr);

    std::string errorText;
    ConfigurationPolicy policies;
    Plx::ConfigurationPolicy policy;
    std::vector<Plx::ConfigurationPolicy> policyList;
    // errorText is shared and never cleared between calls, so each request may find text left by
    // the one before.
    policies.getConfigurationPolicy(&policy, Plx::LIST_PROPERTY_LEVEL_ALL, &policyList, errorText, nullptr);
    policies.setConfigurationPolicy(&policy, errorText, nullptr);
    YkEntities::ConfigurationPolicyEntity policyEntity;
    policies.removeConfigurationPolicy(&policyEntity, errorText, nullptr);

    EmailPolicyAssociation email;
    Plx::EmailPolicyAssociation association;
    std::vector<Plx::EmailAssociation> emailList;
    email.getEmailPolicyAssociation(&association, Plx::EMAIL_DISCOVER_BY_MAILBOX, "x", &emailList, errorText,
                                    nullptr);
    email.setEmailPolicyAssociation(&association, errorText, true, nullptr);

    OneDriveUserPolicyAssociation oneDrive;
    Plx::GetCloudAppPolicyAssociationReq cloudQuery;
    std::vector<Plx::CloudAppAssociation> cloudList;
    oneDrive.GetOneDriveUserPolicyAssociations(&cloudQuery, &cloudList, errorText, nullptr);
    Plx::SetCloudAppUserBackupStats stats;
    oneDrive.SetCloudAppUserBackupStatsInfo(&stats, errorText, nullptr);
    SharePointWebSitePlanPolicyAssociation sharePoint;
    std::vector<YkEntities::ClientEntity> clients;
    // The two SharePoint calls fill the same client list one after the other.
    sharePoint.GetO365SharePointMemberServers(1, &clients, errorText, 2);
    sharePoint.GetO365SharePointPseudoClients(&clients, errorText, 0);
    ERAppId er;
    std::int64_t jobId = 0, jobTime = 0;
    std::string text;
    er.getLastSuccessFulDRBackup(jobId, jobTime, text, true, nullptr);
    er.getDRBackupTimeForDelayStubbing(1, jobId, jobTime, text, 1, nullptr);
    MSSQLInstanceInterfaceCreate sql;
    bool configured = false;
    sql.isMSSQLAGConfigured(configured, nullptr);
    AdHocInfo adHoc;
    // The clone source is subclient 7. Its properties come from the fuzzed answer too, as do the
    // masking policy read below.
    Subclient source(7);
    adHoc.cloneSubclientEntity(1, &source, "copy", nullptr);
    App::DBDMPolicy maskingPolicy;
    adHoc.getMaskingPolicyConfig(1, maskingPolicy);
    // The input is never rejected; 0 is returned whatever the requests answered.
    return 0;
}
