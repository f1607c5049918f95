/*
 * Wraps one snap record for the facade: the setters and getters change or read the local record,
 * and lookup, create, update and remove carry it to the back-end SnapInterface. Each back-end
 * operation resets status and errorText and goes through call(), which builds a YkBackendCall from
 * ykFacadeCall, registers the text fields of any records sent, and runs the given operation. A
 * successful lookup sets lookedUp, so later lookups return 0 without another back-end call.
 * Results are reported through the status and errorText members, which the caller reads after each
 * call.
 */
#include "AppMgr/YKSnapInfo.h"

#include <utility>

#include "AppMgr/APPEventWrapper.h"
#include "facades/FacadeCall.h"
#include "facades/snap/SnapRecordRecipes.h"

YKSnapInfo::YKSnapInfo() = default;

YKSnapInfo::YKSnapInfo(unsigned long snapId, unsigned long controlId)
{
    snapInfo.snapId = snapId;
    snapInfo.controlId = controlId;
}

YKSnapInfo::YKSnapInfo(std::string hostName) { snapInfo.hostName = std::move(hostName); }

// Building the wrapper runs its logging setup, including the periodic parameter refresh; nothing
// is logged here.
YKSnapInfo::~YKSnapInfo() { EvEventWrapper ev("YKSnapInfo::~YKSnapInfo"); }

// Called first by lookup and write so each operation reports only its own outcome.
void YKSnapInfo::clearErrors()
{
    status = 0;
    errorText.clear();
}

SnapInterface* YKSnapInfo::getSnapInterface()
{
    // status and errorText are handed over so a failure to get the interface is recorded on this
    // object.
    return ykDirectInterface<SnapInterface>(platformType, status, errorText, "YKSnapInfo::getSnapInterface");
}

template <class Op>
int YKSnapInfo::call(const char* label, Op&& op, const std::list<const _AppSnapInfo*>& sent)
{
    // The interface is fetched through the lambda, so ykFacadeCall decides when, or whether,
    // getSnapInterface runs.
    YkBackendCall<SnapInterface> road = ykFacadeCall<SnapInterface>(
        status, errorText, platformType, [this] { return getSnapInterface(); }, label);
    // For each record, its eight text fields are registered with sends; the numeric fields (ids,
    // options, flags) are not.
    for (const _AppSnapInfo* r : sent)
        road.sends({&r->auxText1, &r->arrayId, &r->auxText2, &r->hostName, &r->userName, &r->userPswd, &r->description,
                    &r->deviceGroup});
    return road.run(std::forward<Op>(op));
}

int YKSnapInfo::init(void* ctx)
{
    clearErrors();
    return lookup(ctx);
}

int YKSnapInfo::lookup(void* ctx)
{
    clearErrors();
    if (snapInfo.controlId == 0) return ykRefuseRequest(status, errorText);
    if (lookedUp) return 0;
    // The value call() returns is not used; the outcome is read from status, which ykFacadeCall
    // was given by reference.
    call("YKSnapInfo::lookup", [&](SnapInterface& iface) { return iface.lookupSnapInfo(&snapInfo, errorText, ctx); });
    // lookedUp is set only on success, so a failed lookup is tried again on the next call.
    if (status == 0) lookedUp = true;
    return status;
}

int YKSnapInfo::write(int slot, bool refused, const char* label, void* ctx)
{
    clearErrors();
    if (refused) return ykRefuseRequest(status, errorText);
    // Create and update send the record; a removal only its control id.
    std::list<const _AppSnapInfo*> sent;
    // Example: remove passes slot 5, so sent stays empty and only snapInfo.controlId reaches
    // removeSnapInfo; create (3) and update (4) register the record's fields.
    if (slot != 5) sent.push_back(&snapInfo);
    call(
        label,
        [&](SnapInterface& iface) {
            switch (slot) {
            case 3: return iface.createSnapInfo(&snapInfo, errorText, ctx);
            case 4: return iface.updateSnapInfo(&snapInfo, errorText, ctx);
            // Any slot other than 3 or 4 removes.
            default: return iface.removeSnapInfo(snapInfo.controlId, errorText, ctx);
            }
        },
        sent);
    ykAfterWrite(status, platformType, lookedUp);
    return status;
}

// create and update are refused while controlId is 0.
int YKSnapInfo::create(void* ctx) { return write(3, snapInfo.controlId == 0, "YKSnapInfo::create", ctx); }
int YKSnapInfo::update(void* ctx) { return write(4, snapInfo.controlId == 0, "YKSnapInfo::update", ctx); }
// Sends whatever control id the object holds, 0 included.
int YKSnapInfo::remove(void* ctx) { return write(5, false, "YKSnapInfo::remove", ctx); }

int YKSnapInfo::setSnapInfo(_AppSnapInfo record, void* ctx)
{
    // Works on the by-value copy, leaving this object's snapInfo untouched; unlike lookup and
    // write it does not call clearErrors itself.
    return call("YKSnapInfo::setSnapInfo",
                [&](SnapInterface& iface) { return iface.setSnapInfo(&record, errorText, ctx); }, {&record});
}

int YKSnapInfo::getSnapInfoList(std::list<_AppSnapInfo>& records, void* ctx)
{
    return call("YKSnapInfo::getSnapInfoList",
                [&](SnapInterface& iface) { return iface.getSnapInfoList(&records, errorText, ctx); });
}

int YKSnapInfo::setSnapInfoList(std::list<_AppSnapInfo> records, void* ctx)
{
    std::list<const _AppSnapInfo*> sent;
    // The pointers stay valid for the whole call: std::list elements do not move and the local
    // list is not changed before call() returns.
    for (const _AppSnapInfo& record : records) sent.push_back(&record);
    return call(
        "YKSnapInfo::setSnapInfoList",
        [&](SnapInterface& iface) { return iface.setSnapInfoList(&records, errorText, ctx); }, sent);
}

// Each getter hands ykLazyGet the object itself together with the field, and forwards ctx.
int YKSnapInfo::getSnapId(unsigned long& v, void* ctx) { return ykLazyGet(*this, snapInfo.snapId, v, ctx); }
int YKSnapInfo::getControlId(unsigned long& v, void* ctx) { return ykLazyGet(*this, snapInfo.controlId, v, ctx); }
int YKSnapInfo::getHostName(std::string& v, void* ctx) { return ykLazyGet(*this, snapInfo.hostName, v, ctx); }
int YKSnapInfo::getUserName(std::string& v, void* ctx) { return ykLazyGet(*this, snapInfo.userName, v, ctx); }
int YKSnapInfo::getUserPswd(std::string& v, void* ctx) { return ykLazyGet(*this, snapInfo.userPswd, v, ctx); }
int YKSnapInfo::getDescription(std::string& v, void* ctx) { return ykLazyGet(*this, snapInfo.description, v, ctx); }
int YKSnapInfo::getDeviceGroup(std::string& v, void* ctx) { return ykLazyGet(*this, snapInfo.deviceGroup, v, ctx); }
int YKSnapInfo::getOptions(unsigned long& v, void* ctx) { return ykLazyGet(*this, snapInfo.options, v, ctx); }
int YKSnapInfo::getFlags(unsigned long& v, void* ctx) { return ykLazyGet(*this, snapInfo.flags, v, ctx); }
int YKSnapInfo::getArrayId(std::string& v, void* ctx) { return ykLazyGet(*this, snapInfo.arrayId, v, ctx); }

// The setters ignore ctx and change only the local record; nothing reaches the back end until
// create or update.
int YKSnapInfo::setSnapId(unsigned long v, void*) { return ykSetField(snapInfo.snapId, v); }
int YKSnapInfo::setControlId(unsigned long v, void*) { return ykSetField(snapInfo.controlId, v); }
int YKSnapInfo::setOptions(unsigned long v, void*) { return ykSetField(snapInfo.options, v); }
int YKSnapInfo::setFlags(unsigned long v, void*) { return ykSetField(snapInfo.flags, v); }
int YKSnapInfo::setHostName(std::string v, void*) { return ykSetField(snapInfo.hostName, v); }
int YKSnapInfo::setUserName(std::string v, void*) { return ykSetField(snapInfo.userName, v); }
int YKSnapInfo::setUserPswd(std::string v, void*) { return ykSetField(snapInfo.userPswd, v); }
int YKSnapInfo::setDescription(std::string v, void*) { return ykSetField(snapInfo.description, v); }
int YKSnapInfo::setDeviceGroup(std::string v, void*) { return ykSetField(snapInfo.deviceGroup, v); }
int YKSnapInfo::setArrayId(std::string v, void*) { return ykSetField(snapInfo.arrayId, v); }
