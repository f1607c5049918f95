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
#include "AppMgr/EntityPlumbing.h"
#include "AppMgr/Properties.h"
#include "AppMgr/SubclientInterface.h"
#include "AppMgr/SubclientPropNames.h"
#include "AppMgr/TimeZoneData.h"
#include "AppMgr/YKDate.h"
#include "AppMgr/appMgrPropDefaults.h"
#include "AppMgr/appMgrStructDefines.h"

#include "AppMgr/SubclientTypes.h"
#include "AppMgr/rows/YkRows.h"

class Subclient : public virtual PropCallBack, public virtual ApplProperties, protected YkEntityPlumbing {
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
    // Reads answer as of the date, also after a write or a removal through
    // the object, which changes the present (AppMgr/EntityPlumbing.h).
    virtual int setRefTime(const YKDate& date);
    virtual void clearRefTime();
    virtual int lookup(void* ctx);
    virtual int update(void* ctx);
    virtual const std::string& getErrorString(int unused = 0) const;
    virtual int getSubclientName(std::string& name, void* ctx);
    // -1 (nothing recorded) when a subclient other than the default one
    // would be named "default" in any case.
    virtual int setSubclientName(const std::string& name, void* ctx);

    // The accessors that are one row each of AppMgr/rows/SubclientRows.def
    // stand in the runs below, each run (a section of the rows) at its place
    // in the table; the plain ones follow among the plain members.
#define YK_ROWS_KEEP
#define YK_ROW_SECTION(n) ((n) == YK_SC_RUN)
#define YK_SC_VIRTUAL virtual
#define YK_ROW_GET(Class, fn, T, R, name, code, absent, def, how, arg) YK_SC_VIRTUAL int fn(T& value, void* ctx);
#define YK_ROW_SET(Class, fn, T, R, name, code, pit, how, arg) YK_SC_VIRTUAL int YK_SC_SET_PARAMS_##how(fn, T);
#define YK_SC_SET_PARAMS_Plain(fn, T) fn(T value, void* ctx)
#define YK_SC_SET_PARAMS_Fixed(fn, T) fn(void* ctx)
#define YK_ROW_FLAG(Class, is, set, clear, name, code, bit, write) YK_SC_FLAG_DECL_##write(is, set, clear)
#define YK_SC_FLAG_IS_SET(is, set) \
    YK_SC_VIRTUAL int is(bool& value, void* ctx); \
    YK_SC_VIRTUAL int set(void* ctx);
#define YK_SC_FLAG_IS_SET_CLEAR(is, set, clear) YK_SC_FLAG_IS_SET(is, set) YK_SC_VIRTUAL int clear(void* ctx);
#define YK_SC_FLAG_DECL_Deferred YK_SC_FLAG_IS_SET_CLEAR
#define YK_SC_FLAG_DECL_Immediate YK_SC_FLAG_IS_SET_CLEAR
#define YK_SC_FLAG_DECL_ImmediateClearAnswersZero YK_SC_FLAG_IS_SET_CLEAR
#define YK_SC_FLAG_DECL_ImmediateSetOnly(is, set, clear) YK_SC_FLAG_IS_SET(is, set)
#define YK_SC_FLAG_DECL_DeferredSetOnly(is, set, clear) YK_SC_FLAG_IS_SET(is, set)
#define YK_SC_FLAG_DECL_ImmediateSwitch(is, set, clear) \
    YK_SC_VIRTUAL int is(bool& value, void* ctx);      \
    YK_SC_VIRTUAL int set(bool value, void* ctx);
#define YK_ROW_REMOVE(Class, fn, name, code, how) YK_SC_VIRTUAL int fn(void* ctx);
#define YK_SC_RUN 1
#include "AppMgr/rows/SubclientRows.def"
    // Never stored: true when the client release is above 15 and the DDB
    // backup flag is set.
    virtual int isUseVORTIC(bool& value, void* ctx);
#undef YK_SC_RUN
#define YK_SC_RUN 2
#include "AppMgr/rows/SubclientRows.def"
    virtual int setUseGlobalFilters(bool value, void* ctx);
#undef YK_SC_RUN
#define YK_SC_RUN 3
#include "AppMgr/rows/SubclientRows.def"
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
#undef YK_SC_RUN
#define YK_SC_RUN 4
#include "AppMgr/rows/SubclientRows.def"
    // 0 to 2; anything else: YK_INVALID_DATA, nothing written.
    virtual int setUsePrePostUser(int value, void* ctx);
#undef YK_SC_RUN
#define YK_SC_RUN 5
#include "AppMgr/rows/SubclientRows.def"

    // Reference time of the last backup of `type` (YK_BACKUP_TYPE_*); another
    // type: YK_INVALID_DATA, nothing read. Absent: time 0.
    virtual int getBackupTime(int type, BackupRefTime& time, void* ctx);
    // Writes the time under its backup type; full and incremental times are
    // also copied to their turbo names. The write's failure is returned.
    virtual int addBackupTime(BackupRefTime& time, void* ctx);
    virtual int removeBackupTime(int type, void* ctx);
#undef YK_SC_RUN
#define YK_SC_RUN 6
#include "AppMgr/rows/SubclientRows.def"
    virtual int incrementFullBackupCycleNum(void* ctx);
#undef YK_SC_RUN
#define YK_SC_RUN 7
#include "AppMgr/rows/SubclientRows.def"
    virtual int incrementNonFullBackupCycleNum(void* ctx);

#undef YK_SC_RUN
#define YK_SC_RUN 8
#include "AppMgr/rows/SubclientRows.def"

    // Time stamp of the last change of time.getChangeType()
    // (YK_CHANGE_TYPE_*); another type: YK_INVALID_DATA.
    virtual int getChangeTimeStamp(ChangeRefTime& time, void* ctx);
    virtual int setChangeTimeStamp(ChangeRefTime& time, void* ctx);

#undef YK_SC_RUN
#define YK_SC_RUN 9
#include "AppMgr/rows/SubclientRows.def"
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
#undef YK_SC_RUN
#define YK_SC_RUN 10
#include "AppMgr/rows/SubclientRows.def"
    // 0 to 2; anything else: YK_INVALID_DATA, nothing written.
    virtual int setSingleInstancingOption(unsigned long value, void* ctx);
#undef YK_SC_RUN
#define YK_SC_RUN 11
#include "AppMgr/rows/SubclientRows.def"
    virtual int setVerifySyntheticFull(void* ctx);
    virtual int clearVerifySyntheticFull(void* ctx);
#undef YK_SC_RUN
#define YK_SC_RUN 12
#include "AppMgr/rows/SubclientRows.def"
    // Names encoded with (' ', '+') and joined with client_delimiter ("?").
    virtual int setSnapCopyToTapeProxyList(const std::list<std::string>& proxies, void* ctx);
    // Appends the stored names to `proxies`.
    virtual int getSnapCopyToTapeProxyList(std::list<std::string>& proxies, void* ctx);
#undef YK_SC_RUN
#define YK_SC_RUN 13
#include "AppMgr/rows/SubclientRows.def"
    // Absent: whether the subclient's client is a NAS client (false when
    // that cannot be read), with status 0.
    virtual int isUseArchiveBit(bool& value, void* ctx);
#undef YK_SC_RUN
#define YK_SC_RUN 14
#include "AppMgr/rows/SubclientRows.def"

    // Cycle numbers per caller key: stored as "<name>_<key>".
    virtual int getFullBackupCycleNum(unsigned long key, unsigned long& value, void* ctx);
    virtual int setFullBackupCycleNum(unsigned long key, const unsigned long& value, void* ctx);
    virtual int incrementFullBackupCycleNum(unsigned long key, void* ctx);
    virtual int getNonFullBackupCycleNum(unsigned long key, unsigned long& value, void* ctx);
    virtual int setNonFullBackupCycleNum(unsigned long key, const unsigned long& value, void* ctx);
    virtual int incrementNonFullBackupCycleNum(unsigned long key, void* ctx);

#undef YK_SC_RUN
#define YK_SC_RUN 15
#include "AppMgr/rows/SubclientRows.def"
    // Absent: 0 for clients of release 15 and later, else 513.
    virtual int getSRMDataCollectionOptions(unsigned long& value, void* ctx);

#undef YK_SC_RUN
#define YK_SC_RUN 16
#include "AppMgr/rows/SubclientRows.def"
    // 0 or 3; anything else: YK_INVALID_DATA, nothing written.
    virtual int setUseCMUser(int value, void* ctx);
#undef YK_SC_RUN
#define YK_SC_RUN 17
#include "AppMgr/rows/SubclientRows.def"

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

    // The plain accessors that are one row each (typed getters and setters
    // of named properties, removers, flags-word bits): the rows of section 0
    // of AppMgr/rows/SubclientRows.def. Each clears the errors, stores its
    // status and returns it; what an absent property gives is the row's.
#undef YK_SC_RUN
#define YK_SC_RUN 0
#undef YK_SC_VIRTUAL
#define YK_SC_VIRTUAL
#include "AppMgr/rows/SubclientRows.def"
#undef YK_SC_RUN
#undef YK_SC_VIRTUAL
#undef YK_ROWS_KEEP
#include "AppMgr/rows/YkRowsEnd.h"
#undef YK_SC_SET_PARAMS_Plain
#undef YK_SC_SET_PARAMS_Fixed
#undef YK_SC_FLAG_IS_SET
#undef YK_SC_FLAG_IS_SET_CLEAR
#undef YK_SC_FLAG_DECL_Deferred
#undef YK_SC_FLAG_DECL_Immediate
#undef YK_SC_FLAG_DECL_ImmediateClearAnswersZero
#undef YK_SC_FLAG_DECL_ImmediateSetOnly
#undef YK_SC_FLAG_DECL_DeferredSetOnly
#undef YK_SC_FLAG_DECL_ImmediateSwitch

    // Plan parents.
    int getPlanParentEntity(int& entityType, int& entityId, void* ctx);
    // Writes both or, when the second write fails, neither.
    int setPlanParentEntity(int entityType, int entityId, void* ctx);
    int removePlanParentEntity(void* ctx);
    int getDCPlanID(int& planId, int& parentEntityType, int& parentEntityId, void* ctx);

    // Exchange stream count; absent: the plain maximum.
    int getMaxNumberOfStreamsExchange(int& value, void* ctx);
    // Whether the property is stored at all (absent: YK_PROP_NOT_FOUND).
    int isUseMultipleStreamsWithinDriveSet(bool& isSet, void* ctx);

    // Turbo copy of the full (1) or incremental (2) reference time.
    int getTurboReferenceTime(long& seconds, int type, void* ctx);
    int copyRefTime(int type, void* ctx);
    int removeBackupTimeAfterCurrentJob(int type, YKClearReason reason, void* ctx);
    // Absent: YK_PROP_NOT_FOUND, reason untouched.
    int isRemoveBackupTimeAfterCurrentJob(int type, YKClearReason& reason, void* ctx);
    int clearRemoveBackupTimeAfterCurrentJob(int type, void* ctx);

    // Written with the preserve-PIT flag off; also records the value as the
    // last data-protected time when its own write succeeded.
    int setNothingToBackup(int value, void* ctx);
    // Writes the value also as the turbo-subclient switch; both writes are
    // made and the first failure is the answer.
    int setExtendedStoragePolicyRetention(bool value, void* ctx);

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

    // The archiver agent's retention: true for a turbo subclient that
    // honours the archiver agent's retention or has archive retention mode
    // without backup retention mode; the status is that of the last of its
    // four reads.
    int isHonorArchiverAgentRetention(bool& value, void* ctx);
    // days and jobs are read only when the option is enabled.
    int getTrueUpOptionsForFS(bool& enabled, int& days, int& jobs, void* ctx);

    // Block-level and snapshot backup options. The value 1 also switches
    // snapshot backups on ("Enable Snap Backups", code 10); both writes are
    // made and the first failure is the answer.
    int setUseBlockLevelBackup(unsigned long value, void* ctx);
    int setUseBlockLevelSPOSBackup(unsigned long value, void* ctx);

    // The Pelto web server's client id ("Pelto Web Server", 0 when absent), that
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

    // The NAS data-loss switches write "Fast Incremental For Cycle" true or
    // false.
    int EnableNASDataLossOnBackupCycle(void* ctx);
    int DisableNASDataLossOnBackupCycle(void* ctx);

    // True when "Solr Index Client Id" holds more than five bytes (false when
    // absent or unreadable).
    int isSolrIndexClient(bool& value, void* ctx);

    // Setting the job start time to -1 removes it (it then reads -1 again).
    int setJobStartTime(int startTime, void* ctx);
    int setUseStoragePolicyRetention(bool value, void* ctx);
    int setFilerMigratedSubclientFlag(void* ctx);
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
    int getExpandedDiskCleanupFileTypes(std::list<std::string>& types, void* ctx);
    int getDiskCleanUpFileOwnerInfo(std::list<App::OwnerInfo>& owners, void* ctx);

    // Block-level replication. The volume-to-parent map is stored as the XML
    // of App::FSBLRParentVolumeSubclientMap; its getters empty their output
    // first. Volume pairs are stored "a+b,c+d"; a volume holding ',' or '+'
    // is refused with YK_INVALID_DATA. The synthetic-full mark reads 0 and
    // the end-point types 1 when absent or on a failed read. The source jobs
    // go to the Ruvadare's stored procedure with the 64-bit subclient id.
    int getParentVolumeSubclientMapBLRSC(std::map<std::string, int>& parents, void* ctx);
    int setParentVolumeSubclientMapBLRSC(const std::map<std::string, int>& parents, void* ctx);
    int getParentSubclientIdForBLRSC(std::vector<int>& ids, void* ctx);
    int getParentSubclientIdForBLRSC(int& id, void* ctx);
    int setSynthFullYetToRunForBLR(void* ctx);
    int removeSynthFullYetToRunForBLR(void* ctx);
    int getBLRVolumePairs(std::vector<Common::BLRFSVolumePair>& pairs, void* ctx);
    int setBLRVolumePairs(const std::vector<Common::BLRFSVolumePair>& pairs, void* ctx);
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

    // Every public operation that does not go through scCall runs its body
    // through guarded (YkEntityPlumbing).
    using YkEntityPlumbing::guarded;

    // ---- Accessor recipes ------------------------------------------------
    // Each clears the errors first, stores its status and returns it. The
    // name is the stored key, the type code travels with written records.
    //
    //   getProp        typed read; absent -> def with status 0 (or absentStatus)
    //   getPropAs<R>   the same, the text read as R and converted to the
    //                  value's type (read as int: getPropAs<int>)
    //   getPropNoDefault<R>  absent -> YK_PROP_NOT_FOUND, value untouched
    //   setProp        typed write ("1"/"0", decimal, or the text itself)
    //   setPropPitOff  the same with the preserve-PIT flag off for the write
    //   removeProp     removal of the property (pitOff: flag off meanwhile)
    //
    // RowAccess, the access helper of the rows of AppMgr/rows/SubclientRows.def
    // (defined in the library's sources), holds the one get / set / remove /
    // flag recipe every row expands into, chosen by the row's YkAbsent, YkPit,
    // YkHow and YkFlagWrite values at compile time; hand-written operations
    // use it too.
    struct RowAccess;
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

    // Thin adaptors over RowAccess for derived classes: the cached text as
    // stored (absent: def), a write-back default's answer (write() when the
    // object reads the present, else absentStatus with nothing written), and
    // the bits of the record's flags word.
    int getPropByName(const std::string& name, std::string& value, void* ctx,
                      const std::string& def = YK_DEFAULT_STR_PROP_VALUE);
    int writeBackDefault(int absentStatus, const std::function<int()>& write);
    enum class FlagWrite {
        Deferred,   // change the bit in memory, mark the record modified
        Immediate,  // change the bit and update at once; restored on failure
    };
    int testFlag(unsigned long bit, bool& value, void* ctx);
    int changeFlag(unsigned long bit, bool on, FlagWrite how, void* ctx);

    // The second of two writes that belong together runs whatever the first
    // gave; the first failure, with its text, is the answer.
    template <class F>
    int alsoWrite(int first, F&& second)
    {
        const std::string text = first != 0 ? errorText_ : std::string();
        const int status = second();
        if (first == 0)
            return status;
        errorText_ = text;
        return status_ = first;
    }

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
    // Status, error text, platform word and reference time: YkEntityPlumbing.
    unsigned long subclientId_;
    unsigned long flags_;
    unsigned long krpId_;
    unsigned long krpTime_;
    unsigned long origKrId_;
    std::string guid_;
    std::string name_;
    bool lookedUp_;
    bool modified_;
    bool preservePIT_;

    using YkEntityPlumbing::onRuvadare;
    using YkEntityPlumbing::refSeconds;
};
