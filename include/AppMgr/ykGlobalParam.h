// Typed access to the domain's global parameters.
//
// YKGlobalParam keeps no parameter values: every read, write and removal
// fetches one global-parameter interface object (kind 9), makes one call,
// deletes the object and stores the status with its error text. Reads
// always reach the back end; successful writes and removals keep the
// process-wide value cache (GlobalParamCacheLRU) up to date. No operation
// repeats on YK_APPMGR_LQSDB_NET_FALLBACK, and no exception leaves a public
// operation (it becomes YK_NEW_UNKNOWN_EXCEPTION).
//
// The named accessors of the areas are rows of AppMgr/rows/GlobalParamRows.def
// and AppTypeGlobalParamRows.def, each one call of the protected access
// helper (rowGet / rowSet) over the recipes below (plain getter with or
// without default, text getter, plain and text setter, range-limited setter,
// once-per-process getter).
//
// An object belongs to one thread; different objects may be used at once.
#pragma once

#include <climits>
#include <mutex>
#include <string>

#include "AppMgr/ApplProperty.h"
#include "AppMgr/BasicConversion.h"
#include "AppMgr/OpWindow.h"
#include "AppMgr/appMgrInterfaces.h"
#include "AppMgr/appMgrStructDefines.h"
#include "AppMgr/rows/YkRows.h"
#include "YkForkGuard.h"

// The disaster-recovery dump location: the path (global parameter
// "DRDumpLocation") and the account to reach it (the Korvel record's user
// name and password). pathKind is 2 when there is no path.
struct ERPath {
    std::string dumpPath;
    std::string dumpUserName;
    std::string dumpPassword;
    int pathKind = 2;
};

namespace App {
// How a client's owner is assigned; an enumeration of the XML message
// library. Global parameters hold its int value, 0 when unset or unreadable.
enum ClientOwnerAssignmentType : int {};
}  // namespace App

// What the password getters give for a parameter that is not stored.
extern const std::string YK_GP_DEFAULT_PASSWORD;
// The single-sign-on password given when "SSO Password" is not stored: the
// local configuration store's setting (section "AppMgr", key
// "sDefaultSSOPassword"), else the product's built-in value. Never logged.
std::string ykSSODefaultPassword();
// The firewall configuration document given when none is stored.
extern const char YK_DEFAULT_FIREWALL_CONFIGURATION[];

// The value of a once-per-process getter: read from the back end until a
// read succeeds or finds nothing, then kept for the life of the process.
// Safe to use from several threads at once; the lock is never held across
// a back-end call.
template <class T>
struct YkOnceValue {
    std::mutex lock;
    YkForkGuard lockAcrossFork{ykfork::kOnceValue, lock};
    bool first = true;
    T value{};
    unsigned generation = 0;  // the ykOnceGeneration() the value was kept in
};

// The generation of the once-per-process values: a value kept in an earlier
// generation is read again. Only tests start a new one
// (ykResetOnceValuesForTesting), so that one process can see several domains.
unsigned ykOnceGeneration();
void ykResetOnceValuesForTesting();

class YKGlobalParam {
public:
    YKGlobalParam();
    YKGlobalParam(const YKGlobalParam&) = delete;
    YKGlobalParam& operator=(const YKGlobalParam&) = delete;

    virtual int initAll(void* ctx);
    // The direct road: a new interface object from the back end's entry point.
    virtual GlobalParamInterface* getGlobalParamInterface();
    virtual ~YKGlobalParam();
    virtual std::string& getErrorString(int unused = 0);

    int init(void* ctx);
    void clearErrors();
    int getErrorCode() const { return status_; }

    void setRefTime(long refTime) { refTime_ = refTime; }
    long getRefTime() const { return refTime_; }
    void setPreservePIT() { preservePIT_ = true; }
    void clrPreservePIT() { preservePIT_ = false; }
    void getPreservePIT(bool& preserve) const { preserve = preservePIT_; }

    // The road to the back end. getProperty answers YK_PROP_NOT_FOUND for a
    // parameter that is not stored and writes the value only through the
    // back end.
    int getProperty(const std::string& name, std::string& value, void* ctx);
    int setProperty(const ApplProperty& prop, void* ctx, bool force = false);
    int removeProperty(const ApplProperty& prop, void* ctx);
    int removeProperty(const std::string& name, void* ctx);

    // Generic typed reads and writes by name; reads apply no default.
    int get(const std::string& name, std::string& value, void* ctx);
    int get(const std::string& name, int& value, void* ctx);
    int get(const std::string& name, bool& value, void* ctx);
    int get(const std::string& name, OpWindow& window, void* ctx);
    int set(const std::string& name, const std::string& value, void* ctx);
    int set(const std::string& name, int value, void* ctx);
    int set(const std::string& name, OpWindow& window, void* ctx);

    // Settings per application type (index: the numbered property).
    int getAppProperty(unsigned long appTypeId, unsigned long index, std::string& value, void* ctx);
    int setAppProperty(unsigned long appTypeId, unsigned long index, const std::string& value, void* ctx);
#define YK_ROW_GET(Class, fn, T, R, name, code, absent, def, how, arg) int fn(YK_ROW_GET_PARAMS(how, T));
#define YK_ROW_SET(Class, fn, T, R, name, code, pit, how, arg) int fn(YK_ROW_SET_PARAMS(how, T));
#include "AppMgr/rows/AppTypeGlobalParamRows.def"
    // "0" for every application type.
    int getUpdateIntervalMB(const int& appTypeId, std::string& value, void* ctx);

    // ---- named accessors
#define YK_ROW_GET(Class, fn, T, R, name, code, absent, def, how, arg) int fn(YK_ROW_GET_PARAMS(how, T));
#define YK_ROW_SET(Class, fn, T, R, name, code, pit, how, arg) int fn(YK_ROW_SET_PARAMS(how, T));
#include "AppMgr/rows/GlobalParamRows.def"

    // Audit-trail retention in days by severity (1 critical, 2 high, 3
    // medium, 4 low); another severity is YK_INVALID_DATA.
    int getAuditTrailRetention(int severity, int& days, void* ctx);
    int setAuditTrailRetention(int severity, int days, void* ctx);
    // Always true; the stored "Enable_Commit" is not read.
    int getEnableCommitOption(bool& value, void* ctx);

    // Patch directory: the product home directory when not stored.
    int getRuvadarePatchDirectory(std::string& value, void* ctx);
    // Proxy server and its port (defaults 8080 for HTTP, 21 for FTP); the
    // port is written only after the server.
    int getRuvadarePatchHTTPProxyServer(std::string& server, int& port, void* ctx);
    int setRuvadarePatchHTTPProxyServer(const std::string& server, int port, void* ctx);
    int getRuvadarePatchFTPProxyServer(std::string& server, int& port, void* ctx);
    int setRuvadarePatchFTPProxyServer(const std::string& server, int port, void* ctx);

    // Disaster-recovery dump location with the Korvel record's account.
    int getERPath(ERPath& path, void* ctx);
    int setERPath(const ERPath& path, void* ctx);
    int isERPathValid(void* ctx);
    int isERPathValid(const std::string& path);

    int setZentravSurveyLastUploadTime(const long& time);

    // Absent: 1, written back to the domain when the read was of the present
    // (no reference time).
    int getMSSQLUseWindowsAuth(int& value, void* ctx);
    // Absent: 0 with YK_PROP_NOT_FOUND. Stored as a signed int.
    int getUseGlobalFiltersForAllSC(unsigned long& value, void* ctx);
    int setUseGlobalFiltersForAllSC(unsigned long value, void* ctx);
    // True only for the stored text "1".
    int getFLRAllowChaining(bool& value, void* ctx);
    // True unless a readable 0 is stored.
    bool isSubclientLocalContentAllowed(void* ctx);

    // Feature bits of "YkFeaturesList".
    int getIsLaptopBackupEnabled(bool& value, void* ctx);
    int setIsLaptopBackupEnabled(bool value, void* ctx);
    int getIsVMProvisioningEnabled(bool& value, void* ctx);
    int setIsVMProvisioningEnabled(bool value, void* ctx);
    int getIsVCenterPluginEnabled(bool& value, void* ctx);
    int setIsVCenterPluginEnabled(bool value, void* ctx);
    // True for the stored text "true" in any case.
    int getIsVMRestoreBrowseRestrictionEnabled(bool& value, void* ctx);
    // 0 when unset or unreadable.
    int getClientOwnerAssignmentType(App::ClientOwnerAssignmentType& value, void* ctx);

    // Save-as-script rules: false unless the text "true" (any case) is stored.
    int isSaveAsScriptFileOverwriteAllowed(bool& value, void* ctx);
    int isSaveAsScriptForAdminOnly(bool& value, void* ctx);
    // On only when the flag is true and the domain's GUID holds the marker.
    int getPreventAdminAccessToUserData(bool& value, void* ctx);
    int setPreventAdminAccessToUserData(bool value, void* ctx);

    // Absent: 14400 with YK_PROP_NOT_FOUND. Stored as a signed int.
    int getLdapClientTimeoutOutSecs(unsigned long& value, void* ctx);
    int setLdapClientTimeoutOutSecs(unsigned long value, void* ctx);

    // Days, cycles and type of index pruning; the first failure stops.
    int getIndexPruningProperties(int& days, int& cycles, int& type, void* ctx);
    int setIndexPruningProperties(int days, int cycles, int type, void* ctx);

    // ---- recipes of the named accessors

    // Plain getter: YK_PROP_NOT_FOUND gives def with status 0.
    template <class T>
    int getPlain(const std::string& name, T& out, const T& def, void* ctx)
    {
        return readConverted(name, out, &def, true, ctx);
    }
    // Plain getter without default: YK_PROP_NOT_FOUND leaves out as it was.
    template <class T>
    int getPlainNoDefault(const std::string& name, T& out, void* ctx)
    {
        return readConverted(name, out, static_cast<const T*>(nullptr), true, ctx);
    }
    // Plain text getter.
    int getText(const std::string& name, std::string& out, const std::string& def, void* ctx);
    // Plain setter: decimal text (bool "1"/"0") under the given type code.
    template <class T>
    int setPlain(const std::string& name, int typeCode, const T& value, void* ctx)
    {
        std::string text;
        BasicConversion::toString(value, text);
        return setRecord(name, typeCode, text, ctx);
    }
    // Plain text setter (type code 1).
    int setText(const std::string& name, const std::string& value, void* ctx)
    {
        return setRecord(name, 1, value, ctx);
    }
    // Range-limited setter: outside [low, high] YK_INVALID_DATA, "Invalid
    // data.", nothing sent.
    template <class T>
    int setRanged(const std::string& name, int typeCode, const T& value, const T& low, const T& high, void* ctx)
    {
        if (value < low || value > high) return invalidData();
        return setPlain(name, typeCode, value, ctx);
    }
    // Once-per-process getter over the caller's static YkOnceValue.
    template <class T>
    int getOnce(YkOnceValue<T>& once, const std::string& name, T& out, const T& def, void* ctx)
    {
        clearErrors();
        const unsigned generation = ykOnceGeneration();
        {
            std::lock_guard<std::mutex> guard(once.lock);
            if (once.generation != generation) {
                once.first = true;
                once.value = T{};
                once.generation = generation;
            }
            if (!once.first) {
                out = once.value;
                return status_ = 0;
            }
        }
        std::string text;
        int st = getProperty(name, text, ctx);
        std::lock_guard<std::mutex> guard(once.lock);
        if (st == 0 && once.first) {
            T v = once.value;
            BasicConversion::fromString(v, text);
            once.value = v;
            once.first = false;
        } else if (st == YK_PROP_NOT_FOUND) {
            if (once.first) once.value = def;
            once.first = false;
            st = 0;
        }
        out = once.value;
        return status_ = st;
    }

protected:
    // ---- the access helper of the rows: every row's operation is one call
    // of rowGet or rowSet, the row's columns choosing the recipe at compile
    // time (definitions: src/globals/GlobalParamRowAccess.h).

    // The key of a per-application-type row: one type's numbered property.
    struct AppKey {
        int appTypeId;
        unsigned long index;
    };
    // The key of a once-per-process row: its name and its kept value.
    template <class R>
    struct OnceKey {
        const std::string& name;
        YkOnceValue<R>& once;
    };
    // The application type whose timing and chunk settings are fixed.
    static constexpr int kFixedAppType = 1000;

    // Reads the value under key (a name, an AppKey or a OnceKey) into value
    // as R; absence as A and H say. arg: the row's `arg` column.
    template <YkAbsent A, YkHow H, class R, class Key, class T, class... Arg>
    int rowGet(const Key& key, T& value, const R& def, void* ctx, const Arg&... arg);
    // Writes value converted to R under key with type code `code`.
    template <YkPit P, YkHow H, class R, class Key, class T, class... Arg>
    int rowSet(const Key& key, int code, const T& value, void* ctx, const Arg&... arg);

    // The row access of both tables (AppMgr/rows/YkRowsDefine.h): every
    // row is one call of rowGet or rowSet. A once-per-process row keeps its
    // value in a static of its own, keyed by the row's site: a static member
    // of a template, made when the library is loaded. (Making one registers
    // its lock with the fork guard, which waits while a fork is under way; a
    // child forked then would find a static made on first use half made, and
    // wait on it.)
    struct RowAccess {
        template <YkHow H>
        static constexpr bool can()
        {
            switch (H) {
                case YkHow::Plain: case YkHow::AbsentOk: case YkHow::Trim: case YkHow::Once:
                case YkHow::Ranged: case YkHow::ReportServer: case YkHow::AppType: case YkHow::AppTypeFixed:
                    return true;
                default:
                    return false;
            }
        }
        static AppKey appTypeKey(int appTypeId, unsigned long index) { return AppKey{appTypeId, index}; }
        template <class R, class... Site>
        static inline YkOnceValue<R> onceOf{};
        template <class R, YkAbsent A, YkHow H, class K, class T, class D, class P, class... Site>
        static int get(YKGlobalParam& o, const K& key, int, T& value, const D& def, const P& arg, void* ctx, Site...)
        {
            if constexpr (H == YkHow::Once)
                return o.rowGet<A, H, R>(OnceKey<R>{key, onceOf<R, Site...>}, value, def, ctx, arg);
            else
                return o.rowGet<A, H, R>(key, value, def, ctx, arg);
        }
        template <YkHow H, YkPit P, class R, class K, class V, class... Arg>
        static int setRow(YKGlobalParam& o, const K& key, int code, const V& value, void* ctx, const Arg&... arg)
        {
            return o.rowSet<P, H, R>(key, code, value, ctx, arg...);
        }
    };

private:
    // Reads name and converts it into out on status 0. With absentIsOk,
    // YK_PROP_NOT_FOUND becomes 0 and out receives *def when def is given.
    template <class T>
    int readConverted(const std::string& name, T& out, const T* def, bool absentIsOk, void* ctx)
    {
        clearErrors();
        std::string text;
        int st = getProperty(name, text, ctx);
        if (st == 0) {
            BasicConversion::fromString(out, text);
        } else if (st == YK_PROP_NOT_FOUND && absentIsOk) {
            if (def) out = *def;
            st = 0;
        }
        return status_ = st;
    }
    int setRecord(const std::string& name, int typeCode, const std::string& value, void* ctx);
    // Plain getter of the text with its outer white space removed.
    template <class T>
    int getTrimmed(const std::string& name, T& out, const T& def, void* ctx);
    int proxyServerGet(const std::string& serverName, const std::string& portName, int defPort, std::string& server,
                       int& port, void* ctx);
    int proxyServerSet(const std::string& serverName, const std::string& portName, const std::string& server,
                       int port, void* ctx);
    int wideIntGet(const std::string& name, unsigned long def, unsigned long& out, void* ctx);
    int wideIntSet(const std::string& name, unsigned long value, bool preserve, void* ctx);
    int featureGet(unsigned long mask, bool& out, void* ctx);
    int featureSet(unsigned long mask, bool on, void* ctx);
    int trueTextGet(const std::string& name, bool falseFirst, bool& out, void* ctx);
    int domainGuid(std::string& guid, void* ctx);
    // YK_INVALID_DATA with "Invalid data.".
    int invalidData();
    // Text of a per-application-type row: answer1000 (when given) for type
    // 1000, else the back end's; any failure is YK_INVALID_GLOBAL_PROP.
    int appTextGet(const int& appTypeId, unsigned long index, const char* answer1000, std::string& value,
                   void* ctx);
    int remove(bool byRecord, const ApplProperty* prop, const std::string& name, void* ctx);

    int status_ = 0;
    std::string errorString_;
    unsigned long platformType_ = 0;
    long refTime_ = 0;
    bool preservePIT_ = false;
    ERPath erPath_;
};
