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
#include "AppMgr/EntityPlumbing.h"
#include "AppMgr/Content.h"
#include "AppMgr/InstanceInterface.h"
#include "AppMgr/InstancePropNames.h"
#include "AppMgr/Properties.h"
#include "AppMgr/YKDate.h"
#include "AppMgr/rows/YkPropertyRows.h"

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

// The row access of the virtual-server style families, which hands their
// plain rows to the instance's own access.
namespace ykvs {
struct Shapes;
}

class Instance : public virtual ApplBackupContent,
                 public virtual ApplProperties,
                 public virtual ContentCallBack,
                 public virtual PropCallBack,
                 protected YkEntityPlumbing {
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
    // Reads answer as of the date, also after a write or a removal through
    // the object, which changes the present (AppMgr/EntityPlumbing.h).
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
    // Snapshot settings (AppMgr/rows/InstanceRows.def, run 1; absent values
    // as the rows say).
#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL virtual
#define YK_ROW_SECTION(n) ((n) == 1)
#include "AppMgr/rows/InstanceRows.def"
#undef YK_ROW_SECTION
    // text := ""; no back end.
    virtual int createDefaults(std::string& text, void* ctx);
    virtual int isOnDemand(bool& value, void* ctx);
    virtual int setOnDemand(void* ctx);
    virtual int clearOnDemand(void* ctx);
#define YK_ROW_SECTION(n) ((n) == 2)
#include "AppMgr/rows/InstanceRows.def"
#undef YK_ROW_SECTION
#undef YK_ROW_VIRTUAL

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

    // Settings of every instance (AppMgr/rows/InstanceRows.def, plain rows).
    // Absent values: plan -1, instance status "0", the rest 0, false or "".
    // The three job-bookkeeping setters write with the preserve-PIT flag off.
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 0)
#include "AppMgr/rows/InstanceRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
    int removePlanID(void* ctx);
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

    // ---- Access helper of the rows ---------------------------------------
    // Each clears the errors, lets no exception out and stores its status
    // and error text. The type code plays no part in a read (the cache finds
    // a property by its name alone).
    //   rowGet<R, absent, how>  the stored value read as R, handed out as T
    //                           (ykrows::readRow); arg: the absent status of
    //                           an AbsentStatus row; KeepErrors: no clearing
    //   rowSet<R, pit>          the value (as R) stored as text under code,
    //                           with the preserve-PIT flag as pit says for
    //                           this one write
    // readInstanceProperty and writeInstanceProperty are the same for callers
    // that give the absent status and the flag at run time.
    template <class R, YkAbsent A, YkHow H = YkHow::Plain, class T>
    int rowGet(const std::string& name, int code, T& value, const T& def, int arg, void* ctx)
    {
        (void)code;
        if constexpr (H != YkHow::KeepErrors) clearErrors();
        return guarded("Instance::readInstanceProperty",
                       [&] { return ykrows::readRow<R, A, H>(*this, name, value, def, arg, ctx); });
    }
    template <class R, YkPit P = YkPit::Keep, class V>
    int rowSet(const std::string& name, int code, const V& value, void* ctx)
    {
        return writeInstanceProperty(name, code, ykrows::storedValue<R>(value), ctx, P);
    }
    // The row access of the instance and of every instance family
    // (AppMgr/rows/YkRowsDefine.h): rowGet and rowSet for each row.
    static constexpr bool rowCan(YkHow how) { return ykrows::cachedRowCan(how) || how == YkHow::KeepErrors; }
    YK_ROW_MEMBER_ACCESS(rowCan)
    friend struct ykvs::Shapes;

    using Pit = YkPit;
    template <class ReadAs, class T>
    int readInstanceProperty(const std::string& name, int code, T& value, const T& def, void* ctx,
                             int absentStatus = 0)
    {
        return rowGet<ReadAs, YkAbsent::Default, YkHow::AbsentStatus>(name, code, value, def, absentStatus, ctx);
    }
    // The read without a default: an absent value leaves the caller's value
    // as it was and answers absentStatus.
    template <class ReadAs, class T>
    int readInstancePropertyKept(const std::string& name, int code, T& value, void* ctx,
                                 int absentStatus = YK_PROP_NOT_FOUND)
    {
        return rowGet<ReadAs, YkAbsent::Keep, YkHow::AbsentStatus>(name, code, value, value, absentStatus, ctx);
    }
    template <class T>
    int writeInstanceProperty(const std::string& name, int code, const T& value, void* ctx, Pit pit = Pit::Keep)
    {
        ykrows::PitScope scope(preservePIT_, pit);
        clearErrors();
        return guarded("Instance::writeInstanceProperty",
                       [&] { return ykrows::writeRow<T>(*this, name, code, value, ctx); });
    }

    int testFlag(unsigned long bit, bool& value, void* ctx);
    int changeFlag(unsigned long bit, bool on, void* ctx);
    // YK_INVALID_DATA with "Invalid data." after clearing the errors.
    int refuseInvalidData();
    int setRecordText(std::string& field, const std::string& value, void* ctx, const char* label);
    // After a successful content write off the Ruvadare: the loaded list of
    // type takes the same change (a full update replaces it by add).
    void applyWrittenContent(unsigned int type, const BackupContent& add, const BackupContent& del, bool full);
    void copyRecord(const Instance& other);
    using YkEntityPlumbing::onRuvadare;
    using YkEntityPlumbing::refSeconds;

    // Status, error text, platform word and reference time: YkEntityPlumbing.
    unsigned long instanceId_;
    std::string name_;
    unsigned long flags_;
    unsigned long krpId_;
    unsigned long krpTime_;
    bool lookedUp_;
    bool modified_;
    bool preservePIT_;
    unsigned long origKrId_;
    std::string guid_;
};
