// Instance: the base class of every agent instance (the level between the
// application type and the backup set).
//
// One object stands for one stored instance, named by its id. It holds the
// instance record (name, GUID, flags word, KRPid, KRPtime, OrigKRId), an
// optional reference time as of which properties and content are read, and
// the status and error text of its last operation. The record travels
// through the back end's instance interface (InstInterface, kind 6): `lookup`
// reads it once, record setters change it in memory and `update` sends it.
// Settings are named properties kept in the inherited property cache
// (ApplProperties); backup content is kept in the inherited content cache
// (ApplBackupContent). Both are loaded once through the back end, which hands
// each property and content entry to the object's callbacks.
//
// On the Ruvadare (bit 0 of the platform word) a successful write marks the
// cache concerned not loaded, so the next read loads it anew; elsewhere a
// loaded cache is edited in place.
//
// Every operation that reaches the back end returns an int status (0 for
// success), stores it with its error text in the object and takes the
// caller's context pointer last, passing it on unread. No exception leaves a
// public operation.
#pragma once

#include <list>
#include <memory>
#include <string>

#include "AppMgr/BackendCall.h"
#include "AppMgr/Content.h"
#include "AppMgr/InstanceInterface.h"
#include "AppMgr/InstancePropNames.h"
#include "AppMgr/Properties.h"
#include "AppMgr/YKDate.h"

// Id of the shared default instance; it can not be marked deleted.
constexpr unsigned long YK_DEFAULT_INSTANCE_ID = 1;

// Bits of the instance flags word (a stored format shared with the back end).
enum : unsigned long {
    YK_INST_FLAG_DELETED = 0x2,
    YK_INST_FLAG_DUMMY = 0x10,
    YK_INST_FLAG_HIDDEN = 0x20,
    YK_INST_FLAG_ON_DEMAND = 0x800,
    YK_INST_FLAG_ORACLE_STATUS_TRANSIENT = 0x800000000UL,
};

class Instance : public virtual ApplBackupContent,
                 public virtual ApplProperties,
                 public virtual ContentCallBack,
                 public virtual PropCallBack {
public:
    explicit Instance(unsigned long instanceId);
    // Copies the caches, the record (GUID, KRPid, KRPtime and OrigKRId
    // included), the flags and the reference time (a date of its own).
    Instance(const Instance& other);

    // ---- Virtual operations, in the order of the class's table ----------

    // Content callbacks of the back end's load: an entry of a type outside
    // 0..24 is dropped.
    void initContentCallback(unsigned long contentType, const std::string& text) override;
    void SetCaseSensitive(bool caseSensitive) override;
    // Loads the content (not the properties).
    virtual int initAll(void* ctx);
    // The direct road: a new InstInterface from the loaded back end, owned by
    // the caller; null with YK_GET_INTERFACE_FAILED when there is none.
    virtual InstInterface* getInstInterface();
    int getPropertiesCallback(const std::string& name, unsigned long type, const std::string& value,
                              unsigned long propId) override;
    int getPropertiesCallbackUpdate(const std::string& name, unsigned long type, const std::string& value,
                                    unsigned long propId, bool flag) override;
    ~Instance() override;
    // Takes caches, record, flags and reference time; the status stays.
    virtual Instance& operator=(const Instance& other);
    virtual unsigned long getInstanceId() const { return instanceId_; }
    // Renames the object to another stored instance: record, properties and
    // content are read again on next use. Returns 0.
    virtual int setInstanceId(unsigned long instanceId);
    virtual int getInstanceName(std::string& name, void* ctx);
    // The name with white space trimmed; restored when the update fails.
    virtual int setInstanceName(const std::string& name, void* ctx);
    virtual YKDate* getRefTime() const { return refTime_.get(); }
    // A different date marks both caches not loaded. Returns 0.
    virtual int setRefTime(const YKDate& date);
    virtual void clearRefTime();
    virtual int lookup(void* ctx);
    virtual int update(void* ctx);
    virtual const std::string& getErrorString(int unused = 0) const;
    virtual int isDeleted(bool& value, void* ctx);
    // The shared default instance (YK_DEFAULT_INSTANCE_ID): YK_INST_IN_USE,
    // logged but not stored (getStatus and getErrorString stay clear).
    virtual int setDeleted(void* ctx);
    virtual int setUndeleted(void* ctx);
    virtual int isHidden(bool& value, void* ctx);
    virtual int setHidden(void* ctx);
    virtual int clearHidden(void* ctx);
    virtual int isDummy(bool& value, void* ctx);
    virtual int setDummy(void* ctx);
    virtual int clearDummy(void* ctx);
    virtual int deleteAll(void* ctx);
    virtual int undeleteAll(void* ctx);
    int initProperties(void* ctx) override;
    int setProperties(const PropertiesList& list, void* ctx, int* change) override;
    int removeProperties(const PropertiesList& list, void* ctx, int* change) override;
    int removeProperties(const PropNameList& names, void* ctx, int* change) override;
    int updateContent(unsigned int type, const BackupContent& add, const BackupContent& del, bool full,
                      void* ctx, int* errs) override;
    int initContent(void* ctx, bool loadFlagA, bool loadFlagB) override;
    virtual int setSnapCopyToTapeUseSource(bool value, void* ctx);
    // Absent: false with YK_PROP_NOT_FOUND.
    virtual int getSnapCopyToTapeUseSource(bool& value, void* ctx);
    virtual int setSnapCopyToTapeProxyToUse(unsigned long value, void* ctx);
    virtual int getSnapCopyToTapeProxyToUse(unsigned long& value, void* ctx);
    virtual int setSnapEngine(unsigned long value, void* ctx);
    virtual int getSnapEngine(unsigned long& value, void* ctx);
    virtual int setEnableSnapBackups(bool value, void* ctx);
    virtual int getEnableSnapBackups(bool& value, void* ctx);
    virtual int setUseRMANForTapeMovement(bool value, void* ctx);
    virtual int getUseRMANForTapeMovement(bool& value, void* ctx);
    // Absent: 1.
    virtual int getMaxNumberOfStreamsForSnapBkup(int& value, void* ctx);
    virtual int setMaxNumberOfStreamsForSnapBkup(int value, void* ctx);
    virtual int isUseMultipleStreamsWithinDriveForSnapBkup(bool& value, void* ctx);
    virtual int setUseMultipleStreamsWithinDriveForSnapBkup(bool value, void* ctx);
    // text := ""; no back end.
    virtual int createDefaults(std::string& text, void* ctx);
    virtual int isOnDemand(bool& value, void* ctx);
    virtual int setOnDemand(void* ctx);
    virtual int clearOnDemand(void* ctx);
    virtual int setIgnoreKorvelOperationRules(bool value, void* ctx);
    // Absent: false with YK_PROP_NOT_FOUND.
    virtual int getIgnoreKorvelOperationRules(bool& value, void* ctx);

    // ---- Plain members -------------------------------------------------

    void clearErrors();
    int getStatus() const { return status_; }
    int init(void* ctx);
    unsigned long getPlatformId() const { return platformType_; }
    int getGUIDStr(std::string& guid, void* ctx);
    // Changes the GUID held by the object; the update it triggers stores the
    // other record fields (the GUID is not part of an update).
    int setGUIDStr(const std::string& guid, void* ctx);
    bool getPreservePIT() const { return preservePIT_; }
    void setPreservePIT(bool value) { preservePIT_ = value; }

    // Record fields: held values at once, else after a lookup.
    int getKRPid(unsigned long& value, void* ctx);
    int getKRPtime(unsigned long& value, void* ctx);
    int getOrigKRId(unsigned long& value, void* ctx);
    int setKRPid(unsigned long value);
    int setKRPtime(unsigned long value);
    int setOrigKRId(unsigned long value);

    // Bit 35 of the flags word held in memory; no back end.
    bool isOracleStatusTransientFlagSet() const;
    int setOracleStatusTransientFlag(void* ctx);
    int clearOracleStatusTransientFlag(void* ctx);

    // Settings of every instance. Absent values: plan -1, instance status
    // "0", the rest 0, false or "". The three job-bookkeeping setters write
    // with the preserve-PIT flag off.
    int getPlanID(int& value, void* ctx);
    int setPlanID(int value, void* ctx);
    int removePlanID(void* ctx);
    int getNetAppSnapToTapeProxyToUse(unsigned long& value, void* ctx);
    int setNetAppSnapToTapeProxyToUse(unsigned long value, void* ctx);
    int getIsNetAppSnapToTapeProxyEnabled(bool& value, void* ctx);
    int setIsNetAppSnapToTapeProxyEnabled(bool value, void* ctx);
    int getLastSyncTime(unsigned long& value, void* ctx);
    int setLastSyncTime(unsigned long value, void* ctx);
    int getLastBackupTime(unsigned long& value, void* ctx);
    int setLastBackupTime(unsigned long value, void* ctx);
    int getLastBackupSize(unsigned long long& value, void* ctx);
    int setLastBackupSize(unsigned long long value, void* ctx);
    int getOverrideAccessNode(bool& value, void* ctx);
    int setOverrideAccessNode(bool value, void* ctx);
    int getCloudDBAccessNodes(std::string& value, void* ctx);
    int setCloudDBAccessNodes(const std::string& value, void* ctx);
    int isInstanceAssociatedToDumpSweepSchedule(int& value, void* ctx);
    int setInstanceAssociatedToDumpSchedule(int value, void* ctx);
    int getInstanceStatus(std::string& value, void* ctx);
    int setInstanceStatus(const std::string& value, void* ctx);
    int getLastLogDumpInfo(std::string& value, void* ctx);
    int setLastLogDumpInfo(const std::string& value, void* ctx);
    int getUserDescription(std::string& value, void* ctx);
    int setUserDescription(const std::string& value, void* ctx);
    // "Discovered VM Instance" holds a number greater than 0.
    int isVMInstance(bool& value, void* ctx);
    // A property of the caller's name (text, type code 1). A null name:
    // YK_INVALID_DATA. The setter writes with the given preserve-PIT value.
    int getGenericString(const char* name, std::string& value, void* ctx);
    int setGenericString(const char* name, std::string& value, bool preservePIT, void* ctx);

protected:
    // The call builder preconfigured with this object's status, error text,
    // platform word and interface getter.
    YkBackendCall<InstInterface> instCall(YkAccessFlags access, const char* label);

    // Typed read and write of one property (readInstanceProperty and
    // writeInstanceProperty): every accessor is one call of these.
    enum class Pit { Keep, Off };
    template <class ReadAs, class T>
    int readInstanceProperty(const std::string& name, int code, T& value, const T& def, void* ctx,
                             int absentStatus = 0);
    template <class T>
    int writeInstanceProperty(const std::string& name, int code, const T& value, void* ctx,
                              Pit pit = Pit::Keep);

    int testFlag(unsigned long bit, bool& value, void* ctx);
    int changeFlag(unsigned long bit, bool on, void* ctx);
    int refuseNullName();
    int setRecordText(std::string& field, const std::string& value, void* ctx, const char* label);
    // After a successful content write off the Ruvadare: the loaded list of
    // type takes the same change (a full update replaces it by add).
    void applyWrittenContent(unsigned int type, const BackupContent& add, const BackupContent& del, bool full);
    void copyRecord(const Instance& other);
    bool onRuvadare() const { return (platformType_ & 1UL) != 0; }
    long refSeconds() const { return refTime_ ? refTime_->toUnixTime() : 0; }

    unsigned long instanceId_;
    std::string name_;
    unsigned long flags_;
    std::unique_ptr<YKDate> refTime_;  // null: now
    unsigned long platformType_;       // written by every interface fetch; bit 0: the Ruvadare
    unsigned long krpId_;
    unsigned long krpTime_;
    int status_;
    std::string errorString_;
    bool lookedUp_;
    bool modified_;
    bool preservePIT_;
    unsigned long origKrId_;
    std::string guid_;
};
