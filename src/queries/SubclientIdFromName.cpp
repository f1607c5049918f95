// A subclient id by name among the subclients that ClientApplicationList
// lists for one backup set.
#include "AppMgr/SubclientIdFromName.h"

#include <list>
#include <string>

#include "AppMgr/ClientApplicationList.h"
#include "queries/Untouched.h"

SubclientIdFromName::SubclientIdFromName(int appTypeId, int backupSetId)
    : appTypeId_(appTypeId), backupSetId_(backupSetId)
{
}

SubclientIdFromName::~SubclientIdFromName() = default;

int SubclientIdFromName::getSubclientId(const std::string& name, unsigned long& subclientId, void* ctx)
{
    return ykUntouched("SubclientIdFromName::getSubclientId", int(YK_NEW_UNKNOWN_EXCEPTION), [&]() {
        if (!loaded_) {
            // A failed read may have left part of a list behind: every load
            // starts from empty lists.
            subclientIds_.clear();
            subclientNames_.clear();
            std::list<bool> flags;
            ClientApplicationList list;
            const int rc = list.getSubclientList(subclientIds_, subclientNames_, flags,
                                                 static_cast<unsigned long>(appTypeId_),
                                                 static_cast<unsigned long>(backupSetId_), ctx, 1);
            if (rc != 0) return rc;
            loaded_ = true;
        }
        // Every equal name is taken: the last one wins.
        int result = YK_SUBCLIENT_NOT_FOUND;
        auto id = subclientIds_.begin();
        for (auto n = subclientNames_.begin(); id != subclientIds_.end() && n != subclientNames_.end(); ++id, ++n) {
            if (*n == name) {
                subclientId = *id;
                result = 0;
            }
        }
        return result;
    });
}
