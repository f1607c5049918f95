// Links that the virtual-server agent keeps between parent and child items:
// archive files (a child archive file to its parent index archive file) and
// jobs (child jobs and application ids to their parent job). Each class has
// one write and one read over the adapters interface, without the fallback
// repeat, and shortcuts that fill a record from plain arguments.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "AppMgr/VSALinkRecords.h"
#include "AppMgr/adapters.h"

class App_ArchVsaAFLink : public AdaptersBase {
public:
    // Operation 163: the back end fills record.
    int LookupVSAAFLink(VSAAFLinkInfo& record, void* ctx);
    // Operation 164.
    int setVSAAFLink(VSAAFLinkInfo& record, void* ctx);

    // Writes a link of these values; the fourth number is always 0.
    int addAFMappingEntry(int parentIndexAfid, int childAfid, int third, int sixth, const std::string& linkText,
                          int fifth, void* ctx);
    // Looks up the parent of a child archive file. Only on success do
    // linkText, parentIndexAfid, third and fourth receive the link's values.
    int getParentIndexAfidForChildAFid(int childAfid, int& third, std::string& linkText, int sixth,
                                       int& parentIndexAfid, int& fourth, int fifth, void* ctx);
};

class App_JMVSAAppJobLink : public AdaptersBase {
public:
    // Operation 165.
    int setVSAJobLink(VSAJobLinkInfo& record, void* ctx);
    // Operation 166: the back end appends the matching links to records.
    int getVSAJobLink(VSAJobLinkInfo& query, std::list<VSAJobLinkInfo>& records, void* ctx);

    int setMappingJMVSAAppJobLink(std::int64_t parentJobId, std::int64_t childJobId, int parentAppId,
                                  int childAppId, int qualifier, int linkNumber, void* ctx);
    // The child queries append to the caller's list (kept as it was); the
    // parent queries copy the first link found into record and leave it
    // unchanged when there is none. The int argument is not used.
    int getChildJobsInfoForGivenParentJob(std::int64_t parentJobId, int qualifier,
                                          std::list<VSAJobLinkInfo>& records, int unused, void* ctx);
    int getChildJobsInfoForGivenParentAppId(int parentAppId, int qualifier, std::list<VSAJobLinkInfo>& records,
                                            int unused, void* ctx);
    int getParentJobInfoForGivenChildJob(std::int64_t childJobId, int qualifier, VSAJobLinkInfo& record,
                                         int unused, void* ctx);
    int getParentJobInfoForGivenChildAppid(int childAppId, int qualifier, VSAJobLinkInfo& record, int unused,
                                           void* ctx);

private:
    int firstLink(VSAJobLinkInfo& query, VSAJobLinkInfo& record, void* ctx);
};
