// The member instances of an Oracle RAC instance, from one operation of the
// adapters interface.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "AppMgr/QueryRecords.h"  // OracleRacInstanceInfo
#include "AppMgr/adapters.h"

class OracleRacInstance : public AdaptersBase {
public:
    OracleRacInstance();
    ~OracleRacInstance() override;

    // Operation 70: the back end appends one record per member instance of
    // the RAC instance; the caller's list is not emptied first.
    virtual int getRacInstanceList(unsigned long racInstanceId, std::list<OracleRacInstanceInfo>& members,
                                   void* ctx);
    // Operations 71 and 72, written: the back end stores or removes the
    // member records.
    virtual int setRacInstanceList(const std::list<OracleRacInstanceInfo>& members, void* ctx);
    virtual int removeRacInstanceList(const std::list<OracleRacInstanceInfo>& members, void* ctx);
    // Operation 73: the arguments pass through in this order.
    virtual int getRacClientInstanceId(unsigned long id1, unsigned long id2, std::string& text, unsigned long& out1,
                                       unsigned long& out2, std::list<long>& values, void* ctx);
    // Operation 139: one member record.
    virtual int getRacInstanceInfo(unsigned long id1, unsigned long id2, OracleRacInstanceInfo& info, void* ctx);
    // Operation 147: a failed fetch or operation leaves its text in the
    // caller's errorText, never in the object.
    virtual int getPhysicalClientIdfromRACClientId(unsigned long racClientId, int number,
                                                   unsigned long& physicalClientId, std::string& errorText,
                                                   void* ctx);
};
