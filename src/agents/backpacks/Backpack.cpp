// Backpack: the base of the database-agent subclients, and the two
// command-line constants.
#include "AppMgr/Backpack.h"

#include "agents/backpacks/BackpackInternal.h"

extern const std::string YK_PROP_COMMAND_LINE_SUBCLIENT = "command line";
extern const bool YK_PROP_DEFAULT_COMMAND_LINE_SUBCLIENT = false;

Backpack::Backpack(unsigned long subclientId) : Subclient(subclientId) {}

Backpack::~Backpack() = default;
