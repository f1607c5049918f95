// Dynamic libraries over dlopen/dlsym.
#include "CWyLibrary.h"
#include "EvDebug.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace {

// Each pass uses a fresh object for one binding flag, so Load, GetAddress and Unload are checked
// under both; cos(0.0) returning 1.0 shows the address is the real function and not just a
// non-null pointer.
TEST(CWyLibraryTest, LoadAndLookUp) {
    for (int flag : {int(CWyLibrary::WY_LAZY), int(CWyLibrary::WY_NOW)}) {
        CWyLibrary lib;
        CWyError err = lib.Load("libm.so.6", flag);
        ASSERT_FALSE(err.IsError()) << err.AsString();
        EXPECT_TRUE(lib.IsLoaded());
        void* sym = nullptr;
        err = lib.GetAddress("cos", &sym);
        ASSERT_FALSE(err.IsError()) << err.AsString();
        auto fn = reinterpret_cast<double (*)(double)>(sym);
        EXPECT_DOUBLE_EQ(1.0, fn(0.0));
        lib.Unload();
        EXPECT_FALSE(lib.IsLoaded());
    }
}

TEST(CWyLibraryTest, FailuresAreNegativeWithText) {
    CWyLibrary lib;
    // A non-null sentinel shows whether a failing GetAddress writes its out-parameter; it must
    // still hold 0x1 after each failure below.
    void* sym = reinterpret_cast<void*>(0x1);
    CWyError err = lib.GetAddress("cos", &sym);
    EXPECT_TRUE(err.IsError());
    EXPECT_EQ(reinterpret_cast<void*>(0x1), sym);

    // A failed load must give a negative code and text naming the library, and leave the object
    // unloaded.
    err = lib.Load("/nonexistent/libnothing.so");
    EXPECT_TRUE(err.IsError());
    EXPECT_LT(err.GetErrorCode(), 0);
    EXPECT_NE(std::string::npos, err.AsString().find("libnothing.so")) << err.AsString();
    EXPECT_FALSE(lib.IsLoaded());

    ASSERT_FALSE(lib.Load("libm.so.6").IsError());
    err = lib.GetAddress("no_such_symbol_here", &sym);
    EXPECT_TRUE(err.IsError());
    EXPECT_NE(std::string::npos, err.AsString().find("no_such_symbol_here")) << err.AsString();
    EXPECT_EQ(reinterpret_cast<void*>(0x1), sym);
    // A null out-pointer is refused even for a symbol that exists.
    EXPECT_TRUE(lib.GetAddress("cos", nullptr).IsError());
    // An unknown flag value such as 99 makes Load fail.
    EXPECT_TRUE(lib.Load("libm.so.6", 99).IsError());
}

TEST(CWyErrorTest, CopiesShareTheText) {
    CWyError e(-5, "boom");
    CWyError copy = e;
    EXPECT_EQ(-5, copy.GetErrorCode());
    EXPECT_EQ("boom", copy.AsString());
    // A count of 2 after one copy shows that the original and the copy hold one shared text rather
    // than two.
    EXPECT_EQ(2, e.useCount());
    // A default object and a positive code both read as no error, while the failures above carry
    // negative codes.
    EXPECT_FALSE(CWyError().IsError());
    EXPECT_FALSE(CWyError(3, "").IsError());
    EXPECT_EQ("", CWyError(3, "").AsString());
}

}  // namespace

namespace {

// The platform library found by its name, and its raw message texts: the
// English quota warnings of the mail archiving agents, none for an id the
// catalogue does not know.
TEST(CWyLibraryTest, PlatformLibraryByNameServesRawTexts) {
    // The name gains a "lib" prefix and a ".so" suffix, so "YkLib" becomes "libYkLib.so".
    EXPECT_EQ(CWyLibrary::GetLibraryNameForName("YkLib"), "libYkLib.so");
    CWyLibrary lib(true);
    CWyError err = lib.Load(CWyLibrary::GetLibraryNameForName("YkLib"), true);
    ASSERT_FALSE(err.IsError()) << err.AsString();
    void* entry = nullptr;
    ASSERT_FALSE(lib.GetAddress("EvGetTextRaw", &entry).IsError());
    auto text = reinterpret_cast<const char* (*)(unsigned int, int)>(entry);
    // Every id in this inclusive range must yield a text containing "mailbox"; the id just below
    // the range yields null.
    for (unsigned int id = 0x1C000159u; id <= 0x1C00015Cu; ++id) {
        const char* t = text(id, 1033);
        ASSERT_NE(t, nullptr) << std::hex << id;
        EXPECT_NE(std::string(t).find("mailbox"), std::string::npos) << t;
    }
    EXPECT_EQ(text(0x1C000158u, 1033), nullptr);
    EXPECT_EQ(EvEvent::getLocaleId(), 1033u);

    // The test hook forces loads to fail and is switched off straight after, so later loads work;
    // the failure must come back as WY_ERR_LOAD with nothing loaded.
    CWyLibrary::SetFailLoadsForTest(true);
    CWyLibrary failing(true);
    err = failing.Load(CWyLibrary::GetLibraryNameForName("YkLib"), true);
    CWyLibrary::SetFailLoadsForTest(false);
    EXPECT_EQ(err.GetErrorCode(), CWyLibrary::WY_ERR_LOAD);
    EXPECT_FALSE(failing.IsLoaded());
}

}  // namespace
