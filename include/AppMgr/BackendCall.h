// The road of every back-end operation, written once.
//
//   clear the errors -> fetch one interface object (normal road:
//   getAppMgrPlatformInterface under the platform lock; direct road: the
//   object's own interface getter) -> call one numbered operation -> delete
//   the object (operation 1) on every path -> store and return the status.
//
// An entity or query object keeps an int status and an error text; it hands
// both to YkBackendCall together with how it reaches the back end, and gives
// the operation as a callable that receives the interface object:
//
//   int App_ExecuteSP::executeStoredProcedure(unsigned long id, const std::string& req,
//                                             std::string& resp, void* ctx)
//   {
//       return YkBackendCall<AdaptersInterface>(status, errorString)
//           .platformType(platformType)
//           .getter([this] { return getAdaptersInterface(); })
//           .write()
//           .label("App_ExecuteSP::executeSPProcedure()")
//           .run([&](AdaptersInterface& iface) {
//               return iface.executeStoredProcedure(id, req, resp, errorString, ctx);
//           });
//   }
//
// A read that repeats on YK_APPMGR_LQSDB_NET_FALLBACK adds
//   .repeatOnFallback([this] { props.clear(); })
// The hook undoes what the failed attempt added (cached properties, items
// the back end appended to the caller's lists) before the repeat.
// An operation that sends names lists them:
//   .sends({&record.name, &record.GUID})
// and a name that cannot be stored (it holds a NUL byte) is refused with
// YK_INVALID_DATA before any interface object is fetched.
//
// An entity usually keeps one small member that returns the builder
// preconfigured with its status, text, platform type and getter, and each
// operation then adds its access, label and callable.
//
// Roads: by default the normal road is taken, and the direct road when the
// interface-disable switch (isNewAppMgrGetInterfaceDisabled) is on; a repeat
// on YK_APPMGR_LQSDB_NET_FALLBACK always takes the direct road. directRoad()
// forces the direct road (the client group), normalRoad() the normal one.
// Without a getter the direct road uses ykDirectInterface<Iface>.
//
// Exceptions never leave run(): the interface object is released, the
// status becomes YK_NEW_UNKNOWN_EXCEPTION with the exception's text (or
// "Unhandled exception occurred!"), and "Unhandled exception occurred!" is
// logged as an error under the label.
#pragma once

#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "AppMgr/Platform.h"
#include "AppMgr/appMgrInterfaces.h"
#include "AppMgr/appMgrStructDefines.h"

// Access flags of an interface request (getAppMgrPlatformInterface).
struct YkAccessFlags {
    bool allowLocalDb;
    bool isDbWriterAPI;
};
constexpr YkAccessFlags YK_ACCESS_READ{true, false};
constexpr YkAccessFlags YK_ACCESS_WRITE{false, true};
constexpr YkAccessFlags YK_ACCESS_PLAIN{false, false};   // read, never from the local database

enum class YkRoad { Auto, Normal, Direct };

// Owner of one interface object; deletion goes through its virtual
// destructor (operation 1).
template <class Iface>
using YkIfacePtr = std::unique_ptr<Iface>;

// Untyped forms, implemented in the library.
void* ykDirectInterfaceRaw(AppMgrLibInterfaceType type, unsigned long& platformType, int& status,
                           std::string& errorText, const char* label);
void ykLogUnhandledException(const char* label);

// Normal road, typed: getAppMgrPlatformInterface for Iface's kind.
template <class Iface>
Iface* ykPlatformInterface(unsigned long& platformType, int& status, std::string& errorText,
                           YkAccessFlags access)
{
    return static_cast<Iface*>(getAppMgrPlatformInterface(Iface::kKind, platformType, status, errorText,
                                                          access.allowLocalDb, access.isDbWriterAPI));
}

// Direct road, typed: the body of an object's own interface getter. Clears
// status and text, copies the platform type, calls the loaded back end's
// entry point with Iface's kind outside the platform lock. No entry point
// or no object: YK_GET_INTERFACE_FAILED and "get Interface failed", logged
// as a plain entry under label; null.
template <class Iface>
Iface* ykDirectInterface(unsigned long& platformType, int& status, std::string& errorText, const char* label)
{
    return static_cast<Iface*>(ykDirectInterfaceRaw(Iface::kKind, platformType, status, errorText, label));
}

// Runs f, turning any exception into YK_NEW_UNKNOWN_EXCEPTION stored in
// status and errorText (logged under label). For public operations that do
// not go through YkBackendCall. f returns the int status.
template <class F>
int ykNoThrow(int& status, std::string& errorText, const char* label, F&& f)
{
    try {
        return status = std::forward<F>(f)();
    } catch (const std::exception& e) {
        status = YK_NEW_UNKNOWN_EXCEPTION;
        errorText = e.what();
        ykLogUnhandledException(label);
    } catch (...) {
        status = YK_NEW_UNKNOWN_EXCEPTION;
        errorText = "Unhandled exception occurred!";
        ykLogUnhandledException(label);
    }
    return status;
}

template <class Iface>
class YkBackendCall {
public:
    // status and errorText: the calling object's stored status and text.
    YkBackendCall(int& status, std::string& errorText) : status_(status), errorText_(errorText) {}

    // Receives the platform type word on every fetch.
    YkBackendCall& platformType(unsigned long& pt) { platformType_ = &pt; return *this; }
    // The object's own interface getter, used on the direct road. It clears
    // and sets the object's status and text itself (ykDirectInterface).
    YkBackendCall& getter(std::function<Iface*()> g) { getter_ = std::move(g); return *this; }

    YkBackendCall& access(YkAccessFlags a) { access_ = a; return *this; }
    YkBackendCall& read() { return access(YK_ACCESS_READ); }
    YkBackendCall& write() { return access(YK_ACCESS_WRITE); }
    YkBackendCall& plain() { return access(YK_ACCESS_PLAIN); }

    YkBackendCall& normalRoad() { road_ = YkRoad::Normal; return *this; }
    YkBackendCall& directRoad() { road_ = YkRoad::Direct; return *this; }

    // Where a failed normal-road fetch leaves its message (default: the
    // object's text). The status always goes to the object.
    YkBackendCall& fetchErrorText(std::string& text) { fetchErrorText_ = &text; return *this; }
    // Do not clear status and text first (operations that keep them).
    YkBackendCall& keepErrors() { clearFirst_ = false; return *this; }
    // Repeat on YK_APPMGR_LQSDB_NET_FALLBACK through the direct road, at
    // most maxRepeats times (an operation's own count, else
    // YK_MAX_NET_FALLBACK_REPEATS); then the status stands.
    // Before each repeat: reset(), then status 0 and text "".
    YkBackendCall& repeatOnFallback(std::function<void()> reset = {},
                                    int maxRepeats = YK_MAX_NET_FALLBACK_REPEATS)
    {
        repeat_ = true;
        reset_ = std::move(reset);
        maxRepeats_ = maxRepeats;
        return *this;
    }
    // Log label for caught exceptions and for the default getter.
    YkBackendCall& label(const char* l) { label_ = l; return *this; }
    // The names and texts the operation sends (a record's names, a node's
    // level names, a value; null entries are passed over). When one of them
    // cannot be stored (ykIsStorableName: it holds a NUL byte), run()
    // answers YK_INVALID_DATA with its text and fetches no interface object:
    // nothing reaches the back end.
    YkBackendCall& sends(std::initializer_list<const std::string*> names)
    {
        for (const std::string* name : names)
            if (name != nullptr && !ykIsStorableName(*name)) badName_ = true;
        return *this;
    }
    // Where such a refusal leaves its text besides the object's own: the
    // error-text argument of an operation that hands the back end's text to
    // its caller there, so that the caller reads the refusal where it would
    // read any other failure.
    YkBackendCall& refusalText(std::string& text) { refusalText_ = &text; return *this; }
    // The same for every text of a list the operation sends.
    template <class Texts>
    YkBackendCall& sendsEach(const Texts& texts)
    {
        for (const std::string& text : texts)
            if (!ykIsStorableName(text)) badName_ = true;
        return *this;
    }

    // op: int(Iface&). Returns the stored status.
    template <class Op>
    int run(Op&& op)
    {
        return ykNoThrow(status_, errorText_, label_, [&]() { return runRoad(op); });
    }

private:
    Iface* fetch(bool direct)
    {
        unsigned long localType = 0;
        unsigned long& pt = platformType_ ? *platformType_ : localType;
        if (direct) {
            if (getter_) return getter_();
            return ykDirectInterface<Iface>(pt, status_, errorText_, label_);
        }
        return ykPlatformInterface<Iface>(pt, status_, fetchErrorText_ ? *fetchErrorText_ : errorText_, access_);
    }

    template <class Op>
    int runRoad(Op& op)
    {
        if (clearFirst_) {
            status_ = 0;
            errorText_.clear();
        }
        if (badName_) {
            errorText_ = ykStatusText(YK_INVALID_DATA);
            if (refusalText_) *refusalText_ = errorText_;
            return status_ = YK_INVALID_DATA;
        }
        bool direct = road_ == YkRoad::Direct || (road_ == YkRoad::Auto && isNewAppMgrGetInterfaceDisabled());
        for (int repeats = 0;; ++repeats) {
            YkIfacePtr<Iface> iface(fetch(direct));
            if (!iface) return status_;
            status_ = op(*iface);
            iface.reset();
            if (!repeat_ || status_ != YK_APPMGR_LQSDB_NET_FALLBACK || repeats >= maxRepeats_)
                return status_;
            if (reset_) reset_();
            status_ = 0;
            errorText_.clear();
            direct = true;
        }
    }

    int& status_;
    std::string& errorText_;
    unsigned long* platformType_ = nullptr;
    std::function<Iface*()> getter_;
    YkAccessFlags access_ = YK_ACCESS_READ;
    YkRoad road_ = YkRoad::Auto;
    std::string* fetchErrorText_ = nullptr;
    std::string* refusalText_ = nullptr;
    bool clearFirst_ = true;
    bool repeat_ = false;
    bool badName_ = false;
    int maxRepeats_ = YK_MAX_NET_FALLBACK_REPEATS;
    std::function<void()> reset_;
    const char* label_ = "";
};
