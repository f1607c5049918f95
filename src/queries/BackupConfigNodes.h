// The backup-configuration-nodes request of ClientApplicationList
// (App_BackupConfigNodesReq), sent for the ids of a node or of a client and
// agent type.
#pragma once

#include <optional>
#include <string>

#include "foundation/ServiceRoad.h"

namespace ykservice {

// What the request carries; the second flag is left out when absent.
struct BackupConfigNodesIds {
    long number = 0;
    unsigned long korvelId = 0, clientId = 0, appTypeId = 0, subclientId = 0;
    bool first = false;
    std::optional<bool> second;
};

// Fills the request, sends it on its row of road and hands the answer text
// to result. serializeFailure is the error line of a request that cannot be
// written; the other failure lines show the masked request.
int sendBackupConfigNodes(Road road, const BackupConfigNodesIds& ids, std::string& result, void* ctx,
                          const std::string& serializeFailure);

}  // namespace ykservice
