// Global-parameter access (see AppMgr/ykGlobalParam.h).
#include "AppMgr/ykGlobalParam.h"

#include <atomic>

#include "AppMgr/BackendCall.h"
#include "AppMgr/GlobalParamCacheLRU.h"
#include "EvDebug.h"
#include "globals/GlobalParamCacheWrite.h"
#include "globals/GlobalParamLog.h"
#include "globals/GlobalParamRowAccess.h"

namespace {

// One interface call on the object's status and text, never repeated.
YkBackendCall<GlobalParamInterface> road(YKGlobalParam& self, int& status, std::string& text,
                                         unsigned long& platformType, bool write, const char* label)
{
    // The call is bound by reference to the caller's status and text, and its getter captures
    // self. The returned call must therefore not outlive the object it was built for.
    YkBackendCall<GlobalParamInterface> call(status, text);
    call.platformType(platformType).getter([&self] { return self.getGlobalParamInterface(); }).label(label);
    if (write)
        call.write();
    else
        call.read();
    return call;
}

// A name or value holding a NUL byte cannot be stored (the back end would
// take another name or a cut value): YK_INVALID_DATA with its text, before
// the cache or the back end is asked anything.
int refuseUnstorable(std::string& text)
{
    // Callers return this straight out of their ykNoThrow lambda, so status and text both carry
    // YK_INVALID_DATA.
    text = ykStatusText(YK_INVALID_DATA);
    return YK_INVALID_DATA;
}

}  // namespace

YKGlobalParam::YKGlobalParam()
{
    // A new object starts with status 0 and an empty error text.
    clearErrors();
}

YKGlobalParam::~YKGlobalParam() = default;

void YKGlobalParam::clearErrors()
{
    status_ = 0;
    errorString_.clear();
}

// The int argument is ignored. The returned reference is the member, so the next call that clears
// or sets errors changes what the caller holds.
std::string& YKGlobalParam::getErrorString(int)
{
    return errorString_;
}

// Nothing to prepare: init returns 0 whatever the context is.
int YKGlobalParam::init(void*)
{
    return 0;
}

// Nothing to prepare: initAll also returns 0 whatever the context is.
int YKGlobalParam::initAll(void*)
{
    return 0;
}

GlobalParamInterface* YKGlobalParam::getGlobalParamInterface()
{
    // The interface is looked up on every call, and lookup failures are written into status_ and
    // errorString_.
    return ykDirectInterface<GlobalParamInterface>(platformType_, status_, errorString_,
                                                   "YKGlobalParam::getGlobalParamInterface");
}

int YKGlobalParam::getProperty(const std::string& name, std::string& value, void* ctx)
{
    const char* label = "YKGlobalParam::getProperty";
    clearErrors();
    ykNoThrow(status_, errorString_, label, [&] {
        GlobalParamCacheLRU::getInstance();
        EvEvent ev(label);
        ev.DebugLvl(label, 10, "fetching for propName [%s]", name.c_str());
        return road(*this, status_, errorString_, platformType_, false, label)
            .run([&](GlobalParamInterface& iface) {
                int st = iface.getGlobalParam(name, value, errorString_, refTime_, ctx);
                if (st != 0 && st != YK_DB_NODATA)
                    ev.Debug(label, "Error [%d-%s] fetching GlobalParam [%s]", st, errorString_.c_str(),
                             name.c_str());
                return st;
            });
    });
    // YK_PROP_NOT_FOUND is the status that getText and get(OpWindow) test for to use their
    // defaults.
    if (status_ == YK_DB_NODATA) status_ = YK_PROP_NOT_FOUND;
    return status_;
}

int YKGlobalParam::setProperty(const ApplProperty& prop, void* ctx, bool force)
{
    const char* label = "YKGlobalParam::setProperty";
    clearErrors();
    return ykNoThrow(status_, errorString_, label, [&] {
        const std::string name = prop.getNameString();
        std::string value = prop.getValueString();
        // The value is checked with the same name test as the name itself, before the cache or the
        // back end is used.
        if (!ykIsStorableName(name) || !ykIsStorableName(value)) return refuseUnstorable(errorString_);
        GlobalParamCacheLRU* cache = GlobalParamCacheLRU::getInstance();
        EvEvent ev(label);
        ev.DebugLvl(label, 10, "setProperty - propName [%s] propValue [%s]", name.c_str(),
                    ykGlobalParamLogValue(name, value));
        // Unless force is set, a value the cache already holds ends the call with 0 and no
        // back-end write.
        if (!force && !cache->isUpdateNeeded(name, value)) {
            ev.DebugLvl(label, 10, "Update not needed - propName [%s] propValue [%s]", name.c_str(),
                        ykGlobalParamLogValue(name, value));
            return status_ = 0;
        }
        // The cache-write helper is created before the back-end call so that it brackets the
        // write; its result is applied through written().
        GlobalParamCacheWrite write(*cache, name);
        int st = road(*this, status_, errorString_, platformType_, true, label)
                     .run([&](GlobalParamInterface& iface) {
                         // The object's preservePIT_ member goes with every write; this is the
                         // flag that rowSet's YkPit::Keep refers to.
                         int s = iface.setGlobalParam(prop, errorString_, preservePIT_, ctx);
                         if (s != 0)
                             ev.Debug(label, "Error [%d-%s] setting GlobalParam [%s]", s, errorString_.c_str(),
                                      name.c_str());
                         return s;
                     });
        // Every cached spelling of the name takes the new value (or, when
        // the cache cannot tell it is the latest, is dropped).
        write.written(st, value);
        return st;
    });
}

// byRecord selects removal by the ApplProperty, in which case prop must be non-null, or removal by
// name. Both paths check the name and update the cache.
int YKGlobalParam::remove(bool byRecord, const ApplProperty* prop, const std::string& name, void* ctx)
{
    const char* label = "YKGlobalParam::removeProperty";
    clearErrors();
    return ykNoThrow(status_, errorString_, label, [&] {
        if (!ykIsStorableName(name)) return refuseUnstorable(errorString_);
        GlobalParamCacheWrite removal(*GlobalParamCacheLRU::getInstance(), name);
        int st = road(*this, status_, errorString_, platformType_, true, label)
                     .run([&](GlobalParamInterface& iface) {
                         int s = byRecord ? iface.removeGlobalParam(*prop, errorString_, ctx)
                                          : iface.removeGlobalParamByName(name, errorString_, ctx);
                         if (s != 0) {
                             EvEvent ev(label);
                             ev.Debug(label, "Error [%d-%s] removing GlobalParam [%s]", s, errorString_.c_str(),
                                      name.c_str());
                         }
                         return s;
                     });
        removal.removed(st);  // on success every cached spelling goes
        return st;
    });
}

int YKGlobalParam::removeProperty(const ApplProperty& prop, void* ctx)
{
    // The name is taken from the record so that the cache drops entries under that name.
    return remove(true, &prop, prop.getNameString(), ctx);
}

int YKGlobalParam::removeProperty(const std::string& name, void* ctx)
{
    return remove(false, nullptr, name, ctx);
}

int YKGlobalParam::get(const std::string& name, std::string& value, void* ctx)
{
    // A null pointer of the value's own type tells readConverted that there is no default.
    return readConverted(name, value, static_cast<decltype(&value)>(nullptr), false, ctx);
}

int YKGlobalParam::get(const std::string& name, int& value, void* ctx)
{
    return readConverted(name, value, static_cast<decltype(&value)>(nullptr), false, ctx);
}

int YKGlobalParam::get(const std::string& name, bool& value, void* ctx)
{
    return readConverted(name, value, static_cast<decltype(&value)>(nullptr), false, ctx);
}

int YKGlobalParam::get(const std::string& name, OpWindow& window, void* ctx)
{
    std::string text;
    int st = get(name, text, ctx);
    // Text the window refuses gives -1. An absent property resets the window through its
    // no-argument set(), and any other status passes through.
    if (st == 0) return window.set(text) < 0 ? -1 : 0;
    if (st == YK_PROP_NOT_FOUND) return window.set();
    return st;
}

int YKGlobalParam::setRecord(const std::string& name, int typeCode, const std::string& value, void* ctx)
{
    clearErrors();
    return ykNoThrow(status_, errorString_, "YKGlobalParam::set", [&] {
        ApplNativeProperty prop(name, typeCode, value, 0);
        return setProperty(prop, ctx, false);
    });
}

int YKGlobalParam::set(const std::string& name, const std::string& value, void* ctx)
{
    return setText(name, value, ctx);
}

int YKGlobalParam::set(const std::string& name, int value, void* ctx)
{
    // Ints are written through setPlain with a fixed type code rather than through setRecord.
    return setPlain(name, 7, value, ctx);
}

int YKGlobalParam::set(const std::string& name, OpWindow& window, void* ctx)
{
    std::string text;
    // An invalid window, or one whose text cannot be read, returns -1 before anything is written.
    if (!window.isValid() || window.get(text) != 0) return -1;
    return set(name, text, ctx);
}

int YKGlobalParam::getText(const std::string& name, std::string& out, const std::string& def, void* ctx)
{
    clearErrors();
    int st = getProperty(name, out, ctx);
    // Only an absent property takes the default. For example, a missing name with def "x" leaves
    // out as "x" and returns 0, while any other error keeps its status.
    if (st == YK_PROP_NOT_FOUND) {
        out = def;
        st = 0;
    }
    // The final status is also stored in status_ so that later error queries match it.
    return status_ = st;
}

// ---- settings per application type

int YKGlobalParam::getAppProperty(unsigned long appTypeId, unsigned long index, std::string& value, void* ctx)
{
    // This clears no earlier errors and logs nothing when the read fails.
    return road(*this, status_, errorString_, platformType_, false, "YKGlobalParam::getAppProperty")
        .run([&](GlobalParamInterface& iface) {
            return iface.getAppTypeParam(appTypeId, index, value, errorString_, ctx);
        });
}

int YKGlobalParam::setAppProperty(unsigned long appTypeId, unsigned long index, const std::string& value,
                                  void* ctx)
{
    const char* label = "YKGlobalParam::setAppProperty";
    return road(*this, status_, errorString_, platformType_, true, label)
        .sends({&value})
        .run([&](GlobalParamInterface& iface) {
            int s = iface.setAppTypeParam(appTypeId, index, value, errorString_, ctx);
            if (s != 0) {
                EvEvent ev(label);
                ev.Debug(label, "Error [%d-%s] setting apptype properties", s, errorString_.c_str());
            }
            return s;
        });
}

int YKGlobalParam::appTextGet(const int& appTypeId, unsigned long index, const char* answer1000,
                              std::string& value, void* ctx)
{
    // The fixed answer is used only when it is non-null and the type is kFixedAppType; otherwise
    // the back end is asked.
    if (answer1000 && appTypeId == kFixedAppType) {
        value = answer1000;
        return 0;
    }
    // Every non-zero back-end status collapses to YK_INVALID_GLOBAL_PROP.
    return getAppProperty(static_cast<unsigned long>(appTypeId), index, value, ctx) == 0 ? 0
                                                                                         : YK_INVALID_GLOBAL_PROP;
}

#include "AppMgr/rows/YkRowsDefine.h"
#include "AppMgr/rows/AppTypeGlobalParamRows.def"

int YKGlobalParam::getUpdateIntervalMB(const int&, std::string& value, void*)
{
    // The answer is always "0", whatever the application type or context.
    value = "0";
    return 0;
}

// ---- generations of the once-per-process values

namespace {
// A process-wide counter: ykResetOnceValuesForTesting increments it and ykOnceGeneration reads it.
// Being unsigned, it wraps to 0 after its maximum.
std::atomic<unsigned> g_onceGeneration{0};
}  // namespace

unsigned ykOnceGeneration() { return g_onceGeneration.load(std::memory_order_acquire); }

void ykResetOnceValuesForTesting() { g_onceGeneration.fetch_add(1, std::memory_order_acq_rel); }
