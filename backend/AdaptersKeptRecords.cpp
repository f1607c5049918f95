// The records group of the adapters interface (AdaptersRecordsServed.h): the
// records that one operation writes and another reads.
//
// Records without a home of their own are entities of kinds private to this
// back end (no interface kind uses them), each with its whole record in the
// record column:
//   7201 snapshot-volume workflow: id1 the workflow id, scope the snapshot
//        volume, name the workflow name; its work-flow operations are the
//        entity (id1, id2 1) it owns
//   7202 member instance of an Oracle RAC instance: scope the RAC instance id
//        (numbers[1]), port the member's client id (numbers[2]), display the
//        member's instance name (texts[0]); those three find it again
//   7203 GUID list entry: name, guid; the record holds its id and entity type
//   7204 Outlook add-in session: id1 the session number, name its text,
//        display its wide text as UTF-8
//   7205 virtual-server discovery data: display "<n1>:<n2>:<n3>:<n4>"
//   7206 platform information: id1 and id2 the two keys
//   7207 a client's file: scope the client id, name the file name, the
//        record its bytes
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "AdaptersRecordsServed.h"
#include "AdaptersRecordsShared.h"
#include "Backend.h"
#include "IdOrder.h"
#include "RecordCodec.h"
#include "StoreSchema.h"

namespace ykbackend {
namespace {

constexpr unsigned long kWorkFlowOpsRow = 1;  // id2 of a workflow's operations

// A statement about the records kept under one scope (?2) of a private kind
// (?1), in two forms: [0] for scope 0, which says so (YK_ZERO_SCOPE) so that
// entity_by_zero_scope finds them, [1] for any other, which says
// "scope<>0" so that entity_by_scope (StoreSchema.cpp) finds them.
#define YK_SCOPE_FORMS(head, tail) {head " AND " YK_ZERO_SCOPE("") tail, head " AND scope<>0" tail}
const char* const kRacMembers[2] =
    YK_SCOPE_FORMS("SELECT record FROM entity WHERE kind=?1 AND scope=?2", " ORDER BY " YK_ID_ORDER("id1"));
const char* const kRacMemberOfClient[2] = YK_SCOPE_FORMS(
    "SELECT record FROM entity WHERE kind=?1 AND scope=?2 AND port=?3", " ORDER BY " YK_ID_ORDER("id1") " LIMIT 1");
const char* const kClientFiles[2] = YK_SCOPE_FORMS("SELECT name FROM entity WHERE kind=?1 AND scope=?2",
                                                   " ORDER BY modified, " YK_ID_ORDER("id1"));
#undef YK_SCOPE_FORMS
static_assert(listsKind(YK_ZERO_SCOPE(""), kRacMemberKind) && listsKind(YK_ZERO_SCOPE(""), kClientFileKind),
              "the forms for scope 0 bind kinds entity_by_zero_scope holds");

// The stored entity of a private kind that the query (?1 the kind, then the
// caller's bindings) names by its id1; false when there is none.
template <class Bind>
bool findBy(Session& s, const char* sql, int kind, unsigned long id2, Bind bind, Entity& out)
{
    unsigned long id = 0;
    {
        Stmt st = s.prepare(sql);
        st.bind(1, kind);
        bind(st);
        if (!st.step()) return false;
        id = st.u64(0);
    }
    return findEntity(s, kind, id, id2, out);
}

// Stores e: replaces the stored one, or adds it with a new id1 when asked.
void put(Session& s, Entity& e, bool stored, bool newId)
{
    if (!stored && newId) e.id1 = nextEntityId(s, e.kind);
    putEntity(s, e, stored);
}

// Finds the stored entity of the kind (found(e) true) or starts a new one,
// lets fill set its columns, and stores it; a new one takes a new id1 when
// newId.
template <class Found, class Fill>
void upsert(Session& s, int kind, bool newId, Found found, Fill fill)
{
    Entity e;
    const bool stored = found(e);
    e.kind = kind;
    fill(e);
    put(s, e, stored, newId);
}

void writeList(RecordWriter& w, const RecIds& list)
{
    w.num(list.size());
    for (unsigned long n : list) w.num(n);
}

void readList(RecordReader& in, RecIds& list)
{
    unsigned long n = 0;
    in.num(n);
    for (unsigned long i = 0; i < n && in.complete(); ++i) {
        unsigned long v = 0;
        in.num(v);
        if (in.complete()) list.push_back(v);
    }
}

// ------------------------------------------------------------- workflows

std::string encodeWorkFlow(const _SnapshotVolWorkFlowInfo& w)
{
    return RecordWriter()
        .num(w.flags)
        .num(w.statusFlags)
        .text(w.workFlowProp)
        .text(w.snapshotVolumeInfo)
        .num(w.mountHostId)
        .num(w.unmountHostId)
        .str();
}

void decodeWorkFlow(const Entity& e, _SnapshotVolWorkFlowInfo& w)
{
    w.workFlowId = e.id1;
    w.snapshotVolId = e.scope;
    w.name = e.name;
    RecordReader(e.record)
        .num(w.flags)
        .num(w.statusFlags)
        .text(w.workFlowProp)
        .text(w.snapshotVolumeInfo)
        .num(w.mountHostId)
        .num(w.unmountHostId);
}

bool findWorkFlowByName(Session& s, unsigned long volumeId, const std::string& name, Entity& out)
{
    return findBy(s, "SELECT id1 FROM entity WHERE kind=?1 AND id2=0 AND scope=?2 AND name=?3 "
                     "ORDER BY " YK_ID_ORDER("id1"),
                  kWorkFlowKind, 0, [&](Stmt& st) { st.bind(2, volumeId).bind(3, name); }, out);
}

int noWorkFlow(std::string& errText, const char* op, unsigned long id)
{
    return failWith(errText, op, YK_DB_NODATA, "no snapshot-volume workflow " + std::to_string(id));
}

// ------------------------------------------------------------- RAC members

std::string encodeRac(const OracleRacInstanceInfo& r)
{
    RecordWriter w;
    for (std::int64_t n : r.numbers) w.num(n);
    for (const std::string& t : r.texts) w.text(t);
    return w.str();
}

void decodeRac(const std::string& record, OracleRacInstanceInfo& r)
{
    RecordReader in(record);
    for (std::int64_t& n : r.numbers) in.num(n);
    for (std::string& t : r.texts) in.text(t);
}

bool findRacMember(Session& s, const OracleRacInstanceInfo& r, Entity& out)
{
    return findBy(s, "SELECT id1 FROM entity WHERE kind=?1 AND scope=?2 AND port=?3 AND display=?4",
                  kRacMemberKind, 0,
                  [&](Stmt& st) {
                      st.bind(2, r.numbers[1]).bind(3, r.numbers[2]).bind(4, r.texts[0]);
                  },
                  out);
}

// ---------------------------------------------------------------- helpers

std::string toUtf8(const std::wstring& wide)
{
    std::string out;
    for (wchar_t wc : wide) {
        auto c = static_cast<std::uint32_t>(wc);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------- workflows

// By workflow id, or (id 0) by snapshot volume and name.
int lookupWorkFlow(_SnapshotVolWorkFlowInfo* info, std::string& errText)
{
    static const char* const op = "AdaptersInterface::lookupSnapshotVolWorkFlow";
    if (!info) return failWith(errText, op, YK_BAD_ARGS, "no workflow record");
    return reading(errText, op, [&](Session& s) {
        Entity e;
        bool found = info->workFlowId ? findEntity(s, kWorkFlowKind, info->workFlowId, 0, e)
                                      : findWorkFlowByName(s, info->snapshotVolId, info->name, e);
        if (!found) {
            if (info->workFlowId) return noWorkFlow(errText, op, info->workFlowId);
            return failWith(errText, op, YK_DB_NODATA,
                            "no snapshot-volume workflow \"" + info->name + "\" on snapshot volume " +
                                std::to_string(info->snapshotVolId));
        }
        decodeWorkFlow(e, *info);
        return 0;
    });
}

// A new workflow, named uniquely within its snapshot volume; its id goes
// into the record.
int createWorkFlow(_SnapshotVolWorkFlowInfo* info, std::string& errText)
{
    static const char* const op = "AdaptersInterface::createSnapshotVolWorkFlow";
    if (!info || !info->snapshotVolId || info->name.empty())
        return failWith(errText, op, YK_BAD_ARGS, "a workflow needs its snapshot volume and a name");
    return writing(errText, op, [&](Session& s) {
        Entity e;
        if (findWorkFlowByName(s, info->snapshotVolId, info->name, e))
            return failWith(errText, op, YK_BAD_ARGS,
                            "snapshot volume " + std::to_string(info->snapshotVolId) + " has a workflow \"" +
                                info->name + "\" already");
        e = Entity();
        e.kind = kWorkFlowKind;
        e.scope = info->snapshotVolId;
        e.name = info->name;
        e.record = encodeWorkFlow(*info);
        put(s, e, false, true);
        info->workFlowId = e.id1;
        return 0;
    });
}

int updateWorkFlow(_SnapshotVolWorkFlowInfo* info, std::string& errText)
{
    static const char* const op = "AdaptersInterface::updateSnapshotVolWorkFlow";
    if (!info) return failWith(errText, op, YK_BAD_ARGS, "no workflow record");
    return writing(errText, op, [&](Session& s) {
        Entity e;
        if (!findEntity(s, kWorkFlowKind, info->workFlowId, 0, e)) return noWorkFlow(errText, op, info->workFlowId);
        e.scope = info->snapshotVolId;
        e.name = info->name;
        e.record = encodeWorkFlow(*info);
        put(s, e, true, false);
        return 0;
    });
}

// Removes the workflow with its work-flow operations.
int removeWorkFlow(unsigned long workFlowId, std::string& errText)
{
    static const char* const op = "AdaptersInterface::removeSnapshotVolWorkFlow";
    return writing(errText, op, [&](Session& s) {
        const std::int64_t key = entityKey(s, kWorkFlowKind, workFlowId, 0);
        if (!key) return noWorkFlow(errText, op, workFlowId);
        removeEntity(s, key);
        return 0;
    });
}

// The four lists of a stored workflow replace those it held.
int setWorkFlowOps(unsigned long workFlowId, const RecIds* const (&ops)[4])
{
    std::string ignored;
    return writing(ignored, "AdaptersInterface::setWorkFlowOperation", [&](Session& s) {
        const std::int64_t owner = entityKey(s, kWorkFlowKind, workFlowId, 0);
        if (!owner) return int(YK_DB_NODATA);
        RecordWriter w;
        for (const RecIds* list : ops) writeList(w, *list);
        upsert(s, kWorkFlowKind, false,
               [&](Entity& e) { return findEntity(s, kWorkFlowKind, workFlowId, kWorkFlowOpsRow, e); },
               [&](Entity& e) {
                   e.id1 = workFlowId;
                   e.id2 = kWorkFlowOpsRow;
                   e.parent = owner;
                   e.record = w.str();
               });
        return 0;
    });
}

// Appends the stored lists (none stored: nothing) of a stored workflow.
int getWorkFlowOps(unsigned long workFlowId, RecIds* const (&ops)[4])
{
    std::string ignored;
    return reading(ignored, "AdaptersInterface::getWorkFlowOperation", [&](Session& s) {
        if (!entityKey(s, kWorkFlowKind, workFlowId, 0)) return int(YK_DB_NODATA);
        Entity e;
        if (!findEntity(s, kWorkFlowKind, workFlowId, kWorkFlowOpsRow, e)) return 0;
        RecordReader in(e.record);
        for (RecIds* list : ops) readList(in, *list);
        return 0;
    });
}

// ---------------------------------------------------------------- RAC members

// The members stored for the RAC instance, appended in the order they were
// first stored.
int racMembers(unsigned long racInstanceId, std::list<OracleRacInstanceInfo>& members, std::string& errText)
{
    return reading(errText, "AdaptersInterface::getRacInstanceList", [&](Session& s) {
        Stmt st = s.prepare(kRacMembers[racInstanceId ? 1 : 0]);
        st.bind(1, kRacMemberKind).bind(2, racInstanceId);
        while (st.step()) {
            OracleRacInstanceInfo r;
            decodeRac(st.text(0), r);
            members.push_back(std::move(r));
        }
        return 0;
    });
}

// Stores (replacing the member of the same RAC instance id, client id and
// instance name) or removes each member record.
int storeRacMembers(const std::list<OracleRacInstanceInfo>& members, bool remove, std::string& errText)
{
    return writing(errText, remove ? "AdaptersInterface::removeRacInstanceList" : "AdaptersInterface::setRacInstanceList",
                   [&](Session& s) {
                       for (const OracleRacInstanceInfo& r : members) {
                           Entity e;
                           const bool stored = findRacMember(s, r, e);
                           if (remove) {
                               if (stored) removeEntity(s, e.ekey);
                               continue;
                           }
                           if (!stored) {
                               e.kind = kRacMemberKind;
                               e.scope = static_cast<unsigned long>(r.numbers[1]);
                               e.port = static_cast<unsigned long>(r.numbers[2]);
                               e.display = r.texts[0];
                           }
                           e.record = encodeRac(r);
                           put(s, e, stored, true);
                       }
                       return 0;
                   });
}

// The first stored member of the RAC instance on that client.
int racMember(unsigned long racInstanceId, unsigned long clientId, OracleRacInstanceInfo& info,
              std::string& errText, const char* op)
{
    return reading(errText, op, [&](Session& s) {
        Stmt st = s.prepare(kRacMemberOfClient[racInstanceId ? 1 : 0]);
        st.bind(1, kRacMemberKind).bind(2, racInstanceId).bind(3, clientId);
        if (!st.step())
            return failWith(errText, op, YK_DB_NODATA,
                            "RAC instance " + std::to_string(racInstanceId) + " has no member on client " +
                                std::to_string(clientId));
        info = OracleRacInstanceInfo();
        decodeRac(st.text(0), info);
        return 0;
    });
}

int racClientInstance(unsigned long racInstanceId, unsigned long clientId, std::string& name,
                      unsigned long& number, unsigned long& instanceId, std::list<long>& values,
                      std::string& errText)
{
    OracleRacInstanceInfo info;
    int rc = racMember(racInstanceId, clientId, info, errText, "AdaptersInterface::getRacClientInstanceId");
    if (rc) return rc;
    name = info.texts[0];
    number = static_cast<unsigned long>(info.numbers[0]);
    instanceId = static_cast<unsigned long>(info.numbers[3]);
    values.insert(values.end(), std::begin(info.numbers), std::end(info.numbers));
    return 0;
}

// ---------------------------------------------------------------- GUID lists

// The entries of that name (every entry for an empty name), in the order
// they were first stored.
int guidList(const std::string& name, std::list<GUIDNameInfo>& guids, std::string& errText)
{
    return reading(errText, "AdaptersInterface::getGUIDList", [&](Session& s) {
        // Every entry, or those of the name: "+id1" keeps the planner on
        // entity_by_name rather than on the walk of every entry in id order.
        Stmt st = s.prepare(name.empty() ? "SELECT name, guid, record FROM entity WHERE kind=?1 ORDER BY id1"
                                         : "SELECT name, guid, record FROM entity WHERE kind=?1 AND name=?2 ORDER BY +id1");
        st.bind(1, kGuidKind);
        if (!name.empty()) st.bind(2, name);
        while (st.step()) {
            GUIDNameInfo g;
            g.name = st.text(0);
            g.guid = st.text(1);
            RecordReader(st.text(2)).num(g.id).num(g.entityType);
            guids.push_back(std::move(g));
        }
        return 0;
    });
}

// Stores each entry by its GUID (an entry without one is given a new GUID,
// written back into it); a stored entry of that GUID is replaced.
int storeGuidList(std::list<GUIDNameInfo>& guids, std::string& errText)
{
    return writing(errText, "AdaptersInterface::setGUIDList", [&](Session& s) {
        for (GUIDNameInfo& g : guids) {
            if (g.guid.empty()) g.guid = newGuid();
            upsert(s, kGuidKind, true, [&](Entity& e) { return findEntityBy(s, kGuidKind, EntityColumn::Guid, g.guid, e); },
                   [&](Entity& e) {
                       e.guid = g.guid;
                       e.name = g.name;
                       e.record = RecordWriter().num(g.id).num(g.entityType).str();
                   });
        }
        return 0;
    });
}

// The GUID of the first entry of that name (an SMTP address among them).
int guidOfName(const std::string& name, std::string& guid)
{
    std::string ignored;
    return reading(ignored, "AdaptersInterface::getGUIDFromSMTPAdd", [&](Session& s) {
        Entity e;
        if (name.empty() || !findEntityBy(s, kGuidKind, EntityColumn::Name, name, e)) return int(YK_DB_NODATA);
        guid = e.guid;
        return 0;
    });
}

// ---------------------------------------------------------------- kept records

int storeAddInSession(const std::string& text, const std::wstring& wideText, unsigned long number,
                      std::string& errText)
{
    return writing(errText, "AdaptersInterface::setAddInSessionInfo", [&](Session& s) {
        upsert(s, kAddInSessionKind, false, [&](Entity& e) { return findEntity(s, kAddInSessionKind, number, 0, e); },
               [&](Entity& e) {
                   e.id1 = number;
                   e.name = text;
                   e.display = toUtf8(wideText);
               });
        return 0;
    });
}

// The latest data of the four numbers replaces what they held.
int storeVsData(const unsigned long (&keys)[4], const std::string& data, int number)
{
    std::string ignored;
    return writing(ignored, "AdaptersInterface::pushVSData", [&](Session& s) {
        std::string key;
        for (unsigned long k : keys) key += (key.empty() ? "" : ":") + std::to_string(k);
        upsert(s, kVsDataKind, true,
               [&](Entity& e) { return findEntityBy(s, kVsDataKind, EntityColumn::Display, key, e); },
               [&](Entity& e) {
                   e.display = key;
                   e.record = RecordWriter().num(number).text(data).str();
               });
        return 0;
    });
}

int platformInfo(unsigned long key1, unsigned long key2, std::string& text, unsigned long& value)
{
    std::string ignored;
    return reading(ignored, "AdaptersInterface::getPlatformInfo", [&](Session& s) {
        Entity e;
        if (!findEntity(s, kPlatformInfoKind, key1, key2, e)) return int(YK_DB_NODATA);
        RecordReader(e.record).num(value).text(text);
        return 0;
    });
}

int storePlatformInfo(unsigned long key1, unsigned long key2, const std::string& text, unsigned long value)
{
    std::string ignored;
    return writing(ignored, "AdaptersInterface::setPlatformInfo", [&](Session& s) {
        upsert(s, kPlatformInfoKind, false, [&](Entity& e) { return findEntity(s, kPlatformInfoKind, key1, key2, e); },
               [&](Entity& e) {
                   e.id1 = key1;
                   e.id2 = key2;
                   e.record = RecordWriter().num(value).text(text).str();
               });
        return 0;
    });
}

// Removing information that is not stored succeeds.
int removePlatformInfo(unsigned long key1, unsigned long key2)
{
    std::string ignored;
    return writing(ignored, "AdaptersInterface::deletePlatformInfo", [&](Session& s) {
        if (std::int64_t key = entityKey(s, kPlatformInfoKind, key1, key2)) removeEntity(s, key);
        return 0;
    });
}

// Writes the client's stored file of that name into the local file.
int readClientFile(unsigned long clientId, const std::string& localPath, const std::string& name)
{
    std::string ignored;
    std::string content;
    int rc = reading(ignored, "AdaptersInterface::getClientFileContent", [&](Session& s) {
        Entity e;
        if (localPath.empty() || name.empty()) return int(YK_BAD_ARGS);
        if (!findEntityByScopeName(s, kClientFileKind, clientId, name, e)) return int(YK_DB_NODATA);
        RecordReader(e.record).text(content);
        return 0;
    });
    if (rc) return rc;
    std::ofstream out(localPath, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.close();
    return out ? 0 : int(YK_APPMGR_GENERIC_ERROR);
}

// Stores the content of the local file as the client's file of that name.
int storeClientFile(unsigned long clientId, const std::string& localPath, const std::string& name)
{
    if (localPath.empty() || name.empty()) return YK_BAD_ARGS;
    std::ifstream in(localPath, std::ios::binary);
    if (!in) return YK_APPMGR_GENERIC_ERROR;
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) return YK_APPMGR_GENERIC_ERROR;
    std::string ignored;
    return writing(ignored, "AdaptersInterface::setClientFileContent", [&](Session& s) {
        upsert(s, kClientFileKind, true,
               [&](Entity& e) { return findEntityByScopeName(s, kClientFileKind, clientId, name, e); },
               [&](Entity& e) {
                   e.scope = clientId;
                   e.name = name;
                   e.record = RecordWriter().text(content.str()).str();
               });
        return 0;
    });
}

// The names of the files stored for the client of that name, one a line,
// the least recently changed first.
int clientFileList(const std::string& clientName, std::string& result, std::string& errText)
{
    static const char* const op = "AdaptersInterface::getModifiedFileList";
    return reading(errText, op, [&](Session& s) {
        Entity client;
        if (clientName.empty() || !findEntityBy(s, ClientInterfaceType, EntityColumn::Name, clientName, client))
            return failWith(errText, op, YK_CLIENT_NOT_FOUND, "no client \"" + clientName + "\"");
        Stmt st = s.prepare(kClientFiles[client.id1 ? 1 : 0]);
        st.bind(1, kClientFileKind).bind(2, client.id1);
        result.clear();
        while (st.step()) {
            if (!result.empty()) result += '\n';
            result += st.text(0);
        }
        return 0;
    });
}

}  // namespace ykbackend
