// The member instances of an Oracle RAC instance, from one operation of the
// adapters interface.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "AppMgr/adapters.h"

// One member instance of a RAC instance as the back end fills it: seven
// numbers, then ten texts. numbers[0] and numbers[2] (the member's client
// id) and texts[0] (the member's instance name) are read by this library;
// the meaning of the others lies with the back end.
struct OracleRacInstanceInfo {
    std::int64_t numbers[7] = {};
    std::string texts[10];
};

class OracleRacInstance : public AdaptersBase {
public:
    OracleRacInstance();
    ~OracleRacInstance() override;

    // Operation 70: the back end appends one record per member instance of
    // the RAC instance; the caller's list is not emptied first.
    virtual int getRacInstanceList(unsigned long racInstanceId, std::list<OracleRacInstanceInfo>& members,
                                   void* ctx);
};
