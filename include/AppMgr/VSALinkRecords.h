// The records of the VSA archive-file and job links (AppMgr/VSALinks.h),
// which the back end stores and fills.
#pragma once

#include <cstdint>
#include <string>

// A link of a child archive file to its parent index archive file. The
// third to sixth numbers travel unchanged between the callers and the back
// end.
struct VSAAFLinkInfo {
    int parentIndexAfid = 0;
    int childAfid = 0;
    int third = 0;
    int fourth = 0;
    int fifth = 2;
    int sixth = 0;
    std::string linkText;
};

// A link of a child job (or application) to its parent job.
struct VSAJobLinkInfo {
    std::int64_t parentJobId = 0;
    std::int64_t childJobId = 0;
    int linkNumber = 2;
    int parentAppId = 0;
    int childAppId = 0;
    int qualifier = 0;
};
