// The subclient classes of the replication agents.
//
// FileReplicationSubClient (application type 84) stands for one replication
// pair, the subclient's id being the pair's id. The pair's fields (state,
// paths, GUIDs, counters, offsets, journal and USN values, mount-point flags)
// are not subclient properties: each is read and written on its own through
// the subclient interface's pair operations, addressed by a numeric field
// code (AppMgr/rows/PairFieldRows.def). Every pair operation fetches the
// interface through the object's own getter (getSCInterface) and never
// repeats on YK_APPMGR_LQSDB_NET_FALLBACK. A write sets the object's
// preserve-PIT flag to its field's value before it fetches the interface and
// leaves it so. A read of a field the pair lacks gives the field's default
// with status 0; any other failure leaves the caller's value as it was.
//
// ReplicationSubclientConfiguration (types 47 and 50) keeps its content as a
// volume map: per volume index an application list, stored as one file
// content entry (type 1) per volume, "<index>" 0x15 "<items>", the items
// encoded with (' ', '+') and joined by blanks. SnapshotVolSubclient (type
// 72) adds a destination volume per index: "<index>" 0x15 "<destination>"
// 0x15 "<items>". The maps are filled from the stored file content the first
// time an operation needs them; a later read only adds indexes the maps lack
// (the first entry of an index wins). The in-memory setters change only
// memory; setVolumeMap writes.
#pragma once

#include <list>
#include <map>
#include <string>
#include <utility>

#include "AppMgr/SubclientConf.h"
#include "AppMgr/SubclientDerivedPropNames.h"

// How a pair field travels: which of the two values carries it and how the
// caller's type becomes it.
enum class YkPairShape {
    Int,   // the number, the int sign-extended; read back as its low 32 bits
    Bool,  // the number, 1 or 0; any number but 0 reads true
    Ulong, // the number as it is
    Wide,  // the text, "%llu" or "%lld"; a text holding no number leaves the value
    Text,  // the text as it is
};

class FileReplicationSubClient : public SubclientConf {
public:
    explicit FileReplicationSubClient(unsigned long subclientId);
    ~FileReplicationSubClient() override;

    // Runs the subclient's deletion (the flag reaches the back end with the
    // next update), then clears the pair's replication job; answers the
    // cleanup's status (the stored status stays that of the deletion).
    int setDeleted(void* ctx) override;

#define YK_PAIR_FIELD(get, set, T, SetArg, code, shape, def, pit) \
    int get(T& value, void* ctx);                                 \
    int set(SetArg value, void* ctx);
#include "AppMgr/rows/PairFieldRows.def"

    // Whether the pair holds any field (absent: false with status 0).
    int doesPairExist(bool& exists, void* ctx);
    // Drop the pair's earlier values / delete the pair's fields.
    int agePairData(void* ctx);
    int purgePairData(void* ctx);

    // An ordinary subclient property ("FLR Out of band sync state", int).
    int getOutOfBandSyncState(int& value, void* ctx);
    int setOutOfBandSyncState(int value, void* ctx);

private:
    template <class T>
    int readPairField(unsigned long code, YkPairShape shape, T& value, const T& def, void* ctx);
    template <class T>
    int writePairField(unsigned long code, YkPairShape shape, const T& value, bool pit, void* ctx);
};

class ReplicationSubclientConfiguration : public SubclientConf {
public:
    using VolumeMap = std::map<int, BackupContent>;

    explicit ReplicationSubclientConfiguration(unsigned long subclientId);
    ~ReplicationSubclientConfiguration() override;

    // Keeps the raw entry in the content cache; a file content entry (type
    // 1) also becomes a volume of the map unless its index is there already.
    void initContentCallback(unsigned long contentType, const std::string& text) override;

    // ---- Virtual operations, in the order of the class's table ----------
    // Appends one volume entry per map entry, in ascending index order.
    virtual void encodeVolMap(BackupContent& out, const VolumeMap& map);
#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL virtual
#define YK_ROW_SECTION(n) ((n) == 1)
#include "AppMgr/rows/ReplicationSubclientRows.def"
#undef YK_ROW_SECTION
    // Loads the content when it is not loaded; on 0 points map at the
    // object's own volume map.
    virtual int getVolumeMap(VolumeMap*& map, void* ctx);
    // Writes the caller's map (a null map: YK_INVALID_DATA, nothing written)
    // or the object's own as the whole file content. Answers the write's
    // status.
    virtual int setVolumeMap(VolumeMap*& map, void* ctx);
    virtual int setVolumeMap(void* ctx);
    // Empties the stored file content; on 0 also the map.
    virtual int clearVolumeMap(void* ctx);
    // The list of one index (an index not held is added with an empty
    // list); a failed load answers its status and leaves the list as it was.
    virtual int getApplicationList(int index, BackupContent& list, void* ctx);
    // In memory only: answers 0.
    virtual int setApplicationList(int index, const BackupContent& list, void* ctx);
    virtual VolumeMap::const_iterator begin();
    virtual VolumeMap::const_iterator end();
    // The entry at `it` and `it` advanced; at the map's end a default entry,
    // the iterator unchanged.
    virtual VolumeMap::value_type getNextVolItem(VolumeMap::const_iterator& it);
#define YK_ROW_SECTION(n) ((n) == 2)
#include "AppMgr/rows/ReplicationSubclientRows.def"
#undef YK_ROW_SECTION
    // Appends the ids of the subclients whose content overlaps this one's.
    virtual int getOverlappingSubclientList(std::list<unsigned long>& ids, void* ctx);
#define YK_ROW_SECTION(n) ((n) == 3)
#include "AppMgr/rows/ReplicationSubclientRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"

protected:
    // Loads the content when it is not loaded; the load's status.
    int loadVolumes(void* ctx);
    // Writes the entries as the whole file content; the write's status.
    int writeEntries(const BackupContent& entries, void* ctx);
    // The first (or past-the-end) entry of one of the maps, the content
    // loaded first when it is not (a failed load leaves the map as it is).
    template <class M>
    typename M::const_iterator loadedEdge(const M& map, bool first)
    {
        clearErrors();
        loadVolumes(nullptr);
        return first ? map.cbegin() : map.cend();
    }
    // The entry at `it` and `it` advanced; at the map's end a default entry,
    // `it` unchanged.
    template <class M>
    static typename M::value_type nextEntry(const M& map, typename M::const_iterator& it)
    {
        if (it == map.cend()) return typename M::value_type();
        return *it++;
    }

    VolumeMap volumeMap_;
};

class SnapshotVolSubclient : public ReplicationSubclientConfiguration {
public:
    using DestinationMap = std::map<int, std::string>;

    explicit SnapshotVolSubclient(unsigned long subclientId);
    ~SnapshotVolSubclient() override;

    // A file content entry fills both maps (first entry of an index wins).
    void initContentCallback(unsigned long contentType, const std::string& text) override;
    // Entries written for this class always carry a destination (from the
    // object's destination map), so the map form writes what it reads.
    void encodeVolMap(BackupContent& out, const VolumeMap& map) override;
    // A destination or item holding the byte 0x15 could not be read back:
    // YK_INVALID_DATA, nothing written.
    int setVolumeMap(VolumeMap*& map, void* ctx) override;
    int setVolumeMap(void* ctx) override;
    int clearVolumeMap(void* ctx) override;

    // ---- Virtual operations of this class, in table order ---------------
    virtual void encodeVolMap(BackupContent& out, const VolumeMap& map, const DestinationMap& destinations);
    // The associated agent ids ("Associated ZIP Plx List"): the reader
    // appends to the caller's list.
    virtual int getAssociatedPlxList(std::list<unsigned long>& ids, void* ctx);
    virtual int setAssociatedPlxList(std::list<unsigned long> ids, void* ctx);
    virtual DestinationMap::const_iterator destVolbegin();
    virtual DestinationMap::const_iterator destVolend();
    virtual DestinationMap::value_type getNextDestVolItem(DestinationMap::const_iterator& it);
    virtual int getDestinationVol(int index, std::string& destination, void* ctx);
    // In memory only: answers 0.
    virtual int setDestinationVol(int index, std::string destination, void* ctx);

private:
    // 0, or YK_INVALID_DATA with its text when a destination of `map`'s
    // indexes or an item holds the entry separator.
    int refuseSeparators(const VolumeMap& map);

    DestinationMap destinations_;
};
