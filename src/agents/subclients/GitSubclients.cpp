// The repository and project records of the source-repository subclients:
// each stored whole as the XML of its message under one text property.
#include "AppMgr/CloudAppSubclients.h"

#include "agents/subclients/SubclientFamilyInternal.h"

namespace {

const std::string kRepositoriesKey = "Git App Repositories List";
const std::string kProjectsKey = "Git App Projects List";

// Writes the record's XML under key. A record whose id field holds a
// non-zero value is already known to the server and is not written (0).
int storeRecord(ApplProperties& cache, QMMessageBase& record, const YkQmField& id, const YkQmField& entries,
                const std::string& key, void* ctx)
{
    if (record.isSet(id.index, id.messageTag, id.fieldTag) && ykmsg::number(record, id) != 0) return 0;
    (void)ykmsg::entries(record, entries, true);
    std::string text;
    if (record.serialize(text, true) != 0) return YK_MESSAGE_SERIALIZE_FAILED;
    return ykrows::writeRow<std::string>(cache, key, APPMGR_PROP_STRING, text, ctx);
}

// Fills the record from the XML stored under key. No text (absent, empty,
// or a failed read): YK_CONTENT_NOT_FOUND and the record untouched.
int readRecord(ApplProperties& cache, QMMessageBase& record, const std::string& key, void* ctx)
{
    int found = 0;
    const ApplProperty* stored = cache.getProperty(key, found, ctx);
    if (stored == nullptr || stored->getValueString().empty()) return YK_CONTENT_NOT_FOUND;
    return record.unserialize(stored->getValueString()) == 0 ? 0 : YK_MESSAGE_UNSERIALIZE_FAILED;
}

}  // namespace

int GitAppSubClient::setRepositorySubClientInfo(App::RepositorySubclientInfo& record, void* ctx)
{
    clearErrors();
    return guarded("GitAppSubClient::setRepositorySubClientInfo", [&] {
        return storeRecord(*this, record, ykmsg::kRepositoryInfoId, ykmsg::kRepositoryInfoEntries, kRepositoriesKey,
                           ctx);
    });
}

int GitAppSubClient::getRepositorySubClientInfo(App::RepositorySubclientInfo& record, void* ctx)
{
    clearErrors();
    return guarded("GitAppSubClient::getRepositorySubClientInfo",
                   [&] { return readRecord(*this, record, kRepositoriesKey, ctx); });
}

int GitAppSubClient::setProjectInfo(App::GitAppProjectSubclientInfo& record, void* ctx)
{
    clearErrors();
    return guarded("GitAppSubClient::setProjectInfo", [&] {
        return storeRecord(*this, record, ykmsg::kProjectInfoId, ykmsg::kProjectInfoEntries, kProjectsKey, ctx);
    });
}

int GitAppSubClient::getProjectInfo(App::GitAppProjectSubclientInfo& record, void* ctx)
{
    clearErrors();
    return guarded("GitAppSubClient::getProjectInfo", [&] { return readRecord(*this, record, kProjectsKey, ctx); });
}
