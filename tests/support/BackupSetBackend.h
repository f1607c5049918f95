// Property store of the backup-set interface (slots 12 to 15); see
// AppTypeBackend.h.
#pragma once

#include "AppTypeBackend.h"

namespace tb {
using BackupSetPropertyStore = EntityPropertyStore<BSInterface, 12, 13, 14, 15>;
}  // namespace tb
