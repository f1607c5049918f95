// A backup set: a named grouping of subclients under one instance of an
// agent on one client. Base of every agent-specific backup-set class.
//
// The record (name, GUID, flags word, KRPid, KRPtime, Korvel id of origin,
// modification time) lives on the object: lookup reads it once, update sends
// it. The named settings live in the property cache (the ApplProperties
// base), loaded whole on the first read and written or removed at once. After
// a successful write the Ruvadare drops what the object mirrors; elsewhere
// the object keeps what it wrote.
#pragma once

#include <functional>
#include <list>
#include <memory>
#include <string>

#include "AppMgr/BackendCall.h"
#include "AppMgr/EntityPlumbing.h"
#include "AppMgr/BackupSetInterface.h"
#include "AppMgr/Properties.h"
#include "AppMgr/YKDate.h"
#include "AppMgr/appMgrPropDefaults.h"
#include "AppMgr/rows/YkPropertyRows.h"
#include "QMMessageEnums.h"

// Default backup-set names, flag words and stored setting names.
// The exported names, one extern declaration per row of
// AppMgr/names/BackupSetNamesExported.def (the pruning settings are
// global-parameter names as well; their one definition is the
// global-parameter name table's).
#define YK_PROPNAME_EXPORTED(id, literal) extern const std::string id;
#define YK_PROPNAME_DECLARED(id, literal) extern const std::string id;
#include "AppMgr/names/BackupSetNamesExported.def"

// Bits of the backup set's flags word.
enum : unsigned long {
    YK_BS_FLAG_DELETED = 0x2,
    YK_BS_FLAG_DEFAULT = 0x8,
    YK_BS_FLAG_DUMMY = 0x10,
    YK_BS_FLAG_HIDDEN = 0x20,
    YK_BS_FLAG_LUMO = 0x40,
    YK_BS_FLAG_MY_BACKUPSET = 0x100,
    YK_BS_FLAG_WBP = 0x200,
    YK_BS_FLAG_SPDB = 0x800,
    YK_BS_FLAG_FAN_IN = 0x1000,
    YK_BS_FLAG_ON_DEMAND_SP_DOC = 0x4000,
    YK_BS_FLAG_SP_SITE_COLLECTION = 0x8000,
    YK_BS_FLAG_USER_CENTRIC = 0x20000,
    YK_BS_FLAG_MINING = 0x80000,         // the same bit as SharePoint Office 365
    YK_BS_FLAG_SP_OFFICE365 = 0x80000,
};

// Status of a refused subclient-policy association: the backup set holds a
// user-defined subclient.
constexpr int YK_BS_USER_DEFINED_SUBCLIENTS = 0x23000a95;

class BackupSet : public virtual PropCallBack, public virtual ApplProperties, protected YkEntityPlumbing {
public:
    explicit BackupSet(unsigned long backupSetId);
    BackupSet(const BackupSet& other);

    int getPropertiesCallback(const std::string& name, unsigned long type, const std::string& value,
                              unsigned long propId) override;
    virtual int initAll(void* ctx);
    // The direct road: a new interface object from the back end's entry point.
    virtual BSInterface* getBSInterface();
    ~BackupSet() override;
    virtual BackupSet& operator=(const BackupSet& other);
    virtual unsigned long getBackupSetId();
    virtual int setBackupSetId(unsigned long id);
    virtual int getBackupSetName(std::string& name, void* ctx);
    virtual int setBackupSetName(const std::string& name, void* ctx);
    virtual YKDate* getRefTime() const;
    // Reads answer as of the date, also after a write or a removal through
    // the object, which changes the present (AppMgr/EntityPlumbing.h).
    virtual int setRefTime(YKDate& date);
    virtual void clearRefTime();
    virtual std::string& getErrorString(int unused = 0);
    virtual int lookup(void* ctx);
    virtual int update(void* ctx);
    virtual int isDeleted(bool& out, void* ctx);
    virtual int setDeleted(void* ctx);
    virtual int setUndeleted(void* ctx);
    virtual int isHidden(bool& out, void* ctx);
    virtual int setHidden(void* ctx);
    virtual int clearHidden(void* ctx);
    virtual int isDummy(bool& out, void* ctx);
    virtual int setDummy(void* ctx);
    virtual int clearDummy(void* ctx);
    virtual int isLumoBackupset(bool& out, void* ctx);
    virtual int setLumoBackupset(void* ctx);
    virtual int clearLumoBackupset(void* ctx);
    virtual int isMyBackupset(bool& out, void* ctx);
    virtual int setMyBackupset(void* ctx);
    virtual int clearMyBackupset(void* ctx);
    virtual int isSPDB(bool& out, void* ctx);
    virtual int setSPDB(void* ctx);
    virtual int clearSPDB(void* ctx);
    virtual int isWBP(bool& out, void* ctx);
    virtual int setWBP(void* ctx);
    virtual int clearWBP(void* ctx);
    virtual int isMining(bool& out, void* ctx);
    virtual int setMining(void* ctx);
    virtual int clearMining(void* ctx);
    // Named settings (AppMgr/rows/BackupSetRows.def) of the virtual runs 1 to
    // 3, and below the plain ones.
#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL virtual
#define YK_ROW_SECTION(n) ((n) == 1)
#include "AppMgr/rows/BackupSetRows.def"
#undef YK_ROW_SECTION
    virtual int deleteAll(void* ctx);
    virtual int undeleteAll(void* ctx);
    virtual int isDefaultBackupSet(bool& out, void* ctx);
    virtual int setDefaultBackupSet(void* ctx);
    virtual int clearDefaultBackupSet(void* ctx);
    virtual int isFanInBackupSet(bool& out, void* ctx);
    virtual int setFanInBackupSet(void* ctx);
    virtual int clearFanInBackupSet(void* ctx);
#define YK_ROW_SECTION(n) ((n) == 2)
#include "AppMgr/rows/BackupSetRows.def"
#undef YK_ROW_SECTION
    virtual int getClientIdForBackupSet(unsigned long& clientId, void* ctx);
    int initProperties(void* ctx) override;
    int setProperties(const PropertiesList& list, void* ctx, int* change) override;
    int removeProperties(const PropertiesList& list, void* ctx, int* change) override;
    int removeProperties(const PropNameList& names, void* ctx, int* change) override;
    virtual int createDefaults(std::string& errText, void* ctx);
    virtual int getmodifiedTime(unsigned long& time, void* ctx);
    virtual int setSubclientDirty(bool& dirty, void* ctx);
#define YK_ROW_SECTION(n) ((n) == 3)
#include "AppMgr/rows/BackupSetRows.def"
#undef YK_ROW_SECTION
#undef YK_ROW_VIRTUAL

    void clearErrors();
    int init(void* ctx);
    int getErrorCode() const { return status_; }
    bool isLookedUp() const { return lookedUp_; }
    bool isModified() const { return modified_; }
    bool getWriteFlag() const { return writeFlag_; }

    // Record values.
    int getKRPid(unsigned long& id, void* ctx);
    int setKRPid(unsigned long id);
    int getKRPtime(unsigned long& time, void* ctx);
    int setKRPtime(unsigned long time);
    int getOrigKRId(unsigned long& id, void* ctx);
    int setOrigKRId(unsigned long id);
    int getGUIDStr(std::string& guid, void* ctx);
    int setGUIDStr(const std::string& guid, void* ctx);
    int getBackupSetStatusFlags(long& flags, void* ctx);
    int isOnDemandSPDoc(bool& out, void* ctx);
    int setOnDemandSPDoc(void* ctx);
    int clearOnDemandSPDoc(void* ctx);
    int isSPSiteCollection(bool& out, void* ctx);
    int setSPSiteCollection(void* ctx);
    int clearSPSiteCollection(void* ctx);
    int isSPOffice365(bool& out, void* ctx);
    int setSPOffice365(void* ctx);
    int clearSPOffice365(void* ctx);
    int IsUserCentricBackupSet(bool& out, void* ctx);
    int setUserCentricBackupSet(void* ctx);

    // Named settings (stored names, type codes and defaults in the rows).
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 0)
#include "AppMgr/rows/BackupSetRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"

    int getTrueUpOptionsForSinglor(bool& enabled, int& days, void* ctx);
    int getIndexPruningProperties(int& retDays, int& retCycle, int& type, void* ctx);
    int setIndexPruningProperties(int retDays, int retCycle, int type, void* ctx);

    // Subclient policies.
    int setSubclientPolicyId(int policyId, void* ctx);
    int reassociateSubclientPolicy(void* ctx);
    int UpdateAssocBackupset(void* ctx);
    int CloneSubclientPolicy(std::string& name, unsigned long& id, void* ctx);
    int setSubclientPolicyIdForNonUserDefinedSubclientBackset(int appTypeId, int policyId, void* ctx);

protected:
    // The ids and names of the backup set's subclients of an application
    // type, for the policy check of
    // setSubclientPolicyIdForNonUserDefinedSubclientBackset.
    virtual int getSubclientList(std::list<unsigned long>& ids, std::list<std::string>& names,
                                 unsigned long appTypeId, void* ctx);
    // Whether subclient subclientId is a default subclient.
    virtual int isDefaultSubclient(unsigned long subclientId, bool& isDefault, void* ctx);

    // ---- Access helper of the rows ---------------------------------------
    // rowGet, rowSet, rowRemove, readSetting and writeSetting over the status
    // and the write flag (AppMgr/rows/YkPropertyRows.h).
    YK_ROW_KEPT_ACCESS(status_, writeFlag_)

    // ---- Seam of the agent-specific backup sets ---------------------------
    // What a derived class reaches of the base beside the row helper above
    // (whose reads and writes clear the errors, keep their answer as the
    // status and send the write flag as it stands after the row's pit):
    //   the road      getBSInterface (one object per operation, the caller
    //                 deletes it), setProperties / removeProperties (the
    //                 flag travels with every write and removal);
    //   the status    clearErrors, storeStatus(status, text), getStoredStatus,
    //                 keepStatus(status) (the error text left as it is);
    //   the error text errorText(): what the last write left, handed back by
    //                 operations that return it to their caller;
    //   the flag      writeFlagScope(mode): one scoped guard over the
    //                 property-write flag for the writes made inside it:
    //                   YkPit::OnForGood  raised, and left raised for good
    //                   YkPit::On         raised, put back at the end
    //                   YkPit::Off        lowered, put back at the end
    //                   YkPit::OnThenOff  raised, lowered at the end whatever
    //                                     it was before
    //                 A row's pit column takes the same modes for its one
    //                 write.
    using YkEntityPlumbing::getStoredStatus;
    using YkEntityPlumbing::storeStatus;
    int keepStatus(int status) { return status_ = status; }
    std::string& errorText() { return errorText_; }
    // Sends list in one write (setProperties, no out-argument) and hands the
    // error text the write left to errText; the write's status is kept and
    // returned. The body of the creation defaults of the derived classes.
    int writeDefaults(const PropertiesList& list, std::string& errText, void* ctx);
    ykrows::PitScope writeFlagScope(YkPit mode) { return ykrows::PitScope(writeFlag_, mode); }
    //   the query    directQuery(label, op): one back-end query, op(BSInterface&),
    //                 on the direct road through getBSInterface (no repeat on
    //                 fallback): errors cleared, the object deleted after the
    //                 one call, op's answer kept as the status and returned;
    //                 names: the texts op sends (YkBackendCall::sends), one
    //                 that cannot be stored answers YK_INVALID_DATA unfetched;
    //   the record   the fields that creating a backup set sends: the name,
    //                 the id (which the back end fills), the Korvel id of
    //                 origin and the GUID.
    template <class Op>
    int directQuery(const char* label, Op&& op, std::initializer_list<const std::string*> names = {})
    {
        return propertyCall(YK_ACCESS_READ, label).directRoad().sends(names).run(op);
    }
    std::string& recordName() { return name_; }
    unsigned long& recordId() { return backupSetId_; }
    unsigned long recordOrigKRId() const { return origKRId_; }
    const std::string& recordGUID() const { return GUID_; }

private:
    // names: what the operation sends of the record (YkBackendCall::sends).
    template <class Op>
    int callBackend(YkAccessFlags access, const char* label, Op&& op, bool repeat = false,
                    std::function<void()> reset = {}, std::initializer_list<const std::string*> names = {});
    // The call builder of the property road: status, text, platform word,
    // getter, access and label.
    YkBackendCall<BSInterface> propertyCall(YkAccessFlags access, const char* label)
    {
        return backendCall<BSInterface>([this] { return getBSInterface(); }, access, label);
    }
    int writeThrough(std::string& field, const std::string& value, void* ctx);
    int testFlagBit(unsigned long bit, bool& out, void* ctx);
    int changeFlagBit(unsigned long bit, bool on, void* ctx);
    int policyCall(const char* label, const std::function<int(BSInterface&)>& op);

    // Status, error text, platform word and reference time: YkEntityPlumbing.
    unsigned long flags_ = 0;
    unsigned long KRPid_ = 0;
    unsigned long KRPtime_ = 0;
    std::string name_;
    unsigned long backupSetId_;
    unsigned long clientId_ = 0;
    unsigned long modifiedTime_ = 0;
    unsigned long origKRId_ = 2;
    std::string GUID_;
    bool lookedUp_ = false;
    bool modified_ = false;
    bool writeFlag_ = false;
};
