// The replication-pair operations of the subclient interface, for tests.
//
// PairFieldStore keeps pair fields in memory and serves:
//   15 readPairField   the stored number and text of (pair, code);
//                      YK_PROP_NOT_FOUND when the pair has none
//   16 writePairField  stores number and text under (pair, code)
//   13 readOverlappingSubclients  appends overlaps[subclient id]
// Every write that reached the store is kept in writes(), failed ones
// included, with the preserve-PIT flag it carried; every read in reads()
// with its reference time. fail(slot, status, text) makes the next call of
// that slot answer status (text into the error text) without touching the
// store or the caller's values.
// Usage:
//   tb::PairFieldStore pairs;
//   pairs.serve(backend());                 // after install()
//   pairs.put(7, 1, 5, "");                 // pair 7, field 1 holds 5
//   pairs.fail(16, 0x1234, "locked");
#pragma once

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ScriptableBackend.h"

namespace tb {

struct PairFieldValue {
    unsigned long number = 0;
    std::string text;
};

struct PairFieldWrite {
    unsigned long pairId;
    unsigned long code;
    unsigned long number;
    std::string text;
    bool preservePIT;
};

struct PairFieldRead {
    unsigned long pairId;
    unsigned long code;
    unsigned long refTime;
};

class PairFieldStore {
public:
    void serve(ScriptableBackend& backend);

    void put(unsigned long pairId, unsigned long code, unsigned long number, const std::string& text);
    // The stored value of (pair, code), or null.
    const PairFieldValue* find(unsigned long pairId, unsigned long code) const;
    void clear();
    void fail(int slot, int status, const std::string& text = {});

    const std::vector<PairFieldWrite>& writes() const { return writes_; }
    const std::vector<PairFieldRead>& reads() const { return reads_; }

    std::map<unsigned long, std::vector<unsigned long>> overlaps;

private:
    bool takeFailure(int slot, int& status, std::string& text);

    std::map<std::pair<unsigned long, unsigned long>, PairFieldValue> fields_;
    std::map<int, std::deque<std::pair<int, std::string>>> failures_;
    std::vector<PairFieldWrite> writes_;
    std::vector<PairFieldRead> reads_;
};

}  // namespace tb
