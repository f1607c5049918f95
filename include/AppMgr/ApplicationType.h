// An application type: one agent type installed on one client, identified by
// (client id, application type id). Base of every agent-specific
// application-type class.
//
// The record (name, flags word, KRPid, KRPtime) lives on the object: lookup
// reads it once, update and create send it. The named settings live in the
// property cache (the ApplProperties base), loaded whole on the first read and
// written or removed at once. After a successful write the Ruvadare drops
// what the object mirrors (the next read goes to the back end); elsewhere the
// object keeps what it wrote.
#pragma once

#include <functional>
#include <list>
#include <memory>
#include <string>

#include "AppMgr/AppTypeInterface.h"
#include "AppMgr/BackendCall.h"
#include "AppMgr/EntityPlumbing.h"
#include "AppMgr/OpWindow.h"
#include "AppMgr/Properties.h"
#include "AppMgr/TimeZoneData.h"
#include "AppMgr/YKDate.h"
#include "AppMgr/appMgrPropDefaults.h"
#include "AppMgr/rows/YkPropertyRows.h"

namespace App {
// Kind of a distributed cluster; stored as its int value.
enum DistributedClusterType : int;
}

// Stored names and texts of the application type's settings.
// The exported names, one extern declaration per row of
// AppMgr/names/AppTypeNamesExported.def.
#define YK_PROPNAME_EXPORTED(id, literal) extern const std::string id;
#include "AppMgr/names/AppTypeNamesExported.def"

// The character between the two parts of a key formed at run time ("<name>
// <suffix>"): one blank.
extern const char YK_APPTYPE_PROP_DELIM;

// Bits of the application type's flags word.
enum : unsigned long {
    YK_APPTYPE_FLAG_DELETED = 0x2,
    YK_APPTYPE_FLAG_MIGRATED = 0x800,
    YK_APPTYPE_FLAG_REQUIRES_MORE_CONFIG = 0x8000,
    YK_APPTYPE_FLAG_KRP_TEMPLATE = 0x10000,
    YK_APPTYPE_FLAG_VUZ_DISCOVERED = 0x800000,
    YK_APPTYPE_FLAG_AUTO_DISCOVERED = 0x8000000,
};

class YKApplicationType : public virtual PropCallBack,
                          public virtual ApplProperties,
                          protected YkEntityPlumbing {
public:
    YKApplicationType(unsigned long clientId, unsigned long appTypeId);
    YKApplicationType(const YKApplicationType& other);

    int getPropertiesCallback(const std::string& name, unsigned long type, const std::string& value,
                              unsigned long propId) override;
    virtual int initAll(void* ctx);
    // The direct road: a new interface object from the back end's entry point.
    virtual AppTypeInterface* getAppTypeInterface();
    ~YKApplicationType() override;
    virtual YKApplicationType& operator=(const YKApplicationType& other);
    virtual YKDate* getRefTime() const;
    // Reads answer as of the date, also after a write or a removal through
    // the object, which changes the present (AppMgr/EntityPlumbing.h).
    virtual int setRefTime(YKDate& date);
    virtual void clearRefTime();
    virtual int create(void* ctx);
    virtual int remove(void* ctx);
    virtual int lookup(void* ctx);
    virtual int update(void* ctx);
    virtual std::string& getErrorString(int unused = 0);
    virtual int getAppTypeName(std::string& name, void* ctx);
    virtual unsigned long getAppTypeId();
    virtual int setAppTypeId(unsigned long id);
    virtual unsigned long getClientId();
    virtual int setClientId(unsigned long id);
    // Operation windows stored under one of the window names.
    virtual int get(const std::string& name, OpWindow& window, void* ctx);
    virtual int set(const std::string& name, OpWindow& window, void* ctx);
    virtual int getTimeZone(TimeZoneData& tz, void* ctx);
    virtual int setTimeZone(const TimeZoneData& tz, void* ctx);
    // The named settings (AppMgr/rows/ApplicationTypeRows.def) of the
    // virtual runs 1 to 3, and below the plain ones.
#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL virtual
#define YK_ROW_SECTION(n) ((n) == 1)
#include "AppMgr/rows/ApplicationTypeRows.def"
#undef YK_ROW_SECTION
    virtual int isDeleted(bool& out, void* ctx);
    virtual int isMigrated(bool& out, void* ctx);
    virtual int setDeleted(void* ctx);
    virtual int setUndeleted(void* ctx);
#define YK_ROW_SECTION(n) ((n) == 2)
#include "AppMgr/rows/ApplicationTypeRows.def"
#undef YK_ROW_SECTION
    virtual int deleteAll(void* ctx, int n);
    virtual int undeleteAll(void* ctx);
    int initProperties(void* ctx) override;
    int setProperties(const PropertiesList& list, void* ctx, int* change) override;
    int removeProperties(const PropertiesList& list, void* ctx, int* change) override;
    int removeProperties(const PropNameList& names, void* ctx, int* change) override;
    virtual int createDefaults(std::string& errText, void* ctx);
    virtual int SetSearchString(unsigned long kind, std::list<std::string>& strings, void* ctx);
    virtual int GetSearchString(unsigned long kind, std::list<std::string>& strings, void* ctx);
#define YK_ROW_SECTION(n) ((n) == 3)
#include "AppMgr/rows/ApplicationTypeRows.def"
#undef YK_ROW_SECTION
#undef YK_ROW_VIRTUAL

    int init(void* ctx);
    void clearErrors();
    int getErrorCode() const { return status_; }
    bool isLookedUp() const { return lookedUp_; }
    bool getWriteFlag() const { return writeFlag_; }

    // Record values and flags.
    int getKRPid(unsigned long& id, void* ctx);
    int setKRPid(unsigned long id);
    int getKRPtime(unsigned long& time, void* ctx);
    int setKRPtime(unsigned long time);
    int getRequiresMoreConfig(bool& out, void* ctx);
    int setRequiresMoreConfig(void* ctx);
    int clearRequiresMoreConfig(void* ctx);
    int getIsKRPtemplate(bool& out, void* ctx);
    int isVUZDiscoveredAppType(bool& out, void* ctx);
    int setVUZDiscoveredAppType(void* ctx);
    int clearVUZDiscoveredAppType(void* ctx);
    int isAutoDiscovered(bool& out, void* ctx);
    int setAutoDiscovered(void* ctx);
    int setUnAutoDiscovered(void* ctx);

    // Named settings (stored names, type codes and defaults in the rows).
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 0)
#include "AppMgr/rows/ApplicationTypeRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"

    // Time-zone text: first number, ":", second number, ":", name.
    void extractTimeZone(const std::string& text, TimeZoneData& tz) const;
    void encodeTimeZone(const TimeZoneData& tz, std::string& text);

    // Whether the back end indexes this application type.
    int isIndexingAppType(bool& indexing);

    // Group code of an application type id: 0x8001, 0x8002 or 0.
    static int getAppTypeGroup(unsigned int appTypeId);

protected:
    // ---- Access helper of the rows ---------------------------------------
    // rowGet, rowSet, rowRemove, readSetting and writeSetting over the status
    // and the write flag, and RowAccess over them, the row access of this
    // class and of every agent type (AppMgr/rows/YkPropertyRows.h).
    YK_ROW_KEPT_ACCESS(status_, writeFlag_)

    // ---- The road of the application-type interface ----------------------
    // One call of the interface under access and label: the object's status,
    // error text and platform word; with repeat, a fallback answer is tried
    // again through getAppTypeInterface (reset runs before each new try).
    template <class Op>
    int callBackend(YkAccessFlags access, const char* label, Op&& op, bool repeat = false,
                    std::function<void()> reset = {})
    {
        YkBackendCall<AppTypeInterface> call = propertyCall(access, label);
        if (repeat) call.repeatOnFallback(std::move(reset));
        return call.run(op);
    }
    // The call builder of the property road: status, text, platform word,
    // getter, access and label.
    YkBackendCall<AppTypeInterface> propertyCall(YkAccessFlags access, const char* label)
    {
        return backendCall<AppTypeInterface>([this] { return getAppTypeInterface(); }, access, label);
    }

    // ---- Setting recipes: readiness checks and flag bits ---------------------
    int readCheck(const std::string& name, std::string& out, void* ctx);
    int writeCheck(const std::string& name, const std::string& value, bool lowerWriteFlag, void* ctx);
    int testFlagBit(unsigned long bit, bool& out, void* ctx);
    int changeFlagBit(unsigned long bit, bool on);
    // Counts the record as looked up (an operation of the agent type that the
    // back end answered with 0): a later lookup does not read it again.
    void markLookedUp() { lookedUp_ = true; }

private:
    void afterRecordWrite() { lookedUp_ = !onRuvadare(); }
    void takeRecordOf(const YKApplicationType& other);

    unsigned long appTypeId_;
    std::string name_;
    unsigned long flags_ = 0;
    unsigned long clientId_;
    unsigned long KRPid_ = 0;
    unsigned long KRPtime_ = 0;
    // Status, error text, platform word and reference time: YkEntityPlumbing.
    bool lookedUp_ = false;
    bool writeFlag_ = true;
};
