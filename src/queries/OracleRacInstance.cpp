#include "AppMgr/OracleRacInstance.h"

OracleRacInstance::OracleRacInstance() = default;

OracleRacInstance::~OracleRacInstance() = default;

int OracleRacInstance::getRacInstanceList(unsigned long racInstanceId, std::list<OracleRacInstanceInfo>& members,
                                          void* ctx)
{
    return adaptersOp<70>(nullptr, ctx, [&](AdaptersInterface& i, std::string& t, void* c) {
        return i.getRacInstanceList(racInstanceId, members, t, c);
    });
}
