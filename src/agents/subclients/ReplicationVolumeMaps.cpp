// The replication and snapshot-volume subclients: volume maps kept as file
// content entries, the replication settings, the overlap query and the
// associated agent list.
#include <algorithm>
#include <string>
#include <vector>

#include "AppMgr/DerivedProperties.h"
#include "AppMgr/ReplicationSubclients.h"
#include "EvDebug.h"
#include "agents/subclients/IdListCodec.h"
#include "entities/SubclientInternal.h"

namespace {

namespace names {
// Every name row of the .def becomes a std::string constant inside names, shared and unit-local
// alike, so this unit holds its own copies.
#define YK_PROPNAME_SHARED(id, literal) const std::string id = literal;
#define YK_PROPNAME_UNIT(id, literal) const std::string id = literal;
#include "names/SubclientDerivedPropNames.def"
using ::YK_NOT_ALLOW_INCREMENTAL;
using ::YK_REPLICATION_POLICY;
}  // namespace names
using namespace names;

// The separator of the fields of a volume entry.
constexpr char kFieldSeparator = '\x15';
// The content type whose entries carry volume maps; entries of any other type reach only the base
// callback.
constexpr unsigned long kFileContent = 1;
// The property name that holds the associated id list, shared by getAssociatedPlxList and
// setAssociatedPlxList.
const char* const kAssociatedPlxList = "Associated ZIP Plx List";
const char* const kSnapshotCallback = "SnapshotVolSubclient::initContentCallback";

// An item as it stands in an entry: encoded with (' ', '+'); an item that
// needs no escaping is taken as it is.
void appendEncoded(const std::string& item, std::string& text)
{
    // An item is copied raw only when it is non-empty, does not start with a backquote and holds
    // no blank or plus. For example, "data1" goes as it is, while "my dir", "a+b" and the empty
    // item are encoded.
    if (!item.empty() && item[0] != '`' && item.find_first_of(" +") == std::string::npos) {
        text += item;
        return;
    }
    // The encoding works on a copy because the item is const and transform_string_encode takes a
    // modifiable string.
    std::string encoded = item;
    text += transform_string_encode(encoded, prop_no_char, prop_yes_char);
}

// The items encoded and joined by blanks, appended to text.
void appendItems(const BackupContent& items, std::string& text)
{
    bool first = true;
    // A null entry is written as an empty item, so n entries always give n-1 blanks and read back
    // as n items.
    for (const std::string* item : items.getList()) {
        if (!first) text += prop_delimiter;
        appendEncoded(item ? *item : std::string(), text);
        first = false;
    }
}

// Appends the items of an item text (none for the empty text), decoded, in
// order: k blanks give k+1 items.
void decodeItems(const char* begin, const char* end, BackupContent& items)
{
    // A trailing blank yields one more, empty item. For example, "a " decodes to "a" and "", while
    // "" yields nothing.
    if (begin == end) return;
    std::string part;
    for (const char* start = begin;; ) {
        const char* blank = std::find(start, end, prop_delimiter);
        part.assign(start, blank);
        // Only an escape or a leading backquote changes in decoding.
        if (part.empty() || part[0] == '`' || part.find(prop_yes_char) != std::string::npos)
            transform_string_decode(part, prop_no_char, prop_yes_char);
        items.addToContent(part);
        if (blank == end) break;
        start = blank + 1;
    }
}

// Decimal text of a volume index, the form that initContentCallback reads back with fromString.
std::string indexText(int index)
{
    std::string text;
    BasicConversion::toString(index, text);
    return text;
}

// Text holding the field separator would split a volume entry in the wrong place when it is read
// back.
bool holdsSeparator(const std::string& text) { return text.find(kFieldSeparator) != std::string::npos; }

}  // namespace

// ---- ReplicationSubclientConfiguration --------------------------------------

ReplicationSubclientConfiguration::ReplicationSubclientConfiguration(unsigned long subclientId)
    : SubclientConf(subclientId)
{
}

ReplicationSubclientConfiguration::~ReplicationSubclientConfiguration() = default;

// "<index>" 0x15 "<items>": the index read from the text before the first
// separator (0 when it holds no number), the items from everything after it.
void ReplicationSubclientConfiguration::initContentCallback(unsigned long contentType, const std::string& text)
{
    // The base callback runs first for every entry, whatever its type.
    SubclientConf::initContentCallback(contentType, text);
    if (contentType != kFileContent) return;
    // The number ends at the separator, which cannot belong to it.
    int index = 0;
    BasicConversion::fromString(index, text.c_str());
    // try_emplace keeps the first entry for an index, so a later entry with the same index neither
    // replaces nor extends its items. An entry without a separator still gets its index, with an
    // empty item list.
    auto volume = volumeMap_.try_emplace(index);
    if (!volume.second) return;
    const std::string::size_type separator = text.find(kFieldSeparator);
    if (separator != std::string::npos)
        decodeItems(text.data() + separator + 1, text.data() + text.size(), volume.first->second);
}

// Produces one content entry per volume, in map order. For example, index 2 with items "a" and "b"
// gives "2", 0x15, "a b".
void ReplicationSubclientConfiguration::encodeVolMap(BackupContent& out, const VolumeMap& map)
{
    std::string text;
    for (const auto& volume : map) {
        text = indexText(volume.first);
        text += kFieldSeparator;
        appendItems(volume.second, text);
        out.addToContent(text);
    }
}

int ReplicationSubclientConfiguration::loadVolumes(void* ctx)
{
    // Content is loaded only once. After that, status_ is returned as it stands, without calling
    // initContent again.
    if (!isContentInitialized()) status_ = initContent(ctx, true, false);
    return status_;
}

int ReplicationSubclientConfiguration::writeEntries(const BackupContent& entries, void* ctx)
{
    // Both setVolumeMap and clearVolumeMap write through here; clearVolumeMap passes an empty
    // entry list.
    return updateFiles(entries, BackupContent(), ctx, nullptr);
}

int ReplicationSubclientConfiguration::getVolumeMap(VolumeMap*& map, void* ctx)
{
    clearErrors();
    // On success, map points at the member map, so it stays valid only while this object lives and
    // it reflects later setApplicationList edits.
    if (loadVolumes(ctx) == 0) map = &volumeMap_;
    return status_;
}

int ReplicationSubclientConfiguration::setVolumeMap(VolumeMap*& map, void* ctx)
{
    clearErrors();
    // A null map is refused, and the invalid-data status and its text are stored on the object.
    if (map == nullptr) return storeStatus(YK_INVALID_DATA, ykStatusText(YK_INVALID_DATA));
    return guarded("ReplicationSubclientConfiguration::setVolumeMap", [&] {
        BackupContent entries;
        // The given map is encoded and written, but volumeMap_ is not updated here unless map
        // points at it.
        encodeVolMap(entries, *map);
        return writeEntries(entries, ctx);
    });
}

int ReplicationSubclientConfiguration::setVolumeMap(void* ctx)
{
    VolumeMap* own = &volumeMap_;
    // The qualified call always runs this class's set, even on an object of a derived class.
    return ReplicationSubclientConfiguration::setVolumeMap(own, ctx);
}

int ReplicationSubclientConfiguration::clearVolumeMap(void* ctx)
{
    clearErrors();
    return guarded("ReplicationSubclientConfiguration::clearVolumeMap", [&] {
        const int status = writeEntries(BackupContent(), ctx);
        // The cached map is emptied only after the write has succeeded, so a failed clear leaves
        // volumeMap_ as it was.
        if (status == 0) volumeMap_.clear();
        return status;
    });
}

int ReplicationSubclientConfiguration::getApplicationList(int index, BackupContent& list, void* ctx)
{
    clearErrors();
    return guarded("ReplicationSubclientConfiguration::getApplicationList", [&] {
        const int status = loadVolumes(ctx);
        // operator[] inserts an empty list for an unknown index. The caller then gets an empty
        // list, and that index stays in the map, where a later setVolumeMap writes it.
        if (status == 0) list = volumeMap_[index];
        return status;
    });
}

int ReplicationSubclientConfiguration::setApplicationList(int index, const BackupContent& list, void*)
{
    return guarded("ReplicationSubclientConfiguration::setApplicationList", [&] {
        // Changes only the in-memory map; nothing is stored until setVolumeMap is called.
        volumeMap_[index] = list;
        return 0;
    });
}

ReplicationSubclientConfiguration::VolumeMap::const_iterator ReplicationSubclientConfiguration::begin()
{
    return loadedEdge(volumeMap_, true);
}

ReplicationSubclientConfiguration::VolumeMap::const_iterator ReplicationSubclientConfiguration::end()
{
    return loadedEdge(volumeMap_, false);
}

ReplicationSubclientConfiguration::VolumeMap::value_type ReplicationSubclientConfiguration::getNextVolItem(
    VolumeMap::const_iterator& it)
{
    return nextEntry(volumeMap_, it);
}

// The overlap query takes the object's own interface getter and never
// repeats; like the pair road it leaves the record's looked-up mark alone.
int ReplicationSubclientConfiguration::getOverlappingSubclientList(std::list<unsigned long>& ids, void* ctx)
{
    return scCall(YK_ACCESS_READ, "ReplicationSubclientConfiguration::getOverlappingSubclientList")
        .directRoad()
        .run([&](SCInterface& sc) { return sc.readOverlappingSubclients(subclientId_, ids, errorText_, ctx); });
}

#include "AppMgr/rows/YkRowsDefine.h"
#include "AppMgr/rows/ReplicationSubclientRows.def"

// ---- SnapshotVolSubclient ---------------------------------------------------

SnapshotVolSubclient::SnapshotVolSubclient(unsigned long subclientId)
    : ReplicationSubclientConfiguration(subclientId)
{
}

SnapshotVolSubclient::~SnapshotVolSubclient() = default;

// "<index>" 0x15 "<destination>" 0x15 "<items>"; parts after the third are
// ignored, missing ones are empty (and logged). An empty entry holds no
// index and is skipped.
void SnapshotVolSubclient::initContentCallback(unsigned long contentType, const std::string& text)
{
    // Every entry is logged, before any filtering by type.
    EvDebug log;
    log.Debug(kSnapshotCallback, "Params[%lu][%s]", contentType, text.c_str());
    SubclientConf::initContentCallback(contentType, text);
    if (contentType != kFileContent || text.empty()) return;
    StringParser parser(text, kFieldSeparator);
    const std::vector<std::string>& parts = parser.getComponents(0);
    // Too few parts are logged but still used. One part gives an index with no items and an empty
    // destination; two parts give a destination but no items.
    const std::size_t n = parts.size();
    if (n < 3) log.Error(kSnapshotCallback, "Parsing incomplete. Only %zu of 3 members parsed from [%s]", n, text.c_str());
    int index = 0;
    BasicConversion::fromString(index, parts[0]);
    // Items are decoded only when the index is new, so a repeated index keeps the items of its
    // first entry.
    auto volume = volumeMap_.try_emplace(index);
    if (volume.second && n >= 3) decodeItems(parts[2].data(), parts[2].data() + parts[2].size(), volume.first->second);
    destinations_.emplace(index, n >= 2 ? parts[1] : std::string());
}

void SnapshotVolSubclient::encodeVolMap(BackupContent& out, const VolumeMap& map)
{
    // Pairs each volume with the destination cached for its index in destinations_.
    encodeVolMap(out, map, destinations_);
}

void SnapshotVolSubclient::encodeVolMap(BackupContent& out, const VolumeMap& map, const DestinationMap& destinations)
{
    std::string text;
    for (const auto& volume : map) {
        // A volume with no destination gets an empty middle field, so both separators are still
        // written, for example "4", 0x15, 0x15, then the items.
        const auto destination = destinations.find(volume.first);
        text = indexText(volume.first);
        text += kFieldSeparator;
        if (destination != destinations.end()) text += destination->second;
        text += kFieldSeparator;
        appendItems(volume.second, text);
        out.addToContent(text);
    }
}

int SnapshotVolSubclient::refuseSeparators(const VolumeMap& map)
{
    // If any destination or item of a volume holds 0x15, the whole map is refused, because it
    // would split into extra fields when read back. Destinations are checked only for indexes that
    // the map holds.
    for (const auto& volume : map) {
        const auto destination = destinations_.find(volume.first);
        bool refused = destination != destinations_.end() && holdsSeparator(destination->second);
        // Null items pass, and once refused is true it stays true.
        for (const std::string* item : volume.second.getList()) refused = refused || (item && holdsSeparator(*item));
        if (refused) return storeStatus(YK_INVALID_DATA, ykStatusText(YK_INVALID_DATA));
    }
    return 0;
}

int SnapshotVolSubclient::setVolumeMap(VolumeMap*& map, void* ctx)
{
    clearErrors();
    // A null map skips the check and is then refused by the base set.
    if (map != nullptr) {
        const int refused = guarded("SnapshotVolSubclient::setVolumeMap", [&] { return refuseSeparators(*map); });
        if (refused != 0) return refused;
    }
    return ReplicationSubclientConfiguration::setVolumeMap(map, ctx);
}

int SnapshotVolSubclient::setVolumeMap(void* ctx)
{
    VolumeMap* own = &volumeMap_;
    // Goes through this class's set, so the in-memory map is checked for separators too.
    return SnapshotVolSubclient::setVolumeMap(own, ctx);
}

int SnapshotVolSubclient::clearVolumeMap(void* ctx)
{
    const int status = ReplicationSubclientConfiguration::clearVolumeMap(ctx);
    // Destinations are dropped only when the volume clear has succeeded.
    if (status == 0) destinations_.clear();
    return status;
}

int SnapshotVolSubclient::getAssociatedPlxList(std::list<unsigned long>& ids, void* ctx)
{
    std::string text;
    const int status = getPropByName(kAssociatedPlxList, text, ctx);
    // The id list is decoded only when the read has succeeded.
    if (status == 0) subclients::decodeIdList(text, ids);
    return status;
}

int SnapshotVolSubclient::setAssociatedPlxList(std::list<unsigned long> ids, void* ctx)
{
    // Stored as one string row under the same name that getAssociatedPlxList reads.
    return rowSet<std::string>(kAssociatedPlxList, APPMGR_PROP_STRING, subclients::encodeIdList(ids), ctx);
}

SnapshotVolSubclient::DestinationMap::const_iterator SnapshotVolSubclient::destVolbegin()
{
    return loadedEdge(destinations_, true);
}

SnapshotVolSubclient::DestinationMap::const_iterator SnapshotVolSubclient::destVolend()
{
    return loadedEdge(destinations_, false);
}

SnapshotVolSubclient::DestinationMap::value_type SnapshotVolSubclient::getNextDestVolItem(
    DestinationMap::const_iterator& it)
{
    return nextEntry(destinations_, it);
}

int SnapshotVolSubclient::getDestinationVol(int index, std::string& destination, void* ctx)
{
    clearErrors();
    return guarded("SnapshotVolSubclient::getDestinationVol", [&] {
        const int status = loadVolumes(ctx);
        // operator[] creates an empty destination for an unknown index. It is written only if the
        // volume map also holds that index, since encodeVolMap iterates over volumes.
        if (status == 0) destination = destinations_[index];
        return status;
    });
}

int SnapshotVolSubclient::setDestinationVol(int index, std::string destination, void*)
{
    return guarded("SnapshotVolSubclient::setDestinationVol", [&] {
        // Changes only memory; a destination holding 0x15 is refused at the next setVolumeMap.
        destinations_[index] = std::move(destination);
        return 0;
    });
}
