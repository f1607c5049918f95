// Tests that fork() while other threads of the test allocate memory.
//
// Neither sanitizer of this tool chain keeps its own allocator's locks across
// fork(): a child can hang in its first allocation when another thread of the
// parent was inside the allocator at the fork (the address sanitizer's
// allocator; the thread sanitizer's block metadata), whatever the library
// does. Such tests run in the plain build, which builds and runs the
// concurrency programs for that reason.
#pragma once

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#define YK_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define YK_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(__SANITIZE_THREAD__)
#define YK_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define YK_THREAD_SANITIZER 1
#endif
#endif

#if defined(YK_ADDRESS_SANITIZER) || defined(YK_THREAD_SANITIZER)
#define SKIP_FORK_BESIDE_ALLOCATING_THREADS()                                                    \
    GTEST_SKIP() << "the sanitizer's allocator keeps no lock across fork(): a child may hang " \
                    "in it when another thread allocated at the fork"
#else
#define SKIP_FORK_BESIDE_ALLOCATING_THREADS() (void)0
#endif
