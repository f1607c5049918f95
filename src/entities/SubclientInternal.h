// Subclient: names and constants shared by the units of the subclient.
#pragma once

#include <string>

// Shared definitions and unit-local names are each unit's own copies;
// exported names are defined once, in Subclient.cpp.
#define YK_PROPNAME_SHARED(id, literal) static const std::string id = literal;
#define YK_PROPNAME_UNIT(id, literal) static const std::string id = literal;
#define YK_PROPNAME_EXPORTED(id, literal) extern const std::string id;
#include "names/SubclientPropNames.def"

namespace {

// Names the accessors carry as literals.
const std::string kLastDataSP = "last data SP";
const std::string kLastLogSP = "last log SP";
const std::string kPlanParentEntityType = "Associated Plan Parent EntityType";
const std::string kPlanParentEntityId = "Associated Plan Parent EntityId";
const std::string kDCPlan = "Associated DC Plan";
const std::string kDCPlanParentEntityType = "Associated DC Plan Parent EntityType";
const std::string kDCPlanParentEntityId = "Associated DC Plan Parent EntityId";
const std::string kUseGlobalFilters = "use global filters";
const std::string kUseZSSettingForGlobalFilters = "use zs setting for global filters";
const std::string kUseSCPFilters = "use SCP filters";
const std::string kSingleInstancingOption = "Single Instancing Option";
// Client facts the back end delivers with the properties.
const std::string kClientReleaseId = "Client Release ID";
const std::string kClientId = "Client ID";
const std::string kIsNasClient = "Is NAS Client";
const std::string kUseVSSOptions = "Use VSS Options";
const std::string kUseVSSEnabled = "Use VSS Enabled";
const std::string kSRMDataCollectionOptions = "SRM Data Collection Options";
const std::string kArchiveRetentionMode = "Is Archive Retention Mode Enabled";
const std::string kDisableArchivingTurboRule = "Disable Archiving Turbo Rule";
// Also the content-bearing subclient's turbo switch.
const std::string kIsTurboSubclient = "Is Turbo Subclient";
// Names of Pelto, mail-store, service-level, Solr and company settings.
const std::string kPeltoFirstJobId = "Pelto:First Ful Job Id";
const std::string kPeltoArchivonType = "Pelto Archivon Type";
const std::string kOutlookAddinPrivateShare = "OutlookAddinStore Private Share";
const std::string kOutlookAddinPublicShare = "OutlookAddinStore Public Share";
const std::string kExcludeFromSLA = "Exclude from SLA";
const std::string kRPOMinutes = "RPO Minutes";
const std::string kRTOMinutes = "RTO Minutes";
const std::string kIgnoreStrikesBefore = "Ignore Strikes Before";
const std::string kUseSPBasedDaysRetention = "Use SP Based Days Retention";
const std::string kSolrIndexClientId = "Solr Index Client Id";
const std::string kTaggedCompanyId = "Tagged CompanyId";
const std::string kJobStartTime = "JobStartTime";
const std::string kExtentBackupDisabled = "Extent backup disabled";
const std::string kUseStoragePolicyRetention = "Use Storage Policy Retention";
const std::string kSourceContentMapping = "Source Content Mapping";
const std::string kSourceSubclientId = "Source Subclient Id";
const std::string kFilerMigratedSubclient = "Filer Migrated Subclient";
const std::string kBLRRecoveryOptionsXML = "Block Level Replication Recovery Options XML";
// The client property table's name of the same setting.
const std::string kDonotSingleInstanceEmail = "Do not Single Instance Email Messages";
const std::string kLastPreCmdChange = "last pre cmd change";
const std::string kLastPostCmdChange = "last post cmd change";
const std::string kLastContentChange = "last content change";
const std::string kLastDataArchChange = "last data arch change";
const std::string kLastIdxArchChange = "last idx arch change";

const char* const kInvalidData = "Invalid data.";

}  // namespace
