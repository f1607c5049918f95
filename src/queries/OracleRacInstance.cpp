/*
 * Lists, sets, removes and looks up RAC instance members and the client ids tied to them through
 * numbered AdaptersInterface calls. The set and remove forms first pass member texts to the call's
 * sends step and then hand the whole list to the back end. The physical-client lookup is the only
 * one here that gives the caller's errorText to adaptersOp.
 */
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

int OracleRacInstance::setRacInstanceList(const std::list<OracleRacInstanceInfo>& members, void* ctx)
{
    YkBackendCall<AdaptersInterface> road = adaptersCall();
    // Every text of every member is passed, whereas removal below passes only each member's first
    // text.
    for (const OracleRacInstanceInfo& member : members) road.sendsEach(member.texts);
    return adaptersOpOn<71>(road, nullptr, nullptr, ctx, [&](AdaptersInterface& i, std::string& t, void* c) {
        return i.setRacInstanceList(members, t, c);
    });
}

int OracleRacInstance::removeRacInstanceList(const std::list<OracleRacInstanceInfo>& members, void* ctx)
{
    // A member is found by its first text, its instance name.
    YkBackendCall<AdaptersInterface> road = adaptersCall();
    // Each member must carry at least one text, because texts[0] is read without a check.
    for (const OracleRacInstanceInfo& member : members) road.sends({&member.texts[0]});
    return adaptersOpOn<72>(road, nullptr, nullptr, ctx, [&](AdaptersInterface& i, std::string& t, void* c) {
        return i.removeRacInstanceList(members, t, c);
    });
}

int OracleRacInstance::getRacClientInstanceId(unsigned long id1, unsigned long id2, std::string& text,
                                              unsigned long& out1, unsigned long& out2, std::list<long>& values,
                                              void* ctx)
{
    return adaptersOp<73>(nullptr, ctx, [&](AdaptersInterface& i, std::string& t, void* c) {
        // text, out1, out2 and values are references, so the back end can fill all four in one
        // call.
        return i.getRacClientInstanceId(id1, id2, text, out1, out2, values, t, c);
    });
}

int OracleRacInstance::getRacInstanceInfo(unsigned long id1, unsigned long id2, OracleRacInstanceInfo& info,
                                          void* ctx)
{
    return adaptersOp<139>(nullptr, ctx, [&](AdaptersInterface& i, std::string& t, void* c) {
        return i.getRacInstanceInfo(id1, id2, info, t, c);
    });
}

int OracleRacInstance::getPhysicalClientIdfromRACClientId(unsigned long racClientId, int number,
                                                          unsigned long& physicalClientId, std::string& errorText,
                                                          void* ctx)
{
    return adaptersOp<147>(&errorText, ctx, [&](AdaptersInterface& i, std::string& t, void* c) {
        return i.getPhysicalClientIdfromRACClientId(racClientId, number, physicalClientId, t, c);
    });
}
