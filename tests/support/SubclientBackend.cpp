/*
 * Keeps subclient records, property changes and query answers in memory, and answers the
 * SCInterface slots of the scriptable back end from them. serve installs one lambda per slot, each
 * capturing this, so the store must stay alive while the back end can call them. Every lambda
 * first asks answerFailure for a queued status and for whether to still deliver. It then reads or
 * changes records_, the inherited property storage, history_ or the public query fields. A queued
 * change indicator is spent only by a successful property write or removal.
 */
#include "SubclientBackend.h"

#include "AppMgr/Properties.h"

namespace tb {

void SubclientStore::serve(ScriptableBackend& backend)
{
    backend.on<SCInterface, 2>([this](unsigned long id, std::string& name, unsigned long& flags,
                                      unsigned long& krpId, unsigned long& krpTime, unsigned long& origKrId,
                                      std::string& guid, std::string& err, void*) -> int {
        // deliver starts true so the out-values are filled when nothing is queued; a queued status
        // is still returned ahead of the not-found answer.
        bool deliver = true;
        int status = answerFailure(2, err, deliver);
        auto it = records_.find(id);
        if (deliver && it != records_.end()) {
            name = it->second.name;
            flags = it->second.flags;
            krpId = it->second.krpId;
            krpTime = it->second.krpTime;
            origKrId = it->second.origKrId;
            guid = it->second.guid;
        }
        if (status != 0) return status;
        return it == records_.end() ? YK_SUBCLIENT_NOT_FOUND : 0;
    });
    backend.on<SCInterface, 3>([this](std::string guid, std::string& name, unsigned long& flags,
                                      unsigned long& krpId, unsigned long& krpTime, unsigned long& origKrId,
                                      unsigned long& id, std::string& err, void*) -> int {
        bool deliver = true;
        int status = answerFailure(3, err, deliver);
        // found is overwritten on each match, so when two records share a GUID the one with the
        // highest id wins, since the map is ordered by id.
        const SubclientRecord* found = nullptr;
        for (const auto& r : records_)
            if (r.second.guid == guid) found = &r.second;
        if (deliver && found) {
            name = found->name;
            flags = found->flags;
            krpId = found->krpId;
            krpTime = found->krpTime;
            origKrId = found->origKrId;
            id = found->id;
        }
        if (status != 0) return status;
        return found ? 0 : YK_SUBCLIENT_NOT_FOUND;
    });
    backend.on<SCInterface, 4>([this](unsigned long id, std::string& name, unsigned long& flags, int,
                                      unsigned long krpId, unsigned long krpTime, std::string& err,
                                      void*) -> int {
        // The status is checked before anything is stored, so a failed update leaves the record
        // untouched; records_[id] makes a new record when the id is unknown, keeping guid and
        // origKrId at their stored or default values.
        bool deliver = false;
        int status = answerFailure(4, err, deliver);
        if (status != 0) return status;
        SubclientRecord& r = records_[id];
        r.id = id;
        r.name = name;
        r.flags = flags;
        r.krpId = krpId;
        r.krpTime = krpTime;
        return 0;
    });
    backend.on<SCInterface, 5>([this](unsigned long id, long, std::string& err, PropCallBack* callback,
                                      void*) -> int {
        bool deliver = false;
        int status = answerFailure(5, err, deliver);
        // Properties reach the callback on success, or on failure when the queued failure asks to
        // deliver first; with no properties nothing is called and the status is still returned.
        if (status == 0 || deliver) {
            std::vector<StoredProperty> props = properties(id);
            for (const StoredProperty& p : props)
                callback->getPropertiesCallback(p.name, p.type, p.value, p.propId);
        }
        return status;
    });
    backend.on<SCInterface, 6>([this](unsigned long id, const std::list<const ApplProperty*>& records,
                                      bool pit, std::string& err, void*, int* change) -> int {
        bool deliver = false;
        int status = answerFailure(6, err, deliver);
        if (status != 0) return status;
        for (const ApplProperty* r : records) {
            // Null records are skipped and leave no trace in history_.
            if (!r) continue;
            const unsigned long type = static_cast<unsigned long>(r->getType());
            // Each write is logged before it is stored, so history_ keeps request order, including
            // the preserve-PIT flag.
            history_.push_back({6, r->getNameString(), type, r->getValueString(), pit});
            put(id, r->getNameString(), type, r->getValueString(), r->getPropId());
        }
        // Runs only after every record is handled and only on success, so a failed call never
        // spends a queued change value.
        applyChange(6, change);
        return 0;
    });
    backend.on<SCInterface, 7>([this](unsigned long id, const std::list<const ApplProperty*>& records,
                                      bool pit, std::string& err, void*, int* change) -> int {
        bool deliver = false;
        int status = answerFailure(7, err, deliver);
        if (status != 0) return status;
        for (const ApplProperty* r : records) {
            if (!r) continue;
            history_.push_back({7, r->getNameString(), static_cast<unsigned long>(r->getType()),
                                r->getValueString(), pit});
            remove(id, r->getNameString());
        }
        applyChange(7, change);
        return 0;
    });
    backend.on<SCInterface, 8>([this](unsigned long id, const std::list<std::string>& names, bool pit,
                                      std::string& err, void*, int* change) -> int {
        bool deliver = false;
        int status = answerFailure(8, err, deliver);
        if (status != 0) return status;
        for (const std::string& n : names) {
            // A removal by name has no type or value, so the log entry carries 0 and an empty
            // text.
            history_.push_back({8, n, 0, std::string(), pit});
            remove(id, n);
        }
        applyChange(8, change);
        return 0;
    });
    serveQueries(backend);
}

void SubclientStore::serveQueries(ScriptableBackend& backend)
{
    backend.on<SCInterface, 18>([this](std::string& xml, void*) -> int {
        // These slots have no error-text parameter, so a queued message lands in a local string
        // and is lost.
        std::string err;
        bool deliver = true;
        int status = answerFailure(18, err, deliver);
        // The request is recorded even when the call fails.
        fileTypeRequests.push_back(xml);
        if (deliver) xml = fileTypesAnswer;
        return status;
    });
    backend.on<SCInterface, 19>([this](unsigned long, unsigned long, unsigned long, unsigned long, unsigned long,
                                       unsigned long, bool, std::string& content, std::string& fileTypes,
                                       std::vector<unsigned long>& ids, void*) -> int {
        std::string err;
        bool deliver = true;
        int status = answerFailure(19, err, deliver);
        if (deliver) {
            content = backupSetContent;
            fileTypes = fileTypesAnswer;
            ids.insert(ids.end(), backupSetIds.begin(), backupSetIds.end());
        }
        return status;
    });
    backend.on<SCInterface, 20>([this](unsigned long id, std::vector<RefCopySCInfo>& list, void*) -> int {
        std::string err;
        bool deliver = true;
        int status = answerFailure(20, err, deliver);
        auto it = smartCopies.find(id);
        if (deliver && it != smartCopies.end()) list.insert(list.end(), it->second.begin(), it->second.end());
        return status;
    });
    backend.on<SCInterface, 21>([this](unsigned long number, std::string& text, void*) -> int {
        std::string err;
        bool deliver = false;
        int status = answerFailure(21, err, deliver);
        // Appended only on success; deliver is not consulted here.
        if (status == 0) contentGroups.emplace_back(number, text);
        return status;
    });
}

void SubclientStore::addSubclient(const SubclientRecord& record)
{
    // A record with the same id is replaced whole.
    records_[record.id] = record;
}

const SubclientRecord* SubclientStore::record(unsigned long id) const
{
    auto it = records_.find(id);
    return it == records_.end() ? nullptr : &it->second;
}

void SubclientStore::setChangeIndicator(int slot, int value)
{
    // Values queue per slot: after setChangeIndicator(6, 1) and setChangeIndicator(6, 2), the
    // first successful write stores 1 and the second stores 2.
    changes_[slot].push_back(value);
}

void SubclientStore::applyChange(int slot, int* change)
{
    auto it = changes_.find(slot);
    if (it == changes_.end() || it->second.empty()) return;
    // A value is used up even when the caller passed no indicator.
    if (change) *change = it->second.front();
    it->second.pop_front();
}

void SubclientBackendTest::SetUp()
{
    // The base set-up comes first, so backend() is ready before the store installs its actions.
    BackendTest::SetUp();
    store.serve(backend());
}

void SubclientBackendTest::TearDown()
{
    // The leak check runs before the base teardown.
    EXPECT_EQ(backend().live(), 0) << "interface objects were not released";
    BackendTest::TearDown();
}

}  // namespace tb
