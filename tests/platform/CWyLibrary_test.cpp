// Dynamic libraries over dlopen/dlsym.
#include "CWyLibrary.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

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
    void* sym = reinterpret_cast<void*>(0x1);
    CWyError err = lib.GetAddress("cos", &sym);
    EXPECT_TRUE(err.IsError());
    EXPECT_EQ(reinterpret_cast<void*>(0x1), sym);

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
    EXPECT_TRUE(lib.GetAddress("cos", nullptr).IsError());
    EXPECT_TRUE(lib.Load("libm.so.6", 99).IsError());
}

TEST(CWyErrorTest, CopiesShareTheText) {
    CWyError e(-5, "boom");
    CWyError copy = e;
    EXPECT_EQ(-5, copy.GetErrorCode());
    EXPECT_EQ("boom", copy.AsString());
    EXPECT_EQ(2, e.useCount());
    EXPECT_FALSE(CWyError().IsError());
    EXPECT_FALSE(CWyError(3, "").IsError());
    EXPECT_EQ("", CWyError(3, "").AsString());
}

}  // namespace
