/*
 * Keeps two kinds of link records through the adapter interface: links from a child afid to a
 * parent index afid, and links between parent and child jobs or apps. Four base calls each make
 * one numbered adapter call and pass ctx through. Every other method fills a record or query and
 * calls one of them. Job-link reads return a list, and the single-record readers keep only its
 * first entry through firstLink.
 */
#include "AppMgr/VSALinks.h"

int App_ArchVsaAFLink::LookupVSAAFLink(VSAAFLinkInfo& record, void* ctx)
{
    // The adapter fills record in place, and the caller reads the found values back out of it.
    return adaptersOp<163>(nullptr, ctx, [&](AdaptersInterface& iface, std::string& text, void* passed) {
        return iface.lookupVSAAFLink(record, text, passed);
    });
}

int App_ArchVsaAFLink::setVSAAFLink(VSAAFLinkInfo& record, void* ctx)
{
    // The record's link text is named to adaptersCall().sends; the rest of the record reaches the
    // adapter only through the lambda.
    return adaptersOpOn<164>(adaptersCall().sends({&record.linkText}), nullptr, nullptr, ctx,
                             [&](AdaptersInterface& iface, std::string& text, void* passed) {
                                 return iface.setVSAAFLink(record, text, passed);
                             });
}

int App_ArchVsaAFLink::addAFMappingEntry(int parentIndexAfid, int childAfid, int third, int sixth,
                                         const std::string& linkText, int fifth, void* ctx)
{
    // fourth keeps its default value because this entry point takes no value for it.
    VSAAFLinkInfo record;
    record.parentIndexAfid = parentIndexAfid;
    record.childAfid = childAfid;
    record.third = third;
    record.fifth = fifth;
    record.sixth = sixth;
    record.linkText = linkText;
    return setVSAAFLink(record, ctx);
}

int App_ArchVsaAFLink::getParentIndexAfidForChildAFid(int childAfid, int& third, std::string& linkText, int sixth,
                                                      int& parentIndexAfid, int& fourth, int fifth, void* ctx)
{
    clearErrors();
    // The query is keyed by childAfid together with third, fifth and sixth; parentIndexAfid and
    // linkText come back from the lookup.
    VSAAFLinkInfo record;
    record.childAfid = childAfid;
    record.third = third;
    record.fifth = fifth;
    record.sixth = sixth;
    const int result = LookupVSAAFLink(record, ctx);
    // Outputs change only on success. third is both a query input and an output, so sending 0 and
    // finding 5 leaves third at 5.
    if (result == 0) {
        linkText = record.linkText;
        parentIndexAfid = record.parentIndexAfid;
        third = record.third;
        fourth = record.fourth;
    }
    return result;
}

int App_JMVSAAppJobLink::setVSAJobLink(VSAJobLinkInfo& record, void* ctx)
{
    return adaptersOp<165>(nullptr, ctx, [&](AdaptersInterface& iface, std::string& text, void* passed) {
        return iface.setVSAJobLink(record, text, passed);
    });
}

int App_JMVSAAppJobLink::getVSAJobLink(VSAJobLinkInfo& query, std::list<VSAJobLinkInfo>& records, void* ctx)
{
    return adaptersOp<166>(nullptr, ctx, [&](AdaptersInterface& iface, std::string& text, void* passed) {
        return iface.getVSAJobLink(query, records, text, passed);
    });
}

int App_JMVSAAppJobLink::setMappingJMVSAAppJobLink(std::int64_t parentJobId, std::int64_t childJobId,
                                                   int parentAppId, int childAppId, int qualifier, int linkNumber,
                                                   void* ctx)
{
    VSAJobLinkInfo record;
    record.parentJobId = parentJobId;
    record.childJobId = childJobId;
    record.linkNumber = linkNumber;
    record.parentAppId = parentAppId;
    record.childAppId = childAppId;
    record.qualifier = qualifier;
    return setVSAJobLink(record, ctx);
}

int App_JMVSAAppJobLink::getChildJobsInfoForGivenParentJob(std::int64_t parentJobId, int qualifier,
                                                           std::list<VSAJobLinkInfo>& records, int, void* ctx)
{
    // The unnamed int parameter is ignored; only parentJobId and qualifier go into the query.
    VSAJobLinkInfo query;
    query.parentJobId = parentJobId;
    query.qualifier = qualifier;
    return getVSAJobLink(query, records, ctx);
}

int App_JMVSAAppJobLink::getChildJobsInfoForGivenParentAppId(int parentAppId, int qualifier,
                                                             std::list<VSAJobLinkInfo>& records, int, void* ctx)
{
    // Same as the job-keyed query, but keyed by parentAppId.
    VSAJobLinkInfo query;
    query.parentAppId = parentAppId;
    query.qualifier = qualifier;
    return getVSAJobLink(query, records, ctx);
}

int App_JMVSAAppJobLink::getParentJobInfoForGivenChildJob(std::int64_t childJobId, int qualifier,
                                                          VSAJobLinkInfo& record, int, void* ctx)
{
    // Keyed by the child job; firstLink keeps one match.
    VSAJobLinkInfo query;
    query.childJobId = childJobId;
    query.qualifier = qualifier;
    return firstLink(query, record, ctx);
}

int App_JMVSAAppJobLink::getParentJobInfoForGivenChildAppid(int childAppId, int qualifier, VSAJobLinkInfo& record,
                                                            int, void* ctx)
{
    // Keyed by the child app id; firstLink keeps one match.
    VSAJobLinkInfo query;
    query.childAppId = childAppId;
    query.qualifier = qualifier;
    return firstLink(query, record, ctx);
}

int App_JMVSAAppJobLink::firstLink(VSAJobLinkInfo& query, VSAJobLinkInfo& record, void* ctx)
{
    std::list<VSAJobLinkInfo> found;
    // The result is also kept in the status member.
    status = getVSAJobLink(query, found, ctx);
    // An empty list still returns 0 and leaves record unchanged, so the return value alone does
    // not show whether a link was found.
    if (status == 0 && !found.empty()) record = found.front();
    return status;
}
