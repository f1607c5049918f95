// Tests that fork() while other threads of the test allocate memory.
//
// The address sanitizer of this tool chain does not keep its allocator's
// locks across fork(): a child can hang in its first allocation when another
// thread of the parent was inside the allocator at the fork, whatever the
// library does. Such tests run in the plain and thread-sanitizer builds.
#pragma once

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#define YK_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define YK_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef YK_ADDRESS_SANITIZER
#define SKIP_FORK_BESIDE_ALLOCATING_THREADS()                                                       \
    GTEST_SKIP() << "the address sanitizer's allocator keeps no lock across fork(): a child may " \
                    "hang in it when another thread allocated at the fork"
#else
#define SKIP_FORK_BESIDE_ALLOCATING_THREADS() (void)0
#endif
