// The file-system subclient classes: constructors, one definition per row of
// AppMgr/rows/FileSystemSubclientRows.def (one call of Subclient::RowAccess
// each) and the operations written by hand.
#include "AppMgr/FileSystemSubclients.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <string>
#include <strings.h>
#include <cstdint>
#include <vector>

#include "AppMgr/ykGlobalParam.h"
#include "EvDebug.h"
#include "agents/subclients/FileSystemSubclientNames.h"

// ---------------------------------------------------------------- names

namespace {

// The release of the Ruvadare above which file-system backups use the DC
// (and below or at which the change journal).
constexpr unsigned long kLastChangeJournalRelease = 14;
// Modes of "Use VSS Options".
constexpr int kVssModeSystemState = 1;
constexpr int kVssModeOpenFilesOnly = 2;
constexpr int kVssModeLiveVolume = 3;
// The one filter list a NAS subclient writes.
constexpr int kNasFilterType = 3;
}  // namespace

const std::string NTAPMovariSubclientConfiguration::YK_PROP_NTAP_MV_USER_NAME = "NTAP MV user name";
const std::string NTAPMovariSubclientConfiguration::YK_PROP_NTAP_MV_USER_PASSWORD = "NTAP MV password";

// ---------------------------------------------------------------- classes

#define YK_FS_CLASS(Class, Base)                                   \
    Class::Class(unsigned long subclientId) : Base(subclientId) {} \
    Class::~Class() = default;
YK_FS_CLASS(Win2KFsSubclientConfiguration, SubclientConf)
YK_FS_CLASS(WinXPFsSubclientConfiguration, Win2KFsSubclientConfiguration)
YK_FS_CLASS(WinDotNetFsSubclientConfiguration, WinXPFsSubclientConfiguration)
YK_FS_CLASS(NASFsSubclientConfiguration, SubclientConf)
YK_FS_CLASS(CenteraFsSubclientConfiguration, NASFsSubclientConfiguration)
YK_FS_CLASS(UnixProxyHostSubclientConfiguration, ProxyHostSubclientConfiguration)
YK_FS_CLASS(SANVolWin2KSubclientConfiguration, SubclientConf)
YK_FS_CLASS(SANVolUnixSubclientConfiguration, SubclientConf)
YK_FS_CLASS(GranADSubclientConfiguration, SubclientConf)
YK_FS_CLASS(ImageWinFSSubclient, SubclientConf)
YK_FS_CLASS(WinFSMovariSubclientConfiguration, SubclientConf)
YK_FS_CLASS(UnixFSMovariSubclientConfiguration, WinFSMovariSubclientConfiguration)
YK_FS_CLASS(NTAPMovariSubclientConfiguration, WinFSMovariSubclientConfiguration)
YK_FS_CLASS(FsSnapSubclientConfiguration, SubclientConf)
YK_FS_CLASS(SRMAgentSubClientConfiguration, SubclientConf)
#undef YK_FS_CLASS

ProxyHostSubclientConfiguration::ProxyHostSubclientConfiguration(unsigned long subclientId)
    : SubclientConf(subclientId)
{
}
ProxyHostSubclientConfiguration::~ProxyHostSubclientConfiguration()
{
    cleanUpBackupContent(alternatePaths);
    cleanUpBackupContent(files);
}

MiningSubclientConf::MiningSubclientConf(unsigned long subclientId) : SubclientConf(subclientId) {}
MiningSubclientConf::~MiningSubclientConf() = default;

// ---------------------------------------------------------------- table rows

#include "AppMgr/rows/YkRowsDefine.h"
#include "AppMgr/rows/FileSystemSubclientRows.def"

// ---------------------------------------------------------------- Windows file systems

// "Use Shadow Copy" as stored; absent, a system-state subclient reports true
// and, when the object reads the present, gets it written true (it reports
// true even when that write fails, which is logged); any other reports
// false.
int Win2KFsSubclientConfiguration::readShadowCopy(bool& value, void* ctx)
{
    const int status =
        RowAccess::get<bool, YkAbsent::Keep, YkHow::Plain>(*this, ykfs::YK_USE_SHADOW_COPY, APPMGR_PROP_BOOL, value,
                                                           false, 0, ctx);
    if (status != YK_PROP_NOT_FOUND) return status;
    bool systemState = false;
    isSystemStateSubclient(systemState, ctx);
    if (systemState) {
        const int written = writeBackDefault(0, [&] { return setUseShadowCopy(ctx); });
        if (written != 0 && g_ptrLogWriter)
            g_ptrLogWriter->write(3, __PRETTY_FUNCTION__, __LINE__,
                                  "Failed [%d] to store the shadow-copy default of system-state subclient [%lu]",
                                  written, subclientId_);
    }
    value = systemState;
    clearErrors();
    return 0;
}

int Win2KFsSubclientConfiguration::isUseShadowCopy(bool& value, void* ctx) { return readShadowCopy(value, ctx); }

int Win2KFsSubclientConfiguration::get90OldUseShadowCopy(bool& value, void* ctx) { return readShadowCopy(value, ctx); }

// The stored status and text stay as they are until the write replaces them.
int Win2KFsSubclientConfiguration::set90OldUseShadowCopy(bool value, void* ctx)
{
    return guarded("Win2KFsSubclientConfiguration::set90OldUseShadowCopy", [&] {
        return ykrows::writeRow<bool>(*this, ykfs::YK_USE_SHADOW_COPY, APPMGR_PROP_BOOL, value, ctx);
    });
}

int Win2KFsSubclientConfiguration::releaseDecides(const std::string& name, bool upTo14, bool& value, void* ctx)
{
    const int status = RowAccess::get<bool, YkAbsent::Keep, YkHow::Plain>(*this, name, APPMGR_PROP_BOOL, value,
                                                                          false, 0, ctx);
    if (status != YK_PROP_NOT_FOUND) return status;
    clearErrors();
    unsigned long release = 0;
    YKGlobalParam globals;
    const int asked = globals.getZSFirstReleaseId(release, nullptr);
    if (asked != 0) {
        value = false;
        return storeStatus(asked, globals.getErrorString());
    }
    value = upTo14 ? release <= kLastChangeJournalRelease : release > kLastChangeJournalRelease;
    return status_ = 0;
}

int Win2KFsSubclientConfiguration::isUseChangeJournal(bool& value, void* ctx)
{
    return releaseDecides(ykfs::YK_PROP_USE_CHG_JOURNAL, true, value, ctx);
}

int Win2KFsSubclientConfiguration::isUseDCforBackup(bool& value, void* ctx)
{
    return releaseDecides(ykfs::YK_PROP_USE_DC_FOR_FS_BACKUPS, false, value, ctx);
}

int Win2KFsSubclientConfiguration::getUseVSSCommonOptions(int& value, void* ctx)
{
    const int status =
        RowAccess::get<int, YkAbsent::Keep, YkHow::Plain>(*this, ykfs::kUseVSSOptions, APPMGR_PROP_INT, value, 0, 0, ctx);
    if (status != YK_PROP_NOT_FOUND) return status;
    bool systemState = false;
    isSystemStateSubclient(systemState, ctx);
    value = systemState ? kVssModeSystemState : kVssModeLiveVolume;
    clearErrors();
    return 0;
}

int Win2KFsSubclientConfiguration::isForOpenFilesOnly(bool& value, void* ctx)
{
    int mode = 0;
    const int status = getUseVSSCommonOptions(mode, ctx);
    value = mode == kVssModeOpenFilesOnly;
    return status;
}

int Win2KFsSubclientConfiguration::isBackupFromLiveVolume(bool& value, void* ctx)
{
    int mode = 0;
    const int status = getUseVSSCommonOptions(mode, ctx);
    value = mode == kVssModeLiveVolume;
    return status;
}

// "Use Shadow Copy" false, then the mode: both writes are made and the first
// failure, with its text, is the answer.
int Win2KFsSubclientConfiguration::setVssModeAfterShadowCopyOff(int mode, void* ctx)
{
    clearErrors();
    const int first = set90OldUseShadowCopy(false, ctx);
    return alsoWrite(first, [&] { return setUseVSSCommonOptions(mode, ctx); });
}

// The mode `from` becomes `to`; any other mode is left as it is.
int Win2KFsSubclientConfiguration::switchVssModeOff(int from, int to, void* ctx)
{
    int mode = 0;
    const int status = getUseVSSCommonOptions(mode, ctx);
    if (status != 0 || mode != from) return status;
    return setUseVSSCommonOptions(to, ctx);
}

int Win2KFsSubclientConfiguration::setForOpenFilesOnly(bool value, void* ctx)
{
    return value ? setVssModeAfterShadowCopyOff(kVssModeOpenFilesOnly, ctx)
                 : switchVssModeOff(kVssModeOpenFilesOnly, kVssModeLiveVolume, ctx);
}

int Win2KFsSubclientConfiguration::setBackupFromLiveVolume(bool value, void* ctx)
{
    return value ? setVssModeAfterShadowCopyOff(kVssModeLiveVolume, ctx)
                 : switchVssModeOff(kVssModeLiveVolume, kVssModeSystemState, ctx);
}

// ---------------------------------------------------------------- network-attached storage

int NASFsSubclientConfiguration::updateFilters(int type, const BackupContent& add, const BackupContent& del, void* ctx,
                                               int* errs)
{
    clearErrors();
    if (type != kNasFilterType) return 0;
    return SubclientConf::updateFilters(type, add, del, ctx, errs);
}

// ---------------------------------------------------------------- file-system archiving

int WinFSMovariSubclientConfiguration::getSRMactionSubClient(unsigned long& first, unsigned long& second, void* ctx)
{
    clearErrors();
    return scCall(YK_ACCESS_READ, "WinFSMovariSubclientConfiguration::getSRMactionSubClient")
        .directRoad()
        .run([&](SCInterface& sc) {
            first = subclientId_;
            return sc.readSRMActionSubclient(first, second, errorText_, ctx);
        });
}

// ---------------------------------------------------------------- proxy hosts

namespace {

// The first match of a path under the content's case rule: the stored paths
// hashed in place (ASCII-folded when case does not count) into an open
// table of positions, built once per call; the first of equal paths is kept.
// No key is copied, so building costs one pass over the paths.
class PathIndex {
public:
    PathIndex(const std::vector<const std::string*>& paths, bool exact) : paths_(paths), exact_(exact)
    {
        for (int c = 0; c < 256; ++c) fold_[c] = static_cast<unsigned char>(exact ? c : std::tolower(c));
        std::size_t capacity = 16;
        while (capacity < paths.size() * 2) capacity *= 2;
        mask_ = capacity - 1;
        slots_.assign(capacity, kEmpty);
        for (std::size_t i = 0; i < paths.size(); ++i) {
            std::size_t slot = hash(*paths[i]) & mask_;
            for (;; slot = (slot + 1) & mask_) {
                if (slots_[slot] == kEmpty) {
                    slots_[slot] = i;
                    break;
                }
                if (same(*paths_[slots_[slot]], *paths[i])) break;  // an earlier equal path stays
            }
        }
    }
    // The position of the path, or npos.
    std::size_t find(const std::string& path) const
    {
        for (std::size_t slot = hash(path) & mask_;; slot = (slot + 1) & mask_) {
            if (slots_[slot] == kEmpty) return std::string::npos;
            if (same(*paths_[slots_[slot]], path)) return slots_[slot];
        }
    }
    bool same(const std::string& a, const std::string& b) const
    {
        return exact_ ? a == b : strcasecmp(a.c_str(), b.c_str()) == 0;
    }

private:
    static constexpr std::size_t kEmpty = std::string::npos;
    // FNV-1a over the bytes, folded as strcasecmp folds them when case does
    // not count, so that texts equal under the rule hash alike.
    std::size_t hash(const std::string& text) const
    {
        std::uint64_t h = 14695981039346656037ull;
        for (unsigned char c : text) {
            h ^= fold_[c];
            h *= 1099511628211ull;
        }
        return static_cast<std::size_t>(h ^ (h >> 32));
    }
    const std::vector<const std::string*>& paths_;
    bool exact_;
    std::size_t mask_ = 0;
    std::vector<std::size_t> slots_;
    // Each byte as hashed: itself, or its lower case (tolower, as strcasecmp).
    unsigned char fold_[256];
};

std::string compoundEntry(const std::string& path, const std::string& alternate)
{
    std::string entry;
    entry.reserve(path.size() + 1 + alternate.size());
    entry += path;
    entry += YK_APPMAN_COMPOUND_CONTENT_DELIM;
    entry += alternate;
    return entry;
}

// Splits each entry at its first delimiter into the path (the whole entry
// when there is none) and the alternate ("" when there is none). When the
// lists already hold as many texts as there are entries (every read after
// the first), the texts are rewritten in place and keep their storage:
// rebuilding both lists allocated four strings and two list nodes per entry
// on each read.
void splitEntries(const BackupContent& entries, BackupContent& paths, BackupContent& alternates)
{
    if (paths.size() == entries.size() && alternates.size() == entries.size()) {
        auto path = paths.begin();
        auto alternate = alternates.begin();
        for (auto it = entries.begin(); it != entries.end(); ++it, ++path, ++alternate) {
            const std::string& entry = **it;
            const std::size_t delim = entry.find(YK_APPMAN_COMPOUND_CONTENT_DELIM);
            (*path)->assign(entry, 0, delim);
            if (delim == std::string::npos)
                (*alternate)->clear();
            else
                (*alternate)->assign(entry, delim + 1, std::string::npos);
        }
        return;
    }
    paths.cleanUpContent();
    alternates.cleanUpContent();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        const std::string& entry = **it;
        const std::size_t delim = entry.find(YK_APPMAN_COMPOUND_CONTENT_DELIM);
        paths.addToContent(entry.substr(0, delim));
        alternates.addToContent(delim == std::string::npos ? std::string() : entry.substr(delim + 1));
    }
}

}  // namespace

int ProxyHostSubclientConfiguration::initContent(void* ctx, bool loadFlagA, bool /*loadFlagB*/)
{
    clearErrors();
    int status = SubclientConf::initContent(ctx, loadFlagA, false);
    if (status != 0) return status;
    return guarded("ProxyHostSubclientConfiguration::initContent", [&] {
        // Loaded (as it is after a successful load), the cached entries are
        // split where they lie; only otherwise are they copied out first.
        if (isContentInitialized()) {
            splitEntries(*accessContentCache()[YK_CONTENT_TYPE_FILES], files, alternatePaths);
            return 0;
        }
        BackupContent raw;
        const int copied = getRawFiles(raw, ctx);
        splitEntries(raw, files, alternatePaths);
        return copied;
    });
}

int ProxyHostSubclientConfiguration::getFiles(BackupContent& list, void* ctx)
{
    const int status = initContent(ctx, true, false);
    if (status == 0) list = files;
    return status;
}

int ProxyHostSubclientConfiguration::getAlternatePaths(BackupContent& list, void* ctx)
{
    const int status = initContent(ctx, true, false);
    if (status == 0) list = alternatePaths;
    return status;
}

int ProxyHostSubclientConfiguration::updateFiles(const BackupContent& add, const BackupContent& del, void* ctx,
                                                 int* errs)
{
    return SubclientConf::updateFiles(add, del, ctx, errs);
}

int ProxyHostSubclientConfiguration::setAlternatePaths(const BackupContent& paths, const BackupContent& alternates,
                                                       void* ctx)
{
    clearErrors();
    // A path cannot hold the delimiter (it would split there), and every path
    // needs its alternate: such a call writes nothing.
    bool valid = alternates.size() >= paths.size();
    for (auto it = paths.begin(); valid && it != paths.end(); ++it)
        valid = (*it)->find(YK_APPMAN_COMPOUND_CONTENT_DELIM) == std::string::npos;
    if (!valid) return storeStatus(YK_INVALID_DATA, kInvalidData);

    int status = initContent(ctx, true, false);
    if (status != 0) return status;
    BackupContent add, del;
    status = guarded("ProxyHostSubclientConfiguration::setAlternatePaths", [&] {
        // The loaded entries, split into files and alternatePaths by the
        // load above: entry i holds path i and alternate i. A replaced
        // entry is deleted by its own text, which a rebuilt path + 0x15 +
        // alternate would miss for an entry stored as a plain path.
        const BackupContent& entries = *accessContentCache()[YK_CONTENT_TYPE_FILES];
        std::vector<const std::string*> storedEntries, storedPaths, storedAlternates;
        storedEntries.reserve(files.size());
        storedPaths.reserve(files.size());
        storedAlternates.reserve(files.size());
        auto entry = entries.begin();
        auto file = files.begin();
        auto stored = alternatePaths.begin();
        for (; entry != entries.end() && file != files.end() && stored != alternatePaths.end();
             ++entry, ++file, ++stored) {
            storedEntries.push_back(*entry);
            storedPaths.push_back(*file);
            storedAlternates.push_back(*stored);
        }
        const PathIndex index(storedPaths, isContentCaseSensitive());
        auto alternate = alternates.begin();
        for (auto path = paths.begin(); path != paths.end(); ++path, ++alternate) {
            const std::size_t at = index.find(**path);
            if (at == std::string::npos) {
                add.addToContent(compoundEntry(**path, **alternate));
            } else if (!index.same(*storedAlternates[at], **alternate)) {
                del.addToContent(*storedEntries[at]);
                add.addToContent(compoundEntry(**path, **alternate));
            }
        }
        return 0;
    });
    // Explicit additions and deletions: the full form of the update would
    // take the additions for the complete new content and drop every other
    // entry.
    if (status == 0) status = simpleUpdateFiles(add, del, ctx, nullptr);
    cleanUpBackupContent(add);
    cleanUpBackupContent(del);
    return status;
}

int UnixProxyHostSubclientConfiguration::getFiles(BackupContent& list, void* ctx)
{
    return ProxyHostSubclientConfiguration::getFiles(list, ctx);
}

int UnixProxyHostSubclientConfiguration::updateFiles(const BackupContent& add, const BackupContent& del, void* ctx)
{
    return ProxyHostSubclientConfiguration::updateFiles(add, del, ctx, nullptr);
}

// ---------------------------------------------------------------- storage-resource agent

// After a successful write of its own, the time the call began becomes the
// last modified time; that write's answer is then the operation's.
int SRMAgentSubClientConfiguration::recordModified(long long since, int written)
{
    if (written != 0) return written;
    return setLastModifiedTime(static_cast<unsigned long>(since), nullptr);
}

int SRMAgentSubClientConfiguration::getContentBlob(std::wstring& value, void* ctx)
{
    return rowGet<std::string, YkAbsent::Default>(ykfs::YK_SRM_CONTENT_BLOB, APPMGR_PROP_STRING, value,
                                                  std::wstring(), 0, ctx);
}

int SRMAgentSubClientConfiguration::setContentBlob(const std::wstring& value, void* ctx)
{
    const long long since = static_cast<long long>(std::time(nullptr));
    clearErrors();
    const int written = guarded("SRMAgentSubClientConfiguration::setContentBlob", [&] {
        return ykrows::writeRow<std::wstring>(*this, ykfs::YK_SRM_CONTENT_BLOB, APPMGR_PROP_STRING, value, ctx);
    });
    return recordModified(since, written);
}

int SRMAgentSubClientConfiguration::setCollectionView(const std::string& value, void* ctx)
{
    const long long since = static_cast<long long>(std::time(nullptr));
    return recordModified(since, RowAccess::set<YkPit::Keep, std::string>(*this, ykfs::YK_SRM_COLLECTION_VIEW,
                                                                          APPMGR_PROP_STRING, value, ctx));
}

int SRMAgentSubClientConfiguration::setFileFilter(const std::string& value, void* ctx)
{
    const long long since = static_cast<long long>(std::time(nullptr));
    return recordModified(since, RowAccess::set<YkPit::Keep, std::string>(*this, ykfs::YK_SRM_FILE_FILTER_NAME,
                                                                          APPMGR_PROP_STRING, value, ctx));
}
