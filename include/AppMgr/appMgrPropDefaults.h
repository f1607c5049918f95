// Defaults that the typed property getters of the entities hand out when a
// property is absent.
#pragma once

constexpr int YK_DEFAULT_INT_PROP_VALUE = 0;
constexpr unsigned int YK_DEFAULT_UINT_PROP_VALUE = 0;
constexpr unsigned long YK_DEFAULT_ULONG_PROP_VALUE = 0;
constexpr bool YK_DEFAULT_BOOL_PROP_VALUE = false;
constexpr int YK_DEFAULT_CLIENT_PRIORITY = 6;

// The two flag bits of a job-throttle word (the client's "Throttle Jobs
// Enabled" mask and the client group's throttle word): limit the number of
// running jobs; exclude immediate jobs from throttling.
constexpr unsigned long long YK_PROP_JOB_THROTTLE_ENABLED = 0x1;
constexpr unsigned long long YK_PROP_JOB_THROTTLE_EXCLUDE_IMMD_JOBS = 0x2;

// What the archiving rules of a content-bearing subclient read when nothing
// is stored: a stub retention of all ones in the low 32 bits (not all 64),
// and the rule flag word 16.
constexpr unsigned long YK_DEFAULT_STUB_RETENTION_TIME = 4294967295UL;
constexpr unsigned long YK_DEFAULT_MV_RULE_FLAG = 16;
