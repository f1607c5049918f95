// The platform's entry points that hosts and back ends call are exported
// from libYKAppMgr.so with the declared signatures (C++ linkage, except the
// plain-named platform type accessor for back ends): each
// pointer below is typed with the signature, bound by the dynamic linker
// and must lie in the library.
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <dlfcn.h>

#include <gtest/gtest.h>

#include "AppMgr/Platform.h"

namespace {

using std::string;

// Because F is given explicitly, the address must convert to exactly F*, so a declaration whose
// signature drifts stops this file from compiling; the static members listed below fit only
// because plain function pointers can name them.
template <class F>
std::pair<const char*, void*> entry(const char* name, F* fn)
{
    // dladdr and dlsym both work with untyped addresses, so the typed pointer is turned into void*
    // and the name is kept only for failure messages.
    return {name, reinterpret_cast<void*>(fn)};
}

TEST(PlatformExports, EntryPointsLieInTheLibrary)
{
    // The names here only label failures; the lookup below uses the symbol name dladdr reports, so
    // mangled C++ names never have to be spelled out in this list.
    const std::vector<std::pair<const char*, void*>> entries = {
        entry<void*(AppMgrLibInterfaceType, unsigned long&, int&, string&, bool, bool)>(
            "getAppMgrPlatformInterface", &getAppMgrPlatformInterface),
        entry<const char*(AppMgrLibInterfaceType)>("getAppMgrInterfaceName", &getAppMgrInterfaceName),
        entry<bool()>("isNewAppMgrGetInterfaceDisabled", &isNewAppMgrGetInterfaceDisabled),
        entry<bool()>("IsAppMgrServiceLiteEnabled", &IsAppMgrServiceLiteEnabled),
        entry<void(bool)>("EnableAppMgrClientMessageCache", &EnableAppMgrClientMessageCache),
        entry<int(unsigned long)>("EnableAppMgrServerSideMessageCache", &EnableAppMgrServerSideMessageCache),
        entry<void()>("CleanAppMgrClientSessionPool", &CleanAppMgrClientSessionPool),
        entry<void()>("TerminateAppMgrClientSessions", &TerminateAppMgrClientSessions),
        entry<PlatformInfoSingleton*()>("getPlatformInfoSingleton", &PlatformInfoSingleton::getPlatformInfoSingleton),
        entry<void()>("deletePlatformInfoSingleton", &PlatformInfoSingleton::deletePlatformInfoSingleton),
        entry<unsigned long()>("getPlatformType", &PlatformInfoSingleton::getPlatformType),
        entry<AppMgrLibInterfaceFunction()>("getLibInterfaceFunction", &PlatformInfoSingleton::getLibInterfaceFunction),
        entry<void(AppMgrLibInterfaceFunction)>("setLibInterfaceFunction",
                                                &PlatformInfoSingleton::setLibInterfaceFunction),
        entry<void(AppMgrEnableCacheFunction)>("setEnableAppMgrCacheFunction",
                                               &PlatformInfoSingleton::setEnableAppMgrCacheFunction),
        entry<void(AppMgrSessionFunction)>("setCleanSessionPoolFunction",
                                           &PlatformInfoSingleton::setCleanSessionPoolFunction),
        entry<void(AppMgrSessionFunction)>("setTerminateSessionsFunction",
                                           &PlatformInfoSingleton::setTerminateSessionsFunction),
        entry<void(bool)>("EnableAppMgrMessageCache", &PlatformInfoSingleton::EnableAppMgrMessageCache),
        entry<void()>("cleanUpAppMgrSessionPool", &PlatformInfoSingleton::cleanUpAppMgrSessionPool),
        entry<void()>("terminateAppMgrSessions", &PlatformInfoSingleton::terminateAppMgrSessions),
        entry<void(bool)>("SetEnableLQSDB", &PlatformInfoSingleton::SetEnableLQSDB),
        entry<bool()>("GetEnableLQSDB", &PlatformInfoSingleton::GetEnableLQSDB),
        entry<void(bool)>("SetCloudLaptop", &PlatformInfoSingleton::SetCloudLaptop),
        entry<bool()>("isCloudLaptop", &PlatformInfoSingleton::isCloudLaptop),
        entry<void(bool)>("SetFSCoreLaptop", &PlatformInfoSingleton::SetFSCoreLaptop),
        entry<bool()>("isFSCoreLaptop", &PlatformInfoSingleton::isFSCoreLaptop),
        entry<void()>("startLQSDbStatusMonitor", &PlatformInfoSingleton::startLQSDbStatusMonitor),
        entry<void()>("stopLQSDbStatusMonitor", &PlatformInfoSingleton::stopLQSDbStatusMonitor),
        entry<bool()>("isLQSDbEnabled", &isLQSDbEnabled),
        entry<void()>("freeAppMgrLQSDbLib", &freeAppMgrLQSDbLib),
        entry<bool(AppMgr_LQSControlTypes, bool&, string&)>("AppMgrGetLQSControl", &AppMgrGetLQSControl),
        entry<bool(AppMgr_LQSControlTypes, bool, string&)>("AppMgrSetLQSControl", &AppMgrSetLQSControl),
        entry<bool()>("isCloudLaptopPlatform", &isCloudLaptopPlatform),
        entry<bool(unsigned long)>("setAppMgrCloudReqID", &setAppMgrCloudReqID),
        entry<unsigned long()>("getAppMgrCloudReqID", &getAppMgrCloudReqID),
        entry<unsigned long()>("ykAppMgrPlatformType", &ykAppMgrPlatformType),
    };
    // Each address must be found in a loaded object, that object must be the AppMgr library, and
    // its exported name must resolve back to the same address.
    for (const auto& e : entries) {
        Dl_info info{};
        // dladdr returns 0 when the address lies in no loaded object.
        ASSERT_NE(dladdr(e.second, &info), 0) << e.first;
        ASSERT_NE(info.dli_fname, nullptr) << e.first;
        // A substring match accepts any directory and any suffix after the name, for example a
        // path ending in libYKAppMgr.so.1.
        EXPECT_NE(string(info.dli_fname).find("libYKAppMgr.so"), string::npos) << e.first << ": " << info.dli_fname;
        // Bound by name in the library's dynamic symbol table.
        ASSERT_NE(info.dli_sname, nullptr) << e.first;
        // RTLD_DEFAULT searches the global scope, so equality shows that the name binds to this
        // very definition and not to a second copy in another loaded object.
        EXPECT_EQ(dlsym(RTLD_DEFAULT, info.dli_sname), e.second) << e.first << ": " << info.dli_sname;
    }
}

// Back ends find the platform type by its plain name, without the library's
// C++ symbol names; the mangled member stays exported for older ones.
TEST(PlatformExports, PlatformTypeHasAPlainName)
{
    // A lookup by the bare string works only if the symbol is exported without C++ name mangling.
    void* plain = dlsym(RTLD_DEFAULT, "ykAppMgrPlatformType");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain, reinterpret_cast<void*>(&ykAppMgrPlatformType));
    // This string is the mangled form of the static PlatformInfoSingleton::getPlatformType(),
    // checked for back ends that still bind that way.
    EXPECT_NE(dlsym(RTLD_DEFAULT, "_ZN21PlatformInfoSingleton15getPlatformTypeEv"), nullptr);
    // Both routes must report the same platform type value.
    EXPECT_EQ(ykAppMgrPlatformType(), PlatformInfoSingleton::getPlatformType());
}

// The request-id channel's members keep their declared forms.
static_assert(std::is_same_v<decltype(&AppMgrShmUtil::setAPIRequest), bool (AppMgrShmUtil::*)(unsigned long)>);
// Checked at compile time: getAPIRequest returns AppMgrShmWrapper by value, and both members are
// non-static and take no const qualifier.
static_assert(std::is_same_v<decltype(&AppMgrShmUtil::getAPIRequest), AppMgrShmWrapper (AppMgrShmUtil::*)()>);

}  // namespace
