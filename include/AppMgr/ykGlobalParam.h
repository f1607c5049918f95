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
// The named accessors of the areas are one-line uses of the recipes below
// (plain getter with or without default, text getter, plain and text
// setter, range-limited setter, once-per-process getter).
//
// An object belongs to one thread; different objects may be used at once.
#pragma once

#include <mutex>
#include <string>

#include "AppMgr/ApplProperty.h"
#include "AppMgr/BasicConversion.h"
#include "AppMgr/OpWindow.h"
#include "AppMgr/appMgrInterfaces.h"
#include "AppMgr/appMgrStructDefines.h"

// The disaster-recovery dump location held by the object.
struct ERPath {
    std::string dumpPath;
    std::string userName;
    std::string password;
    int pathKind = 2;
};

// The value of a once-per-process getter: read from the back end until a
// read succeeds or finds nothing, then kept for the life of the process.
// Safe to use from several threads at once; the lock is never held across
// a back-end call.
template <class T>
struct YkOnceValue {
    std::mutex lock;
    bool first = true;
    T value{};
};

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
#define YK_GP_APP_TEXT(getter, setter, index, answer1000)                   \
    int getter(const int& appTypeId, std::string& value, void* ctx);       \
    int setter(const int& appTypeId, const std::string& value, void* ctx);
#define YK_GP_APP_GET(getter, type, index, has1000, answer1000) \
    int getter(const int& appTypeId, type& value, void* ctx);
#define YK_GP_APP_SET(setter, param, index) int setter(const int& appTypeId, param value, void* ctx);
#include "AppMgr/AppTypeGlobalParams.def"
    // "0" for every application type.
    int getUpdateIntervalMB(const int& appTypeId, std::string& value, void* ctx);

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
        clearErrors();
        if (value < low || value > high) {
            errorString_ = "Invalid data.";
            return status_ = YK_INVALID_DATA;
        }
        return setPlain(name, typeCode, value, ctx);
    }
    // Once-per-process getter over the caller's static YkOnceValue.
    template <class T>
    int getOnce(YkOnceValue<T>& once, const std::string& name, T& out, const T& def, void* ctx)
    {
        clearErrors();
        {
            std::lock_guard<std::mutex> guard(once.lock);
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
    int appTextGet(const int& appTypeId, unsigned long index, const char* answer1000, std::string& value,
                   void* ctx);
    template <class T>
    int appTypedGet(const int& appTypeId, unsigned long index, bool has1000, T answer1000, T& value,
                    void* ctx);
    template <class T>
    int appTypedSet(const int& appTypeId, unsigned long index, const T& value, void* ctx);
    int remove(bool byRecord, const ApplProperty* prop, const std::string& name, void* ctx);

    int status_ = 0;
    std::string errorString_;
    unsigned long platformType_ = 0;
    long refTime_ = 0;
    bool preservePIT_ = false;
    ERPath erPath_;
};
