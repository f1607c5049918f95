// ClientProperties: the set of named properties of one client.
//
// The object caches every property stored for its client (name, type code,
// value text, property id). The first read loads the whole set with one call
// of the client interface (ClientInterface, kind 4) as of the object's
// reference time; later reads are answered from the cache. Every write and
// removal goes to the back end at once. After a successful write or removal
// the cache is marked not loaded on the Ruvadare (the next read loads
// everything again); elsewhere a loaded cache takes the change in place and a
// cache that was not loaded stays not loaded.
//
// Every operation that reaches the back end takes the caller's context
// pointer last and passes it on unread, returns an int status (0 for
// success) and, unless its comment says otherwise, stores it as the error
// code beside the error text. No exception leaves a public operation.
//
// Typed accessors are one line each over the recipes of this class: the
// public templates getPropertyByType / setPropertyByType and the protected
// recipes getProp, getPropAs, getPropNoDefault, getPropFalseFirst, setProp,
// setPropNative, setPropLogged, setPropPreservePIT, removeProp and
// deleteProp (see there).
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "EvDebug.h"

#include "AppMgr/BackendCall.h"
#include "AppMgr/ClientInterface.h"
#include "AppMgr/Properties.h"
#include "AppMgr/YKDate.h"
#include "AppMgr/appMgrStructDefines.h"

// Exported property names of the client table (the literal is the stored key).
extern const std::string YK_PROP_CLIENT_PLATFORM_DELETED;  // "PlatformDeleted"
extern const std::string YK_PROP_NAS_FS_PLX;               // "NAS FS Plx"

// getPropertyValue<T> (a record's value read as T) comes with
// AppMgr/Properties.h.

// The stored text of a value: numbers in decimal ("%d", "%u", "%lu", ...),
// a bool as "1" or "0", a text unchanged.
template <class T>
std::string getStringValue(const T& value)
{
    std::string text;
    BasicConversion::toString(value, text);
    return text;
}

// The type code that a value of type T is written with by its native record
// constructor (bool 2, int 7, unsigned int 8, long 9, unsigned long 10,
// double 12, text 1).
template <class T>
constexpr int nativePropertyType()
{
    if constexpr (std::is_same<T, bool>::value) return APPMGR_PROP_BOOL;
    else if constexpr (std::is_same<T, unsigned char>::value) return APPMGR_PROP_UCHAR;
    else if constexpr (std::is_same<T, char>::value) return APPMGR_PROP_CHAR;
    else if constexpr (std::is_same<T, short>::value) return APPMGR_PROP_SHORT;
    else if constexpr (std::is_same<T, unsigned short>::value) return APPMGR_PROP_USHORT;
    else if constexpr (std::is_same<T, int>::value) return APPMGR_PROP_INT;
    else if constexpr (std::is_same<T, unsigned int>::value) return APPMGR_PROP_UINT;
    else if constexpr (std::is_same<T, long>::value) return APPMGR_PROP_LONG;
    else if constexpr (std::is_same<T, unsigned long>::value) return APPMGR_PROP_ULONG;
    else if constexpr (std::is_same<T, float>::value) return APPMGR_PROP_FLOAT;
    else if constexpr (std::is_same<T, double>::value) return APPMGR_PROP_DOUBLE;
    else {
        static_assert(std::is_same<T, std::string>::value, "no native record for this type");
        return APPMGR_PROP_STRING;
    }
}

class ClientProperties : public ApplProperties, public virtual PropCallBack {
protected:
    // Keeps a parameter out of template argument deduction, so that a default
    // given as a literal ("", 0) takes the type of the output.
    template <class T>
    struct Same {
        using type = T;
    };
    template <class T>
    using NoDeduce = typename Same<T>::type;

public:
    // Empty cache, not loaded; no reference time; preserve-PIT flag false;
    // error code 0 and text "". Reaches no back end.
    explicit ClientProperties(unsigned long clientId);
    // Deep copy: cache (records and loaded mark), ids, a copy of the
    // reference time, error code and text, preserve-PIT flag.
    ClientProperties(const ClientProperties& other);

    // ---- Operations of the cache, supplied by this class -----------------
    ~ClientProperties() override;
    using ApplProperties::operator=;
    // Loads the cache once (with the read flags). Only 0 marks it loaded; a
    // load answered with 100 leaves it empty and not loaded. On
    // YK_APPMGR_LQSDB_NET_FALLBACK the cache is emptied and the load repeated
    // through getClientInterface.
    int initProperties(void* ctx) override;
    // Writes the records (write flags) with the preserve-PIT flag; `change`
    // goes to the back end unchanged.
    int setProperties(const PropertiesList& list, void* ctx, int* change) override;
    // Removes the properties of the records' names / of the names.
    int removeProperties(const PropertiesList& list, void* ctx, int* change) override;
    int removeProperties(const PropNameList& names, void* ctx, int* change) override;

    // ---- Virtual operations of this class, in the order of its table -----
    // Hook for classes that cache more than properties; returns 0.
    virtual int initAll(void* ctx);
    // The direct road: a new client interface from the loaded back end,
    // owned by the caller. Clears the errors; null with
    // YK_GET_INTERFACE_FAILED and "get Interface failed" when there is none.
    virtual ClientInterface* getClientInterface();
    // Called by the back end once per loaded property: appends it. Returns 0.
    int getPropertiesCallback(const std::string& name, unsigned long type, const std::string& value,
                              unsigned long propId) override;
    // Replaces or adds one cached property; the flag is not used. Returns 0.
    int getPropertiesCallbackUpdate(const std::string& name, unsigned long type,
                                    const std::string& value, unsigned long propId, bool flag) override;
    virtual ClientProperties& operator=(const ClientProperties& other);
    virtual unsigned long getClientId() const { return clientId_; }
    // Marks the cache not loaded (also for the same id). Returns 0, not stored.
    virtual int setClientId(unsigned long clientId);
    // The reference time, or null; the object keeps it.
    virtual YKDate* getRefTime() const { return refTime_.get(); }
    // Keeps a copy of the date; a first or a different date marks the cache
    // not loaded, an equal one changes nothing. Returns 0, not stored.
    virtual int setRefTime(const YKDate& date);
    // Drops the reference time and marks the cache not loaded; nothing when
    // there is none.
    virtual void clearRefTime();
    // The stored error text; the number is not used.
    virtual const std::string& getErrorString(int unused = 0) const;

    // Package install state ("PackageStateForId <id>") and deleted-platform
    // markers ("PlatformDeleted <id>"), bool properties; absence reads false.
    virtual int isDeletedPlatform(bool& deleted, int platformId, void* ctx);
    virtual int setDeletedPlatform(int platformId, void* ctx);
    virtual int setUndeletedPlatform(int platformId, void* ctx);
    virtual int SetPackageInstallState(int packageId, bool installed, void* ctx);
    virtual int GetPackageInstallState(int packageId, bool& installed, void* ctx);

    // Writes the default properties of an application type: "NAS FS Plx" =
    // true for the NAS agent types 13 and 88, nothing for any other. errText
    // receives the error text.
    virtual int createDefaults(unsigned long appTypeId, std::string& errText, void* ctx);

    // ---- Other operations -------------------------------------------------
    // Loads the cache, then runs initAll.
    int init(void* ctx);
    void clearErrors();
    int getErrorCode() const { return errorCode_; }
    unsigned long getPlatformType() const { return platformType_; }

    static std::string getPackagePropertyName(int packageId);
    static std::string getDeletedPlatPropName(int platformId);

    // ---- Typed templates ---------------------------------------------------
    // Typed read of `name`; the type code plays no part (a read matches by
    // name alone, without regard to case). Found: out := the value as T (0
    // for a number text that holds none) and 0. Absent: with useDefault
    // out := def and 0; without it out stays and YK_PROP_NOT_FOUND. Any other
    // status (a failed load): out stays. The result is returned, not stored:
    // the error code and text are those the load left.
    template <class T>
    int getPropertyByType(T& out, const std::string& name, const PROPERTY_ENUM& type,
                          const NoDeduce<T>& def, void* ctx, bool useDefault)
    {
        (void)type;
        clearErrors();
        int status = 0;
        ykNoThrow(status, errorString_, "ClientProperties::getPropertyByType", [&] {
            const T* absent = useDefault ? &def : nullptr;
            return readInto<T>(name, out, absent, useDefault ? 0 : YK_PROP_NOT_FOUND, ctx);
        });
        return status;
    }
    // Typed write of `name`: the value's text in a record of code `type`.
    // Stores and returns the write status.
    template <class T>
    int setPropertyByType(const T& value, const std::string& name, const PROPERTY_ENUM& type,
                          void* ctx)
    {
        return setProp(name, type, value, ctx);
    }

protected:
    // ---- Back-end road -----------------------------------------------------
    // The call builder preconfigured with this object's error code and text,
    // platform type and interface getter; add what the operation needs and run.
    YkBackendCall<ClientInterface> clientCall(YkAccessFlags access, const char* label);

    // Runs f (returning the int status) and stores its status; an exception
    // becomes YK_NEW_UNKNOWN_EXCEPTION.
    template <class F>
    int guarded(const char* label, F&& f)
    {
        return ykNoThrow(errorCode_, errorString_, label, std::forward<F>(f));
    }

    // ---- Accessor recipes ----------------------------------------------------
    // Each clears the errors first, stores its status and returns it, except
    // removeProp and deleteProp (see there). `name` is the stored key; `type`
    // travels with written records and plays no part in a read.
    //
    //   getProp            typed read: found -> the value as T; absent -> def
    //                      with status 0 (or absentStatus); other failures
    //                      leave value as it was
    //   getPropAs<R>       the same, the text read as R and converted to T
    //                      (an unsigned long read through int: getPropAs<int>)
    //   getPropNoDefault<R> absent -> YK_PROP_NOT_FOUND, value untouched
    //   getPropFalseFirst  bool read that sets value false before anything
    //   setProp            write of the value's text with the given code
    //   setPropNative      write with the code of the value's own type
    //   setPropLogged      setProp inside an event-log scope
    //   setPropPreservePIT setProp with the preserve-PIT flag on for this one
    //                      write; the previous flag comes back on every path
    //   removeProp         ApplProperties::removeProperty of (name, type)
    //   deleteProp         removeProperties of a one-record list
    template <class R, class T>
    int getPropAs(const std::string& name, int type, T& value, const NoDeduce<T>& def, void* ctx,
                  int absentStatus = 0)
    {
        (void)type;
        clearErrors();
        return guarded("ClientProperties::getProperty",
                       [&] { return readInto<R>(name, value, &def, absentStatus, ctx); });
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
        (void)type;
        clearErrors();
        return guarded("ClientProperties::getProperty", [&] {
            return readInto<R>(name, value, static_cast<const T*>(nullptr), YK_PROP_NOT_FOUND, ctx);
        });
    }
    int getPropFalseFirst(const std::string& name, int type, bool& value, void* ctx)
    {
        value = false;
        return getProp(name, type, value, false, ctx);
    }

    template <class T>
    int setProp(const std::string& name, int type, const T& value, void* ctx)
    {
        clearErrors();
        return guarded("ClientProperties::setProperty",
                       [&] { return setNamedProperty(name, type, getStringValue(value), ctx); });
    }
    template <class T>
    int setPropNative(const std::string& name, const T& value, void* ctx)
    {
        return setProp(name, nativePropertyType<T>(), value, ctx);
    }
    template <class T>
    int setPropLogged(const std::string& name, int type, const T& value, void* ctx)
    {
        EvEvent scope;  // opened and closed around the write; no text of its own
        return setProp(name, type, value, ctx);
    }
    template <class T>
    int setPropPreservePIT(const std::string& name, int type, const T& value, void* ctx)
    {
        PreservePIT on(*this);
        return setProp(name, type, value, ctx);
    }
    // Not cleared or stored here: removeProperties clears and stores.
    int removeProp(const std::string& name, int type, void* ctx);
    int deleteProp(const std::string& name, int type, void* ctx);

    // Sets the preserve-PIT flag for one scope and puts the previous value
    // back on every path.
    class PreservePIT {
    public:
        explicit PreservePIT(ClientProperties& cp) : cp_(cp), kept_(cp.preservePIT_)
        {
            cp_.preservePIT_ = true;
        }
        ~PreservePIT() { cp_.preservePIT_ = kept_; }
        PreservePIT(const PreservePIT&) = delete;
        PreservePIT& operator=(const PreservePIT&) = delete;

    private:
        ClientProperties& cp_;
        bool kept_;
    };

    bool getPreservePIT() const { return preservePIT_; }

private:
    // The common read: the cached record of `name` read as R into value.
    // Absent: value := *def when def is given, and absentStatus.
    template <class R, class T>
    int readInto(const std::string& name, T& value, const T* def, int absentStatus, void* ctx)
    {
        int status = 0;
        const ApplProperty* record = ApplProperties::getProperty(name, status, ctx);
        return takeCachedValue<R>(record, status, value, def, absentStatus);
    }

    bool onRuvadare() const { return (platformType_ & 0x1UL) != 0; }

    unsigned long clientId_;
    unsigned long platformType_;
    std::unique_ptr<YKDate> refTime_;
    int errorCode_;
    std::string errorString_;
    bool preservePIT_;
};
