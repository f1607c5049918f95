// Removes every application id below one node (Korvel, client, application
// type, instance) in four passes, so that default subclients and default
// backup sets go last.
#pragma once

#include <list>
#include <string>

class RemoveAppIdHelper {
public:
    // Appends the texts of ids that failed a step to failed (an id whose
    // resolution or default check fails is tried again in each later pass),
    // counts the removed ids in removed. Returns 0, the listing's status
    // (nothing else touched), or the status of the last failure met. Every
    // call it makes gets a null context.
    int operator()(std::list<std::string>& failed, unsigned long& removed, unsigned long korvelId,
                   unsigned long clientId, unsigned long appTypeId, unsigned long instanceId, void* ctx);
};
