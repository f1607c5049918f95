// The settings group of the adapters interface (AdaptersSettingsServed.h):
// calendar arithmetic, job error rules, web search servers, miscellaneous
// job options, VSA archive-file and job links, advanced settings, credential
// associations and the company check of two clients.
//
// Records with no home of their own are entities of the back-end-private
// kind kSettingsKind, one table per id2 value, found by a key text in their
// display column; their fields are the record column (RecordCodec.h).
#include <cstdlib>
#include <utility>
#include <vector>

#include "AdaptersSettingsServed.h"
#include "AppMgr/VSALinkRecords.h"
#include "Backend.h"
#include "ComponentBackend.h"
#include "IdOrder.h"
#include "RecordCodec.h"

namespace ykbackend {
namespace {

// No interface kind uses this number; the back end's own settings records.
constexpr int kSettingsKind = kSettingsRecordKind;
enum SettingsTable : unsigned long {
    kMiscOptions = 1,     // key "<job id>:<option type>"
    kJobErrorRules = 2,   // key: the owner text
    kCredentials = 3,     // id1 the credential id, name its name; no key
    kAssociations = 4,    // id1 the association id; no key
    kArchiveFileLinks = 5,  // key: the child archive file id
    kJobLinks = 6,        // key "<parent job>:<child job>:<parent app>:<child app>:<qualifier>"
};

// Custom calendar months (AdaptersBackend.cpp): entities of the adapters
// kind, id2 2, scope the calendar id, display "<year>-<month>".
constexpr unsigned long kCalendarMonthRows = 2;

constexpr long kDay = 86400;

// ------------------------------------------------------------ the records

bool findByKey(Session& s, SettingsTable table, const std::string& key, Entity& out)
{
    unsigned long id = 0;
    {
        Stmt st = s.prepare("SELECT id1 FROM entity WHERE kind=?1 AND id2=?2 AND display=?3 "
                            "ORDER BY " YK_ID_ORDER("id1"));
        st.bind(1, kSettingsKind).bind(2, static_cast<unsigned long>(table)).bind(3, key);
        if (!st.step()) return false;
        id = st.u64(0);
    }
    return findEntity(s, kSettingsKind, id, table, out);
}

// Stores record under key (replacing what the key held) in one write.
void putByKey(SettingsTable table, const std::string& key, const std::string& record)
{
    Session s;
    s.write([&] {
        Entity e;
        const bool stored = findByKey(s, table, key, e);
        if (!stored) {
            e.kind = kSettingsKind;
            e.id1 = nextEntityId(s, kSettingsKind);
            e.id2 = table;
            e.display = key;
        }
        e.record = record;
        putEntity(s, e, stored);
    });
}

// The record stored under key; false when there is none.
bool readByKey(SettingsTable table, const std::string& key, std::string& record)
{
    Session s;
    Entity e;
    if (!s.read([&] { return findByKey(s, table, key, e); })) return false;
    record = e.record;
    return true;
}

std::vector<Entity> tableRows(Session& s, SettingsTable table)
{
    std::vector<unsigned long> ids;
    {
        // "id2<>0" (every table's number is): the entities of one table are
        // sought by kind and table in the index of second ids.
        Stmt st = s.prepare("SELECT id1 FROM entity WHERE kind=?1 AND id2=?2 AND id2<>0 ORDER BY " YK_ID_ORDER("id1"));
        st.bind(1, kSettingsKind).bind(2, static_cast<unsigned long>(table));
        while (st.step()) ids.push_back(st.u64(0));
    }
    std::vector<Entity> out;
    for (unsigned long id : ids) {
        Entity e;
        if (findEntity(s, kSettingsKind, id, table, e)) out.push_back(e);
    }
    return out;
}

// An operation whose interface row has no error text still answers in one
// piece: its failure text is dropped.
template <class Fn>
int quiet(const char* op, Fn&& fn)
{
    std::string dropped;
    return guarded(dropped, op, std::forward<Fn>(fn));
}

// ------------------------------------------------------------ calendars

// Days since the epoch of a Gregorian date, and back.
long daysFromCivil(long y, long m, long d)
{
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}
void civilFromDays(long z, long& y, long& m, long& d)
{
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp + (mp < 10 ? 3 : -9);
    y = yoe + era * 400 + (m <= 2);
}
long floorDiv(long a, long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
// 0 Sunday .. 6 Saturday; the epoch's first day was a Thursday.
long weekdayOf(long days) { return ((days + 4) % 7 + 7) % 7; }

struct MonthSpan {
    long year = 0, month = 0;
    long first = 0, last = 0;  // days since the epoch
};

MonthSpan storedSpan(long year, long month, long startTime, long endTime)
{
    MonthSpan span{year, month, floorDiv(startTime, kDay), floorDiv(startTime, kDay)};
    if (endTime > startTime) span.last = floorDiv(endTime - 1, kDay);
    return span;
}

// The month of the calendar; false (with the status in status) when it
// cannot be told.
bool monthSpan(unsigned long calendarId, long year, long month, MonthSpan& span, int& status, std::string& why)
{
    if (month < 1 || month > 12) {
        status = YK_INVALID_DATA;
        why = "month " + std::to_string(month) + " is not 1 to 12";
        return false;
    }
    if (calendarId == 0) {
        long ny = year, nm = month + 1;
        if (nm > 12) nm = 1, ++ny;
        span = MonthSpan{year, month, daysFromCivil(year, month, 1), daysFromCivil(ny, nm, 1) - 1};
        return true;
    }
    Session s;
    Entity e;
    const std::string key = std::to_string(year) + "-" + std::to_string(month);
    const bool found = s.read([&] {
        unsigned long id = 0;
        {
            Stmt st = s.prepare("SELECT id1 FROM entity WHERE kind=?1 AND id2=?2 AND scope=?3 AND display=?4");
            st.bind(1, int(AdaptersInterfaceType)).bind(2, kCalendarMonthRows).bind(3, calendarId).bind(4, key);
            if (!st.step()) return false;
            id = st.u64(0);
        }
        return findEntity(s, AdaptersInterfaceType, id, kCalendarMonthRows, e);
    });
    if (!found) {
        status = YK_DB_NODATA;
        why = "calendar " + std::to_string(calendarId) + " has no month " + key;
        return false;
    }
    long y = 0, m = 0, start = 0, end = 0;
    RecordReader(e.record).num(y).num(m).num(start).num(end);
    span = storedSpan(y, m, start, end);
    return true;
}

bool isWeekend(long days)
{
    const long w = weekdayOf(days);
    return w == 0 || w == 6;
}

// The n-th day (from 1; from the end when negative) of the span that
// passes the test; false when there is none.
template <class Test>
bool nthDay(const MonthSpan& span, long n, Test test, long& out)
{
    if (n == 0) return false;
    long seen = 0;
    const long want = n > 0 ? n : -n;
    for (long i = 0; i <= span.last - span.first; ++i) {
        const long d = n > 0 ? span.first + i : span.last - i;
        if (test(d) && ++seen == want) {
            out = d;
            return true;
        }
    }
    return false;
}

}  // namespace

int calendarDay(const CalendarQuestion& q, unsigned long& day, std::string& errText, const char* op)
{
    return guarded(errText, op, [&] {
        long year = static_cast<long>(q.year), month = static_cast<long>(q.month);
        if (q.ask == CalendarAsk::Day && month >= 1 && month <= 12) {
            const long index = year * 12 + (month - 1) + q.monthShift + q.yearShift * 12;
            year = floorDiv(index, 12);
            month = index - year * 12 + 1;
        }
        MonthSpan span;
        int status = 0;
        std::string why;
        if (!monthSpan(q.calendarId, year, month, span, status, why)) return failWith(errText, op, status, why);
        long found = 0;
        bool ok = false;
        switch (q.ask) {
        case CalendarAsk::Start: found = span.first, ok = true; break;
        case CalendarAsk::End: found = span.last, ok = true; break;
        case CalendarAsk::Day: ok = nthDay(span, q.n, [](long) { return true; }, found); break;
        case CalendarAsk::LastWeekDay: ok = nthDay(span, -1, [](long d) { return !isWeekend(d); }, found); break;
        case CalendarAsk::LastWeekDayOfMonth:
            ok = nthDay(span, -1, [&](long d) { return weekdayOf(d) == q.n; }, found);
            break;
        case CalendarAsk::LastWeekend: ok = nthDay(span, -1, isWeekend, found); break;
        case CalendarAsk::NthWeekDay: ok = nthDay(span, q.n, [](long d) { return !isWeekend(d); }, found); break;
        case CalendarAsk::NthWeekendDay: ok = nthDay(span, q.n, isWeekend, found); break;
        }
        if (!ok)
            return failWith(errText, op, YK_DB_NODATA,
                            "no such day in " + std::to_string(span.year) + "-" + std::to_string(span.month));
        day = static_cast<unsigned long>(found * kDay);
        return 0;
    });
}

int calendarPeriodOf(long time, unsigned long calendarId, unsigned long& year, unsigned long& month,
                     unsigned long& firstDay, unsigned long& lastDay, unsigned long& weekday,
                     unsigned long& secondOfDay, std::string& errText)
{
    static const char* const op = "AdaptersInterface::getStartDayTime";
    return guarded(errText, op, [&] {
        const long days = floorDiv(time, kDay);
        MonthSpan span;
        bool found = false;
        if (calendarId == 0) {
            long y = 0, m = 0, d = 0;
            civilFromDays(days, y, m, d);
            int status = 0;
            std::string why;
            found = monthSpan(0, y, m, span, status, why);
        } else {
            Session s;
            s.read([&] {
                // Sought by kind, row table and calendar in the index of
                // second ids ("id2<>0": the rows' table number is not 0).
                Stmt st = s.prepare("SELECT record FROM entity WHERE kind=?1 AND id2=?2 AND id2<>0 AND scope=?3 "
                                    "ORDER BY " YK_ID_ORDER("id1"));
                st.bind(1, int(AdaptersInterfaceType)).bind(2, kCalendarMonthRows).bind(3, calendarId);
                while (!found && st.step()) {
                    long y = 0, m = 0, start = 0, end = 0;
                    RecordReader(st.text(0)).num(y).num(m).num(start).num(end);
                    MonthSpan candidate = storedSpan(y, m, start, end);
                    if (candidate.first <= days && days <= candidate.last) span = candidate, found = true;
                }
            });
        }
        if (!found)
            return failWith(errText, op, YK_DB_NODATA,
                            "calendar " + std::to_string(calendarId) + " has no month that holds the time");
        year = static_cast<unsigned long>(span.year);
        month = static_cast<unsigned long>(span.month);
        firstDay = static_cast<unsigned long>(span.first * kDay);
        lastDay = static_cast<unsigned long>(span.last * kDay);
        weekday = static_cast<unsigned long>(weekdayOf(days));
        secondOfDay = static_cast<unsigned long>(time - days * kDay);
        return 0;
    });
}

// ------------------------------------------------------------ job error rules

// Rules not stored for an owner read as the empty text.
int readJobErrorRules(const std::string& owner, std::string& rules)
{
    return quiet("AdaptersInterface::getJobErrorRules", [&] {
        std::string record, stored;
        if (readByKey(kJobErrorRules, owner, record)) RecordReader(record).text(stored);
        rules = stored;
        return 0;
    });
}

int writeJobErrorRules(const std::string& owner, const std::string& rules)
{
    return quiet("AdaptersInterface::setJobErrorRules", [&] {
        putByKey(kJobErrorRules, owner, RecordWriter().text(rules).str());
        return 0;
    });
}

// ------------------------------------------------------------ web search servers

// The client group's web search server (component property 1029 of the
// group, a client id) with the client's name and host; an empty list when
// none is set.
int readWebSearchServers(unsigned long clientGroupId, std::list<WebServerData>& servers, std::string& errText)
{
    static const char* const op = "AdaptersInterface::getWebSearchServerList";
    constexpr unsigned long kWebSearchServerProp = 1029;
    if (clientGroupId == 0) return failWith(errText, op, YK_INVALID_DATA, "no client group given");
    unsigned long num = 0, foundId = 0;
    long long i64 = 0;
    std::string text, why;
    const int read = readComponentProp(kWebSearchServerProp, COMPONENT_TYPE_CLIENT_GROUP, clientGroupId,
                                       APPMGR_PROP_ULONG, num, i64, text, foundId, why);
    if (read == YK_PROP_NOT_FOUND) return 0;
    if (read != 0) return failWith(errText, op, read, why);
    const unsigned long clientId = num ? num : std::strtoul(text.c_str(), nullptr, 10);
    if (clientId == 0) return 0;
    return guarded(errText, op, [&] {
        Session s;
        Entity client;
        const bool found = s.read([&] { return findEntity(s, ClientInterfaceType, clientId, 0, client); });
        WebServerData server;
        server.clientId = clientId;
        if (found) {
            server.clientName = client.name;
            server.hostName = client.host;
        }
        servers.push_back(server);
        return 0;
    });
}

// ------------------------------------------------------------ miscellaneous options

namespace {
std::string optionKey(long jobId, int optionType)
{
    return std::to_string(jobId) + ":" + std::to_string(optionType);
}
}  // namespace

int writeMiscOption(long jobId, int optionType, int first, int second, const std::string& text,
                    unsigned int qualifier, std::string& errText)
{
    return guarded(errText, "AdaptersInterface::setMiscOption", [&] {
        putByKey(kMiscOptions, optionKey(jobId, optionType),
                 RecordWriter().num(first).num(second).text(text).num(qualifier).str());
        return 0;
    });
}

int readMiscOption(long jobId, int optionType, int& first, int& second, std::string& text, unsigned int& qualifier,
                   std::string& errText)
{
    static const char* const op = "AdaptersInterface::getMiscOption";
    return guarded(errText, op, [&] {
        std::string record;
        const std::string key = optionKey(jobId, optionType);
        if (!readByKey(kMiscOptions, key, record))
            return failWith(errText, op, YK_DB_NODATA, "no option " + key + " (job:type) is stored");
        int f = 0, s = 0;
        unsigned int q = 0;
        std::string t;
        RecordReader(record).num(f).num(s).text(t).num(q);
        first = f;
        second = s;
        text = t;
        qualifier = q;
        return 0;
    });
}

// ------------------------------------------------------------ VSA links

namespace {
std::string encodeArchiveLink(const VSAAFLinkInfo& r)
{
    return RecordWriter()
        .num(r.parentIndexAfid).num(r.childAfid).num(r.third).num(r.fourth).num(r.fifth).num(r.sixth)
        .text(r.linkText).str();
}
std::string encodeJobLink(const VSAJobLinkInfo& r)
{
    return RecordWriter()
        .num(r.parentJobId).num(r.childJobId).num(r.linkNumber).num(r.parentAppId).num(r.childAppId).num(r.qualifier)
        .str();
}
VSAJobLinkInfo decodeJobLink(const std::string& record)
{
    VSAJobLinkInfo r;
    RecordReader(record).num(r.parentJobId).num(r.childJobId).num(r.linkNumber).num(r.parentAppId)
        .num(r.childAppId).num(r.qualifier);
    return r;
}
}  // namespace

// The stored link of the child archive file fills the record.
int lookupArchiveFileLink(VSAAFLinkInfo& record, std::string& errText)
{
    static const char* const op = "AdaptersInterface::lookupVSAAFLink";
    return guarded(errText, op, [&] {
        std::string stored;
        const std::string key = std::to_string(record.childAfid);
        if (!readByKey(kArchiveFileLinks, key, stored))
            return failWith(errText, op, YK_DB_NODATA, "archive file " + key + " has no link");
        VSAAFLinkInfo r;
        RecordReader(stored).num(r.parentIndexAfid).num(r.childAfid).num(r.third).num(r.fourth).num(r.fifth)
            .num(r.sixth).text(r.linkText);
        record = r;
        return 0;
    });
}

// One link per child archive file: a new write replaces it.
int writeArchiveFileLink(const VSAAFLinkInfo& record, std::string& errText)
{
    return guarded(errText, "AdaptersInterface::setVSAAFLink", [&] {
        putByKey(kArchiveFileLinks, std::to_string(record.childAfid), encodeArchiveLink(record));
        return 0;
    });
}

int writeJobLink(const VSAJobLinkInfo& r, std::string& errText)
{
    return guarded(errText, "AdaptersInterface::setVSAJobLink", [&] {
        const std::string key = std::to_string(r.parentJobId) + ":" + std::to_string(r.childJobId) + ":" +
                                std::to_string(r.parentAppId) + ":" + std::to_string(r.childAppId) + ":" +
                                std::to_string(r.qualifier);
        putByKey(kJobLinks, key, encodeJobLink(r));
        return 0;
    });
}

// The links of the query's qualifier whose ids equal each id the query sets
// (not 0), appended in the order they were first written.
int readJobLinks(const VSAJobLinkInfo& q, std::list<VSAJobLinkInfo>& records, std::string& errText)
{
    return guarded(errText, "AdaptersInterface::getVSAJobLink", [&] {
        Session s;
        std::vector<Entity> rows = s.read([&] { return tableRows(s, kJobLinks); });
        for (const Entity& e : rows) {
            const VSAJobLinkInfo r = decodeJobLink(e.record);
            if (r.qualifier != q.qualifier) continue;
            if (q.parentJobId && r.parentJobId != q.parentJobId) continue;
            if (q.childJobId && r.childJobId != q.childJobId) continue;
            if (q.parentAppId && r.parentAppId != q.parentAppId) continue;
            if (q.childAppId && r.childAppId != q.childAppId) continue;
            records.push_back(r);
        }
        return 0;
    });
}

// ------------------------------------------------------------ advanced settings

namespace {
// The global parameter's text (the domain's parameters: kind 9, (0, 0)).
int advancedSetting(const std::string& name1, const std::string& name2, std::string& value)
{
    return quiet("AdaptersInterface::getAdvancedSetting", [&] {
        const std::string& name = name2.empty() ? name1 : name2;
        if (name.empty()) return int(YK_DB_NODATA);
        Session s;
        const bool found = s.read([&] {
            const std::int64_t key = entityKey(s, GlobalParamInterfaceType, 0, 0);
            return key != 0 && loadProperty(s, key, 0, name, value);
        });
        return found ? 0 : int(YK_DB_NODATA);
    });
}
}  // namespace

int readAdvancedSetting(const std::string& name1, const std::string& name2, std::string& value)
{
    std::string text;
    const int status = advancedSetting(name1, name2, text);
    if (status == 0) value = text;
    return status;
}

// "true", "yes" and "on" (any case) or a non-zero number read as true.
int readAdvancedSetting(const std::string& name1, const std::string& name2, bool& value)
{
    std::string text;
    const int status = advancedSetting(name1, name2, text);
    if (status != 0) return status;
    std::string lower;
    for (char c : text) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    value = lower == "true" || lower == "yes" || lower == "on" || std::strtol(text.c_str(), nullptr, 10) != 0;
    return 0;
}

int readAdvancedSetting(const std::string& name1, const std::string& name2, int& value)
{
    std::string text;
    const int status = advancedSetting(name1, name2, text);
    if (status == 0) value = static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
    return status;
}

// ------------------------------------------------------------ credentials
//
// A credential (table kCredentials, id1 the credential id, name its name) is
// written by the product's credential manager: its record holds the user
// name, the password enciphered as the manager keeps it, and three fields
// of the manager's own (a number, a text, a number). The back end hands the
// password out as stored and never writes it to a log or an error text.
// An association (table kAssociations, id1 its id) ties a credential to an
// entity: credential id, entity id, entity type.

namespace {
struct Credential {
    std::string name, user, password, text3;
    long value1 = 0, value4 = 0;
};
bool findCredential(Session& s, int credentialId, Credential& c)
{
    Entity e;
    if (credentialId <= 0 || !findEntity(s, kSettingsKind, static_cast<unsigned long>(credentialId), kCredentials, e))
        return false;
    c.name = e.name;
    RecordReader(e.record).text(c.user).text(c.password).num(c.value1).text(c.text3).num(c.value4);
    return true;
}
struct Association {
    long credentialId = 0, entityId = 0, entityType = 0;
};
bool findAssociation(Session& s, int assocId, Association& a, std::int64_t* ekey = nullptr)
{
    Entity e;
    if (assocId <= 0 || !findEntity(s, kSettingsKind, static_cast<unsigned long>(assocId), kAssociations, e))
        return false;
    RecordReader(e.record).num(a.credentialId).num(a.entityId).num(a.entityType);
    if (ekey) *ekey = e.ekey;
    return true;
}
}  // namespace

// Removes the association when it is stored for that entity (an entity id
// or type of 0 matches any); removing what is not stored succeeds.
int removeCredentialAssociation(int assocId, int entityId, int entityType)
{
    return quiet("AdaptersInterface::deleteAssocIdForEntity", [&] {
        Session s;
        s.write([&] {
            Association a;
            std::int64_t key = 0;
            if (!findAssociation(s, assocId, a, &key)) return;
            if (entityId && a.entityId != entityId) return;
            if (entityType && a.entityType != entityType) return;
            removeEntity(s, key);
        });
        return 0;
    });
}

int readCredentialAssociation(int assocId, int& credentialId, int& entityId, int& entityType)
{
    return quiet("AdaptersInterface::getCredentialIdFromAssocIdForEntity", [&] {
        Session s;
        Association a;
        if (!s.read([&] { return findAssociation(s, assocId, a); })) return int(YK_DB_NODATA);
        credentialId = static_cast<int>(a.credentialId);
        entityId = static_cast<int>(a.entityId);
        entityType = static_cast<int>(a.entityType);
        return 0;
    });
}

// An association id above 0 is written (stored anew under that id when it
// is not stored); 0 or less makes a new association whose id is handed back.
int writeCredentialAssociation(int& assocId, int credentialId, int entityId, int entityType)
{
    return quiet("AdaptersInterface::setAssocIdforEntity", [&] {
        if (credentialId <= 0) return int(YK_INVALID_DATA);
        Session s;
        int id = assocId;
        const bool written = s.write([&] {
            Entity e;
            const bool stored = id > 0 && findEntity(s, kSettingsKind, static_cast<unsigned long>(id), kAssociations, e);
            if (!stored) {
                if (id <= 0) {
                    const unsigned long next = nextEntityId(s, kSettingsKind);
                    if (next > 0x7fffffffUL) return false;
                    id = static_cast<int>(next);
                }
                e.kind = kSettingsKind;
                e.id1 = static_cast<unsigned long>(id);
                e.id2 = kAssociations;
            }
            e.record = RecordWriter().num(credentialId).num(entityId).num(entityType).str();
            putEntity(s, e, stored);
            return true;
        });
        if (!written) return int(YK_APPMGR_GENERIC_ERROR);
        assocId = id;
        return 0;
    });
}

// The credential of credentialId, or when that is 0 the one the
// association names.
int readCredential(int assocId, int credentialId, int& value1, std::string& userName, std::string& password,
                   std::string& text3, int& value4)
{
    return quiet("AdaptersInterface::getCredentialsFromAssocIdForEntity", [&] {
        Session s;
        Credential c;
        const bool found = s.read([&] {
            int id = credentialId;
            Association a;
            if (id == 0 && findAssociation(s, assocId, a)) id = static_cast<int>(a.credentialId);
            return findCredential(s, id, c);
        });
        if (!found) return int(YK_DB_NODATA);
        value1 = static_cast<int>(c.value1);
        userName = c.user;
        password = c.password;
        text3 = c.text3;
        value4 = static_cast<int>(c.value4);
        return 0;
    });
}

// The store has no users: every user has rights on a stored credential.
int readCredentialRights(int, int credentialId, int& hasRights)
{
    return quiet("AdaptersInterface::getRightsOnCredentialsForUser", [&] {
        Session s;
        Credential c;
        hasRights = s.read([&] { return findCredential(s, credentialId, c); }) ? 1 : 0;
        return 0;
    });
}

int readCredentialName(int credentialId, std::string& name)
{
    return quiet("AdaptersInterface::getCredentialNameForId", [&] {
        Session s;
        Credential c;
        if (!s.read([&] { return findCredential(s, credentialId, c); })) return int(YK_DB_NODATA);
        name = c.name;
        return 0;
    });
}

// ------------------------------------------------------------ companies

// Answers 1 (with status 0) when both clients are stored: the store keeps
// one domain, whose clients all belong to one company.
int clientsOfOneCompany(unsigned long clientId1, unsigned long clientId2, int& status, std::string& errText)
{
    static const char* const op = "AdaptersInterface::checkClientsBelongToRelatedCompanies";
    unsigned long missing = 0;
    const int result = guarded(errText, op, [&] {
        Session s;
        s.read([&] {
            Entity e;
            if (!findEntity(s, ClientInterfaceType, clientId1, 0, e)) missing = clientId1 ? clientId1 : 1;
            else if (!findEntity(s, ClientInterfaceType, clientId2, 0, e)) missing = clientId2 ? clientId2 : 1;
        });
        return 0;
    });
    if (result != 0) {
        status = result;
        return 0;
    }
    if (missing) {
        status = failWith(errText, op, YK_DB_NODATA, "a client of the two is not stored");
        return 0;
    }
    status = 0;
    return 1;
}

}  // namespace ykbackend
