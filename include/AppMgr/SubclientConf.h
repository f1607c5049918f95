// SubclientConf: the subclient that carries backup content (paths, filter
// patterns and the other typed content lists), the base of most agent
// subclient classes.
//
// It joins the Subclient record and property plumbing with a content cache
// (ApplBackupContent) and the content callback through which the back end
// hands over stored entries. Content is loaded with one call of the
// subclient interface (loadSubclientContent) and served from the cache until
// a write; every successful write marks the cache not loaded, so the next
// read loads the stored content anew. On the Ruvadare a full update (the
// complete new list of a type) is first turned into explicit additions and
// deletions against the stored list; elsewhere it travels as given.
//
// Filter reads expand file-type groups: an item \%Name% (or /%Name%) stands
// for the extension patterns the domain defines for the file type Name.
#pragma once

#include <string>
#include <vector>

#include "AppMgr/Content.h"
#include "AppMgr/Subclient.h"
#include "AppMgr/rows/YkPropertyRows.h"

class SubclientConf : public Subclient, public virtual ApplBackupContent, public virtual ContentCallBack {
public:
    explicit SubclientConf(unsigned long subclientId);
    // Copies the Subclient record; both caches start empty and not loaded.
    SubclientConf(const SubclientConf& other);
    ~SubclientConf() override;

    // ---- Overrides in the Subclient table --------------------------------
    // Loads the content (not the properties).
    int initAll(void* ctx) override;
    // Marks the content not loaded.
    void resetAll() override;

    // ---- Own virtual operations, in slot order ---------------------------
    void initContentCallback(unsigned long contentType, const std::string& text) override;
    void SetCaseSensitive(bool caseSensitive) override;
    // Assigns the Subclient part; the content cache stays as it was.
    virtual SubclientConf& operator=(const SubclientConf& other);
    int updateContent(unsigned int type, const BackupContent& add, const BackupContent& del, bool full,
                      void* ctx, int* errs) override;
    int initContent(void* ctx, bool loadFlagA, bool loadFlagB) override;

    // Archiving-rule settings (AppMgr/rows/SubclientConfRows.def, run 1;
    // absent: 0).
#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL virtual
#define YK_ROW_SECTION(n) ((n) == 1)
#include "AppMgr/rows/SubclientConfRows.def"
#undef YK_ROW_SECTION
#undef YK_ROW_VIRTUAL

    // The filter read with file-type groups expanded (getFilters2 without
    // pattern optimisation).
    int getFilters(int type, BackupContent& filters, void* ctx, bool appendFlag = false, bool loadFlagA = true,
                   bool loadFlagB = false) override;

    // ---- Plain members ---------------------------------------------------
    // The rows of the plain members (AppMgr/rows/SubclientConfRows.def): the
    // archiving rule setStubRetentionTime and the content-bearing subclient
    // settings. Absent: Unix mtime and ctime flags true, the others false or
    // 0.
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 0)
#include "AppMgr/rows/SubclientConfRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"

    // The stored filters, groups unexpanded.
    int getRawFilters(int type, BackupContent& filters, void* ctx, bool appendFlag = false, bool loadFlagA = true,
                      bool loadFlagB = false);
    // The expanding read: every group item whose file type the domain defines
    // is replaced by that type's patterns (appended at the end, in the order
    // of their groups); undefined groups stay. loadFlagB true returns the
    // list unexpanded. optimizePatterns shortens "*.ext" to "<MR>ext". A
    // group reached again through an expansion is not expanded a second
    // time. Decoder failures answer 1 (not stored).
    int getFilters2(int type, BackupContent& filters, void* ctx, bool appendFlag, bool loadFlagA, bool loadFlagB,
                    bool optimizePatterns);

    // true also marks the subclient a turbo subclient; the first failure of
    // the two writes is returned.
    int setEnableStubbing(bool value, void* ctx);
    // The request to convert the next job to a full one, with its reason;
    // written (or removed) with the preserve-PIT flag off.
    int setConvertNextJobToFull(bool convert, YKClearReason reason, void* ctx);
    // True when the request is stored; reason (may be null) receives it.
    bool isConvertNextJobToFull(YKClearReason* reason, void* ctx);
    // Readers of the SharePoint content database list ("SPDBInfo"). The two
    // list readers append; the server reader answers the first database's
    // server or YK_PROP_NOT_FOUND.
    int getSharepointContentDBName(std::vector<std::string>& names, void* ctx);
    int getSharepointContentDirectoryName(std::vector<std::string>& names, void* ctx);
    int getSharepointContentDBServerName(std::string& serverName, void* ctx);

    // The packaged archiving rule sets. Image archiving: the rule flag word
    // gains bit 2 (an absent word counts as its default 16), then minimum
    // file size 1000, 90 days old and modified, 80 and 50 percent free disk
    // space, stubbing on, archiving files only, items not kept past expiry
    // and expiry -1; the first failure ends the run (nothing is rolled back).
    // The rule accessors are reached virtually, so overrides apply.
    // Advanced file-system archiving: unless the global "MiniBrandId" reads
    // 107, items kept past expiry for 0 days and expiry -1; a failed read of
    // the brand does not stop it.
    int setImageArchivingOEMDefaultsFromTKR(void* ctx);
    int setAdvancedFSDefaultsFromTKR(void* ctx);

protected:
    // ---- Access helper of the rows ---------------------------------------
    // Over the property recipes of Subclient (clearErrors, guarded, setProp,
    // setPropPitOff): each clears the errors and stores its status.
    //   rowGet<R, absent, how>  the stored value read as R, handed out as T
    //                           (ykrows::readRow)
    //   rowSet<R, pit>          the value (as R) stored as text under code,
    //                           the preserve-PIT flag off for an Off row
    template <class R, YkAbsent A, YkHow H = YkHow::Plain, class T>
    int rowGet(const std::string& name, int code, T& value, const T& def, int arg, void* ctx)
    {
        (void)code;
        clearErrors();
        return guarded("Subclient::getProperty",
                       [&] { return ykrows::readRow<R, A, H>(*this, name, value, def, arg, ctx); });
    }
    template <class R, YkPit P = YkPit::Keep, class V>
    int rowSet(const std::string& name, int code, const V& value, void* ctx)
    {
        static_assert(P != YkPit::On, "a subclient write raises no preserve-PIT flag");
        if constexpr (P == YkPit::Off)
            return setPropPitOff(name, code, ykrows::storedValue<R>(value), ctx);
        else
            return setProp(name, code, ykrows::storedValue<R>(value), ctx);
    }

private:
    enum class SpField { DirectoryName, DatabaseName, ServerName };
    // Reads "SPDBInfo" and walks its databases; see the three readers.
    int readSharePointDatabases(SpField field, std::vector<std::string>* names, std::string* server, void* ctx);
    void emptyContentCache();
};
