// Subclient: the base class of every subclient object, the lowest level of
// the configuration hierarchy.
//
// One object stands for one stored subclient, named by its id or by its GUID.
// It holds the subclient record (id, name, GUID, flags word, KRPid, KRPtime,
// OrigKRId), an optional reference time as of which its properties are read,
// and the status and error text of its last operation. The record travels
// through the back end's subclient interface (SCInterface, kind 8): `lookup`
// reads it once, record setters change it in memory and `update` sends it.
// Every other setting is a named property kept in the inherited property
// cache (ApplProperties), loaded through `initProperties` and written at once
// through `setProperties`.
//
// Every operation that reaches the back end returns an int status (0 for
// success), stores it with its error text in the object and takes the
// caller's context pointer last, passing it on unread. No exception leaves a
// public operation.
//
// Derived classes build the two virtual bases themselves and construct
// Subclient as a base with their subclient id; they reach the back end
// through scCall() and build their accessors on the recipes in the protected
// section (see there).
#pragma once

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "AppMgr/BackendCall.h"
#include "AppMgr/Properties.h"
#include "AppMgr/SubclientInterface.h"
#include "AppMgr/SubclientPropNames.h"
#include "AppMgr/TimeZoneData.h"
#include "AppMgr/YKDate.h"
#include "AppMgr/appMgrPropDefaults.h"
#include "AppMgr/appMgrStructDefines.h"

#include "AppMgr/SubclientTypes.h"

class Subclient : public virtual PropCallBack, public virtual ApplProperties {
public:
    explicit Subclient(unsigned long subclientId);
    explicit Subclient(const std::string& guid);
    Subclient(const Subclient& other);

    // ---- Virtual operations, in the order of the class's table ----------

    // Property callbacks of the back end's load.
    int getPropertiesCallback(const std::string& name, unsigned long type, const std::string& value,
                              unsigned long propId) override;
    int getPropertiesCallbackUpdate(const std::string& name, unsigned long type,
                                    const std::string& value, unsigned long propId, bool flag) override;
    // Hooks for classes that cache more than properties: load everything /
    // mark it not loaded. Here they do nothing (initAll returns 0).
    virtual int initAll(void* ctx);
    virtual void resetAll();

    // The direct road: a new SCInterface from the loaded back end, owned by
    // the caller; null with YK_GET_INTERFACE_FAILED when there is none.
    virtual SCInterface* getSCInterface();
    ~Subclient() override;
    virtual Subclient& operator=(const Subclient& other);

    virtual unsigned long getSubclientId() const { return subclientId_; }
    // Renames the object to another stored subclient: the record and the
    // property cache are read again on next use. Returns 0.
    virtual int setSubclientId(unsigned long subclientId);
    virtual YKDate* getRefTime() const { return refTime_.get(); }
    virtual int setRefTime(const YKDate& date);
    virtual void clearRefTime();
    virtual int lookup(void* ctx);
    virtual int update(void* ctx);
    virtual const std::string& getErrorString(int unused = 0) const;
    virtual int getSubclientName(std::string& name, void* ctx);
    // -1 (nothing recorded) when a subclient other than the default one
    // would be named "default" in any case.
    virtual int setSubclientName(const std::string& name, void* ctx);

    virtual int isDefaultSubclient(bool& value, void* ctx);
    virtual int setDefaultSubclient(void* ctx);
    virtual int clearDefaultSubclient(void* ctx);
    virtual int isDeleted(bool& value, void* ctx);
    virtual int setDeleted(void* ctx);
    virtual int setUndeleted(void* ctx);
    virtual int isUninstalled(bool& value, void* ctx);
    virtual int setUninstalled(void* ctx);
    virtual int clearUninstalled(void* ctx);
    virtual int isHidden(bool& value, void* ctx);
    virtual int setHidden(void* ctx);
    virtual int clearHidden(void* ctx);
    virtual int isDummy(bool& value, void* ctx);
    virtual int setDummy(void* ctx);
    virtual int clearDummy(void* ctx);
    virtual int isCommandLineSubclient(bool& value, void* ctx);
    virtual int setCommandLineSubclient(void* ctx);
    virtual int clearCommandLineSubclient(void* ctx);
    virtual int isLogCommandLineSubclient(bool& value, void* ctx);
    virtual int setLogCommandLineSubclient(void* ctx);
    virtual int clearLogCommandLineSubclient(void* ctx);
    virtual int isSPDB(bool& value, void* ctx);
    virtual int setSPDB(void* ctx);
    virtual int clearSPDB(void* ctx);
    virtual int isTranLogSubclient(bool& value, void* ctx);
    virtual int setTranLogSubclient(void* ctx);
    virtual int clearTranLogSubclient(void* ctx);
    virtual int isSystemRecoverySubclient(bool& value, void* ctx);
    virtual int setSystemRecoverySubclient(void* ctx);
    virtual int clearSystemRecoverySubclient(void* ctx);
    virtual int isEraseBackupSubclient(bool& value, void* ctx);
    virtual int setEraseBackupSubclient(void* ctx);
    virtual int clearEraseBackupSubclient(void* ctx);

    // The UNC path password is stored and returned as given (a stored format
    // that peers read); it is never logged.
    virtual int getUNCPathUserName(std::string& value, void* ctx);
    virtual int setUNCPathUserName(const std::string& value, void* ctx);
    virtual int getUNCPathPassword(std::string& value, void* ctx);
    virtual int setUNCPathPassword(const std::string& value, void* ctx);
    virtual int getRetentionTime(int& value, void* ctx);
    virtual int setRetentionTime(int value, void* ctx);
    virtual int getRetentionCycle(int& value, void* ctx);
    virtual int setRetentionCycle(int value, void* ctx);
    virtual int getSQLFileGroupID(int& value, void* ctx);
    virtual int setSQLFileGroupID(int value, void* ctx);
    virtual int removeSQLFileGroupID(void* ctx);

    virtual int isUseShadowCopy(bool& value, void* ctx);
    virtual int setUseShadowCopy(void* ctx);
    virtual int clearUseShadowCopy(void* ctx);
    // Never stored: true when the client release is above 15 and the DDB
    // backup flag is set.
    virtual int isUseVORTIC(bool& value, void* ctx);
    virtual int setUseVORTIC(void* ctx);
    virtual int clearUseVORTIC(void* ctx);

    virtual int isILMClassSubclient(bool& value, void* ctx);
    virtual int setILMClassSubclient(void* ctx);
    virtual int clearILMClassSubclient(void* ctx);
    virtual int isMiningSubclient(bool& value, void* ctx);
    virtual int setMiningSubclient(void* ctx);
    virtual int clearMiningSubclient(void* ctx);

    // Turning one of the two global-filter switches on turns the other off.
    virtual int isUseGlobalFilters(bool& value, void* ctx);
    virtual int setUseGlobalFilters(bool value, void* ctx);
    virtual int isUseZSSettingForGlobalFilters(bool& value, void* ctx);
    virtual int setUseZSSettingForGlobalFilters(bool value, void* ctx);

    // Pre and post commands: one text property per kind ("sys:pre <kind>",
    // "sys:post <kind>"), stored and returned exactly; never logged. When the
    // back end reports a change (YK_COMMAND_CHANGED_INDICATOR) and `change`
    // is not null, *change becomes YK_CHANGE_TYPE_PRE_COMMAND or
    // YK_CHANGE_TYPE_POST_COMMAND and the change time stamp is written.
    virtual int addPreCommand(const std::string& kind, const std::string& command, void* ctx,
                              int* change);
    virtual int addPostCommand(const std::string& kind, const std::string& command, void* ctx,
                               int* change);
    virtual int delPreCommand(const std::string& kind, void* ctx, int* change);
    virtual int delPostCommand(const std::string& kind, void* ctx, int* change);
    virtual int getPreCommand(const std::string& kind, std::string& command, void* ctx);
    virtual int getPostCommand(const std::string& kind, std::string& command, void* ctx);
    virtual int getPrePostUserName(std::string& value, void* ctx);
    virtual int setPrePostUserName(const std::string& value, void* ctx);
    // Stored and returned as given (a stored format that peers read); never
    // logged.
    virtual int getPrePostUserPassword(std::string& value, void* ctx);
    virtual int setPrePostUserPassword(const std::string& value, void* ctx);
    virtual int getUsePrePostUser(int& value, void* ctx);
    // 0 to 2; anything else: YK_INVALID_DATA, nothing written.
    virtual int setUsePrePostUser(int value, void* ctx);
    virtual int clearUsePrePostUser(void* ctx);
    virtual int getPrePostOption(unsigned long& value, void* ctx);
    virtual int setPrePostOption(unsigned long value, void* ctx);

    virtual int getEncryptionFlag(int& value, void* ctx);
    virtual int setEncryptionFlag(int value, void* ctx);

    virtual int getMaxNumberOfStreams(int& value, void* ctx);
    virtual int getVirtualServerMaxNumberOfStreams(int& value, void* ctx);
    virtual int setMaxNumberOfStreams(int value, void* ctx);
    virtual int getMaxNumberOfStreamsForSnapBkup(int& value, void* ctx);
    virtual int setMaxNumberOfStreamsForSnapBkup(int value, void* ctx);
    virtual int isUseMultipleStreamsWithinDrive(bool& value, void* ctx);
    virtual int setUseMultipleStreamsWithinDrive(bool value, void* ctx);
    virtual int isUseMultipleStreamsWithinDriveForSnapBkup(bool& value, void* ctx);
    virtual int setUseMultipleStreamsWithinDriveForSnapBkup(bool value, void* ctx);
    virtual int isSynthFullFinishPending(bool& value, void* ctx);
    virtual int setSynthFullFinishPending(bool value, void* ctx);

    // Reference time of the last backup of `type` (YK_BACKUP_TYPE_*); another
    // type: YK_INVALID_DATA, nothing read. Absent: time 0.
    virtual int getBackupTime(int type, BackupRefTime& time, void* ctx);
    // Writes the time under its backup type; full and incremental times are
    // also copied to their turbo names. The write's failure is returned.
    virtual int addBackupTime(BackupRefTime& time, void* ctx);
    virtual int removeBackupTime(int type, void* ctx);
    virtual int setReasonForClearBackupTime(YKClearReason reason, void* ctx);
    virtual int getReasonForClearBackupTime(YKClearReason& reason, void* ctx);

    virtual int getLastBkupStartForSPChange(int& value, void* ctx);
    virtual int setLastBkupStartForSPChange(int value, void* ctx);

    virtual int getFullBackupCycleNum(unsigned long& value, void* ctx);
    virtual int setFullBackupCycleNum(const unsigned long& value, void* ctx);
    virtual int incrementFullBackupCycleNum(void* ctx);
    virtual int getNonFullBackupCycleNum(unsigned long& value, void* ctx);
    virtual int setNonFullBackupCycleNum(const unsigned long& value, void* ctx);
    virtual int incrementNonFullBackupCycleNum(void* ctx);

    virtual int isForceFullOnNextBackup(bool& value, void* ctx);
    virtual int setForceFullOnNextBackup(bool value, void* ctx);

    // Time stamp of the last change of time.getChangeType()
    // (YK_CHANGE_TYPE_*); another type: YK_INVALID_DATA.
    virtual int getChangeTimeStamp(ChangeRefTime& time, void* ctx);
    virtual int setChangeTimeStamp(ChangeRefTime& time, void* ctx);

    virtual int getOldDataArchiveGroup(unsigned long& value, void* ctx);
    virtual int setOldDataArchiveGroup(unsigned long value, void* ctx);
    virtual int getOldLogArchiveGroup(unsigned long& value, void* ctx);
    virtual int setOldLogArchiveGroup(unsigned long value, void* ctx);

    // The boot server's name and client id share one stored property.
    virtual int getSRBootServerName(std::string& value, void* ctx);
    virtual int setSRBootServerName(const std::string& value, void* ctx);
    virtual int getSRBootServerClientId(unsigned long& value, void* ctx);
    virtual int setSRBootServerClientId(unsigned long value, void* ctx);
    virtual int getSRBootServerDir(std::string& value, void* ctx);
    virtual int setSRBootServerDir(const std::string& value, void* ctx);

    virtual int isUseSCPFilters(bool& value, void* ctx);
    virtual int setUseSCPFilters(bool value, void* ctx);

    // Absent: YK_PROP_NOT_FOUND, value untouched.
    virtual int getNewIndexCycle(unsigned long& value, void* ctx);
    virtual int setNewIndexCycle(unsigned long value, void* ctx);
    virtual int getArchivalCycleNum(unsigned long& value, void* ctx);
    virtual int setArchivalCycleNum(unsigned long value, void* ctx);
    virtual int incrementArchivalCycleNum(void* ctx);

    // The entity operations behind the property cache.
    int initProperties(void* ctx) override;
    int setProperties(const PropertiesList& list, void* ctx, int* change) override;
    int removeProperties(const PropertiesList& list, void* ctx, int* change) override;
    int removeProperties(const PropNameList& names, void* ctx, int* change) override;
    // With a preserve-PIT value for this one removal.
    virtual int removeProperties(const PropNameList& names, bool preservePIT, void* ctx, int* change);

    // Default settings of a new subclient; kind 5 switches the pre/post
    // run-as user on. text receives the error text.
    virtual int createDefaults(int kind, std::string& text, void* ctx);

    virtual int getBackupHost(unsigned long& hostId, void* ctx);
    virtual int getFRPairData(unsigned long pairId, unsigned long fieldCode, unsigned long& number,
                              std::string& text, std::string& errorText, unsigned long refTime,
                              void* ctx);
    // A failed interface fetch reports its text in errorText.
    virtual int setFRPairData(unsigned long pairId, unsigned long fieldCode, unsigned long number,
                              std::string& text, std::string& errorText, bool preservePIT,
                              void* ctx);
    // selector 1: the full backups' switch; any other: the non-full one.
    virtual int isFailOverToSPdataPaths(unsigned long selector, bool& value, void* ctx);
    virtual int setFailOverToSPdataPaths(unsigned long selector, const bool& value, void* ctx);
    virtual int isSystemState(bool& value, void* ctx);
    virtual int setSystemState(void* ctx);
    virtual int clearSystemState(void* ctx);
    virtual int isBackupSystemStateOnFullOnly(bool& value, void* ctx);
    virtual int setBackupSystemStateOnFullOnly(void* ctx);
    virtual int clearBackupSystemStateOnFullOnly(void* ctx);
    // 0 to 2; anything else: YK_INVALID_DATA, nothing written.
    virtual int setSingleInstancingOption(unsigned long value, void* ctx);
    virtual int getSingleInstancingOption(unsigned long& value, void* ctx);
    virtual int setVerifySyntheticFull(void* ctx);
    virtual int clearVerifySyntheticFull(void* ctx);
    virtual int getVerifySyntheticFull(long& value, void* ctx);

    virtual int isSRMdiscoverySubclient(bool& value, void* ctx);
    virtual int setSRMdiscoverySubclient(void* ctx);
    virtual int clearSRMdiscoverySubclient(void* ctx);

    virtual int setIgnoreKorvelOperationRules(bool value, void* ctx);
    // Absent: false with YK_PROP_NOT_FOUND.
    virtual int getIgnoreKorvelOperationRules(bool& value, void* ctx);
    virtual int getUserDescription(std::string& value, void* ctx);
    virtual int setUserDescription(const std::string& value, void* ctx);
    virtual int setSnapCopyToTapeUseSource(bool value, void* ctx);
    virtual int getSnapCopyToTapeUseSource(bool& value, void* ctx);
    virtual int setSnapCopyToTapeProxyToUse(unsigned long value, void* ctx);
    virtual int getSnapCopyToTapeProxyToUse(unsigned long& value, void* ctx);
    // Names encoded with (' ', '+') and joined with client_delimiter ("?").
    virtual int setSnapCopyToTapeProxyList(const std::list<std::string>& proxies, void* ctx);
    // Appends the stored names to `proxies`.
    virtual int getSnapCopyToTapeProxyList(std::list<std::string>& proxies, void* ctx);
    virtual int setSnapEngine(unsigned long value, void* ctx);
    virtual int getSnapEngine(unsigned long& value, void* ctx);
    virtual int setEnableSnapBackups(bool value, void* ctx);
    virtual int getEnableSnapBackups(bool& value, void* ctx);
    virtual int setUseRMANForTapeMovement(bool value, void* ctx);
    virtual int getUseRMANForTapeMovement(bool& value, void* ctx);
    virtual int isDonotSingleInstanceEmailEnabled(bool& value, void* ctx);
    virtual int setDonotSingleInstanceEmailEnabled(bool value, void* ctx);

    virtual int isSkipMetaFileCreation(bool& value, void* ctx);
    virtual int setSkipMetaFileCreation(bool value, void* ctx);

    // Getter code 7, setter code 10 ("%d").
    virtual int IsClientCacheDBDirty(int& value, void* ctx);
    virtual int setClientCacheDBDirty(int value, void* ctx);
    virtual int getItemPastExpiryDays(int& value, void* ctx);
    virtual int setItemPastExpiryDays(int value, void* ctx);
    virtual int isUseChangeJournal(bool& value, void* ctx);
    virtual int setUseChangeJournal(bool value, void* ctx);
    virtual int isUseDCforBackup(bool& value, void* ctx);
    virtual int setUseDCforBackup(bool value, void* ctx);
    // Absent: true.
    virtual int isUseClassicScanforBackup(bool& value, void* ctx);
    virtual int setUseClassicScanforBackup(bool value, void* ctx);
    virtual int isPreserveFileAccessTimes(bool& value, void* ctx);
    virtual int setPreserveFileAccessTimes(bool value, void* ctx);
    // Absent: whether the subclient's client is a NAS client (false when
    // that cannot be read), with status 0.
    virtual int isUseArchiveBit(bool& value, void* ctx);
    virtual int setUseArchiveBit(bool value, void* ctx);

    virtual int isOnDemandSPDoc(bool& value, void* ctx);
    virtual int setOnDemandSPDoc(void* ctx);
    virtual int clearOnDemandSPDoc(void* ctx);
    virtual int isSPSiteCollection(bool& value, void* ctx);
    virtual int setSPSiteCollection(void* ctx);
    virtual int clearSPSiteCollection(void* ctx);

    // Cycle numbers per caller key: stored as "<name>_<key>".
    virtual int getFullBackupCycleNum(unsigned long key, unsigned long& value, void* ctx);
    virtual int setFullBackupCycleNum(unsigned long key, const unsigned long& value, void* ctx);
    virtual int incrementFullBackupCycleNum(unsigned long key, void* ctx);
    virtual int getNonFullBackupCycleNum(unsigned long key, unsigned long& value, void* ctx);
    virtual int setNonFullBackupCycleNum(unsigned long key, const unsigned long& value, void* ctx);
    virtual int incrementNonFullBackupCycleNum(unsigned long key, void* ctx);

    virtual int getNumberOfSynthFullVersions(int& value, void* ctx);
    virtual int setNumberOfSynthFullVersions(int value, void* ctx);
    // "Use VSS Options", absent: 0 (getUseVSSOptions reads the same
    // property with the absent value 2).
    virtual int getUseVSSCommonOptions(int& value, void* ctx);
    virtual int setUseVSSCommonOptions(int value, void* ctx);
    // Absent: 0 for clients of release 15 and later, else 513.
    virtual int getSRMDataCollectionOptions(unsigned long& value, void* ctx);

    virtual int getPrePostCMAssocId(int& value, void* ctx);
    virtual int getUNCPathCMAssocId(int& value, void* ctx);
    virtual int setPrePostCMAssocId(int value, void* ctx);
    virtual int setUNCPathCMAssocId(int value, void* ctx);
    virtual int getUseCMUser(int& value, void* ctx);
    // 0 or 3; anything else: YK_INVALID_DATA, nothing written.
    virtual int setUseCMUser(int value, void* ctx);
    virtual int clearUseCMUser(void* ctx);

    // ---- Plain members -------------------------------------------------

    void clearErrors();
    int getStatus() const { return status_; }
    int init(void* ctx);

    int getSubclientId(unsigned long& subclientId, void* ctx);
    int getKRPid(unsigned long& value, void* ctx);
    int getKRPtime(unsigned long& value, void* ctx);
    int setKRPid(unsigned long value);
    int setKRPtime(unsigned long value);
    int getOrigKRId(unsigned long& value, void* ctx);
    int setOrigKRId(unsigned long value);
    int getGUIDStr(std::string& guid, void* ctx);
    int setGUIDStr(const std::string& guid, void* ctx);
    bool getPreservePIT() const { return preservePIT_; }
    void setPreservePIT(bool value) { preservePIT_ = value; }

    // Typed read of any property as an unsigned 64-bit number; absent: 0.
    int getU64Property(const std::string& name, unsigned long long& value, void* ctx);
    // Typed write of any property under the given code ("%llu" / "%lld").
    // Returns the write's status.
    template <class T>
    int setIntegerProperty(const std::string& name, PROPERTY_ENUM type, T value, void* ctx)
    {
        static_assert(std::is_same<T, unsigned long long>::value || std::is_same<T, long long>::value ||
                          std::is_same<T, unsigned long>::value || std::is_same<T, long>::value,
                      "setIntegerProperty writes 64-bit integers");
        clearErrors();
        using Wide = std::conditional_t<std::is_signed<T>::value, long long, unsigned long long>;
        return guarded("Subclient::setIntegerProperty", [&] {
            std::string text;
            BasicConversion::toString(static_cast<Wide>(value), text);
            return setNamedProperty(name, type, text, ctx);
        });
    }


    int isLogOnlySubclient(bool& value, void* ctx);
    int setLogOnlySubclient(void* ctx);
    int clearLogOnlySubclient(void* ctx);
    int isSPOffice365(bool& value, void* ctx);
    int setSPOffice365(void* ctx);
    int clearSPOffice365(void* ctx);

    int getMiningClient(int& value, void* ctx);
    int setMiningClient(int value, void* ctx);
    int getMiningBackupSet(int& value, void* ctx);
    int setMiningBackupSet(int value, void* ctx);
    int getMiningSubClient(int& value, void* ctx);
    int setMiningSubClient(int value, void* ctx);
    int getMiningProxyClient(int& value, void* ctx);
    int setMiningProxyClient(int value, void* ctx);
    int isMineSnapShotFromDB(bool& value, void* ctx);
    int setMineSnapShotFromDB(bool value, void* ctx);
    int isProxyClientForMining(bool& value, void* ctx);
    int setProxyClientForMining(bool value, void* ctx);
    int isRecallLinkBody(bool& value, void* ctx);
    int setRecallLinkBody(bool value, void* ctx);
    // Plan ids; absent: -1.
    int getPlanID(int& value, void* ctx);
    int setPlanID(int value, void* ctx);
    int removePlanID(void* ctx);
    int getPlanParentEntity(int& entityType, int& entityId, void* ctx);
    // Writes both or, when the second write fails, neither.
    int setPlanParentEntity(int entityType, int entityId, void* ctx);
    int removePlanParentEntity(void* ctx);
    int getDCPlanID(int& planId, int& parentEntityType, int& parentEntityId, void* ctx);
    int getAdvancedIndexingStatus(App::Indexingstatus& value, void* ctx);
    int setAdvancedIndexingStatus(App::Indexingstatus value, void* ctx);
    int getAdvancedIndexingStatusMessage(std::string& value, void* ctx);
    int setAdvancedIndexingStatusMessage(std::string value, void* ctx);
    int getAdvancedIndexingServer(int& value, void* ctx);
    int setAdvancedIndexingServer(int value, void* ctx);
    int getIndexingCIPolicy(int& value, void* ctx);
    int setIndexingCIPolicy(int value, void* ctx);

    // Exchange stream count; absent: the plain maximum.
    int getMaxNumberOfStreamsExchange(int& value, void* ctx);
    int setMaxNumberOfStreamsExchange(int value, void* ctx);
    // Whether the property is stored at all (absent: YK_PROP_NOT_FOUND).
    int isUseMultipleStreamsWithinDriveSet(bool& isSet, void* ctx);
    int isPreserveFolderSizesInIndex(bool& value, void* ctx);
    int setPreserveFolderSizesInIndex(bool value, void* ctx);

    // Turbo copy of the full (1) or incremental (2) reference time.
    int getTurboReferenceTime(long& seconds, int type, void* ctx);
    int copyRefTime(int type, void* ctx);
    int removeBackupTimeAfterCurrentJob(int type, YKClearReason reason, void* ctx);
    // Absent: YK_PROP_NOT_FOUND, reason untouched.
    int isRemoveBackupTimeAfterCurrentJob(int type, YKClearReason& reason, void* ctx);
    int clearRemoveBackupTimeAfterCurrentJob(int type, void* ctx);

    int getSubclientPolicyId(unsigned long& value, void* ctx);
    int setSubclientPolicyId(unsigned long value, void* ctx);
    int getAssocSnapShotSCId(unsigned long& value, void* ctx);
    int setAssocSnapShotSCId(unsigned long value, void* ctx);
    int getIBMiDVDImageFileFormat(std::string& value, void* ctx);
    int setIBMiDVDImageFileFormat(const std::string& value, void* ctx);
    int getContentIndexingWordCount(unsigned long& value, void* ctx);
    int setContentIndexingWordCount(unsigned long value, void* ctx);
    int getMySchedulePolicyId(unsigned long& value, void* ctx);
    int setMySchedulePolicyId(unsigned long value, void* ctx);
    int getFastContentIndexId(unsigned long& value, void* ctx);
    int setFastContentIndexId(unsigned long value, void* ctx);
    int isAppleDoubleSupportEnabled(bool& value, void* ctx);
    int setAppleDoubleSupportEnabled(bool value, void* ctx);
    int getOraBackupCopyInterface(int& value, void* ctx);
    int setOraBackupCopyInterface(int value, void* ctx);
    int isFollowSymbolicLinkEnabled(bool& value, void* ctx);
    int setFollowSymbolicLinkEnabled(bool value, void* ctx);
    int getReadBufferSizeInKiloBytes(unsigned long& value, void* ctx);
    int setReadBufferSizeInKiloBytes(unsigned long value, void* ctx);
    int isForceDifferentialOnNextBackup(bool& value, void* ctx);
    int setForceDifferentialOnNextBackup(bool value, void* ctx);

    // ---- Property families --------------------------------------------
    // Plain typed accessors of named subclient properties (rows of
    // AppMgr/rows/SubclientRows.def). Each clears the errors, stores its status
    // and returns it; an absent property gives the getter's default with
    // status 0; a failing read leaves the value as it was.

    // Flags-word bits, written at once through update (a failed update puts
    // the word back). The clear accessor answers 0; its status stays in the
    // object.
    int isObjServerDataStoreSubclient(bool& value, void* ctx);
    int setObjServerDataStoreSubclient(void* ctx);
    int clearObjServerDataStoreSubclient(void* ctx);
    int isReferenceCopySubclient(bool& value, void* ctx);
    int setReferenceCopySubclient(bool value, void* ctx);

    // Mining, object-server and agent settings. The mining password is
    // stored and returned as given (a stored format that peers read); it is
    // never logged.
    int getMiningUserName(std::string& value, void* ctx);
    int setMiningUserName(std::string value, void* ctx);
    int getMiningUserPassword(std::string& value, void* ctx);
    int setMiningUserPassword(std::string value, void* ctx);
    int getSqlInstanceName(std::string& value, void* ctx);
    int setSqlInstanceName(std::string value, void* ctx);
    int getObjServerSiteInfo(std::string& value, void* ctx);
    int setObjServerSiteInfo(std::string value, void* ctx);
    int getParentSubclientId(int& value, void* ctx);
    int setParentSubclientId(int value, void* ctx);
    int getOWAServerName(std::string& value, void* ctx);
    int setOWAServerName(std::string value, void* ctx);
    int getVSSDestination(std::string& value, void* ctx);
    int setVSSDestination(std::string value, void* ctx);
    int getConfigXML(std::string& value, void* ctx);
    int setConfigXML(std::string value, void* ctx);
    int IsVUZForeignSubClient(bool& value, void* ctx);
    int setVUZForeignSubClient(bool value, void* ctx);
    int setSRMDataCollectionOptions(unsigned long value, void* ctx);

    // File-level replication. Absent hash sizes: 256 and 64.
    int getDDRRepSetId(unsigned long& value, void* ctx);
    int setDDRRepSetId(unsigned long value, void* ctx);
    int getReplicationOptionFlags(unsigned long& value, void* ctx);
    int setReplicationOptionFlags(unsigned long value, void* ctx);
    int isBkupWkstationDeleteFiles(bool& value, void* ctx);
    int setBkupWkstationDeleteFiles(bool value, void* ctx);
    int isFlrDataVerificationBeforeSync(bool& value, void* ctx);
    int setFlrDataVerificationBeforeSync(bool value, void* ctx);
    int isFlrGenerateDataVerification(bool& value, void* ctx);
    int setFlrGenerateDataVerification(bool value, void* ctx);
    int getHashMinFileSize(int& value, void* ctx);
    int setHashMinFileSize(int value, void* ctx);
    int getHashBlockSize(int& value, void* ctx);
    int setHashBlockSize(int value, void* ctx);

    // Archiving expiry and index.
    int getIsKeepItemPastExpiryTime(bool& value, void* ctx);
    int setIsKeepItemPastExpiryTime(bool value, void* ctx);
    int getItemPastExpiryDaysType(int& value, void* ctx);
    int setItemPastExpiryDaysType(int value, void* ctx);
    int getDoArchivedItemsExpire(bool& value, void* ctx);
    int setDoArchivedItemsExpire(bool value, void* ctx);
    int getArchivedExpirationDays(int& value, void* ctx);
    int setArchivedExpirationDays(int value, void* ctx);
    int getUserDeletedStubsExpirationDays(int& value, void* ctx);
    int setUserDeletedStubsExpirationDays(int value, void* ctx);
    int getBackupOnlyArchivingFiles(bool& value, void* ctx);
    int setBackupOnlyArchivingFiles(bool value, void* ctx);
    int getLastNewIndexCreatedYear(int& value, void* ctx);
    int setLastNewIndexCreatedYear(int value, void* ctx);
    int getLastNewIndexCreatedTime(unsigned long& value, void* ctx);
    int setLastNewIndexCreatedTime(unsigned long value, void* ctx);

    // Last-backup bookkeeping; every write goes with the preserve-PIT flag
    // off. setNothingToBackup also records the value as the last
    // data-protected time when its own write succeeded.
    int getLastBackupStartTime(int& value, void* ctx);
    int setLastBackupStartTime(int value, void* ctx);
    int getLastBackupTime(int& value, void* ctx);
    int setLastBackupTime(int value, void* ctx);
    int getNothingToBackup(int& value, void* ctx);
    int setNothingToBackup(int value, void* ctx);
    int getLastBackupJobInfo(std::string& value, void* ctx);
    int setLastBackupJobInfo(std::string value, void* ctx);

    // Scan and snapshot options.
    int getNetAppSnapToTapeProxyToUse(unsigned long& value, void* ctx);
    int setNetAppSnapToTapeProxyToUse(unsigned long value, void* ctx);
    int getIsNetAppSnapToTapeProxyEnabled(bool& value, void* ctx);
    int setIsNetAppSnapToTapeProxyEnabled(bool value, void* ctx);
    int isAllowVssForSnapbackup(bool& value, void* ctx);
    int setAllowVssForSnapbackup(bool value, void* ctx);

    // Reference-copy and role markers.
    int getReferenceCopyOptions(std::string& value, void* ctx);
    int setReferenceCopyOptions(std::string value, void* ctx);
    int getReferenceCopyType(bool& value, void* ctx);
    int setReferenceCopyType(bool value, void* ctx);
    int getDDBbackupFlag(bool& value, void* ctx);
    int setDDBbackupFlag(bool value, void* ctx);
    int getDDBBackupCopy(int& value, void* ctx);
    int setDDBBackupCopy(int value, void* ctx);
    int isOnDemandSubclient(bool& value, void* ctx);
    int setOnDemandSubclient(bool value, void* ctx);

    // Synthetic-full and version retention. The two times are written "%u"
    // with code 10 and read as unsigned long (a stored number past 32 bits
    // keeps its low 32 bits); absent: 4294967295.
    int getSynthFullDeletedItemTime(unsigned int& value, void* ctx);
    int setSynthFullDeletedItemTime(unsigned int value, void* ctx);
    int getSynthFullVersionsTime(unsigned int& value, void* ctx);
    int setSynthFullVersionsTime(unsigned int value, void* ctx);
    int getNumberOfDaysOfSynthFullVersions(int& value, void* ctx);
    int setNumberOfDaysOfSynthFullVersions(int value, void* ctx);
    int getNumberOfDaysCarryForwardSynthFullRegularItem(int& value, void* ctx);
    int setNumberOfDaysCarryForwardSynthFullRegularItem(int value, void* ctx);
    int getOlderFileVersionMode(int& value, void* ctx);
    int setOlderFileVersionMode(int value, void* ctx);
    int getRetainDailyVersionPeriod(int& value, void* ctx);
    int setRetainDailyVersionPeriod(int value, void* ctx);
    int getRetainWeeklyVersionPeriod(int& value, void* ctx);
    int setRetainWeeklyVersionPeriod(int value, void* ctx);
    int getRetainMonthlyVersionPeriod(int& value, void* ctx);
    int setRetainMonthlyVersionPeriod(int value, void* ctx);
    int getTrashCanRetentionInDays(int& value, void* ctx);
    int setTrashCanRetentionInDays(int value, void* ctx);
    int getNumberOfVersionsInDrive(int& value, void* ctx);
    int setNumberOfVersionsInDrive(int value, void* ctx);
    int getGracePeriodForVersionsForDrive(int& value, void* ctx);
    int setGracePeriodForVersionsForDrive(int value, void* ctx);

    // Archiving retention. Absent retain-on-source: true.
    int getRetainItemsOnSourceIndefinitely(bool& value, void* ctx);
    int setRetainItemsOnSourceIndefinitely(bool value, void* ctx);
    int getArchiveRetentionMode(bool& value, void* ctx);
    int setArchiveRetentionMode(bool value, void* ctx);
    int getSubClientPolicyHasRetention(bool& value, void* ctx);
    int setSubClientPolicyHasRetention(bool value, void* ctx);
    int getExtendedStoragePolicyRetention(bool& value, void* ctx);
    // Writes the value also as the turbo-subclient switch; both writes are
    // made and the first failure is the answer.
    int setExtendedStoragePolicyRetention(bool value, void* ctx);
    int getEnableRedundancyForDataBackedup(bool& value, void* ctx);
    int setEnableRedundancyForDataBackedup(bool value, void* ctx);
    int getDisableArchivingTurboRule(bool& value, void* ctx);
    int setDisableArchivingTurboRule(bool value, void* ctx);

    // Back-end queries straight to the subclient interface. The texts and
    // lists pass through unread. The two reads repeat once, through
    // getSCInterface, on YK_APPMGR_LQSDB_NET_FALLBACK, with the caller's
    // texts and lists as they were before the first attempt.
    // The domain's file types and their extensions as the XML of
    // App::FileTypesAndExtensionsResp; xml goes in empty or holding a
    // request.
    int getExtensionForFileType(std::string& xml, void* ctx);
    // The content of a file-system backup set (ids as given; refTime in
    // seconds since the epoch); this subclient's own id plays no part.
    int getFSBackupsetContent(unsigned long korvelId, unsigned long clientId, unsigned long appTypeId,
                              unsigned long instanceId, unsigned long backupSetId, unsigned long refTime,
                              bool includeDeleted, std::string& contentXml, std::string& fileTypesXml,
                              std::vector<unsigned long>& ids, void* ctx);
    // Always asks the back end (through getSCInterface); no repeat.
    int getSmartCopySubclients(std::vector<RefCopySCInfo>& subclients, void* ctx);
    // Write road; no repeat.
    int setContentGroups(unsigned long number, std::string& text, void* ctx);

    // Last job ids of backup level 1 (full), 2 (incremental) or 64
    // (synthetic full; snapshot or not); another level: YK_INVALID_DATA,
    // nothing read or written, the stored status stays 0. Writes and
    // removals go with the preserve-PIT flag off. The read yields 0 when
    // the id is absent or cannot be read.
    int getBackupJobId(int level, bool snapshot, unsigned long& jobId, void* ctx);
    int updateBackupJobId(int level, bool snapshot, unsigned long jobId, void* ctx);
    int removeBackupJobId(int level, bool snapshot, void* ctx);
    int getLastCatalogJobId(unsigned long long& value, void* ctx);
    int updateLastCatalogJobId(unsigned long long value, void* ctx);

    // Client facts the back end delivers with the properties (nothing here
    // writes them), and VSS options.
    int getClientId(int& value, void* ctx);
    int isNasClient(bool& value, void* ctx);
    int getClientVersion(unsigned long& value, void* ctx);
    int getUseVSSOptions(int& value, void* ctx);
    int setUseVSSOptions(int value, void* ctx);
    int isUseVSSEnabled(bool& value, void* ctx);
    int setUseVSSEnabled(bool value, void* ctx);
    int get90OldUseShadowCopy(bool& value, void* ctx);
    int set90OldUseShadowCopy(bool value, void* ctx);

    // Archiver-agent retention and true-up options. The retention answer is
    // true for a turbo subclient that honours the archiver agent's retention
    // or has archive retention mode without backup retention mode; the
    // status is that of the last of its four reads.
    int isHonorArchiverAgentRetention(bool& value, void* ctx);
    int setHonorArchiverAgentRetention(bool value, void* ctx);
    int isTrueUpOptionEnabledForFS(bool& value, void* ctx);
    int setIsTrueUpOptionEnabledForFS(bool value, void* ctx);
    int getRunTrueUpJobAfterDaysForFS(int& value, void* ctx);
    int setRunTrueUpJobAfterDaysForFS(int value, void* ctx);
    int getRunTrueUpJobAfterJobsForFS(int& value, void* ctx);
    int setRunTrueUpJobAfterJobsForFS(int value, void* ctx);
    // days and jobs are read only when the option is enabled.
    int getTrueUpOptionsForFS(bool& enabled, int& days, int& jobs, void* ctx);
    int isTrueUpOptionEnabled(bool& value, void* ctx);
    int setIsTrueUpOptionEnabled(bool value, void* ctx);
    int getRunTrueUpJobAfterDays(int& value, void* ctx);
    int setRunTrueUpJobAfterDays(int value, void* ctx);

    // Block-level and snapshot backup options. The value 1 also switches
    // snapshot backups on ("Enable Snap Backups", code 10); both writes are
    // made and the first failure is the answer.
    int getUseBlockLevelBackup(unsigned long& value, void* ctx);
    int setUseBlockLevelBackup(unsigned long value, void* ctx);
    int getUseBlockLevelSPOSBackup(unsigned long& value, void* ctx);
    int setUseBlockLevelSPOSBackup(unsigned long value, void* ctx);
    int isBlockLevelBackupOptimizeRecovery(bool& value, void* ctx);
    int setBlockLevelBackupOptimizeRecovery(const bool& value, void* ctx);
    // Read as flags: 0 or 1.
    int getDeleteSnapShotAfterBackup(unsigned long& value, void* ctx);
    int setDeleteSnapShotAfterBackup(unsigned long value, void* ctx);
    int getEnableMetadataBackup(unsigned long& value, void* ctx);
    int setEnableMetadataBackup(unsigned long value, void* ctx);

    // Reference-copy, content and file-selection options.
    int getReferenceCopyContent(std::string& value, void* ctx);
    int setReferenceCopyContent(std::string value, void* ctx);
    int getReferenceCopyAssociation(std::string& value, void* ctx);
    int setReferenceCopyAssociation(std::string value, void* ctx);
    int isRefCopyFirstBackupDone(bool& value, void* ctx);
    int setRefCopyFirstBackupDone(bool value, void* ctx);
    int getDecoupleSCPcontent(bool& value, void* ctx);
    int setDecoupleSCPcontent(bool value, void* ctx);
    int isFailOverToSPLogPaths(bool& value, void* ctx);
    int setFailOverToSPLogPaths(bool value, void* ctx);
    int isDeletePSTFileOnly(bool& value, void* ctx);
    int setDeletePSTFileOnly(bool value, void* ctx);
    int isACLCollectionEnabled(bool& value, void* ctx);
    int setACLCollectionEnabled(bool value, void* ctx);
    int getMeditechSystems(std::string& value, void* ctx);
    int setMeditechSystems(std::string value, void* ctx);
    // Absent cycle type: 1.
    int getCurrentCycleType(unsigned long& value, void* ctx);
    int setCurrentCycleType(unsigned long value, void* ctx);
    int getUseIncremental(unsigned long& value, void* ctx);
    int setUseIncremental(unsigned long value, void* ctx);
    int getBackupFileTimezoneName(std::string& value, void* ctx);
    int setBackupFileTimezoneName(const std::string& value, void* ctx);
    int isOnlyBackupFileCreatedOrModifiedOnAndAfter(bool& value, void* ctx);
    int setOnlyBackupFileCreatedOrModifiedOnAndAfter(bool value, void* ctx);
    int getOnlyBackupFileCreatedOrModifiedOnAndAfterDate(unsigned long& value, void* ctx);
    int setOnlyBackupFileCreatedOrModifiedOnAndAfterDate(unsigned long value, void* ctx);

    // Pelto drive and web server. The drive mark is bit 17 of the flags
    // word, written through at once (a failed update puts the word back).
    int isPeltoDriveSubclient(bool& value, void* ctx);
    int setPeltoDriveSubclient(bool value, void* ctx);
    int getPeltoWebServerUrl(std::string& value, void* ctx);
    int setPeltoWebServerUrl(const std::string& value, void* ctx);
    // The web server's client id ("Pelto Web Server", 0 when absent), that
    // client's network host name and the URL, in this order; the first
    // failure ends the read and leaves the later outputs as they were.
    int getPeltoWebServerDetails(int& clientId, std::string& hostName, std::string& url, void* ctx);

    // Pelto bookkeeping per client: the reference time of the last full
    // (level 1) or incremental (level 2) backup, under "Pelto:last full
    // Client <id>" / "Pelto:last incr Client <id>"; another level:
    // YK_INVALID_DATA, nothing read or written. The read starts from 0 and
    // leaves 0 on failure. Writes and removals go with the preserve-PIT flag
    // off. Job ids keep their 64 bits (read unsigned, written signed).
    int setPeltoClientRefTime(int level, int clientId, unsigned long refTime, void* ctx);
    int getPeltoClientRefTime(int level, int clientId, unsigned long& refTime, void* ctx);
    int clearPeltoClientRefTime(int level, int clientId, void* ctx);
    int getLastIncrPeltoJobId(int clientId, long long& jobId, void* ctx);
    int updateLastIncrPeltoJobId(int clientId, long long jobId, void* ctx);
    int getFirstJobIdForPelto(long long& value, void* ctx);
    int setFirstJobIdForPelto(long long value, void* ctx);

    // Tape and snap backup reference times, each as the time proper and a
    // temporary copy (temporary true). An absent time reads "" with
    // YK_PROP_NOT_FOUND. Every write and removal goes with the preserve-PIT
    // flag off. copyBkpRefTime copies the chosen kind's copy (temporary:
    // fromTemporary) over the other copy and hands out the text copied; an
    // absent source writes nothing.
    int setTapeBkpReferenceTime(const std::string& refTime, bool temporary, void* ctx);
    int getTapeBkpReferenceTime(std::string& refTime, bool temporary, void* ctx);
    int setSnapBkpReferenceTime(const std::string& refTime, bool temporary, void* ctx);
    int getSnapBkpReferenceTime(std::string& refTime, bool temporary, void* ctx);
    int copyBkpRefTime(std::string& refTime, bool tape, bool fromTemporary, void* ctx);
    int removeBkpRefTime(bool tape, bool temporary, void* ctx);

    // Index, job markers and incremental cycles. The two long long markers
    // start from 0: a failing read leaves 0.
    int getLastIndexCheckPointJob(unsigned long long& value, void* ctx);
    int setLastIndexCheckPointJob(unsigned long long value, void* ctx);
    int getIndexServer(std::string& value, void* ctx);
    int setIndexServer(std::string value, void* ctx);
    int getLastJobWithIncompleteLargeFiles(long long& value, void* ctx);
    int setLastJobWithIncompleteLargeFiles(long long value, void* ctx);
    int getLastJobWhenIndexWasQueried(long long& value, void* ctx);
    int setLastJobWhenIndexWasQueried(long long value, void* ctx);
    int getLastPlayedBackJob(unsigned long long& value, void* ctx);
    int setLastPlayedBackJob(unsigned long long value, void* ctx);
    int isMaximumBackupIntervalExpired(bool& value, void* ctx);
    int setMaximumBackupIntervalExpired(bool value, void* ctx);
    int getIsFastIncrementalEnabled(bool& value, void* ctx);
    int setIsFastIncrementalEnabled(bool value, void* ctx);
    int getFastIncrementalForCycle(bool& value, void* ctx);
    int setFastIncrementalForCycle(bool value, void* ctx);

    // Mail store and SLA
    int getPeltoArchivonType(std::string& value, void* ctx);
    int setPeltoArchivonType(std::string value, void* ctx);
    int getPrivateShareForOutlookAddinStore(int& value, void* ctx);
    int setPrivateShareForOutlookAddinStore(int value, void* ctx);
    int getPublicShareForOutlookAddinStore(int& value, void* ctx);
    int setPublicShareForOutlookAddinStore(int value, void* ctx);
    int getExcludeFromSLA(bool& value, void* ctx);
    int setExcludeFromSLA(bool value, void* ctx);

    // Service level and retention. The retention switch presets false and
    // the reference-copy word 0 (a failing read leaves them); an absent word
    // reads 1.
    int getRPOMinutes(unsigned long& value, void* ctx);
    int setRPOMinutes(unsigned long value, void* ctx);
    int getRTOMinutes(unsigned long& value, void* ctx);
    int setRTOMinutes(unsigned long value, void* ctx);
    int getIgnoreStrikesBefore(unsigned long& value, void* ctx);
    int setIgnoreStrikesBefore(unsigned long value, void* ctx);
    int isUseSPBasedDaysRetention(bool& value, void* ctx);
    int setUseSPBasedDaysRetention(bool value, void* ctx);
    int getReferenceCopyFlag(long long& value, void* ctx);
    int setReferenceCopyFlag(long long value, void* ctx);

    // iSeries backup settings. The two unsigned long settings go under the
    // int code and are read as int.
    int getiSeriesSCCustomFlag(bool& value, void* ctx);
    int setiSeriesSCCustomFlag(bool value, void* ctx);
    int getiSeriesSCContentSelection(unsigned long& value, void* ctx);
    int setiSeriesSCContentSelection(unsigned long value, void* ctx);
    int getiSeriesBackupSyncLibFlag(bool& value, void* ctx);
    int setiSeriesBackupSyncLibFlag(bool value, void* ctx);
    int getiSeriesBackupTargetRelease(std::string& value, void* ctx);
    int setiSeriesBackupTargetRelease(const std::string& value, void* ctx);
    int getiSeriesSaveActiveWaitTime(unsigned long& value, void* ctx);
    int setiSeriesSaveActiveWaitTime(unsigned long value, void* ctx);
    int getiSeriesBackupLibSAVFDTAFlag(bool& value, void* ctx);
    int setiSeriesBackupLibSAVFDTAFlag(bool value, void* ctx);
    int getiSeriesBackupLibSPLFDTAFlag(bool& value, void* ctx);
    int setiSeriesBackupLibSPLFDTAFlag(bool value, void* ctx);
    int getiSeriesBackupLibQDTAFlag(bool& value, void* ctx);
    int setiSeriesBackupLibQDTAFlag(bool value, void* ctx);
    int getiSeriesBackupLibPVTAUTFlag(bool& value, void* ctx);
    int setiSeriesBackupLibPVTAUTFlag(bool value, void* ctx);
    int getiSeriesBackupSyncQueue(std::string& value, void* ctx);
    int setiSeriesBackupSyncQueue(const std::string& value, void* ctx);
    int getiSeriesLibSyncCheckpoint(std::string& value, void* ctx);
    int setiSeriesLibSyncCheckpoint(const std::string& value, void* ctx);

    // IBM i backup settings
    int isIBMiBackupAsObjects(bool& value, void* ctx);
    int setIBMiBackupAsObjects(const bool& value, void* ctx);
    int getIBMiSaveWhileActiveFlag(std::string& value, void* ctx);
    int setIBMiSaveWhileActiveFlag(std::string value, void* ctx);
    int getIBMiBackupMaxTime(int& value, void* ctx);
    int setIBMiBackupMaxTime(int value, void* ctx);
    int getIBMiNotifyDelay(int& value, void* ctx);
    int setIBMiNotifyDelay(int value, void* ctx);
    int getIBMiNotifyMessage(std::string& value, void* ctx);
    int setIBMiNotifyMessage(std::string value, void* ctx);
    int getIBMiUserCommand(std::string& value, void* ctx);
    int setIBMiUserCommand(std::string value, void* ctx);
    int getIBMiUserProgram(std::string& value, void* ctx);
    int setIBMiUserProgram(std::string value, void* ctx);
    int getIBMiUserIPLProgram(std::string& value, void* ctx);
    int setIBMiUserIPLProgram(std::string value, void* ctx);
    int getIBMiNotifyUser(bool& value, void* ctx);
    int setIBMiNotifyUser(bool value, void* ctx);
    int getIBMiSaveSecurityData(bool& value, void* ctx);
    int setIBMiSaveSecurityData(bool value, void* ctx);
    int getIBMiSaveConfObjects(bool& value, void* ctx);
    int setIBMiSaveConfObjects(bool value, void* ctx);
    int getIBMiPrintSysInfo(bool& value, void* ctx);
    int setIBMiPrintSysInfo(bool value, void* ctx);

    // User-centric mark (bit 19 of the flags word, written through at once),
    // Pelto drive user and DFS members. The drive user's id and GUID start
    // from 0 and "" and report absence as YK_PROP_NOT_FOUND. The NAS
    // data-loss switches write "Fast Incremental For Cycle" true or false.
    int isUserCentricSubclient(bool& value, void* ctx);
    int setUserCentricSubclient(void* ctx);
    int EnableNASDataLossOnBackupCycle(void* ctx);
    int DisableNASDataLossOnBackupCycle(void* ctx);
    int getPeltoDriveUserId(int& value, void* ctx);
    int getPeltoDriveUserGUID(std::string& value, void* ctx);
    int getDFSMembers(std::string& value, void* ctx);
    int setDFSMembers(std::string& value, void* ctx);

    // 3dfs share access. An absent case-sensitivity flag is reported as
    // YK_PROP_NOT_FOUND with the caller's flag kept; the squash type, the
    // anonymous ids ("%u") go under the int code and are read as int.
    int get3dfsIsNFSShare(bool& value, void* ctx);
    int set3dfsIsNFSShare(bool value, void* ctx);
    int get3dfsNFSServers(std::string& value, void* ctx);
    int set3dfsNFSServers(const std::string& value, void* ctx);
    int get3dfsAllowedNFSClients(std::string& value, void* ctx);
    int set3dfsAllowedNFSClients(const std::string& value, void* ctx);
    int get3dfsUsers(std::string& value, void* ctx);
    int set3dfsUsers(const std::string& value, void* ctx);
    int get3dfsGroups(std::string& value, void* ctx);
    int set3dfsGroups(const std::string& value, void* ctx);
    int get3dfsAccessPermission(std::string& value, void* ctx);
    int set3dfsAccessPermission(const std::string& value, void* ctx);
    int get3dfsCustomShareConfiguration(std::string& value, void* ctx);
    int set3dfsCustomShareConfiguration(const std::string& value, void* ctx);
    int get3dfsNfsShareGuid(std::string& value, void* ctx);
    int set3dfsNfsShareGuid(const std::string& value, void* ctx);
    int get3dfsIsCaseSensitive(bool& value, void* ctx);
    int set3dfsIsCaseSensitive(bool value, void* ctx);
    int get3dfsPreserveCase(bool& value, void* ctx);
    int set3dfsPreserveCase(bool value, void* ctx);
    int get3dfsSquashType(YKTDFSSquashType& value, void* ctx);
    int set3dfsSquashType(YKTDFSSquashType value, void* ctx);
    int get3dfsAnonUid(unsigned int& value, void* ctx);
    int set3dfsAnonUid(unsigned int value, void* ctx);
    int get3dfsAnonGid(unsigned int& value, void* ctx);
    int set3dfsAnonGid(unsigned int value, void* ctx);
    int get3dfsACLEnableFlag(bool& value, void* ctx);
    int set3dfsACLEnableFlag(bool value, void* ctx);
    int get3dfsSupportDNFS(bool& value, void* ctx);
    int set3dfsSupportDNFS(bool value, void* ctx);
    int get3dfsSupportedProtocols(std::string& value, void* ctx);
    int set3dfsSupportedProtocols(const std::string& value, void* ctx);

    // 3dfs caching, aging and versions. The version interval is read under
    // the bool code and written under the int code.
    int get3dfsDiscardWrites(bool& value, void* ctx);
    int set3dfsDiscardWrites(bool value, void* ctx);
    int get3dfsCacheRetention(int& value, void* ctx);
    int set3dfsCacheRetention(int value, void* ctx);
    int get3dfsReuseArchiveFile(bool& value, void* ctx);
    int set3dfsReuseArchiveFile(bool value, void* ctx);
    int get3dfsArchiveFileRecutPeriod(int& value, void* ctx);
    int set3dfsArchiveFileRecutPeriod(int value, void* ctx);
    int get3dfsDataAging(int& value, void* ctx);
    int set3dfsDataAging(int value, void* ctx);
    int get3dfsDataAgingVersions(int& value, void* ctx);
    int set3dfsDataAgingVersions(int value, void* ctx);
    int get3dfsDeleteItemDays(int& value, void* ctx);
    int set3dfsDeleteItemDays(int value, void* ctx);
    int get3dfsVersionSupportNeeded(bool& value, void* ctx);
    int set3dfsVersionSupportNeeded(bool value, void* ctx);
    int get3dfsVersionInterval(int& value, void* ctx);
    int set3dfsVersionInterval(int value, void* ctx);
    int get3dfsCopyPrecedence(unsigned int& value, void* ctx);
    int set3dfsCopyPrecedence(unsigned int value, void* ctx);
    int get3dfsBackupFilter(std::string& value, void* ctx);
    int set3dfsBackupFilter(const std::string& value, void* ctx);
    int get3dfsViewConfiguration(std::string& value, void* ctx);
    int set3dfsViewConfiguration(const std::string& value, void* ctx);
    int is3dfsConfigOperationInProgress(bool& value, void* ctx);
    int set3dfsConfigOperationInProgress(bool value, void* ctx);

    // Disk cleanup, retention policy and content indexing. isSolrIndexClient
    // is true when "Solr Index Client Id" holds more than five bytes (false
    // when absent or unreadable).
    int isSolrIndexClient(bool& value, void* ctx);
    int getDiskCleanupPatternMatch(std::string& value, void* ctx);
    int setDiskCleanupPatternMatch(const std::string& value, void* ctx);
    int getDiskCleanupEntityMatch(std::string& value, void* ctx);
    int setDiskCleanupEntityMatch(const std::string& value, void* ctx);
    int getDiskCleanupStubRefTime(unsigned long& value, void* ctx);
    int setDiskCleanupStubRefTime(unsigned long value, void* ctx);
    int getFSRetentionPolicyID(unsigned long& value, void* ctx);
    int setFSRetentionPolicyID(unsigned long value, void* ctx);
    int isContentIndexingEnabled(bool& value, void* ctx);
    int setEnableContentIndexing(bool value, void* ctx);
    int getContentIndexingPolicy(unsigned long& value, void* ctx);
    int setContentIndexingPolicy(unsigned long value, void* ctx);
    int getOverrideRetentionType(int& value, void* ctx);
    int setOverrideRetentionType(int value, void* ctx);

    // Full scan, folder threading and extents. An absent full-scan text is
    // reported as YK_PROP_NOT_FOUND with the caller's text emptied.
    int getForceFullScanInfo(std::string& value, void* ctx);
    int setForceFullScanInfo(const std::string& value, void* ctx);
    int isEnableFolderLevelMultiThreading(bool& value, void* ctx);
    int setEnableFolderLevelMultiThreading(bool value, void* ctx);
    int getFolderLevelThreadCount(int& value, void* ctx);
    int setFolderLevelThreadCount(int value, void* ctx);
    int getBackupFilesAsExtents(bool& value, void* ctx);
    int setBackupFilesAsExtents(bool value, void* ctx);
    int getExtentSize(int& value, void* ctx);
    int setExtentSize(int value, void* ctx);
    int getBigFileSize(long& value, void* ctx);
    int setBigFileSize(long value, void* ctx);
    int IsFileBackedupInExtent(bool& value, void* ctx);
    int setFileBackedupInExtent(bool value, void* ctx);

    // Tagged companies, backup configuration nodes and save access path.
    // The last two are read by name with fixed texts for absence.
    int getTaggedCompanyIds(std::string& value, void* ctx);
    int setTaggedCompanyIds(std::string value, void* ctx);
    int getBackupConfigNodesXML(std::string& value, void* ctx);
    int setBackupConfigNodesXML(std::string value, void* ctx);
    int getSaveAccessPath(std::string& value, void* ctx);
    int setSaveAccessPath(std::string value, void* ctx);

    // Plain settings. An absent "AllowEmptySubclient" or "JobStartTime"
    // reads -1, and setting the job start time to -1 removes it. An absent
    // NAS faster snap scan reads true, a failed read false. An absent
    // file-extent switch or source content mapping is answered with
    // YK_PROP_NOT_FOUND. The cross-account keys are stored and handed out
    // unchanged. The precreated and ad hoc archive marks are flags-word bits
    // changed in the object and written by the next update.
    int getAllowEmptySubclient(int& value, void* ctx);
    int setAllowEmptySubclient(int value, void* ctx);
    int isTurboSubClient(bool& value, void* ctx);
    int setTurboSubClient(bool value, void* ctx);
    int getSubclientDeconfiguredTime(unsigned long& value, void* ctx);
    int getUpdateHistory(std::string& value, void* ctx);
    int setUpdateHistory(std::string value, void* ctx);
    int getGenSignatureOnIBMi(bool& value, void* ctx);
    int setGenSignatureOnIBMi(bool value, void* ctx);
    int getIbmiCompression(std::string& value, void* ctx);
    int setIbmiCompression(std::string value, void* ctx);
    int isBkpCopyPendingAfterSynthFull(bool& value, void* ctx);
    int setBkpCopyPendingAfterSynthFull(bool value, void* ctx);
    int isLMAnalyticsEnabled(bool& value, void* ctx);
    int isComputeDynamicPrioritySet(bool& value, void* ctx);
    int setComputeDynamicPrioritySet(bool value, void* ctx);
    int isSnapCenterSubclient(bool& value, void* ctx);
    int setSnapCenterSubclient(bool value, void* ctx);
    int getEnableCrossAccount(bool& value, void* ctx);
    int setEnableCrossAccount(bool value, void* ctx);
    int getEnableCrossAccountFullCopy(bool& value, void* ctx);
    int setEnableCrossAccountFullCopy(bool value, void* ctx);
    int getCADestClient(int& value, void* ctx);
    int setCADestClient(int value, void* ctx);
    int getCADestAccountId(unsigned long long& value, void* ctx);
    int setCADestAccountId(unsigned long long value, void* ctx);
    int getCADestAccessKey(std::string& value, void* ctx);
    int setCADestAccessKey(std::string value, void* ctx);
    int getCADestSecretKey(std::string& value, void* ctx);
    int setCADestSecretKey(std::string value, void* ctx);
    int isPrecreatedSubclient(bool& value, void* ctx);
    int setPrecreatedSubclient(void* ctx);
    int getDBDumpConfigXML(std::string& value, void* ctx);
    int setDBDumpConfigXML(const std::string& value, void* ctx);
    int getOpenvmsBackupDate(bool& value, void* ctx);
    int setOpenvmsBackupDate(bool value, void* ctx);
    int getIsNASShareContents(bool& value, void* ctx);
    int setNASShareContents(bool value, void* ctx);
    int getNASShareMountOptions(std::string& value, void* ctx);
    int setNASShareMountOptions(const std::string& value, void* ctx);
    int getIsNASShareFasterSnapScan(bool& value, void* ctx);
    int setNASShareFasterSnapScan(bool value, void* ctx);
    int getDDBBackupSubClientType(bool& value, void* ctx);
    int setDDBBackupSubClientType(bool value, void* ctx);
    int isSubclientAssociatedToDumpSweepSchedule(int& value, void* ctx);
    int SetLastSystemStateAnomalyInfo(std::string& value, void* ctx);
    int getJobStartTime(int& value, void* ctx);
    int setJobStartTime(int startTime, void* ctx);
    int getListOfVolumesWithMissingExtents(std::string& value, void* ctx);
    int setListOfVolumesWithMissingExtents(std::string value, void* ctx);
    int IsFileExtentBackupDisabled(bool& value, void* ctx);
    int DisableFileExtentBackup(bool value, void* ctx);
    int getUseStoragePolicyRetention(bool& value, void* ctx);
    int setUseStoragePolicyRetention(bool value, void* ctx);
    int getOracleOnlineSelectiveFull(bool& value, void* ctx);
    int setOracleOnlineSelectiveFull(bool value, void* ctx);
    int getSourceContentMapping(std::string& value, void* ctx);
    int setSourceContentMapping(std::string value, void* ctx);
    int getSourceSubClientId(int& value, void* ctx);
    int setSourceSubClientId(int value, void* ctx);
    int getFilerMigratedSubclientFlag(bool& value, void* ctx);
    int setFilerMigratedSubclientFlag(void* ctx);
    int isAdhocArchiveRule(bool& value, void* ctx);
    int setAdhocArchiveRule(void* ctx);
    int clearAdhocArchiveRule(void* ctx);
    int getIsSnapDiffScanUsedOnFlexGroup(bool& value, void* ctx);
    int setSnapDiffScanUsedOnFlexGroup(bool value, void* ctx);
    int isComponentIndexEnabled(bool& value, void* ctx);
    int setComponentIndex(bool value, void* ctx);
    int getDeleteFilesWithoutBackup(bool& value, void* ctx);
    int setDeleteFilesWithoutBackup(bool value, void* ctx);
    // The archiving defaults: with true, extended retention (and the turbo
    // mark), archive retention mode, no indefinite retention on source, stub
    // expiry -1 and backup of archiving files only, stopping at the first
    // failure; in every case redundancy for backed-up data off.
    int setDefaultArchivingProperty(bool archiving, void* ctx);

    // Time zone, stored as "<DS flags>:<offset>:<name>" under "timezone", and
    // its id under "timezone Id". Absent: the defaults {0, 1500, ""} (id 0),
    // answered with YK_PROP_NOT_FOUND. The form with wholeText true puts the
    // stored text unparsed into the name (cut to the record's capacity).
    int getTimeZone(TimeZoneData& tz, bool wholeText, void* ctx);
    int getTimeZone(TimeZoneData& tz, void* ctx);
    int setTimeZone(const TimeZoneData& tz, void* ctx);
    int getSubclientTimeZoneId(unsigned int& value, void* ctx);
    int setSubclientTimeZoneId(unsigned int value, void* ctx);
    // The two conversions between the record and its stored text; neither
    // touches the stored status. A text without two ':' gives the defaults
    // and one debug line.
    void extractTimeZone(const std::string& text, TimeZoneData& tz) const;
    static void encodeTimeZone(const TimeZoneData& tz, std::string& text);

    // NDMP Unicode information: three texts ("NDMP UTF8", "NDMP Not UTF8",
    // "NDMP UTF8 Unknown"), absent ones read empty. The read answers the
    // first failure; the set removes a property whose text is empty; set and
    // remove go with the preserve-PIT flag off and stop at the first failure.
    int getNdmpUnicodeInfo(std::string& utf8, std::string& notUtf8, std::string& unknown, void* ctx);
    int setNdmpUnicodeInfo(const std::string& utf8, const std::string& notUtf8, const std::string& unknown,
                           void* ctx);
    int removeNdmpUnicodeInfo(void* ctx);
    // IBM i DR backup library paths: the XML text is stored as given; the
    // getter appends the path of every <App_IBMIDRBackupLibraryPath path="..."/>
    // element and answers YK_PROP_NOT_FOUND when nothing is stored.
    int getIbmiDrBackupLibraryPaths(std::vector<std::string>& paths, void* ctx);
    int setIbmiDrBackupLibraryPathXML(const std::string& xml, void* ctx);

    // Runtime forecasts under keys the caller chooses ("%u", code 10, written
    // with the preserve-PIT flag off; absent: 0). The phase percentages and
    // timings live under keys made of the six leading arguments; absent: an
    // empty text answered with YK_PROP_NOT_FOUND. Percentages are stored as
    // "1,0,25", ARIMA parameters as "1,0,2," (each value followed by ',').
    int getForecastedRuntime(std::string key, unsigned int& runtime, void* ctx);
    int setForecastedRuntime(std::string key, unsigned int runtime, void* ctx);
    int getAnomalousRuntime(std::string key, unsigned int& runtime, void* ctx);
    int setAnomalousRuntime(std::string key, unsigned int runtime, void* ctx);
    int getDynamicPhasePercentage(YKOpType first, YKOpType second, YKBkpLevel level, int a, int b, int c,
                                  std::string& text, void* ctx);
    int setDynamicPhasePercentage(YKOpType first, YKOpType second, YKBkpLevel level, int a, int b, int c,
                                  const std::vector<int>& percentages, void* ctx);
    int getDynamicPhaseTimings(YKOpType first, YKOpType second, YKBkpLevel level, int a, int b, int c,
                               std::string& text, void* ctx);
    int setArimaParam(std::string key, std::vector<int> params, void* ctx);
    int getArimaParamCalcTime(std::string key, int& time, void* ctx);
    int setArimaParamCalcTime(std::string key, int time, void* ctx);

    // Disk-cleanup file types and owners, stored as message XML (absent file
    // types: "<App_DiskCleanupFileTypes />"). The expansion appends the plain
    // types, then the extensions of the %group% entries as the back end gives
    // them (operation 18); the owner read appends the stored entries.
    int getDiskCleanupFileTypesXML(std::string& xml, void* ctx);
    int setDiskCleanupFileTypesXML(std::string xml, void* ctx);
    int getExpandedDiskCleanupFileTypes(std::list<std::string>& types, void* ctx);
    int getDiskCleanUpFileOwnerInfo(std::list<App::OwnerInfo>& owners, void* ctx);
    int setDiskCleanUpFileOwnerInfo(const std::string& xml, void* ctx);

    // Block-level replication. The volume-to-parent map is stored as the XML
    // of App::FSBLRParentVolumeSubclientMap; its getters empty their output
    // first. Volume pairs are stored "a+b,c+d"; a volume holding ',' or '+'
    // is refused with YK_INVALID_DATA. The synthetic-full mark reads 0 and
    // the end-point types 1 when absent or on a failed read. The source jobs
    // go to the Ruvadare's stored procedure with the 64-bit subclient id.
    int isBlockLevelReplicationSC(bool& value, void* ctx);
    int setBlockLevelReplicationSC(bool value, void* ctx);
    int getParentVolumeSubclientMapBLRSC(std::map<std::string, int>& parents, void* ctx);
    int setParentVolumeSubclientMapBLRSC(const std::map<std::string, int>& parents, void* ctx);
    int getParentSubclientIdForBLRSC(std::vector<int>& ids, void* ctx);
    int getParentSubclientIdForBLRSC(int& id, void* ctx);
    int getBlockLevelReplicationRecoveryOptionsXML(std::string& xml, void* ctx);
    int setBlockLevelReplicationRecoveryOptionsXML(const std::string& xml, void* ctx);
    int setSynthFullYetToRunForBLR(void* ctx);
    int getSynthFullYetToRunForBLR(int& value, void* ctx);
    int removeSynthFullYetToRunForBLR(void* ctx);
    int getBLRVolumePairs(std::vector<Common::BLRFSVolumePair>& pairs, void* ctx);
    int setBLRVolumePairs(const std::vector<Common::BLRFSVolumePair>& pairs, void* ctx);
    int getFSBLRSourceEndpointType(int& value, void* ctx);
    int setFSBLRSourceEndpointType(int value, void* ctx);
    int getFSBLRDestEndpointType(int& value, void* ctx);
    int setFSBLRDestEndpointType(int value, void* ctx);
    int setBLRSCSourceBackupJobs(const std::vector<Plx::BLRFSSourceJobs>& jobs, void* ctx);

    // Symbolic-link content associations (one type-124 property per link).
    // The read sets the map's entry of every stored link; the update makes
    // the stored links equal to the map.
    int getSymbolicLinkContentAssociations(SymbolicLinkAssociations& links, void* ctx);
    int updateSymbolicLinkAssociations(const SymbolicLinkAssociations& links, void* ctx);

protected:
    // ---- Back-end road ---------------------------------------------------
    // The call builder preconfigured with this object's status, error text,
    // platform word and interface getter; add the access, a label and run.
    // Reads that repeat on YK_APPMGR_LQSDB_NET_FALLBACK add repeatOnFallback.
    YkBackendCall<SCInterface> scCall(YkAccessFlags access, const char* label);

    // Runs f (returning the int status) and stores its status; an exception
    // becomes YK_NEW_UNKNOWN_EXCEPTION. Every public operation that does not
    // go through scCall runs its body through it.
    template <class F>
    int guarded(const char* label, F&& f)
    {
        return ykNoThrow(status_, errorString_, label, std::forward<F>(f));
    }

    // ---- Accessor recipes ------------------------------------------------
    // Each clears the errors first, stores its status and returns it. The
    // name is the stored key, the type code travels with written records.
    //
    //   getProp        typed read; absent -> def with status 0 (or absentStatus)
    //   getPropAs<R>   the same, the text read as R and converted to the
    //                  value's type (read as int: getPropAs<int>)
    //   getPropNoDefault<R>  absent -> YK_PROP_NOT_FOUND, value untouched
    //   getPropByName  reads the cached text directly (absent -> def)
    //   setProp        typed write ("1"/"0", decimal, or the text itself)
    //   setPropPitOff  the same with the preserve-PIT flag off for the write
    //   removeProp     removal of the property (pitOff: flag off meanwhile)
    //   testFlag / changeFlag  bits of the flags word
    template <class T>
    struct Same {
        using type = T;
    };
    template <class T>
    using NoDeduce = typename Same<T>::type;

    template <class R, class T>
    int getPropAs(const std::string& name, int type, T& value, const NoDeduce<T>& def, void* ctx,
                  int absentStatus = 0)
    {
        (void)type;  // the cache finds a property by name alone
        clearErrors();
        return guarded("Subclient::getProperty", [&] {
            int status = 0;
            const ApplProperty* record = ApplProperties::getProperty(name, status, ctx);
            return takeCachedValue<R>(record, status, value, &def, absentStatus);
        });
    }
    template <class T>
    int getProp(const std::string& name, int type, T& value, const NoDeduce<T>& def, void* ctx,
                int absentStatus = 0)
    {
        return getPropAs<T>(name, type, value, def, ctx, absentStatus);
    }
    template <class R, class T>
    int getPropNoDefault(const std::string& name, int type, T& value, void* ctx)
    {
        T kept = value;
        int status = getPropAs<R>(name, type, value, kept, ctx, YK_PROP_NOT_FOUND);
        return status_ = status;
    }
    int getPropByName(const std::string& name, std::string& value, void* ctx,
                      const std::string& def = YK_DEFAULT_STR_PROP_VALUE);

    template <class T>
    int setProp(const std::string& name, int type, const T& value, void* ctx, int* change = nullptr)
    {
        clearErrors();
        return guarded("Subclient::setProperty", [&] {
            std::string text;
            BasicConversion::toString(value, text);
            return setNamedProperty(name, type, text, ctx, change);
        });
    }
    template <class T>
    int setPropPitOff(const std::string& name, int type, const T& value, void* ctx)
    {
        PitOff off(*this);
        return setProp(name, type, value, ctx);
    }
    int removeProp(const std::string& name, int type, void* ctx, bool pitOff = false,
                   int* change = nullptr);

    // Row recipes of the property families (one call per table row).
    //   getRow<R>  typed read: the text read as R and converted to the
    //              value's type; absent -> def (YK_SC_KEEP: value kept) and
    //              absentStatus; preset (unless YK_SC_KEEP) is stored in the
    //              value before the read; YK_SC_ROW_WRITE_BACK also writes
    //              def when absent (code `type`) and answers that write's
    //              failure, but only when the object reads the present (no
    //              past reference time)
    //   setRow     setProp, or setPropPitOff for YK_SC_ROW_PIT_OFF rows
    template <class R, class T, class D, class P>
    int getRow(const std::string& name, int type, T& value, const D& def, int absentStatus, const P& preset,
               unsigned options, void* ctx)
    {
        if constexpr (!std::is_same<P, YkScKeep>::value)
            value = static_cast<T>(preset);
        if constexpr (std::is_same<D, YkScKeep>::value) {
            (void)options;
            T kept = value;
            return getPropAs<R>(name, type, value, kept, ctx, absentStatus);
        } else {
            const T fallback = static_cast<T>(def);
            if ((options & YK_SC_ROW_WRITE_BACK) == 0)
                return getPropAs<R>(name, type, value, fallback, ctx, absentStatus);
            int status = getPropNoDefault<R>(name, type, value, ctx);
            if (status != YK_PROP_NOT_FOUND)
                return status;
            value = fallback;
            return writeBackDefault(absentStatus, [&] {
                const int written = setRow(name, type, fallback, options, ctx);
                return written != 0 ? written : absentStatus;
            });
        }
    }
    // The answer of a write-back row whose property is absent (the default
    // already handed out): write() when the object reads the present, else
    // absentStatus with nothing written. Stored as the object's status.
    int writeBackDefault(int absentStatus, const std::function<int()>& write);
    template <class V>
    int setRow(const std::string& name, int type, const V& value, unsigned options, void* ctx)
    {
        return (options & YK_SC_ROW_PIT_OFF) != 0 ? setPropPitOff(name, type, value, ctx)
                                                  : setProp(name, type, value, ctx);
    }
    // The second of two writes that belong together runs whatever the first
    // gave; the first failure, with its text, is the answer.
    template <class F>
    int alsoWrite(int first, F&& second)
    {
        const std::string text = first != 0 ? errorString_ : std::string();
        const int status = second();
        if (first == 0)
            return status;
        errorString_ = text;
        return status_ = first;
    }

    enum class FlagWrite {
        Deferred,   // change the bit in memory, mark the record modified
        Immediate,  // change the bit and update at once; restored on failure
    };
    int testFlag(unsigned long bit, bool& value, void* ctx);
    int changeFlag(unsigned long bit, bool on, FlagWrite how, void* ctx);

    // Switches the preserve-PIT flag off for one scope and puts the previous
    // value back on every path.
    class PitOff {
    public:
        explicit PitOff(Subclient& sc) : sc_(sc), kept_(sc.preservePIT_) { sc_.preservePIT_ = false; }
        ~PitOff() { sc_.preservePIT_ = kept_; }
        PitOff(const PitOff&) = delete;
        PitOff& operator=(const PitOff&) = delete;

    private:
        Subclient& sc_;
        bool kept_;
    };

    // The text of a cached record read as R (the readers of ApplNativeProperty).
    template <class R>
    static R readValue(const ApplProperty& record)
    {
        return getPropertyValue<R>(record);
    }

    // Command and pre/post helpers.
    int writeCommand(const std::string& prefix, const std::string& kind, const std::string* command,
                     int changeType, void* ctx, int* change);
    int setRangedInt(const std::string& name, int value, bool accepted, void* ctx);
    // A block-level switch; the value 1 also switches snapshot backups on.
    int setBlockLevel(const std::string& name, unsigned long value, void* ctx);
    int incrementCycle(int (Subclient::*get)(unsigned long&, void*),
                       int (Subclient::*set)(const unsigned long&, void*), void* ctx);
    int incrementKeyedCycle(unsigned long key,
                            int (Subclient::*get)(unsigned long, unsigned long&, void*),
                            int (Subclient::*set)(unsigned long, const unsigned long&, void*),
                            void* ctx);

    // ---- Record and state ------------------------------------------------
    unsigned long subclientId_;
    unsigned long platformType_;  // written by every interface fetch; bit 0: the Ruvadare
    unsigned long flags_;
    unsigned long krpId_;
    unsigned long krpTime_;
    unsigned long origKrId_;
    std::string guid_;
    std::string name_;
    std::unique_ptr<YKDate> refTime_;  // null: now
    int status_;
    std::string errorString_;
    bool lookedUp_;
    bool modified_;
    bool preservePIT_;

    // Seconds of the reference time, 0 when there is none.
    long refSeconds() const { return refTime_ ? refTime_->toUnixTime() : 0; }
    bool onRuvadare() const { return (platformType_ & 1UL) != 0; }
};
