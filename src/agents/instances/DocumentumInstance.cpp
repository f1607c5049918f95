// The Documentum instance: the settings are rows of the DB2 instance table;
// the full-text-index and storage-area lists are instance content.
#include "AppMgr/DB2Instances.h"

#include "agents/DocumentumEntries.h"
#include "agents/instances/FamilyNames.h"

namespace {

constexpr int kFTIContent = 16;
constexpr int kSAContent = 17;

}  // namespace

// The one Instance is built here, as the complete object; the DB2 and Oracle
// parts build none of their own.
DocumentumInstance::DocumentumInstance(unsigned long instanceId)
    : Instance(instanceId), DB2Instance(instanceId), OracleInstance(instanceId)
{
}

DocumentumInstance::~DocumentumInstance() = default;

int DocumentumInstance::readList(int contentType, std::vector<unsigned long>& ids, std::vector<std::string>& names,
                                 std::vector<std::string>& paths, void* ctx)
{
    // The read of getFiles (the content loaded on first use, then the cached
    // list of the type), decoded in place rather than from a copy.
    return guarded("DocumentumInstance::readList", [&] {
        const int status = initContent(ctx, true, false);
        if (status != 0) return status;
        ykdocumentum::decodeEntries(*accessContentCache()[contentType], ids, names, paths);
        return 0;
    });
}

int DocumentumInstance::writeList(int contentType, const std::vector<unsigned long>& ids,
                                  const std::vector<std::string>& names, const std::vector<std::string>& paths,
                                  void* ctx)
{
    return guarded("DocumentumInstance::writeList", [&] {
        BackupContent add;
        if (!ykdocumentum::encodeEntries(ids, names, paths, add)) return refuseInvalidData();
        return ApplBackupContent::updateFiles(contentType, add, BackupContent(), ctx, nullptr);
    });
}

int DocumentumInstance::getFTIList(std::vector<unsigned long>& ids, std::vector<std::string>& names,
                                   std::vector<std::string>& paths, void* ctx)
{
    return readList(kFTIContent, ids, names, paths, ctx);
}

int DocumentumInstance::setFTIList(std::vector<unsigned long> ids, std::vector<std::string> names,
                                   std::vector<std::string> paths, void* ctx)
{
    return writeList(kFTIContent, ids, names, paths, ctx);
}

int DocumentumInstance::getSAList(std::vector<unsigned long>& ids, std::vector<std::string>& names,
                                  std::vector<std::string>& paths, void* ctx)
{
    return readList(kSAContent, ids, names, paths, ctx);
}

int DocumentumInstance::setSAList(std::vector<unsigned long> ids, std::vector<std::string> names,
                                  std::vector<std::string> paths, void* ctx)
{
    return writeList(kSAContent, ids, names, paths, ctx);
}

// The DB2 account: the domain and user id joined by a backslash. The
// backslash and the user id follow a non-empty domain whatever the user-id
// read answers; its status is the one returned.
int DocumentumInstance::getSQLUser(std::string& user, void* ctx)
{
    int status = DB2Instance::getDomainName(user, ctx);
    if (status != 0 || user.empty()) return status;
    std::string userId;
    status = DB2Instance::getUserId(userId, ctx);
    user += '\\';
    user += userId;
    return status;
}

int DocumentumInstance::getSQLUserPasswd(std::string& password, void* ctx)
{
    return DB2Instance::getDomainPassword(password, ctx);
}

#include "AppMgr/rows/YkRowsDefine.h"
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_DocumentumInstance YK_ROW_SELECTED
#include "AppMgr/rows/DB2InstanceRows.def"
