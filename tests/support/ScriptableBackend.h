// Scriptable in-process back end for tests, and the fixture that installs it.
//
// The back end serves every interface kind of AppMgr/appMgrInterfaces.h.
// Its objects are generated from the same rows as the interface classes
// (AppMgr/interfaces/<Kind>.def): every YK_IFACE_OP row becomes an override
// that records the call and answers as scripted. Adding an operation is
// therefore one row in the kind's .def file and nothing here; adding a kind
// is one line in YK_IFACE_KINDS (appMgrInterfaces.h).
//
// A test scripts, per (interface class, slot):
//   backend().answer<AdaptersInterface, 122>(status, "error text");
//       queued answers, used in order; the last one keeps answering.
//       No answer scripted: status 0, text left alone. A non-empty text is
//       written into the operation's error text (its last std::string&
//       parameter).
//   backend().on<AdaptersInterface, 122>([](unsigned long id, const std::string& req,
//                                           std::string& resp, std::string& err, void* ctx) {
//       resp = "<answer/>";      // out-arguments, callbacks, ...
//   });
//       runs with the operation's own arguments before the answer applies.
//       A lambda that returns int decides the status itself (the scripted
//       answer's text still applies); a void lambda leaves it to answer().
//       It may also throw, to test exception handling.
//   backend().serve(ClientInterfaceType, false);   // the entry point yields null
//
// and reads back:
//   backend().calls<AdaptersInterface, 122>()  -> each tb::Call with its
//       arguments (copied at entry: numbers, enums, pointers and texts by
//       value, other class types as const T*), the context pointer (the last
//       void* argument), the object's road and access flags;
//   backend().created(), deleted(), live() -> interface objects made and
//       released (live() == 0 once every object was released).
#pragma once

#include <any>
#include <climits>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/Platform.h"
#include "AppMgr/appMgrInterfaces.h"

namespace tb {

struct Answer {
    int status = 0;
    std::string errText;
};

struct Call {
    AppMgrLibInterfaceType kind = UnknownInterfaceType;
    int slot = 0;
    std::string name;
    std::vector<std::any> args;
    void* ctx = nullptr;
    int objectId = 0;
    // How the object was fetched: normalRoad false means the direct road
    // (an object's own getter); the flags are those of the normal road.
    bool normalRoad = false;
    bool allowLocalDb = false;
    bool isDbWriterAPI = false;

    template <class T>
    T arg(std::size_t i) const { return std::any_cast<T>(args.at(i)); }
};

namespace detail {

// Result of an action that leaves the status to the scripted answer.
constexpr int kUseAnswer = INT_MIN;

template <class A>
std::any capture(A& a)
{
    using T = std::remove_cv_t<A>;
    if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_pointer_v<T> ||
                  std::is_same_v<T, std::string>)
        return std::any(T(a));
    else
        return std::any(static_cast<const T*>(&a));
}

// Index of the last parameter declared exactly std::string&, or -1.
template <class Fn>
struct ErrTextIndex;
template <class... P>
struct ErrTextIndex<int(P...)> {
    static constexpr int value()
    {
        constexpr bool isText[] = {std::is_same_v<P, std::string&>..., false};
        int idx = -1;
        for (int i = 0; i < int(sizeof...(P)); ++i)
            if (isText[i]) idx = i;
        return idx;
    }
};

struct ObjectInfo {
    int id;
    AppMgrLibInterfaceType kind;
    bool normalRoad;
    bool allowLocalDb;
    bool isDbWriterAPI;
};

}  // namespace detail

class ScriptableBackend {
public:
    static ScriptableBackend& instance();
    // The "getLibraryInterface" of this back end.
    static void* entryPoint(AppMgrLibInterfaceType type);

    // Forgets scripts, calls and counts, and installs entryPoint with
    // PlatformInfoSingleton::setLibInterfaceFunction.
    void install();
    void reset();

    template <class Iface, int Slot>
    ScriptableBackend& answer(int status, std::string errText = {})
    {
        return answer(Iface::kKind, Slot, status, std::move(errText));
    }
    ScriptableBackend& answer(AppMgrLibInterfaceType kind, int slot, int status, std::string errText = {});

    template <class Iface, int Slot, class F>
    ScriptableBackend& on(F f)
    {
        using Fn = typename YkIfaceOp<Iface, Slot>::Fn;
        std::function<Fn> action = wrap<Fn>(std::move(f));
        std::lock_guard<std::mutex> lock(m_);
        actions_[{Iface::kKind, Slot}] = std::move(action);
        return *this;
    }

    void serve(AppMgrLibInterfaceType kind, bool serve);

    std::vector<Call> calls() const;
    std::vector<Call> calls(AppMgrLibInterfaceType kind, int slot) const;
    template <class Iface, int Slot>
    std::vector<Call> calls() const { return calls(Iface::kKind, Slot); }

    int created() const;
    int deleted() const;
    int live() const { return created() - deleted(); }

    // Used by the generated objects.
    detail::ObjectInfo objectCreated(AppMgrLibInterfaceType kind);
    void objectDeleted();

    template <class Iface, int Slot, class... A>
    int dispatch(const detail::ObjectInfo& obj, A&... a)
    {
        using Op = YkIfaceOp<Iface, Slot>;
        Call call;
        call.kind = Iface::kKind;
        call.slot = Slot;
        call.name = Op::kName;
        call.args = {detail::capture(a)...};
        ((call.ctx = ctxOf(a) ? *ctxOf(a) : call.ctx), ...);
        call.objectId = obj.id;
        call.normalRoad = obj.normalRoad;
        call.allowLocalDb = obj.allowLocalDb;
        call.isDbWriterAPI = obj.isDbWriterAPI;
        Answer ans;
        std::any action;
        record(std::move(call), ans, action);

        int status = ans.status;
        if (action.has_value()) {
            int r = std::any_cast<std::function<typename Op::Fn>&>(action)(a...);
            if (r != detail::kUseAnswer) status = r;
        }
        constexpr int errIdx = detail::ErrTextIndex<typename Op::Fn>::value();
        if constexpr (errIdx >= 0) {
            if (!ans.errText.empty()) {
                void* ptrs[] = {static_cast<void*>(const_cast<std::remove_cv_t<A>*>(&a))...};
                *static_cast<std::string*>(ptrs[errIdx]) = ans.errText;
            }
        }
        return status;
    }

private:
    ScriptableBackend() = default;

    template <class A>
    static void* const* ctxOf(A& a)
    {
        if constexpr (std::is_same_v<std::remove_cv_t<A>, void*>)
            return &a;
        else
            return nullptr;
    }

    template <class Fn, class F>
    static std::function<Fn> wrap(F f)
    {
        return [f](auto&&... x) mutable -> int {
            if constexpr (std::is_void_v<decltype(f(x...))>) {
                f(x...);
                return detail::kUseAnswer;
            } else {
                return f(x...);
            }
        };
    }

    void record(Call call, Answer& ans, std::any& action);

    using Key = std::pair<int, int>;
    mutable std::mutex m_;
    std::map<Key, std::vector<Answer>> answers_;
    std::map<Key, std::any> actions_;
    std::map<int, bool> refused_;
    std::vector<Call> calls_;
    int created_ = 0;
    int deleted_ = 0;
    int nextId_ = 0;
};

// Fixture base: a fresh temporary home directory (YK_HOME) per test, the
// platform singleton and the process-wide platform state reset, and the
// scriptable back end installed (unless the test passes false).
class BackendTest : public ::testing::Test {
protected:
    explicit BackendTest(bool installBackend = true) : installBackend_(installBackend) {}
    void SetUp() override;
    void TearDown() override;

    ScriptableBackend& backend() { return ScriptableBackend::instance(); }
    const std::string& home() const { return home_; }
    // Text the log gained since SetUp. The log file is renamed to
    // "<file>.1" when it reaches its size limit; the text then runs on
    // from the renamed file into the new one (once the file was renamed
    // twice, the older part is gone: keep a test's log small).
    std::string logText() const;
    // Whole current log file.
    static std::string logFileText();
    static std::string logFilePath();

    // Local configuration store of the process focus.
    static void setNumber(const std::string& section, const std::string& key, unsigned long long value);
    static void setString(const std::string& section, const std::string& key, const std::string& value);
    // Section "Base", key "nPlatformType" (read when the singleton is made).
    static void setPlatformType(unsigned long long type) { setNumber("Base", "nPlatformType", type); }

    // Resets the state that outlives deletePlatformInfoSingleton: the hooks
    // and entry point, the local-database flags and computation, the
    // interface-disable switch.
    static void resetPlatformState();

private:
    bool installBackend_;
    std::string home_;
    std::string oldHome_;
    bool hadHome_ = false;
    std::size_t logStart_ = 0;
    unsigned long long logInode_ = 0;   // the log file at SetUp; 0: none
};

// Directory of the test build's libraries (APPMGR_TEST_BIN_DIR/lib, or
// the lib directory beside the test executable's bin).
std::string testLibDir();
// Copies a file; true on success.
bool copyFile(const std::string& from, const std::string& to);

}  // namespace tb
