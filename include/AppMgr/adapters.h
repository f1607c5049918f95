// Base of the query and request objects over the adapters interface, the
// stored-procedure gateway and the XML request handler.
#pragma once

#include <string>
#include <tuple>
#include <utility>

#include "AppMgr/AdapterOps.h"
#include "AppMgr/BackendCall.h"
#include "AppMgr/appMgrInterfaces.h"

class QMMessageBase;

// Cuts a list or vector back to n entries (what a failed attempt appended
// goes; the caller's earlier entries stay).
template <class C>
void ykTrimTo(C& c, std::size_t n)
{
    while (c.size() > n) c.pop_back();
}

// Carries the last status, error text and platform type of a query object
// and fetches its adapters interface (kind 1).
class AdaptersBase {
public:
    AdaptersBase();
    // The direct road: a new adapters interface object from the loaded back
    // end's entry point, or null with YK_GET_INTERFACE_FAILED.
    virtual AdaptersInterface* getAdaptersInterface();
    virtual ~AdaptersBase();
    virtual std::string& getErrorString();
    // Operation 42, fetched for reading without the local database; a
    // failed fetch on the normal road leaves its message in text.
    virtual int getActiveApplicationInfo(unsigned long clientId, const std::string& appName,
                                         unsigned long& appTypeId, unsigned long& instanceId, std::string& text,
                                         void* ctx);

    void clearErrors();
    int getStatus() const { return status; }
    unsigned long getPlatformType() const { return platformType; }

protected:
    // The road to the adapters interface, set up with this object's status,
    // text, platform type and getter; an operation adds its access, label
    // and call.
    YkBackendCall<AdaptersInterface> adaptersCall();

    // The road of one adapters-interface operation, as its row in
    // AppMgr/AdapterOps.def says (flags, error text, context, repeat, road).
    // call: int(AdaptersInterface&, std::string& text, void* ctx), with the
    // text and context the row chooses; callerText is the caller's error
    // text for rows that use it. outputs: the lists the back end appends
    // to, cut back to their sizes before the first attempt on a repeat.
    template <int Slot, class Call, class... Outs>
    int adaptersOp(std::string* callerText, void* ctx, Call&& call, Outs&... outputs);
    // The same on a road the caller has set up (its own getter or road);
    // label, when given, names the operation in place of the row's label.
    template <int Slot, class Call, class... Outs>
    int adaptersOpOn(YkBackendCall<AdaptersInterface> road, const char* label, std::string* callerText, void* ctx,
                     Call&& call, Outs&... outputs);

    int status;
    unsigned long platformType;
    std::string errorString;
};

template <int Slot, class Call, class... Outs>
int AdaptersBase::adaptersOp(std::string* callerText, void* ctx, Call&& call, Outs&... outputs)
{
    return adaptersOpOn<Slot>(adaptersCall(), nullptr, callerText, ctx, std::forward<Call>(call), outputs...);
}

template <int Slot, class Call, class... Outs>
int AdaptersBase::adaptersOpOn(YkBackendCall<AdaptersInterface> road, const char* label, std::string* callerText,
                               void* ctx, Call&& call, Outs&... outputs)
{
    static_assert(Slot >= 0 && Slot < kYkAdapterSlotLimit && yk_detail::kAdapterOpIndex[Slot] >= 0,
                  "the slot has no row in AppMgr/AdapterOps.def");
    const YkAdapterOp* row = &kYkAdapterOps[yk_detail::kAdapterOpIndex[Slot]];
    std::string scratch;
    std::string* text = &errorString;
    road.access(row->access).label(label ? label : row->label);
    if (row->road == YkRoad::Direct) road.directRoad();
    switch (row->text) {
    case YkOpText::Caller:
        if (callerText) {
            road.fetchErrorText(*callerText);
            text = callerText;
        }
        break;
    case YkOpText::Scratch:
        road.fetchErrorText(scratch);
        text = &scratch;
        break;
    case YkOpText::ScratchOpOnly:
        text = &scratch;
        break;
    case YkOpText::Object:
    case YkOpText::None:
        break;
    }
    // Sizes of the output lists before the first attempt; the repeat hook
    // reads them, so they live as long as the road.
    auto sizes = std::make_tuple(outputs.size()...);
    if (row->repeats) {
        road.repeatOnFallback([&]() {
            std::apply([&](auto... n) { (ykTrimTo(outputs, n), ...); }, sizes);
        });
    }
    void* passed = row->ctx == YkOpCtx::Caller ? ctx : nullptr;
    return road.run([&](AdaptersInterface& iface) { return call(iface, *text, passed); });
}

// Runs server-side stored procedures by message id with a request and a
// response XML text.
class App_ExecuteSP : public AdaptersBase {
public:
    App_ExecuteSP() = default;
    ~App_ExecuteSP() override = default;
    // Operation 122, written.
    virtual int executeStoredProcedure(unsigned long messageId, const std::string& request, std::string& response,
                                       void* ctx);
    // Operation 162, read without the local database.
    virtual int executeGetStoredProcedure(unsigned long messageId, const std::string& request,
                                          std::string& response, void* ctx);
    // Operation 161, written.
    virtual int executeSetStoredProcedure(unsigned long messageId, const std::string& request,
                                          std::string& response, void* ctx);

private:
    // The gateway slot's road (its row in AppMgr/AdapterOps.def).
    template <int Slot>
    int execute(unsigned long messageId, const std::string& request, std::string& response, void* ctx);
};

// Passes serialised XML requests, or request message objects, to the back end.
class XMLHandler : public AdaptersBase {
public:
    XMLHandler() = default;
    ~XMLHandler() override = default;
    // Operation 140, written: request is replaced by the answer; errorText
    // receives the back end's error text, or the failed fetch's message.
    virtual int handleXMLReq(unsigned long kind, unsigned long messageId, std::string& request,
                             std::string& errorText, std::string extra, unsigned long number);
    // The same request, always over the network back end ("libYKVevOvuRud.so"),
    // which this class opens itself, apart from the platform singleton.
    virtual int handleXMLReq_Service(unsigned long kind, unsigned long messageId, std::string& request,
                                     std::string& errorText, std::string extra, unsigned long number);
    // Operation 168, written; the back end answers with a message object.
    virtual int processXMLRequest(QMMessageBase& request, QMMessageBase** response, std::string& errorText,
                                  void* ctx);

private:
    AdaptersInterface* getServiceInterface();
};
