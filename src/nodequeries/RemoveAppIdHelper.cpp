/*
 * Removes a client's application ids for a given type and instance, holding back for a while those
 * whose subclient or backup set is the default. The operator lists the ids once, then runs four
 * passes of visit over that list with fewer checks each time: both checks, backup set only,
 * subclient only, none. Ids that are removed, or whose removal fails, leave the list before the
 * next pass; kept and failed ids stay and are visited again. Failures go to the caller's failed
 * list, removed counts removals, and the result is the last failing status or 0.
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

// Label used both for the debug lines and for reports of unhandled exceptions.
constexpr const char kLabel[] = "RemoveAppIdHelper::operator()";

// Which checks a pass makes before it removes an id.
struct Pass {
    bool checkSubclient;
    bool checkBackupSet;
};
// Because each pass checks less, the last pass keeps nothing: every id still listed that resolves
// gets a removal attempt.
constexpr Pass kPasses[] = {{true, true}, {false, true}, {true, false}, {false, false}};

// Failed means the id could not be read or checked, Kept means a default object holds it back, and
// RemoveFailed means the removal call itself returned nonzero.
enum class Outcome { Failed, Kept, Removed, RemoveFailed };

// One default check of the id's subclient or backup set; a node without
// that object fails it. False (logged, result set) when the check failed.
template <class Entity>
bool checkDefault(const std::string& text, Entity* entity, int (Entity::*check)(bool&, void*), const char* what,
                  bool& keep, int& result, EvDebug& log)
{
    bool isDefaultOne = false;
    std::string errorText = "the node has no such object";
    // status starts as a generic error, so a missing subclient or backup set fails the check with
    // that error and "the node has no such object" as its text.
    int status = YK_APPMGR_GENERIC_ERROR;
    if (entity) {
        status = (entity->*check)(isDefaultOne, nullptr);
        if (status != 0) errorText = entity->getErrorString();
    }
    if (status != 0) {
        log.Debug(kLabel, "Failed to determine if the %s is default for appId [%s] Error [%s]", what, text.c_str(),
                  errorText.c_str());
        result = status;
        return false;
    }
    // keep only accumulates: if either object checked is the default, the id is kept for this
    // pass.
    keep = keep || isDefaultOne;
    return true;
}

Outcome visit(const std::string& text, const Pass& pass, int& result, EvDebug& log)
{
    ApplicationId id(text);
    // An id that does not resolve is logged and reported as Failed, and no check or removal is
    // tried.
    int status = id.getApplicationId(nullptr);
    if (status != 0) {
        log.Debug(kLabel, "Failed to get appId [%s] Error [%s]", text.c_str(), id.getErrorString());
        result = status;
        return Outcome::Failed;
    }
    bool keep = false;
    if (pass.checkSubclient &&
        !checkDefault(text, id.getSubclient(nullptr), &Subclient::isDefaultSubclient, "subclient", keep, result, log))
        return Outcome::Failed;
    if (pass.checkBackupSet && !checkDefault(text, id.getBackupSet(nullptr), &BackupSet::isDefaultBackupSet,
                                             "backupset", keep, result, log))
        return Outcome::Failed;
    // A kept id is visited again in the next pass, which makes fewer checks.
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
        // A nonzero list answer is returned before removed is reset, so removed then keeps the
        // caller's value.
        int status = list.getApplications(work, korvelId, clientId, appTypeId, instanceId, 0, nullptr, false);
        if (status != 0) return status;
        removed = 0;
        int result = 0;
        EvDebug log;
        for (const Pass& pass : kPasses) {
            // The last pass is recognised by the address of the last table entry.
            const bool finalPass = &pass == &kPasses[3];
            for (auto it = work.begin(); it != work.end();) {
                switch (visit(*it, pass, result, log)) {
                // A failed id stays in the list, so each later pass visits it again and may append
                // it to failed again.
                case Outcome::Failed:
                    failed.push_back(*it);
                    ++it;
                    break;
                case Outcome::Kept:
                    ++it;
                    break;
                case Outcome::RemoveFailed:
                    failed.push_back(*it);
                    // Before the last pass, an id whose removal failed is erased from the list so
                    // it is not retried; in the last pass the iterator just moves on, because the
                    // list is not read afterwards.
                    it = finalPass ? std::next(it) : work.erase(it);
                    break;
                case Outcome::Removed:
                    ++removed;
                    it = finalPass ? std::next(it) : work.erase(it);
                    break;
                }
            }
        }
        // result holds the status of the latest failing step in any pass, or 0 if every step
        // succeeded.
        return result;
    } catch (const std::exception&) {
        ykLogUnhandledException(kLabel);
    } catch (...) {
        ykLogUnhandledException(kLabel);
    }
    // Any exception leads to YK_NEW_UNKNOWN_EXCEPTION; failed and removed keep whatever was added
    // before the throw.
    return YK_NEW_UNKNOWN_EXCEPTION;
}
