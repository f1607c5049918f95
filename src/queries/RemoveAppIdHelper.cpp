/*
 * Removes the application ids listed for a korvel, client, app type and instance, holding back
 * those whose subclient or backup set is a default. It makes four passes over one working list.
 * The first pass checks both defaults, the next two check only one each, and the last checks none.
 * An id kept by an earlier pass is therefore removed by the first later pass that skips the check
 * that kept it. Lookup failures and failed removals are added to failed, and the most recent
 * non-zero status is returned.
 */
#include "AppMgr/RemoveAppIdHelper.h"

#include <exception>
#include <iterator>

#include "EvDebug.h"

#include "AppMgr/ApplicationId.h"
#include "AppMgr/BackupSet.h"
#include "AppMgr/ClientApplicationList.h"
#include "AppMgr/Subclient.h"

namespace {

constexpr const char kLabel[] = "RemoveAppIdHelper::operator()";

// Which checks a pass makes before it removes an id.
struct Pass {
    bool checkSubclient;
    bool checkBackupSet;
};
// Pass order: both checks, backup set only, subclient only, then none. The last pass tries to
// remove every id still listed that resolves.
constexpr Pass kPasses[] = {{true, true}, {false, true}, {true, false}, {false, false}};

enum class Outcome { Failed, Kept, Removed, RemoveFailed };

// One default check; a node without the object fails it.
template <class Entity>
int isDefault(Entity* entity, int (Entity::*check)(bool&, void*), bool& isDefaultOne, std::string& errorText)
{
    // A missing subclient or backup set counts as a failed check, not as a non-default one.
    if (!entity) {
        errorText = "the node has no such object";
        return YK_APPMGR_GENERIC_ERROR;
    }
    const int status = (entity->*check)(isDefaultOne, nullptr);
    if (status != 0) errorText = entity->getErrorString();
    return status;
}

Outcome visit(const std::string& text, const Pass& pass, int& result, EvDebug& log)
{
    ApplicationId id(text);
    int status = id.getApplicationId(nullptr);
    if (status != 0) {
        log.Debug(kLabel, "Failed to get appId [%s] Error [%s]", text.c_str(), id.getErrorString());
        result = status;
        return Outcome::Failed;
    }
    bool keep = false;
    std::string errorText;
    if (pass.checkSubclient) {
        bool isDefaultOne = false;
        status = isDefault(id.getSubclient(nullptr), &Subclient::isDefaultSubclient, isDefaultOne, errorText);
        if (status != 0) {
            log.Debug(kLabel, "Failed to determine if the subclient is default for appId [%s] Error [%s]",
                      text.c_str(), errorText.c_str());
            result = status;
            return Outcome::Failed;
        }
        // An id is kept if any checked object is a default.
        keep = keep || isDefaultOne;
    }
    if (pass.checkBackupSet) {
        bool isDefaultOne = false;
        status = isDefault(id.getBackupSet(nullptr), &BackupSet::isDefaultBackupSet, isDefaultOne, errorText);
        if (status != 0) {
            log.Debug(kLabel, "Failed to determine if the backupset is default for appId [%s] Error [%s]",
                      text.c_str(), errorText.c_str());
            result = status;
            return Outcome::Failed;
        }
        keep = keep || isDefaultOne;
    }
    if (keep) return Outcome::Kept;
    status = id.removeApplicationId(nullptr);
    if (status != 0) {
        result = status;
        return Outcome::RemoveFailed;
    }
    return Outcome::Removed;
}

}  // namespace

int RemoveAppIdHelper::operator()(std::list<std::string>& failed, unsigned long& removed, unsigned long korvelId,
                                  unsigned long clientId, unsigned long appTypeId, unsigned long instanceId,
                                  void* /*ctx*/)
{
    try {
        std::list<std::string> work;
        ClientApplicationList list;
        // A failed listing returns its status before removed is reset, so removed keeps the
        // caller's value.
        int status = list.getApplications(work, korvelId, clientId, appTypeId, instanceId, 0, nullptr, false);
        if (status != 0) return status;
        removed = 0;
        // result is only ever overwritten by failures, so a later success does not clear an
        // earlier error.
        int result = 0;
        EvDebug log;
        for (const Pass& pass : kPasses) {
            // Only the last element of kPasses is the final pass; entries are not erased there
            // because work is not used afterwards.
            const bool finalPass = &pass == &kPasses[3];
            for (auto it = work.begin(); it != work.end();) {
                switch (visit(*it, pass, result, log)) {
                case Outcome::Failed:
                    // A lookup or check failure keeps the id in work. It is retried in later
                    // passes and can be added to failed more than once.
                    failed.push_back(*it);
                    ++it;
                    break;
                case Outcome::Kept:
                    ++it;
                    break;
                case Outcome::RemoveFailed:
                    failed.push_back(*it);
                    // On earlier passes, a failed removal leaves work so it is not retried.
                    it = finalPass ? std::next(it) : work.erase(it);
                    break;
                case Outcome::Removed:
                    ++removed;
                    it = finalPass ? std::next(it) : work.erase(it);
                    break;
                }
            }
        }
        return result;
    } catch (const std::exception&) {
        // Any exception is logged and turned into YK_NEW_UNKNOWN_EXCEPTION. Entries already added
        // to failed and the removed count so far stay as written.
        ykLogUnhandledException(kLabel);
    } catch (...) {
        ykLogUnhandledException(kLabel);
    }
    return YK_NEW_UNKNOWN_EXCEPTION;
}
