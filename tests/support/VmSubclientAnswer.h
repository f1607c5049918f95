// The subclient list of a virtual machine's backup set (adapters operation
// 20), answered with one subclient, for tests of the parent-instance lookup.
#pragma once

#include <list>
#include <string>

#include "ScriptableBackend.h"

namespace tb {

inline void answerOneVmSubclient(ScriptableBackend& backend, unsigned long subclientId = 41)
{
    backend.on<AdaptersInterface, 20>([subclientId](std::list<unsigned long>& ids, std::list<std::string>& names,
                                                    std::list<bool>& flags, std::string&, unsigned long,
                                                    unsigned long, void*, int) {
        ids.push_back(subclientId);
        names.push_back("vm");
        flags.push_back(false);
        return 0;
    });
}

}  // namespace tb
