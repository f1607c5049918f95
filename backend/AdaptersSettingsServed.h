// Adapters interface (kind 1) operations served from the store: the settings
// group. AdaptersSettingsServed<Base> adds its slots to an adapters
// interface class Base (see AdaptersBackend.cpp, which stacks the groups).
// Each override hands over to a function of AdaptersSettings.cpp.
#pragma once

#include <list>
#include <string>
#include <utility>

#include "AppMgr/appMgrInterfaces.h"

namespace ykbackend {

// Calendar arithmetic over the Gregorian calendar (calendar id 0) or the
// stored months of a custom calendar. A day is answered as the seconds since
// the epoch of its start (UTC). Which day an operation asks for:
enum class CalendarAsk {
    Start,              // the first day of the month
    End,                // the last day of the month
    Day,                // the n-th day (from the end when negative) of the month moved by months and years
    LastWeekDay,        // the last Monday to Friday
    LastWeekDayOfMonth, // the last day of the given weekday (0 Sunday .. 6 Saturday)
    LastWeekend,        // the last Saturday or Sunday
    NthWeekDay,         // the n-th Monday to Friday (from the end when negative)
    NthWeekendDay,      // the n-th Saturday or Sunday (from the end when negative)
};
struct CalendarQuestion {
    CalendarAsk ask;
    long n;            // the ordinal or weekday the ask takes
    long monthShift;   // Day only
    long yearShift;    // Day only
    unsigned long calendarId;
    unsigned long year;
    unsigned long month;  // 1 to 12
};
int calendarDay(const CalendarQuestion& q, unsigned long& day, std::string& errText, const char* op);
// The period of the calendar that holds the time: its year, month, first and
// last day, and the time's weekday (0 Sunday) and seconds into its day.
int calendarPeriodOf(long time, unsigned long calendarId, unsigned long& year, unsigned long& month,
                     unsigned long& firstDay, unsigned long& lastDay, unsigned long& weekday,
                     unsigned long& secondOfDay, std::string& errText);

int readJobErrorRules(const std::string& owner, std::string& rules);
int writeJobErrorRules(const std::string& owner, const std::string& rules);

int readWebSearchServers(unsigned long clientGroupId, std::list<WebServerData>& servers, std::string& errText);

int writeMiscOption(long jobId, int optionType, int first, int second, const std::string& text,
                    unsigned int qualifier, std::string& errText);
int readMiscOption(long jobId, int optionType, int& first, int& second, std::string& text, unsigned int& qualifier,
                   std::string& errText);

int lookupArchiveFileLink(VSAAFLinkInfo& record, std::string& errText);
int writeArchiveFileLink(const VSAAFLinkInfo& record, std::string& errText);
int writeJobLink(const VSAJobLinkInfo& record, std::string& errText);
int readJobLinks(const VSAJobLinkInfo& query, std::list<VSAJobLinkInfo>& records, std::string& errText);

// Advanced settings: the domain's global parameter named name2 (name1 when
// name2 is empty).
int readAdvancedSetting(const std::string& name1, const std::string& name2, std::string& value);
int readAdvancedSetting(const std::string& name1, const std::string& name2, bool& value);
int readAdvancedSetting(const std::string& name1, const std::string& name2, int& value);

int removeCredentialAssociation(int assocId, int entityId, int entityType);
int readCredentialAssociation(int assocId, int& credentialId, int& entityId, int& entityType);
int writeCredentialAssociation(int& assocId, int credentialId, int entityId, int entityType);
int readCredential(int assocId, int credentialId, int& value1, std::string& userName, std::string& password,
                   std::string& text3, int& value4);
int readCredentialRights(int userId, int credentialId, int& hasRights);
int readCredentialName(int credentialId, std::string& name);

// The numbered read-only queries over the store's own tables
// (AdaptersSettingsQuery.cpp): the request and answer XML texts.
constexpr unsigned long kStoreQueryMessage = 514344353UL;
int runStoreQuery(const std::string& request, std::string& answer, std::string& errText, const char* op);

int clientsOfOneCompany(unsigned long clientId1, unsigned long clientId2, int& status, std::string& errText);

template <class Base>
class AdaptersSettingsServed : public Base {
    using UL = unsigned long;
    using RuleNumbers = std::list<unsigned long>;

    static int day(CalendarAsk ask, long n, long months, long years, UL cal, UL year, UL month, UL& out,
                   std::string& errText, const char* op)
    {
        return calendarDay(CalendarQuestion{ask, n, months, years, cal, year, month}, out, errText, op);
    }

public:
    int getStartDay(UL in1, UL in2, UL in3, UL& d, std::string& errText, void*) override
    {
        return day(CalendarAsk::Start, 0, 0, 0, in1, in2, in3, d, errText, "AdaptersInterface::getStartDay");
    }
    int getEndDay(UL in1, UL in2, UL in3, UL& d, std::string& errText, void*) override
    {
        return day(CalendarAsk::End, 0, 0, 0, in1, in2, in3, d, errText, "AdaptersInterface::getEndDay");
    }
    int getDay(long s1, long s2, long s3, UL in1, UL in2, UL in3, UL& d, std::string& errText, void*) override
    {
        return day(CalendarAsk::Day, s1, s2, s3, in1, in2, in3, d, errText, "AdaptersInterface::getDay");
    }
    int getLastWeekDay(UL in1, UL in2, UL in3, UL& d, std::string& errText, void*) override
    {
        return day(CalendarAsk::LastWeekDay, 0, 0, 0, in1, in2, in3, d, errText, "AdaptersInterface::getLastWeekDay");
    }
    int getLastWeekDayOfMonth(long s1, UL in1, UL in2, UL in3, UL& d, std::string& errText, void*) override
    {
        return day(CalendarAsk::LastWeekDayOfMonth, s1, 0, 0, in1, in2, in3, d, errText,
                   "AdaptersInterface::getLastWeekDayOfMonth");
    }
    int getLastWeekend(UL in1, UL in2, UL in3, UL& d, std::string& errText, void*) override
    {
        return day(CalendarAsk::LastWeekend, 0, 0, 0, in1, in2, in3, d, errText, "AdaptersInterface::getLastWeekend");
    }
    int getNthWeekDay(long s1, UL in1, UL in2, UL in3, UL& d, std::string& errText, void*) override
    {
        return day(CalendarAsk::NthWeekDay, s1, 0, 0, in1, in2, in3, d, errText, "AdaptersInterface::getNthWeekDay");
    }
    int getNthWeekendDay(long s1, UL in1, UL in2, UL in3, UL& d, std::string& errText, void*) override
    {
        return day(CalendarAsk::NthWeekendDay, s1, 0, 0, in1, in2, in3, d, errText,
                   "AdaptersInterface::getNthWeekendDay");
    }
    int getStartDayTime(long s1, UL in1, UL& out1, UL& out2, UL& out3, UL& out4, UL& out5, UL& out6,
                        std::string& errText, void*) override
    {
        return calendarPeriodOf(s1, in1, out1, out2, out3, out4, out5, out6, errText);
    }

    // Job error rules, kept per owner text; the number and value of the
    // four-argument form do not narrow the answer.
    int getJobErrorRules(const std::string& text, unsigned long, std::string& rules, int) override
    {
        return readJobErrorRules(text, rules);
    }
    int getJobErrorRulesText(const std::string& text, std::string& rules) override
    {
        return readJobErrorRules(text, rules);
    }
    int setJobErrorRules(const std::string& text, const std::string& rules) override
    {
        return writeJobErrorRules(text, rules);
    }

    int getWebSearchServerList(UL& clientGroupId, std::string& errText, std::list<WebServerData>& servers,
                               void*) override
    {
        return readWebSearchServers(clientGroupId, servers, errText);
    }

    int setMiscOption(long jobId, int optionType, std::string& errText, int first, int second, const std::string& text,
                      unsigned int qualifier, void*) override
    {
        return writeMiscOption(jobId, optionType, first, second, text, qualifier, errText);
    }
    int getMiscOption(long jobId, int optionType, std::string& errText, int& first, int& second, std::string& text,
                      unsigned int& qualifier, void*) override
    {
        return readMiscOption(jobId, optionType, first, second, text, qualifier, errText);
    }

    int lookupVSAAFLink(VSAAFLinkInfo& record, std::string& errText, void*) override
    {
        return lookupArchiveFileLink(record, errText);
    }
    int setVSAAFLink(VSAAFLinkInfo& record, std::string& errText, void*) override
    {
        return writeArchiveFileLink(record, errText);
    }
    int setVSAJobLink(VSAJobLinkInfo& record, std::string& errText, void*) override
    {
        return writeJobLink(record, errText);
    }
    int getVSAJobLink(VSAJobLinkInfo& query, std::list<VSAJobLinkInfo>& records, std::string& errText, void*) override
    {
        return readJobLinks(query, records, errText);
    }

    int getAdvancedSettingText(int, int, std::string& text1, std::string& text2, std::string& value, void*) override
    {
        return readAdvancedSetting(text1, text2, value);
    }
    int getAdvancedSettingBool(int, int, std::string& text1, std::string& text2, bool& value, void*) override
    {
        return readAdvancedSetting(text1, text2, value);
    }
    int getAdvancedSettingInt(int, int, std::string& text1, std::string& text2, int& value, void*) override
    {
        return readAdvancedSetting(text1, text2, value);
    }

    // The back end keeps no cache of its own: every answer is read from the
    // store, so there is never anything to purge.
    int purgeAppCache(YkEntities::EntityType, unsigned long, YKDataBuffer*) override { return 0; }

    int deleteAssocIdForEntity(int assocId, int entityId, int entityType, void*) override
    {
        return removeCredentialAssociation(assocId, entityId, entityType);
    }
    int getCredentialIdFromAssocIdForEntity(int assocId, int& credentialId, int& entityId, int& entityType,
                                            void*) override
    {
        return readCredentialAssociation(assocId, credentialId, entityId, entityType);
    }
    int setAssocIdforEntity(int& assocId, int credentialId, int entityId, int entityType, void*) override
    {
        return writeCredentialAssociation(assocId, credentialId, entityId, entityType);
    }
    int getCredentialsFromAssocIdForEntity(int assocId, int credentialId, int& value1, std::string& userName,
                                           std::string& password, std::string& text3, int& value4, void*) override
    {
        return readCredential(assocId, credentialId, value1, userName, password, text3, value4);
    }
    int getRightsOnCredentialsForUser(int userId, int credentialId, int& hasRights, void*) override
    {
        return readCredentialRights(userId, credentialId, hasRights);
    }
    int getCredentialNameForId(int credentialId, std::string& name, void*) override
    {
        return readCredentialName(credentialId, name);
    }

    // One rule set, stored as the operation-window rules of the key
    // (n1..n5) are: the lists l1 to l5 (day masks, window starts, window
    // ends, then two lists of the rule's own), {m1, m2} and {n6, n7}; the
    // text and the two flags. number receives how many rules the set holds.
    int setOpRuleExtended(UL n1, UL n2, UL n3, UL n4, UL n5, UL n6, UL n7, const RuleNumbers& l1, UL m1, UL m2,
                          const RuleNumbers& l2, const RuleNumbers& l3, const RuleNumbers& l4, const RuleNumbers& l5, bool flag1,
                          std::string& text, UL& number, bool flag2, void* ctx, UL trailing) override
    {
        std::list<std::string> texts{text};
        const int status = this->setOpRules(n1, n2, n3, n4, n5, l1, l2, l3, l4, l5, RuleNumbers{m1, m2}, RuleNumbers{n6, n7},
                                            texts, std::list<bool>{flag1, flag2}, ctx, trailing);
        if (status == 0) number = l1.size();
        return status;
    }

    // The numbered queries of the store, through the XML handler (the
    // answer replaces the request) and the stored-procedure gateways; every
    // other message is the domain server's.
    int handleXMLRequest(UL kind, UL messageId, std::string& request, std::string& errText, std::string extra,
                         UL number) override
    {
        if (messageId != kStoreQueryMessage)
            return Base::handleXMLRequest(kind, messageId, request, errText, std::move(extra), number);
        std::string answer;
        const int status = runStoreQuery(request, answer, errText, "AdaptersInterface::handleXMLRequest");
        if (status == 0) request.swap(answer);
        return status;
    }
    int executeSetStoredProcedure(UL messageId, const std::string& request, std::string& response,
                                  std::string& errText, void* ctx) override
    {
        if (messageId != kStoreQueryMessage)
            return Base::executeSetStoredProcedure(messageId, request, response, errText, ctx);
        return runStoreQuery(request, response, errText, "AdaptersInterface::executeSetStoredProcedure");
    }
    int executeGetStoredProcedure(UL messageId, const std::string& request, std::string& response,
                                  std::string& errText, void* ctx) override
    {
        if (messageId != kStoreQueryMessage)
            return Base::executeGetStoredProcedure(messageId, request, response, errText, ctx);
        return runStoreQuery(request, response, errText, "AdaptersInterface::executeGetStoredProcedure");
    }

    // One domain without users or companies: every access is allowed, and
    // every two stored clients belong to the same company.
    int canAccess(UL, UL) override { return 1; }
    int checkClientsBelongToRelatedCompanies(UL clientId1, UL clientId2, int& status, std::string& errText,
                                             void*) override
    {
        return clientsOfOneCompany(clientId1, clientId2, status, errText);
    }
};

}  // namespace ykbackend
