/*
 * Serves three subclient-interface slots from in-memory maps: pair fields keyed by (pair, code)
 * for reads and writes, and the overlap lists for lookups of overlapping subclients. Each handler
 * first takes the slot's next scripted failure from a per-slot queue, and a taken failure answers
 * before the store is touched. Reads and writes are logged before that check, so the logs include
 * failed calls. clear() resets fields, failures and logs, but leaves overlaps as they are.
 */
#include "PairFieldStore.h"

#include <list>

#include "AppMgr/SubclientInterface.h"

namespace tb {

void PairFieldStore::serve(ScriptableBackend& backend)
{
    backend.on<SCInterface, 15>([this](unsigned long pairId, unsigned long code, unsigned long& number,
                                       std::string& text, std::string& err, unsigned long refTime, void*) -> int {
        // Logged before the failure check, so reads() also lists calls that a queued failure
        // answered.
        reads_.push_back({pairId, code, refTime});
        int status = 0;
        if (takeFailure(15, status, err)) return status;
        const PairFieldValue* v = find(pairId, code);
        // An absent (pair, code) leaves number and text exactly as the caller passed them.
        if (!v) return YK_PROP_NOT_FOUND;
        number = v->number;
        text = v->text;
        return 0;
    });
    backend.on<SCInterface, 16>([this](unsigned long pairId, unsigned long code, unsigned long number,
                                       const std::string& text, std::string& err, bool pit, void*) -> int {
        // Logged before the failure check, like reads, with the preserve-PIT flag as received.
        writes_.push_back({pairId, code, number, text, pit});
        int status = 0;
        if (takeFailure(16, status, err)) return status;
        put(pairId, code, number, text);
        return 0;
    });
    backend.on<SCInterface, 13>([this](unsigned long id, std::list<unsigned long>& ids, std::string& err,
                                       void*) -> int {
        int status = 0;
        if (takeFailure(13, status, err)) return status;
        auto it = overlaps.find(id);
        // Appends rather than replaces, so entries already in the caller's list stay; an unknown
        // id answers 0 with the list unchanged.
        if (it != overlaps.end()) ids.insert(ids.end(), it->second.begin(), it->second.end());
        return 0;
    });
}

void PairFieldStore::put(unsigned long pairId, unsigned long code, unsigned long number, const std::string& text)
{
    fields_[{pairId, code}] = PairFieldValue{number, text};
}

const PairFieldValue* PairFieldStore::find(unsigned long pairId, unsigned long code) const
{
    auto it = fields_.find({pairId, code});
    // The pointer stays valid until that entry is erased or the map cleared, since std::map nodes
    // do not move.
    return it == fields_.end() ? nullptr : &it->second;
}

void PairFieldStore::clear()
{
    // overlaps is not cleared here.
    fields_.clear();
    failures_.clear();
    writes_.clear();
    reads_.clear();
}

// Failures queue per slot in order, e.g. two fail(16, 5) calls make the next two writes answer 5.
void PairFieldStore::fail(int slot, int status, const std::string& text) { failures_[slot].push_back({status, text}); }

bool PairFieldStore::takeFailure(int slot, int& status, std::string& text)
{
    auto it = failures_.find(slot);
    if (it == failures_.end() || it->second.empty()) return false;
    status = it->second.front().first;
    // An empty text leaves the caller's error text untouched.
    if (!it->second.front().second.empty()) text = it->second.front().second;
    it->second.pop_front();
    return true;
}

}  // namespace tb
