/*
 * Stores and reads site replication records by handing them to the record helpers of
 * services/RecordRoad.h, each after clearing the object's errors, with results left in status and
 * errorString.
 */
#include "AppMgr/DoroDaveReplication.h"

#include "services/RecordRoad.h"

using namespace ykservice;

int DoroDaveReplication::setSiteReplication(const App::DoroDaveReplicationInfo* record, std::string*, void*)
{
    clearErrors();
    return writeRecord<App::SetDoroDaveReplicationReq, App::DoroDaveReplicationResp>(Road::DoroDaveSetReplication,
                                                                                    record, status, errorString);
}

int DoroDaveReplication::setSiteReplication(const std::list<App::DoroDaveReplicationInfo>* records, std::string*,
                                            void*)
{
    clearErrors();
    // The list form goes over the same road as the single-record form, through writeRecords.
    return writeRecords<App::SetDoroDaveReplicationReq, App::DoroDaveReplicationResp>(
        Road::DoroDaveSetReplication, records, status, errorString);
}

int DoroDaveReplication::getSiteReplication(const App::DoroDaveReplicationInfo* query,
                                            std::list<App::DoroDaveReplicationInfo>* records, std::string*, void*)
{
    clearErrors();
    // readRecords receives the query and the fixed value 2 as given.
    return readRecords<App::DoroDaveReplicationReq, App::DoroDaveReplicationResp>(
        Road::DoroDaveGetReplication, query, 2, records, status, errorString);
}
