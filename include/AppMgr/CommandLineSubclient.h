// Finds, among the subclients of a database agent's node, the one marked as
// the command-line (or log command-line) subclient, and hands out its
// identity. The object owns the identity it hands out: it stays valid until
// the next successful search or the object's destruction.
#pragma once

#include "AppMgr/adapters.h"

class ApplicationId;
struct CommandLineSearch;

class CommandLineSubclient : public AdaptersBase {
public:
    CommandLineSubclient();
    ~CommandLineSubclient() override;
    CommandLineSubclient(const CommandLineSubclient&) = delete;
    CommandLineSubclient& operator=(const CommandLineSubclient&) = delete;

    // Null for an agent type without command-line subclients, a failed or
    // empty list, or when no subclient carries the mark; the stored status
    // then holds the last status stored.
    ApplicationId* getCommandLineAppId(unsigned long korvelId, unsigned long clientId, unsigned long appTypeId,
                                       unsigned long instanceId, unsigned long backupSetId, void* ctx);
    ApplicationId* getLogCommandLineAppId(unsigned long korvelId, unsigned long clientId, unsigned long appTypeId,
                                          unsigned long instanceId, unsigned long backupSetId, void* ctx);

private:
    ApplicationId* find(const CommandLineSearch& kind, unsigned long korvelId, unsigned long clientId,
                        unsigned long appTypeId, unsigned long instanceId, unsigned long backupSetId, void* ctx);
    ApplicationId* search(const CommandLineSearch& kind, unsigned long korvelId, unsigned long clientId,
                          unsigned long appTypeId, unsigned long instanceId, unsigned long backupSetId, void* ctx);

    ApplicationId* found_ = nullptr;
};
