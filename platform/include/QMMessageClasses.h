// Named message classes of the product's message catalogue: each one a
// QMMessageBase of one kind (family, type) with its type identifier and root
// element name, adding nothing of its own. Fields are addressed by the
// caller with (index, position, type identifier, field identifier).
#ifndef YK_QMMESSAGECLASSES_H
#define YK_QMMESSAGECLASSES_H

#include <cstdint>

#include "QMMessageBase.h"

// Tags that messages of many kinds share. A field tag names one field
// wherever it appears (the field's holder tag says whose field it is); a
// type tag is the tag id of an embedded message. Code that reads or writes
// such a field takes its tag from here.
namespace ykTag {
// The error element of an answer (field 1) and the generic answer it holds,
// of the App family or, in Plx answers, of the Plx family.
constexpr std::uint32_t kErrorElement = 3496912u;
constexpr std::uint32_t kAppGenericResp = 519224871u;
constexpr std::uint32_t kPlxGenericResp = 385007143u;
constexpr std::uint32_t kErrorCode = 10268693u;
constexpr std::uint32_t kErrorText = 12053727u;
// The entity response of an answer and its record.
constexpr std::uint32_t kEntityResponse = 12898824u;
constexpr std::uint32_t kEntityResponseType = 518941403u;
// A request's header (field 0) and the requesting user in it.
constexpr std::uint32_t kRequestHeader = 13288137u;
constexpr std::uint32_t kRequestHeaderType = 306532009u;
constexpr std::uint32_t kUser = 3599307u;
constexpr std::uint32_t kUserEntityType = 310399918u;
constexpr std::uint32_t kUserId = 2829894u;
// Entities and their ids.
constexpr std::uint32_t kEntity = 10347491u;
constexpr std::uint32_t kEntityType = 12041062u;
constexpr std::uint32_t kClient = 1242059u;
constexpr std::uint32_t kClientEntityType = 305124270u;
constexpr std::uint32_t kClientId = 2438726u;
constexpr std::uint32_t kClientName = 11732214u;
constexpr std::uint32_t kInstanceId = 12831888u;
constexpr std::uint32_t kBackupSetId = 13699227u;
constexpr std::uint32_t kSubclientEntity = 4600302u;
constexpr std::uint32_t kSubclientEntityType = 316205518u;
constexpr std::uint32_t kSubclientId = 10794118u;
constexpr std::uint32_t kSubclientName = 4977462u;
constexpr std::uint32_t kBackupSetInfoType = 512313326u;
constexpr std::uint32_t kSubclientInfoType = 515565913u;
// Policies and their associations.
constexpr std::uint32_t kPolicy = 7185714u;
constexpr std::uint32_t kPolicyId = 10037741u;
constexpr std::uint32_t kPolicyList = 10023248u;
constexpr std::uint32_t kAssociationList = 5420050u;
// List levels of a query: the level of the entities listed and the
// property levels of the answer.
constexpr std::uint32_t kLevel = 2202500u;
constexpr std::uint32_t kPropertyLevels = 2828975u;
// A record's status word.
constexpr std::uint32_t kStatus = 13488114u;
// Jobs: the job id of job records, the job of job-manager requests, and a
// job token.
constexpr std::uint32_t kJobId = 633272u;
constexpr std::uint32_t kJob = 633240u;
constexpr std::uint32_t kJobToken = 2030652u;
}  // namespace ykTag

// A client's member servers: a list of App::MemberServer.
QM_MESSAGE_CLASS(App, MemberServers, 30, 255, 0x1EBEB576u)
// One entry of App::MemberServers (a list element, no message type of its
// own): the member server as a YkEntities::GenericEntity.
QM_MESSAGE_CLASS(App, MemberServer, 30, 0, 0x1EE51E9Du)
// An entity of the hierarchy named by whichever of its ids are set.
QM_MESSAGE_CLASS(YkEntities, GenericEntity, 18, 46, 0x128C0C7Au)
// Whether client-side caching is enabled on one client: the request carries
// the client as a YkEntities::ClientEntity (family 18, type 4), the answer
// the flag.
QM_MESSAGE_CLASS(App, GetCachingParameters, 30, 2133, 505670259u)

// Messages of the database agents' requests. Where the catalogue fixes no
// type number here the type is 0, and where it fixes no tag id the tag id
// is 0 (then taken from the first field written or the text parsed).
// Oracle job requests: one message is both request and answer.
QM_MESSAGE_CLASS(Plx, OraDatabase, 22, 0, 381226585u)
QM_MESSAGE_CLASS(Plx, OraObjectList, 22, 0, 379014619u)
QM_MESSAGE_CLASS(Plx, OraDatabaseContent, 22, 0, 382965728u)
QM_MESSAGE_CLASS(Plx, OraBkpPhaseCheck, 22, 0, 378645206u)
QM_MESSAGE_CLASS(Plx, OraDataSize, 22, 0, 380787625u)
QM_MESSAGE_CLASS(Plx, OraBrowseError, 22, 0, 384053248u)
QM_MESSAGE_CLASS(Plx, RegKeyList, 22, 0, 381233289u)
// Plain requests.
QM_MESSAGE_CLASS(Plx, ClientDatabasePaths, 22, 0, 378837512u)
QM_MESSAGE_CLASS(Plx, GetRacJobControlHostReq, 22, 0, 383895928u)
QM_MESSAGE_CLASS(Plx, DisableBlockLevelOnRacNodeWorkQReq, 22, 0, 374594934u)
QM_MESSAGE_CLASS(Plx, GetProxyDBInstallDirReq, 22, 0, 374917782u)
QM_MESSAGE_CLASS(Plx, GetProxyDBInstallDirResp, 22, 0, 0u)
QM_MESSAGE_CLASS(Plx, DiscoverAppClusterEntities, 22, 0, 371049315u)
QM_MESSAGE_CLASS(Plx, GenericResp, 22, 422, 385007143u)
// Requests built field by field.
QM_MESSAGE_CLASS(Plx, SybaseDBBackupInfo, 22, 205, 371855493u)
QM_MESSAGE_CLASS(Plx, PlxBackupInfo, 22, 206, 378120374u)
QM_MESSAGE_CLASS(Plx, OracleDB2DatabasePaths, 22, 0, 373008061u)
QM_MESSAGE_CLASS(Plx, GetUTCToLocalTimeofClient, 22, 0, 379697841u)
QM_MESSAGE_CLASS(Plx, GetClientBaseVersionReq, 22, 479, 381254488u)
QM_MESSAGE_CLASS(Plx, GetClientBaseVersionResp, 22, 480, 376827990u)
QM_MESSAGE_CLASS(JobManager, SapHanaBkp, 21, 243, 365122329u)
QM_MESSAGE_CLASS(JobManager, JobSummary, 21, 30, 362365257u)
QM_MESSAGE_CLASS(App, GetAssociatedDBInstanceListReq, 30, 2711, 516161297u)
QM_MESSAGE_CLASS(App, GetAssociatedDBInstanceListResp, 30, 2712, 515630013u)

// The Oracle RAC discovery of a client and the configured RAC entities it
// is compared with. The discovery messages take the caller's kind.
QM_MESSAGE_CLASS(Plx, DiscoverRACNode, 22, 0, 379026413u)
QM_MESSAGE_CLASS(Plx, DiscoverRACDB, 22, 0, 373577993u)
QM_MESSAGE_CLASS(Plx, DiscoverRACInstance, 22, 0, 381383936u)
QM_MESSAGE_CLASS(App, InstanceInformation, 30, 231, 513675575u)
QM_MESSAGE_CLASS(App, OracleRACInstance, 30, 221, 510036043u)
QM_MESSAGE_CLASS(App, OracleRACDBInstance, 30, 220, 510109001u)
QM_MESSAGE_CLASS(YkEntities, InstanceEntity, 18, 8, 304196856u)
// Generic answers and service requests to the Ruvadare.
// A generic answer: error code (field 1) and error text (field 2); the error
// element of App answers.
QM_MESSAGE_CLASS(App, GenericResp, 30, 1595, 519224871u)
QM_MESSAGE_CLASS(App, GenericEntityResponse, 30, 291, 518941403u)
QM_MESSAGE_CLASS(YkEntities, SubClientEntity, 18, 10, 316205518u)
// Virtual-server site replication records and their requests.
namespace App {
// The state of a site replication, carried as a 64-bit integer (negative
// means absent).
enum VSAReplicationStatus : int {
    VSA_REPLICATION_STATUS_UNKNOWN = -1,
    VSA_REPLICATION_STATUS_NONE = 0,
    VSA_REPLICATION_STATUS_IN_SYNC = 1,
    VSA_REPLICATION_STATUS_SYNC_PENDING = 2,
    VSA_REPLICATION_STATUS_SYNC_FAILED = 3,
    VSA_REPLICATION_STATUS_FAILED_OVER = 4,
};
}  // namespace App
QM_MESSAGE_CLASS(App, VSAReplicationTrakingIdInfo, 30, 8, 519407003u)
QM_MESSAGE_CLASS(App, VSAReplicationInfo, 30, 9, 509548758u)
QM_MESSAGE_CLASS(App, SetVSAReplicationReq, 30, 10, 511993716u)
QM_MESSAGE_CLASS(App, VSAReplicationResp, 30, 11, 509808632u)
QM_MESSAGE_CLASS(App, GetVSAReplicationReq, 30, 12, 518937344u)
QM_MESSAGE_CLASS(App, GetVSAReplicationResp, 30, 13, 517801390u)
QM_MESSAGE_CLASS(App, DeleteVSAReplicationReq, 30, 14, 516676875u)
// DoroDave replication records (filled and read by their callers) and their
// requests.
QM_MESSAGE_CLASS(App, DoroDaveReplicationInfo, 30, 639, 516576502u)
QM_MESSAGE_CLASS(App, DoroDaveReplicationResp, 30, 640, 516576501u)
QM_MESSAGE_CLASS(App, DoroDaveReplicationReq, 30, 641, 503744217u)
QM_MESSAGE_CLASS(App, SetDoroDaveReplicationReq, 30, 1882, 516312475u)

// Journal recipients of mail journaling and the SMTP gateway report.
namespace Plx {
// The level of the properties a list query asks for.
enum ListPropertyLevels : int {
    LIST_PROPERTY_LEVEL_BASIC = 10,
    LIST_PROPERTY_LEVEL_DETAILED = 20,
    LIST_PROPERTY_LEVEL_ALL = 30,
};
}  // namespace Plx
QM_MESSAGE_CLASS(Plx, EmailAssociationsResp, 22, 333, 384979614u)
QM_MESSAGE_CLASS(Plx, JournalRecipientsInfo, 22, 337, 377057046u)
QM_MESSAGE_CLASS(Plx, SetJuornalRecipientsInfoReq, 22, 338, 383516141u)
QM_MESSAGE_CLASS(Plx, GetJuornalRecipientsInfoReq, 22, 339, 370095329u)
QM_MESSAGE_CLASS(Plx, JuornalRecipientsResp, 22, 340, 377057045u)
QM_MESSAGE_CLASS(Plx, RemoveJuornalRecipientsReq, 22, 341, 382653277u)
QM_MESSAGE_CLASS(ExchangeVirtualAgent, SmtpGatewayReport, 109, 1, 1837679042u)
// The Ruvadare's list of a client's OpenVMS / IBM i proxy clients: the
// request names the client and a selector; the answer is an
// App::BackupConfigurationNodes, a list of YkEntities::GenericEntity.
QM_MESSAGE_CLASS(App, OpenVMSProxyClientListReq, 30, 2134, 0x1E98D279u)
QM_MESSAGE_CLASS(App, BackupConfigurationNodes, 30, 1639, 0x1E3980DDu)
// A stored credential of the credential manager, by its id.
QM_MESSAGE_CLASS(YkEntities, CredentialEntity, 18, 149, 0x12BB1F3Au)
// A user name and its enciphered password.
QM_MESSAGE_CLASS(Common, UserPassword, 20, 0, 0x148F63A6u)
// The domain's alerts: request, answer, and one entry of the answer's list.
QM_MESSAGE_CLASS(YKGui, AlertListReq, 1, 168, 16778217u)
QM_MESSAGE_CLASS(YKGui, AlertListResp, 1, 41, 16778218u)
QM_MESSAGE_CLASS(YKGui, AlertListItem, 1, 0, 16777220u)
// Changes to client properties on the Ruvadare (activity control among them).
QM_MESSAGE_CLASS(App, SetClientPropertiesRequest, 30, 293, 519516847u)
QM_MESSAGE_CLASS(App, ActivityControlOptions, 30, 295, 519752592u)
QM_MESSAGE_CLASS(YkEntities, ClientEntity, 18, 4, 305124270u)
// The job manager's answers about one job: token check, job details, and
// the job data links of a subclient.
QM_MESSAGE_CLASS(JobManager, ValidateJobTokenRequest, 21, 327, 365296285u)
QM_MESSAGE_CLASS(JobManager, ValidateJobTokenResponse, 21, 326, 354487795u)
QM_MESSAGE_CLASS(JobManager, Error, 21, 0, 352444904u)
QM_MESSAGE_CLASS(JobManager, JobInfoReq, 21, 67, 356978355u)
QM_MESSAGE_CLASS(JobManager, QueryInfo, 21, 160, 364539254u)
QM_MESSAGE_CLASS(JobManager, JobInfoResp, 21, 148, 362465371u)
QM_MESSAGE_CLASS(JobManager, JobInfo, 21, 47, 360637931u)
QM_MESSAGE_CLASS(JobManager, GetJMJobDataLinkReq, 21, 316, 361528982u)
QM_MESSAGE_CLASS(JobManager, GetJMJobDataLinkResp, 21, 315, 352539864u)
QM_MESSAGE_CLASS(JobManager, JMJobDataLink, 21, 0, 367945822u)
// HTTP proxy settings of a client, the virtual-server instance of a VM
// backup set, and a data agent's database-information update (whose kind
// its caller gives).
QM_MESSAGE_CLASS(App, GetHTTPProxySettingsReq, 30, 3220, 507064075u)
QM_MESSAGE_CLASS(App, HTTPProxySettings, 30, 0, 0u)
QM_MESSAGE_CLASS(App, GetVMParentInstanceIdReq, 30, 1661, 505468855u)
QM_MESSAGE_CLASS(App, GetVMParentInstanceIdResp, 30, 1662, 519708631u)
QM_MESSAGE_CLASS(Plx, DBInfoUpdate, 22, 0, 376417845u)

// Configuration policies (the policy and its entity are filled by the caller;
// their kinds are this catalogue's).
namespace Plx {
enum ConfigurationPolicyType : int {
    CONFIGURATION_POLICY_TYPE_NONE = 0,
    CONFIGURATION_POLICY_TYPE_ARCHIVE = 1,
    CONFIGURATION_POLICY_TYPE_JOURNAL = 2,
    CONFIGURATION_POLICY_TYPE_CLEANUP = 3,
    CONFIGURATION_POLICY_TYPE_RETENTION = 4,
    CONFIGURATION_POLICY_TYPE_CONTENT_INDEXING = 5,
};
enum PLXConfigurationPolicyType : int {
    PLX_CONFIGURATION_POLICY_DETAIL_NONE = 0,
    PLX_CONFIGURATION_POLICY_DETAIL_EMAIL = 1,
    PLX_CONFIGURATION_POLICY_DETAIL_FILE_SYSTEM = 2,
    PLX_CONFIGURATION_POLICY_DETAIL_CLOUD_APPS = 3,
};
}  // namespace Plx
QM_MESSAGE_CLASS(Plx, ConfigurationPolicy, 22, 310, 380420135u)
QM_MESSAGE_CLASS(YkEntities, ConfigurationPolicyEntity, 18, 121, 312764529u)
QM_MESSAGE_CLASS(Plx, ConfigurationPolicyResp, 22, 311, 382695832u)
QM_MESSAGE_CLASS(Plx, GetConfigurationPolicyReq, 22, 312, 382004364u)
QM_MESSAGE_CLASS(Plx, GetConfigurationPolicyResp, 22, 313, 383296930u)
QM_MESSAGE_CLASS(Plx, SetConfigurationPolicyReq, 22, 314, 369658008u)
QM_MESSAGE_CLASS(Plx, DeleteConfigurationPolicyReq, 22, 315, 382597473u)
QM_MESSAGE_CLASS(Plx, GetSubclientsForConfigurationPolicyReq, 22, 487, 382273505u)
QM_MESSAGE_CLASS(Plx, GetNodesAssociatedForConfigurationPolicyReq, 22, 489, 372014174u)
// E-mail policy associations (Plx::EmailAssociationsResp is above).
namespace Plx {
// How the mail entities of an association are found.
enum EmailDiscoverByType : int {
    EMAIL_DISCOVER_BY_NONE = 0,
    EMAIL_DISCOVER_BY_MAILBOX = 1,
    EMAIL_DISCOVER_BY_GROUP = 2,
    EMAIL_DISCOVER_BY_ADVANCED_FILTER = 3,
    EMAIL_DISCOVER_BY_PST_INGESTION = 9,
};
}  // namespace Plx
QM_MESSAGE_CLASS(Plx, EmailPolicyAssociationDetails, 22, 326, 373066195u)
QM_MESSAGE_CLASS(Plx, EmailPolicyAssociation, 22, 330, 379443155u)
QM_MESSAGE_CLASS(Plx, SetEmailPolicyAssociationReq, 22, 331, 379231689u)
QM_MESSAGE_CLASS(Plx, EmailAssociation, 22, 334, 380134245u)
QM_MESSAGE_CLASS(Plx, GetEmailPolicyAssociationReq, 22, 335, 382616917u)
QM_MESSAGE_CLASS(Plx, GetEmailAssociationsResp, 22, 336, 378206504u)
QM_MESSAGE_CLASS(Plx, PSTIngestion, 22, 575, 378396531u)
QM_MESSAGE_CLASS(Plx, SearchInfo, 22, 709, 376702614u)
// Cloud-app user policy associations: the requests are filled by the caller
// (their types are this catalogue's); the answers and the Office 365
// SharePoint lookups.
QM_MESSAGE_CLASS(Plx, CloudAppAssociation, 22, 567, 371960155u)
QM_MESSAGE_CLASS(Plx, SetCloudAppPolicyAssociationReq, 22, 563, 371744093u)
QM_MESSAGE_CLASS(Plx, UpdateCloudAppPolicyAssociationReq, 22, 564, 370822532u)
QM_MESSAGE_CLASS(Plx, GetCloudAppPolicyAssociationReq, 22, 565, 373226065u)
QM_MESSAGE_CLASS(Plx, SetCloudAppV1PolicyAssociationReq, 22, 566, 374112504u)
QM_MESSAGE_CLASS(Plx, SetCloudAppUserBackupStats, 22, 570, 376078148u)
QM_MESSAGE_CLASS(Plx, CloudAppAssociationsResp, 22, 568, 379139822u)
QM_MESSAGE_CLASS(Plx, GetCloudAppAssociationsResp, 22, 569, 380996644u)
QM_MESSAGE_CLASS(Plx, GetOffice365SPV2PseudoClientsReq, 22, 683, 376839437u)
QM_MESSAGE_CLASS(Plx, GetOffice365SPV2PseudoClientsResp, 22, 684, 374179137u)
QM_MESSAGE_CLASS(Plx, GetOffice365SPV2MemberServerReq, 22, 685, 385189512u)
QM_MESSAGE_CLASS(Plx, GetOffice365SPV2MemberServerResp, 22, 686, 381373222u)

// The last successful disaster-recovery backup: request, answer and the
// answer's event record.
QM_MESSAGE_CLASS(App, GetLastSuccessfulDRBackupReq, 30, 506, 518540328u)
QM_MESSAGE_CLASS(App, GetLastSuccessfulDRBackupResp, 30, 508, 505493894u)
QM_MESSAGE_CLASS(App, LastSuccessfulDRBackupEvent, 30, 507, 507830814u)
// SQL Server clients and instances (asked for availability groups).
QM_MESSAGE_CLASS(App, GetSqlClientAndInstanceReq, 30, 149, 519970037u)
QM_MESSAGE_CLASS(App, GetSqlClientAndInstanceResp, 30, 150, 516260441u)
// A subclient's properties, read and created anew under another name.
QM_MESSAGE_CLASS(App, GetSubClientPropertiesRequest, 30, 45, 507238087u)
QM_MESSAGE_CLASS(App, GetSubClientPropertiesResponse, 30, 675, 510048009u)
QM_MESSAGE_CLASS(App, SubClientInfo, 30, 27, 515565913u)
QM_MESSAGE_CLASS(App, CreateSubClientRequest, 30, 678, 504987424u)
QM_MESSAGE_CLASS(App, CreateSubClientResponse, 30, 679, 507386320u)
// Data-masking policies; a policy is handed to the caller whole (its kind
// and tag id come with the answer's text).
QM_MESSAGE_CLASS(App, GetDataMaskingPoliciesReq, 30, 1815, 513270264u)
QM_MESSAGE_CLASS(App, GetDataMaskingPoliciesResponse, 30, 1816, 505852711u)
QM_MESSAGE_CLASS(App, DBDMPolicy, 30, 0, 0u)

// Numbered queries on the Ruvadare's database: the request, one of its
// parameters (the class name is spelled so), the answer, and the answer's
// column descriptions and rows.
QM_MESSAGE_CLASS(App, DbQueryExecutorReq, 30, 2514, 514344353u)
QM_MESSAGE_CLASS(App, DbQueryExecutorReqPararmeters, 30, 2515, 503770299u)
QM_MESSAGE_CLASS(App, DbQueryExecutorResp, 30, 2520, 509636397u)
QM_MESSAGE_CLASS(App, ColDesc, 30, 2516, 515755025u)
QM_MESSAGE_CLASS(App, RowValues, 30, 2517, 517871484u)
// Pelto Drive: the association check of a user or subclient, and the
// content a user chose for selective synchronisation.
QM_MESSAGE_CLASS(App, PeltoDriveAssocCheckReq, 30, 488, 512749822u)
QM_MESSAGE_CLASS(App, PeltoDriveAssocCheckResp, 30, 489, 510537584u)
QM_MESSAGE_CLASS(App, GetPeltoDriveSelectiveSyncContentReq, 30, 2070, 517654181u)
QM_MESSAGE_CLASS(App, GetPeltoDriveSelectiveSyncContentResp, 30, 2071, 511577769u)
QM_MESSAGE_CLASS(App, PeltoDriveContent, 30, 2072, 511577770u)

// A list of data access nodes: YkEntities::ClientEntity entries, each with
// its client id.
QM_MESSAGE_CLASS(App, DataAccessNodes, 30, 561, 518983043u)

// The Exchange servers and DAGs of the combined mail agent: a list of
// App::ExchageServerDagOrPhysical (the class name is spelled so), each a
// name and a kind (0 a physical server, any other value a DAG).
QM_MESSAGE_CLASS(App, ListOfPhysicalAndDagServer, 30, 2173, 509296802u)
QM_MESSAGE_CLASS(App, ExchageServerDagOrPhysical, 30, 2174, 506772346u)

#endif
