/*
 * A scriptable in-process back end for tests. Each interface kind gets an Object class whose
 * operations all forward to ScriptableBackend::dispatch. entryPoint, installed as the platform's
 * library-interface function, creates those objects unless the kind is refused. Tests queue
 * answers per kind and slot with answer, refuse kinds with serve, and read back the recorded calls
 * and the created and deleted counts, all kept under one mutex. The BackendTest fixture gives each
 * test its own temporary YK_HOME, resets the platform state and the back end before and after the
 * test, and returns the log text written since SetUp.
 */
#include "ScriptableBackend.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

#include "EvDebug.h"
#include "YKPlatformInfo.h"

namespace tb {

namespace {

// One test object class per interface kind, generated from the kind's rows:
// each operation forwards its arguments to ScriptableBackend::dispatch.
template <class Iface>
class Object;

// Binds an object's info to a table slot; the call operator passes every argument by reference, so
// dispatch can fill out-parameters.
template <class Iface, int Slot>
struct Dispatcher {
    // Refers to the calling object's info_; each operation builds the dispatcher as a temporary,
    // so it never outlives that object.
    const detail::ObjectInfo& info;
    template <class... A>
    int operator()(A&... a) const { return ScriptableBackend::instance().dispatch<Iface, Slot>(info, a...); }
};

// Reserved slots produce no member. Each operation row becomes an override whose `args`, a
// parenthesised argument list, is applied to the dispatcher.
#define YK_IFACE_RESERVED(slot)
#define YK_IFACE_OP(slot, name, params, args) \
    int name params override { return Dispatcher<Self, slot>{info_} args; }

// Construction registers with the back end, taking an id and counting a creation; destruction
// counts a deletion. The .def file included between BEGIN and END supplies the overrides.
#define TB_OBJECT_BEGIN(Iface)                                                                   \
    template <>                                                                                  \
    class Object<Iface> final : public Iface {                                                   \
    public:                                                                                      \
        using Self = Iface;                                                                      \
        Object() : info_(ScriptableBackend::instance().objectCreated(Iface::kKind)) {}           \
        ~Object() override { ScriptableBackend::instance().objectDeleted(); }                    \
                                                                                                 \
    private:                                                                                     \
        detail::ObjectInfo info_;                                                                \
                                                                                                 \
    public:
#define TB_OBJECT_END };

// The primary template is only declared, so every kind that YK_IFACE_KINDS creates in entryPoint
// needs a specialisation here, or the build fails.
TB_OBJECT_BEGIN(AdaptersInterface)
#include "AppMgr/interfaces/AdaptersInterface.def"
TB_OBJECT_END
TB_OBJECT_BEGIN(AppIdInterface)
#include "AppMgr/interfaces/AppIdInterface.def"
TB_OBJECT_END
TB_OBJECT_BEGIN(KorvelInterface)
#include "AppMgr/interfaces/KorvelInterface.def"
TB_OBJECT_END
TB_OBJECT_BEGIN(ClientInterface)
#include "AppMgr/interfaces/ClientInterface.def"
TB_OBJECT_END
TB_OBJECT_BEGIN(AppTypeInterface)
#include "AppMgr/interfaces/AppTypeInterface.def"
TB_OBJECT_END
TB_OBJECT_BEGIN(InstInterface)
#include "AppMgr/interfaces/InstInterface.def"
TB_OBJECT_END
TB_OBJECT_BEGIN(BSInterface)
#include "AppMgr/interfaces/BSInterface.def"
TB_OBJECT_END
TB_OBJECT_BEGIN(SCInterface)
#include "AppMgr/interfaces/SCInterface.def"
TB_OBJECT_END
TB_OBJECT_BEGIN(GlobalParamInterface)
#include "AppMgr/interfaces/GlobalParamInterface.def"
TB_OBJECT_END
TB_OBJECT_BEGIN(ClientGroupInterface)
#include "AppMgr/interfaces/ClientGroupInterface.def"
TB_OBJECT_END
TB_OBJECT_BEGIN(SnapInterface)
#include "AppMgr/interfaces/SnapInterface.def"
TB_OBJECT_END
TB_OBJECT_BEGIN(MailBoxDelegateInterface)
#include "AppMgr/interfaces/MailBoxDelegateInterface.def"
TB_OBJECT_END
TB_OBJECT_BEGIN(LogMonitorInterface)
#include "AppMgr/interfaces/LogMonitorInterface.def"
TB_OBJECT_END
TB_OBJECT_BEGIN(PlxBackupInterface)
#include "AppMgr/interfaces/PlxBackupInterface.def"
TB_OBJECT_END
TB_OBJECT_BEGIN(CACertificateInterface)
#include "AppMgr/interfaces/CACertificateInterface.def"
TB_OBJECT_END
TB_OBJECT_BEGIN(CertificateInterface)
#include "AppMgr/interfaces/CertificateInterface.def"
TB_OBJECT_END

#undef YK_IFACE_OP
#undef YK_IFACE_RESERVED
#undef TB_OBJECT_BEGIN
#undef TB_OBJECT_END

std::string readFile(const std::string& path)
{
    // A file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Inode of a file, 0 when there is none.
unsigned long long inodeOf(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? static_cast<unsigned long long>(st.st_ino) : 0;
}

void removeTree(const std::string& path)
{
    // Paths shorter than six characters, such as "" or "/", never reach rm -rf.
    if (path.size() < 6) return;
    // Runs through the shell, and its exit status is ignored.
    std::string cmd = "rm -rf '" + path + "'";
    int rc = std::system(cmd.c_str());
    (void)rc;
}

}  // namespace

ScriptableBackend& ScriptableBackend::instance()
{
    // Function-local static initialisation happens once even under concurrent first calls.
    static ScriptableBackend* backend = new ScriptableBackend();   // lives for the process
    return *backend;
}

void* ScriptableBackend::entryPoint(AppMgrLibInterfaceType type)
{
    ScriptableBackend& self = instance();
    {
        // The lock covers only the refusal lookup. It must be released before construction,
        // because the Object constructor calls objectCreated, which locks the same non-recursive
        // mutex.
        std::lock_guard<std::mutex> lock(self.m_);
        auto it = self.refused_.find(type);
        // A kind missing from refused_ is served.
        if (it != self.refused_.end() && it->second) return nullptr;
    }
    switch (type) {
// Upcasting to Iface* before void* means a caller casting back to Iface* gets the right subobject.
#define TB_CREATE(Iface, Kind) \
    case Kind:                 \
        return static_cast<void*>(static_cast<Iface*>(new Object<Iface>()));
        YK_IFACE_KINDS(TB_CREATE)
#undef TB_CREATE
    default:
        return nullptr;
    }
}

void ScriptableBackend::install()
{
    // Resets first so that scripts left from an earlier use do not reach the new installation.
    reset();
    PlatformInfoSingleton::setLibInterfaceFunction(&ScriptableBackend::entryPoint);
}

void ScriptableBackend::reset()
{
    std::lock_guard<std::mutex> lock(m_);
    // nextId_ is not cleared, so object ids keep growing across tests.
    answers_.clear();
    actions_.clear();
    refused_.clear();
    calls_.clear();
    created_ = deleted_ = 0;
}

ScriptableBackend& ScriptableBackend::answer(AppMgrLibInterfaceType kind, int slot, int status, std::string errText)
{
    std::lock_guard<std::mutex> lock(m_);
    // Answers queue up per (kind, slot); returning *this lets calls be chained.
    answers_[{kind, slot}].push_back(Answer{status, std::move(errText)});
    return *this;
}

void ScriptableBackend::serve(AppMgrLibInterfaceType kind, bool serve)
{
    std::lock_guard<std::mutex> lock(m_);
    // Stored inverted: refused_ is true when the kind must not be served.
    refused_[kind] = !serve;
}

std::vector<Call> ScriptableBackend::calls() const
{
    std::lock_guard<std::mutex> lock(m_);
    return calls_;
}

std::vector<Call> ScriptableBackend::calls(AppMgrLibInterfaceType kind, int slot) const
{
    std::lock_guard<std::mutex> lock(m_);
    std::vector<Call> out;
    // Keeps the recorded order.
    for (const Call& c : calls_)
        if (c.kind == kind && c.slot == slot) out.push_back(c);
    return out;
}

int ScriptableBackend::created() const
{
    std::lock_guard<std::mutex> lock(m_);
    return created_;
}

int ScriptableBackend::deleted() const
{
    std::lock_guard<std::mutex> lock(m_);
    return deleted_;
}

detail::ObjectInfo ScriptableBackend::objectCreated(AppMgrLibInterfaceType kind)
{
    // Id 0 is replaced below. Without a current interface request, normalRoad and both request
    // flags stay false.
    detail::ObjectInfo info{0, kind, false, false, false};
    if (const AppMgrInterfaceRequest* req = getAppMgrCurrentInterfaceRequest()) {
        info.normalRoad = true;
        info.allowLocalDb = req->allowLocalDb;
        info.isDbWriterAPI = req->isDbWriterAPI;
    }
    // Locks only after reading the request, for the counters and the id.
    std::lock_guard<std::mutex> lock(m_);
    info.id = ++nextId_;
    ++created_;
    return info;
}

void ScriptableBackend::objectDeleted()
{
    std::lock_guard<std::mutex> lock(m_);
    ++deleted_;
}

void ScriptableBackend::record(Call call, Answer& ans, std::any& action)
{
    std::lock_guard<std::mutex> lock(m_);
    Key key{call.kind, call.slot};
    auto a = answers_.find(key);
    // The front answer is consumed unless it is the last, which then repeats. Scripting 5 then 0
    // gives 5, 0, 0, and so on. With nothing scripted, ans keeps the value the caller passed in.
    if (a != answers_.end() && !a->second.empty()) {
        ans = a->second.front();
        if (a->second.size() > 1) a->second.erase(a->second.begin());
    }
    auto f = actions_.find(key);
    // A scripted action is copied and stays in place for later calls.
    if (f != actions_.end()) action = f->second;
    calls_.push_back(std::move(call));
}

// ------------------------------------------------------------------ fixture

void BackendTest::resetPlatformState()
{
    // Deletes the singleton and clears every hook and switch so that nothing carries over between
    // tests.
    PlatformInfoSingleton::deletePlatformInfoSingleton();
    PlatformInfoSingleton::setLibInterfaceFunction(nullptr);
    PlatformInfoSingleton::setEnableAppMgrCacheFunction(nullptr);
    PlatformInfoSingleton::setCleanSessionPoolFunction(nullptr);
    PlatformInfoSingleton::setTerminateSessionsFunction(nullptr);
    PlatformInfoSingleton::SetEnableLQSDB(false);
    PlatformInfoSingleton::SetCloudLaptop(false);
    PlatformInfoSingleton::SetFSCoreLaptop(false);
    {
        // The flag is cleared under the same critical section that guards it.
        YkCriticalSectionLock lock(&lqsDbInitLock);
        l_InitializeLQSDbStatus = false;
    }
    setAppMgrGetInterfaceDisabled(false);
}

void BackendTest::SetUp()
{
    // Keeps the caller's YK_HOME so TearDown can restore it or unset it.
    const char* old = std::getenv("YK_HOME");
    hadHome_ = old != nullptr;
    if (old) oldHome_ = old;
    const char* tmp = std::getenv("TMPDIR");
    // Uses TMPDIR when it is set and non-empty, otherwise /tmp. mkdtemp rewrites the XXXXXX in
    // place, so it needs a writable, null-terminated buffer.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/appmgr-test.XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    ASSERT_NE(::mkdtemp(buf.data()), nullptr) << "mkdtemp failed, errno " << errno;
    home_ = buf.data();
    ::setenv("YK_HOME", home_.c_str(), 1);
    ::unsetenv("YK_LOG_DIR");
    resetPlatformState();
    ScriptableBackend::instance().reset();
    if (installBackend_) ScriptableBackend::instance().install();
    // Recorded after setup, so logText returns only what this test writes.
    logStart_ = logFileText().size();
    logInode_ = inodeOf(logFilePath());
}

void BackendTest::TearDown()
{
    resetPlatformState();
    ScriptableBackend::instance().reset();
    if (hadHome_)
        ::setenv("YK_HOME", oldHome_.c_str(), 1);
    else
        ::unsetenv("YK_HOME");
    // Runs after YK_HOME has been restored.
    removeTree(home_);
}

std::string BackendTest::logFilePath() { return EvGetDefaultDebugFileInstance()->getFilePath(); }

std::string BackendTest::logFileText() { return readFile(logFilePath()); }

std::string BackendTest::logText() const
{
    const std::string path = logFilePath();
    std::string current = readFile(path);
    // Same inode means the file was not renamed: the text after the SetUp offset is returned, or
    // the whole file if it has shrunk below that offset.
    if (logInode_ != 0 && inodeOf(path) == logInode_)
        return current.size() >= logStart_ ? current.substr(logStart_) : current;
    // Renamed since SetUp: the text starts in "<file>.1" (at the SetUp
    // offset when that is still the file of SetUp).
    std::string older = readFile(path + ".1");
    // Example: at SetUp the file held 100 bytes; it grew to 150, was renamed to .1, and a new file
    // got 20 bytes. The result is the last 50 bytes of .1 plus the 20 new ones.
    if (logInode_ != 0 && inodeOf(path + ".1") == logInode_)
        older = older.size() >= logStart_ ? older.substr(logStart_) : std::string();
    return older + current;
}

void BackendTest::setNumber(const std::string& section, const std::string& key, unsigned long long value)
{
    YKPlatformInfo info;
    info.setFocus(YKPI_Focus::getFocus());
    // A zero return fails the test, naming the section and key.
    ASSERT_NE(info.setNumber(section, key, value), 0) << section << "/" << key;
}

void BackendTest::setString(const std::string& section, const std::string& key, const std::string& value)
{
    YKPlatformInfo info;
    info.setFocus(YKPI_Focus::getFocus());
    ASSERT_NE(info.setString(section, key, value), 0) << section << "/" << key;
}

std::string testLibDir()
{
    const char* dir = std::getenv("APPMGR_TEST_BIN_DIR");
    // The environment variable wins; otherwise the path is the executable's directory plus
    // "/../lib".
    if (dir && *dir) return std::string(dir) + "/lib";
    // Run by hand: the test executables live in <build>/bin.
    char exe[4096];
    // readlink does not null-terminate, so n bounds the text. On failure "./x" yields "./../lib".
    ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string path = n > 0 ? std::string(exe, static_cast<size_t>(n)) : std::string("./x");
    return path.substr(0, path.find_last_of('/')) + "/../lib";
}

bool copyFile(const std::string& from, const std::string& to)
{
    // Returns false when the source cannot be opened; otherwise it returns the output stream's
    // state after the copy.
    std::ifstream in(from, std::ios::binary);
    if (!in) return false;
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out << in.rdbuf();
    return bool(out);
}

}  // namespace tb
