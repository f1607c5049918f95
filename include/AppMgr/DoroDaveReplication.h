// Replication records that the Ruvadare keeps for virtual-server sites and
// for DoroDave: written, read back and removed as XML requests on the
// service road. The gateway never receives the caller's context, and the
// error-text arguments are not used.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "QMMessageClasses.h"

#include "AppMgr/adapters.h"

class DoroDaveReplication : public AdaptersBase {
public:
    // Writes one record or a list of records; an error code in the answer is
    // returned, not stored.
    virtual int setSiteReplication(const App::DoroDaveReplicationInfo* record, std::string* errorText, void* ctx);
    virtual int setSiteReplication(const std::list<App::DoroDaveReplicationInfo>* records, std::string* errorText,
                                   void* ctx);
    // Appends copies of the records that answer the query to records.
    virtual int getSiteReplication(const App::DoroDaveReplicationInfo* query,
                                   std::list<App::DoroDaveReplicationInfo>* records, std::string* errorText,
                                   void* ctx);
};
