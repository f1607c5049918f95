// The subclient classes of the file-system agents: Windows file systems,
// network-attached storage, SAN volumes, granular directory backup, image
// backup, mining, file-system snapshots and file-system archiving.
//
// Every setting is one named property of the subclient, read from its
// property cache (loaded on first use) and written through it to the back
// end at once. Each accessor clears the errors first, stores its status with
// the error text and returns it; a getter meets an absent property with its
// default and status 0 (the minable subclient id: 0 with YK_PROP_NOT_FOUND),
// and leaves the caller's value as it was on any other failure. The OCS and
// filer credentials are stored and returned as plain text and never logged.
// The accessors are the rows of AppMgr/rows/FileSystemSubclientRows.def; the
// ones written by hand are described below.
//
// Class tree (application types the node factories build each for):
//   Win2KFsSubclientConfiguration (11, 91, 93) > WinXPFsSubclientConfiguration
//     (33, 34, 130) > WinDotNetFsSubclientConfiguration (42, 43)
//   NASFsSubclientConfiguration (13, 88) > CenteraFsSubclientConfiguration
//   ProxyHostSubclientConfiguration (25, 76) > UnixProxyHostSubclientConfiguration
//     (40, 87)
//   SANVolWin2KSubclientConfiguration (24), SANVolUnixSubclientConfiguration
//     (48), GranADSubclientConfiguration (41), ImageWinFSSubclient (65, 75)
//   WinFSMovariSubclientConfiguration (58, 83) > UnixFSMovariSubclientConfiguration
//     (66), NTAPMovariSubclientConfiguration (73)
//   MiningSubclientConf (SubclientConf a virtual base) and
//   FsSnapSubclientConfiguration are built by their callers.
#pragma once

#include <string>

#include "AppMgr/SubclientConf.h"
#include "AppMgr/SubclientDerivedPropNames.h"
#include "AppMgr/rows/YkRows.h"

// ---- Declarations of each class's rows: a class body defines
// YK_ROW_IN_<Class> and includes AppMgr/rows/FileSystemSubclientRuns.h, which
// expands its overrides, its new virtual operations in table order and its
// plain members.
#define YK_ROWS_KEEP
#define YK_FS_SET_PARAMS_Plain(fn, T) fn(T value, void* ctx)
#define YK_FS_SET_PARAMS_Fixed(fn, T) fn(void* ctx)
#define YK_ROW_GET(Class, fn, T, R, name, code, absent, def, how, arg) \
    YK_ROW_IN(Class, YK_FS_VIRTUAL int fn(T& value, void* ctx) YK_FS_OVERRIDE;)
#define YK_ROW_SET(Class, fn, T, R, name, code, pit, how, arg) \
    YK_ROW_IN(Class, YK_FS_VIRTUAL int YK_FS_SET_PARAMS_##how(fn, T) YK_FS_OVERRIDE;)
#define YK_ROW_REMOVE(Class, fn, name, code, how) YK_ROW_IN(Class, YK_FS_VIRTUAL int fn(void* ctx) YK_FS_OVERRIDE;)
#define YK_ROW_OWN(Class, fn, params) YK_ROW_IN(Class, YK_FS_VIRTUAL int fn params YK_FS_OVERRIDE;)

// Windows file systems. Beyond the rows:
//   isUseShadowCopy / get90OldUseShadowCopy: absent, a system-state subclient
//     writes "Use Shadow Copy" true and reports true (a failing write is
//     logged, without the value, and still reports true with status 0); any
//     other reports false and writes nothing.
//   set90OldUseShadowCopy keeps the stored status and text until its write.
//   isUseChangeJournal / isUseDCforBackup: absent, the Ruvadare's first
//     release id decides (change journal up to 14, DC above); a failed query
//     reports false with its status.
//   getUseVSSCommonOptions: absent, 1 for a system-state subclient, else 3.
//   isForOpenFilesOnly / isBackupFromLiveVolume: the mode is 2 / 3.
//   setForOpenFilesOnly / setBackupFromLiveVolume: true writes "Use Shadow
//     Copy" false and then the mode (both writes made, the first failure
//     returned); false switches mode 2 to 3 / mode 3 to 1 and leaves any
//     other mode.
class Win2KFsSubclientConfiguration : public SubclientConf {
public:
    explicit Win2KFsSubclientConfiguration(unsigned long subclientId);
    ~Win2KFsSubclientConfiguration() override;
#define YK_ROW_IN_Win2KFsSubclientConfiguration YK_ROW_SELECTED
#include "AppMgr/rows/FileSystemSubclientRuns.h"
#undef YK_ROW_IN_Win2KFsSubclientConfiguration

private:
    int readShadowCopy(bool& value, void* ctx);
    int releaseDecides(const std::string& name, bool upTo14, bool& value, void* ctx);
    int setVssModeAfterShadowCopyOff(int mode, void* ctx);
    int switchVssModeOff(int from, int to, void* ctx);
};

class WinXPFsSubclientConfiguration : public Win2KFsSubclientConfiguration {
public:
    explicit WinXPFsSubclientConfiguration(unsigned long subclientId);
    ~WinXPFsSubclientConfiguration() override;
};

class WinDotNetFsSubclientConfiguration : public WinXPFsSubclientConfiguration {
public:
    explicit WinDotNetFsSubclientConfiguration(unsigned long subclientId);
    ~WinDotNetFsSubclientConfiguration() override;
};

// Network-attached storage. updateFilters writes filter list 3 only: any
// other filter type writes nothing and answers 0 (so addToFilters and
// removeFromFilters, which reach it, do the same).
class NASFsSubclientConfiguration : public SubclientConf {
public:
    explicit NASFsSubclientConfiguration(unsigned long subclientId);
    ~NASFsSubclientConfiguration() override;
#define YK_ROW_IN_NASFsSubclientConfiguration YK_ROW_SELECTED
#include "AppMgr/rows/FileSystemSubclientRuns.h"
#undef YK_ROW_IN_NASFsSubclientConfiguration
};

class CenteraFsSubclientConfiguration : public NASFsSubclientConfiguration {
public:
    explicit CenteraFsSubclientConfiguration(unsigned long subclientId);
    ~CenteraFsSubclientConfiguration() override;
};

// Proxy hosts. Every file content entry is a path, or a path, the byte 0x15
// (YK_APPMAN_COMPOUND_CONTENT_DELIM) and its alternate path: only the first
// 0x15 splits, so an alternate may hold further 0x15 bytes, a path none.
// initContent loads the content and splits the entries into the two lists
// (equal in length, "" for a missing alternate); getFiles / getAlternatePaths
// copy one of them. setAlternatePaths gives each path the alternate at the
// same place in `alternates`: a new path is added, a known path (matched by
// the content's case rule, the first match winning) whose alternate changed
// has its entry replaced (the entry's stored text deleted, a plain path
// too), an unchanged one is left; the changes go as one explicit update
// (simpleUpdateFiles), the other entries untouched. Fewer alternates than
// paths, or a path holding 0x15: YK_INVALID_DATA, nothing written.
// updateFiles is the base's full content update, unchanged.
class ProxyHostSubclientConfiguration : public SubclientConf {
public:
    explicit ProxyHostSubclientConfiguration(unsigned long subclientId);
    ~ProxyHostSubclientConfiguration() override;
#define YK_ROW_IN_ProxyHostSubclientConfiguration YK_ROW_SELECTED
#include "AppMgr/rows/FileSystemSubclientRuns.h"
#undef YK_ROW_IN_ProxyHostSubclientConfiguration
    // The base's other reads of the content paths stay reachable, unchanged;
    // as templates they take no entry of the class's table.
    template <class = void>
    int getFiles(BackupContent& list, void* ctx, bool loadFlagB)
    {
        return SubclientConf::getFiles(list, ctx, loadFlagB);
    }
    template <class = void>
    int getFiles(int type, BackupContent& list, void* ctx)
    {
        return SubclientConf::getFiles(type, list, ctx);
    }
    using SubclientConf::updateFiles;

protected:
    BackupContent alternatePaths;
    BackupContent files;
};

class UnixProxyHostSubclientConfiguration : public ProxyHostSubclientConfiguration {
public:
    explicit UnixProxyHostSubclientConfiguration(unsigned long subclientId);
    ~UnixProxyHostSubclientConfiguration() override;
#define YK_ROW_IN_UnixProxyHostSubclientConfiguration YK_ROW_SELECTED
#include "AppMgr/rows/FileSystemSubclientRuns.h"
#undef YK_ROW_IN_UnixProxyHostSubclientConfiguration
    using ProxyHostSubclientConfiguration::getFiles;
};

class SANVolWin2KSubclientConfiguration : public SubclientConf {
public:
    explicit SANVolWin2KSubclientConfiguration(unsigned long subclientId);
    ~SANVolWin2KSubclientConfiguration() override;
#define YK_ROW_IN_SANVolWin2KSubclientConfiguration YK_ROW_SELECTED
#include "AppMgr/rows/FileSystemSubclientRuns.h"
#undef YK_ROW_IN_SANVolWin2KSubclientConfiguration
};

class SANVolUnixSubclientConfiguration : public SubclientConf {
public:
    explicit SANVolUnixSubclientConfiguration(unsigned long subclientId);
    ~SANVolUnixSubclientConfiguration() override;
#define YK_ROW_IN_SANVolUnixSubclientConfiguration YK_ROW_SELECTED
#include "AppMgr/rows/FileSystemSubclientRuns.h"
#undef YK_ROW_IN_SANVolUnixSubclientConfiguration
};

class GranADSubclientConfiguration : public SubclientConf {
public:
    explicit GranADSubclientConfiguration(unsigned long subclientId);
    ~GranADSubclientConfiguration() override;
};

class ImageWinFSSubclient : public SubclientConf {
public:
    explicit ImageWinFSSubclient(unsigned long subclientId);
    ~ImageWinFSSubclient() override;
#define YK_ROW_IN_ImageWinFSSubclient YK_ROW_SELECTED
#include "AppMgr/rows/FileSystemSubclientRuns.h"
#undef YK_ROW_IN_ImageWinFSSubclient
};

// File-system archiving. getSRMactionSubClient asks the back end (operation
// 17 of the subclient interface, through getSCInterface, without a repeat)
// for the storage-resource action subclient: `first` goes in as this
// subclient's id (whatever the outcome), the back end fills both.
class WinFSMovariSubclientConfiguration : public SubclientConf {
public:
    explicit WinFSMovariSubclientConfiguration(unsigned long subclientId);
    ~WinFSMovariSubclientConfiguration() override;
#define YK_ROW_IN_WinFSMovariSubclientConfiguration YK_ROW_SELECTED
#include "AppMgr/rows/FileSystemSubclientRuns.h"
#undef YK_ROW_IN_WinFSMovariSubclientConfiguration
};

class UnixFSMovariSubclientConfiguration : public WinFSMovariSubclientConfiguration {
public:
    explicit UnixFSMovariSubclientConfiguration(unsigned long subclientId);
    ~UnixFSMovariSubclientConfiguration() override;
};

class NTAPMovariSubclientConfiguration : public WinFSMovariSubclientConfiguration {
public:
    explicit NTAPMovariSubclientConfiguration(unsigned long subclientId);
    ~NTAPMovariSubclientConfiguration() override;
    static const std::string YK_PROP_NTAP_MV_USER_NAME;
    static const std::string YK_PROP_NTAP_MV_USER_PASSWORD;
#define YK_ROW_IN_NTAPMovariSubclientConfiguration YK_ROW_SELECTED
#include "AppMgr/rows/FileSystemSubclientRuns.h"
#undef YK_ROW_IN_NTAPMovariSubclientConfiguration
};

// The storage-resource reporting agent's subclient. The wide content blob is
// kept as UTF-8: a wide text with no UTF-8 form (U+0000, a unit above 0xFFFF)
// is refused with YK_UCS2_TO_UTF8_CONV_FAILED and nothing written; stored
// text that is not UTF-8 reads YK_UTF8_TO_UCS2_CONV_FAILED, the output kept.
// The wide blob, the collection view and the file filter then record the
// time of the call (seconds since the epoch, all 64 bits) as the last
// modified time, unless their own write failed. The data-collection options
// read 513 when absent, whatever the client's release.
class SRMAgentSubClientConfiguration : public SubclientConf {
public:
    explicit SRMAgentSubClientConfiguration(unsigned long subclientId);
    ~SRMAgentSubClientConfiguration() override;
#define YK_ROW_IN_SRMAgentSubClientConfiguration YK_ROW_SELECTED
#include "AppMgr/rows/FileSystemSubclientRuns.h"
#undef YK_ROW_IN_SRMAgentSubClientConfiguration

private:
    int recordModified(long long since, int written);
};

// Content mining: names the subclient it mines. SubclientConf is a virtual
// base, constructed by the most derived class with the subclient id. The
// "Minable Subclient Id" getter keeps its int (an exported signature).
class MiningSubclientConf : public virtual SubclientConf {
public:
    explicit MiningSubclientConf(unsigned long subclientId);
    ~MiningSubclientConf() override;
#define YK_ROW_IN_MiningSubclientConf YK_ROW_SELECTED
#include "AppMgr/rows/FileSystemSubclientRuns.h"
#undef YK_ROW_IN_MiningSubclientConf
};

// A file-system snapshot subclient with its execute-snap flag.
class FsSnapSubclientConfiguration : public SubclientConf {
public:
    explicit FsSnapSubclientConfiguration(unsigned long subclientId);
    ~FsSnapSubclientConfiguration() override;
#define YK_ROW_IN_FsSnapSubclientConfiguration YK_ROW_SELECTED
#include "AppMgr/rows/FileSystemSubclientRuns.h"
#undef YK_ROW_IN_FsSnapSubclientConfiguration
};

#undef YK_ROWS_KEEP
#include "AppMgr/rows/YkRowsEnd.h"
#undef YK_FS_SET_PARAMS_Plain
#undef YK_FS_SET_PARAMS_Fixed
