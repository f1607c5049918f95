// The DB2 database backup set.
#include "AppMgr/DerivedBackupSets.h"

#include "AppMgr/BasicConversion.h"
#include "AppMgr/PropertyQueries.h"
#include "AppMgr/appMgrPropDefaults.h"
#include "BackupSetPropNames.h"

namespace {
// Joins the stored storage paths. encodeStoragePaths refuses any path that holds it, because
// decodeStoragePaths splits on it with no escape.
constexpr char kPathSeparator = '?';
// A code the policy check may report while still allowing the association; setStoragePolicy passes
// only this one on through *warning.
constexpr int kPolicyWarning = 0x500000cb;
}  // namespace

DB2DatabaseBackupSet::DB2DatabaseBackupSet(unsigned long backupSetId) : BackupSet(backupSetId) {}
DB2DatabaseBackupSet::~DB2DatabaseBackupSet() = default;

#include "AppMgr/rows/DB2BackupSetRows.def"

// ---- default storage policies -----------------------------------------------

int DB2DatabaseBackupSet::setStoragePolicy(const std::string& key, int policyId, void* ctx, int* warning)
{
    clearErrors();
    int code = 0;
    bool allowed = false;
    {
        // The check object lives only in this block, so it is gone before the row is written.
        PropertiesQuery check;
        allowed = check.checkIsStoragePolicyEntityAssociationAllowed(policyId, code, nullptr);
    }
    // A refusal keeps the check's code, or YK_APPMGR_GENERIC_ERROR when the check gave 0, and
    // nothing is written.
    if (!allowed) return keepStatus(code != 0 ? code : YK_APPMGR_GENERIC_ERROR);
    // *warning is left untouched unless it is given and the code is kPolicyWarning, so a caller
    // must set it beforehand.
    if (warning != nullptr && code == kPolicyWarning) *warning = code;
    return rowSet<int>(key, APPMGR_PROP_INT, policyId, ctx);
}

int DB2DatabaseBackupSet::setDefaultIndexSP(const int& policyId, void* ctx, int* warning)
{
    return setStoragePolicy(ykbsnames::kDB2DefaultIndexSP, policyId, ctx, warning);
}

int DB2DatabaseBackupSet::setDefaultCommandLineSP(const int& policyId, void* ctx, int* warning)
{
    return setStoragePolicy(ykbsnames::kDB2DefaultCommandSP, policyId, ctx, warning);
}

// ---- storage paths ----------------------------------------------------------

bool DB2DatabaseBackupSet::encodeStoragePaths(const std::list<std::string>& paths, std::string& text)
{
    std::string joined;
    for (const std::string& path : paths) {
        // The separator is not escaped: a path holding it would read back as
        // two paths.
        if (path.find(kPathSeparator) != std::string::npos) return false;
        std::string part = path;
        // Comparing addresses with the front element puts a separator before every path but the
        // first: paths p1 and p2 give encoded p1, then '?', then encoded p2.
        if (&path != &paths.front()) joined.push_back(kPathSeparator);
        joined += transform_string_encode(part, ' ', '+');
    }
    // text changes only on success; a refused list leaves it as it was.
    text = std::move(joined);
    return true;
}

void DB2DatabaseBackupSet::decodeStoragePaths(const std::string& text, std::list<std::string>& paths)
{
    StringParser parser(text, kPathSeparator);
    // Decoded paths are appended after whatever the list already holds.
    for (std::string& part : parser.getComponents(0)) paths.push_back(std::move(transform_string_decode(part, ' ', '+')));
}

int DB2DatabaseBackupSet::getStoragePaths(std::list<std::string>& paths, void* ctx)
{
    std::string text;
    const int status = rowGet<std::string, YkAbsent::Keep>(ykbsnames::kDB2StoragePaths, APPMGR_PROP_STRING, text,
                                                           text, 0, ctx);
    // An absent row counts as success, with paths left unchanged.
    if (status == YK_PROP_NOT_FOUND) return keepStatus(0);
    if (status == 0) decodeStoragePaths(text, paths);
    return status;
}

int DB2DatabaseBackupSet::setStoragePaths(std::list<std::string> paths, void* ctx)
{
    clearErrors();
    std::string text;
    if (!encodeStoragePaths(paths, text)) return keepStatus(YK_INVALID_DATA);
    // The flag scope is held in a local so that it lasts through the write below.
    ykrows::PitScope flag = writeFlagScope(YkPit::OnThenOff);
    return rowSet<std::string>(ykbsnames::kDB2StoragePaths, APPMGR_PROP_STRING, text, ctx);
}
