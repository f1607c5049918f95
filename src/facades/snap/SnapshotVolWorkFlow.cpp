/*
 * Packs the mount hosts and commands of a snapshot volume work flow into one delimited text, and
 * the per-volume entries into another, and unpacks them again. The object keeps the work flow
 * record in info, with the four mount texts held beside it. send packs them into info.workFlowProp
 * before a create or update, and lookup unpacks them after each call. lookup asks the backend once
 * until a write resets lookedUp. The lazy getters call lookup only for empty fields, and the
 * setters change only the object's copy until create or update sends it. status and errorString
 * hold the outcome of the last call.
 */
#include "AppMgr/SnapshotVolWorkFlow.h"

#include "AppMgr/APPEventWrapper.h"
#include "AppMgr/BasicConversion.h"
#include "AppMgr/DerivedProperties.h"
#include "facades/snap/SnapRecordRecipes.h"

// ------------------------------------------------------------ packed texts

namespace {

// A text field as one component: "nothing" for the empty text, otherwise
// escaped so that it holds no delimiter.
void appendText(std::string& out, const std::string& text)
{
    std::string component = text.empty() ? no_value_prop : text;
    out += transform_string_encode(component, prop_no_char, prop_yes_char);
}

void readText(const std::string& component, std::string& text)
{
    // The no-value marker turns back into the empty text; any other component is decoded, which
    // reverses the encoding in appendText.
    if (component == no_value_prop) {
        text.clear();
    } else {
        text = component;
        transform_string_decode(text, prop_no_char, prop_yes_char);
    }
}

std::vector<std::string> components(const std::string& text)
{
    // Splits on prop_delimiter; the encoding in appendText keeps the texts from adding splits of
    // their own.
    StringParser parser(text, prop_delimiter);
    return parser.getComponents(0);
}

}  // namespace

// Six components in a fixed order: mount host id, mount host name, unmount host id, unmount host
// name, mount command and unmount command. For example, ids 5 and 0 with only a mount command "m"
// give 5, encoded empty name, 0, marker, encoded "m", marker.
std::string ykPackWorkFlowProp(unsigned long mountHostId, const std::string& mountHostName,
                               unsigned long unmountHostId, const std::string& unmountHostName,
                               const std::string& mountCommand, const std::string& unmountCommand)
{
    std::string out = std::to_string(mountHostId);
    out += prop_delimiter;
    appendText(out, mountHostName);
    out += prop_delimiter;
    out += std::to_string(unmountHostId);
    // The three trailing texts, in the order ykUnpackWorkFlowProp expects at positions 3 to 5.
    for (const std::string* text : {&unmountHostName, &mountCommand, &unmountCommand}) {
        out += prop_delimiter;
        appendText(out, *text);
    }
    return out;
}

void ykUnpackWorkFlowProp(const std::string& text, unsigned long& mountHostId, std::string& mountHostName,
                          unsigned long& unmountHostId, std::string& unmountHostName, std::string& mountCommand,
                          std::string& unmountCommand)
{
    const std::vector<std::string> parts = components(text);
    std::string* const texts[] = {nullptr, &mountHostName, nullptr, &unmountHostName, &mountCommand,
                                  &unmountCommand};
    // For each position, exactly one of the two tables is non-null, which chooses a number or a
    // text read.
    unsigned long* const ids[] = {&mountHostId, nullptr, &unmountHostId, nullptr, nullptr, nullptr};
    // Missing trailing components leave those outputs untouched, and anything past the sixth is
    // ignored.
    for (size_t i = 0; i < parts.size() && i < 6; ++i) {
        if (ids[i]) BasicConversion::fromString(*ids[i], parts[i]);
        else readText(parts[i], *texts[i]);
    }
}

// One triple per volume id: id, number and text. A shorter numbers or texts list pads with 0 or
// the marker, and extra entries in either are dropped. For example, ids {7,8} with numbers {3}
// give 7,3,marker,8,0,marker.
std::string ykPackSnapshotVolumeInfo(const std::list<unsigned long>& volIds, const std::list<unsigned long>& numbers,
                                     const std::list<std::string>& texts)
{
    // Static, so the conditional below yields a const string lvalue on both branches.
    static const std::string noText;
    std::string out;
    auto number = numbers.begin();
    auto text = texts.begin();
    for (unsigned long volId : volIds) {
        // The delimiter separates triples and never leads, so empty volIds give the empty text.
        if (!out.empty()) out += prop_delimiter;
        out += std::to_string(volId);
        out += prop_delimiter;
        out += std::to_string(number != numbers.end() ? *number++ : 0UL);
        out += prop_delimiter;
        appendText(out, text != texts.end() ? *text++ : noText);
    }
    return out;
}

void ykUnpackSnapshotVolumeInfo(const std::string& text, std::list<unsigned long>& volIds,
                                std::list<unsigned long>& numbers, std::list<std::string>& texts)
{
    const std::vector<std::string> parts = components(text);
    // Steps by three; a trailing partial triple still gives an entry, with 0 or empty text for
    // what is missing. Results are appended, and the lists are not cleared.
    for (size_t i = 0; i < parts.size(); i += 3) {
        unsigned long volId = 0, number = 0;
        std::string entryText;
        BasicConversion::fromString(volId, parts[i]);
        if (i + 1 < parts.size()) BasicConversion::fromString(number, parts[i + 1]);
        if (i + 2 < parts.size()) readText(parts[i + 2], entryText);
        volIds.push_back(volId);
        numbers.push_back(number);
        texts.push_back(std::move(entryText));
    }
}

// ------------------------------------------------------------ the object

SnapshotVolWorkFlow::SnapshotVolWorkFlow(unsigned long workFlowId) : info(workFlowId) {}

SnapshotVolWorkFlow::SnapshotVolWorkFlow(unsigned long snapshotVolId, const std::string& name)
    : info(0, snapshotVolId, name)
{
}

SnapshotVolWorkFlow::~SnapshotVolWorkFlow()
{
    EvEventWrapper ev("SnapshotVolWorkFlow::~SnapshotVolWorkFlow");
}

template <class T>
int SnapshotVolWorkFlow::lazyGet(const T& field, T& out, void* ctx)
{
    // ykLazyGet calls this object's lookup when the field is empty.
    return ykLazyGet(*this, field, out, ctx);
}

int SnapshotVolWorkFlow::init(void* ctx)
{
    clearErrors();
    return lookup(ctx);
}

// Refused only when both name and work flow id are missing. Once a lookup leaves status 0, the
// backend is not asked again until ykAfterWrite clears lookedUp.
int SnapshotVolWorkFlow::lookup(void* ctx)
{
    clearErrors();
    if (info.name.empty() && info.workFlowId == 0) return ykRefuseRequest(status, errorString);
    if (!lookedUp) {
        adaptersCall().directRoad().label("SnapshotVolWorkFlow::lookup").run([&](AdaptersInterface& iface) {
            return iface.lookupSnapshotVolWorkFlow(&info, errorString, ctx);
        });
        if (status == 0) lookedUp = true;
    }
    // Runs even on a cached or failed lookup, so texts and host ids set since the last pack are
    // overwritten from info.workFlowProp, including by a lazy getter whose own field was empty.
    unpackMountFields();
    return status;
}

// Slot 50 creates and 51 updates; 52, like any other value, removes. A refused request reaches no
// backend.
int SnapshotVolWorkFlow::send(int slot, bool refused, const char* label, void* ctx)
{
    clearErrors();
    if (refused) return ykRefuseRequest(status, errorString);
    // Create and update send the record and its texts; a removal only its id.
    const bool sendsRecord = slot != 52;
    // Packs first, so the work flow property carries the current mount fields.
    if (sendsRecord) packMountFields();
    YkBackendCall<AdaptersInterface> road = adaptersCall();
    road.directRoad().label(label);
    if (sendsRecord) road.sends({&info.name, &info.workFlowProp, &info.snapshotVolumeInfo});
    road.run([&](AdaptersInterface& iface) {
        switch (slot) {
        case 50: return iface.createSnapshotVolWorkFlow(&info, errorString, ctx);
        case 51: return iface.updateSnapshotVolWorkFlow(&info, errorString, ctx);
        default: return iface.removeSnapshotVolWorkFlow(info.workFlowId, errorString, ctx);
        }
    });
    ykAfterWrite(status, platformType, lookedUp);
    return status;
}

int SnapshotVolWorkFlow::create(void* ctx)
{
    // Create needs a volume id and a name, and refuses an object that already has a work flow id.
    return send(50, info.snapshotVolId == 0 || info.name.empty() || info.workFlowId != 0,
                "SnapshotVolWorkFlow::create", ctx);
}

int SnapshotVolWorkFlow::update(void* ctx)
{
    // Update needs a work flow id.
    return send(51, info.workFlowId == 0, "SnapshotVolWorkFlow::update", ctx);
}

// Sends whatever id the object holds, 0 included.
int SnapshotVolWorkFlow::remove(void* ctx) { return send(52, false, "SnapshotVolWorkFlow::remove", ctx); }

int SnapshotVolWorkFlow::isDeleted(bool& deleted, void* ctx)
{
    clearErrors();
    // Bit value 4 of statusFlags marks a deletion; on a failed lookup, deleted is left as it was.
    if (lookup(ctx) == 0) deleted = (info.statusFlags & 4) != 0;
    return status;
}

// Only the object's copy changes; update sends it.
int SnapshotVolWorkFlow::setDeleted(void*)
{
    clearErrors();
    info.statusFlags |= 4;
    return 0;
}

int SnapshotVolWorkFlow::setUndeleted(void*)
{
    clearErrors();
    info.statusFlags &= ~4UL;
    return 0;
}

// The four text getters read the fields that lookup unpacks, so an empty mount command triggers a
// lookup and returns the unpacked value.
int SnapshotVolWorkFlow::getSnapshotVolWorkFlowId(unsigned long& v, void* ctx) { return lazyGet(info.workFlowId, v, ctx); }
int SnapshotVolWorkFlow::getName(std::string& v, void* ctx) { return lazyGet(info.name, v, ctx); }
int SnapshotVolWorkFlow::getFlags(unsigned long& v, void* ctx) { return lazyGet(info.flags, v, ctx); }
int SnapshotVolWorkFlow::getsnapshotVolId(unsigned long& v, void* ctx) { return lazyGet(info.snapshotVolId, v, ctx); }
int SnapshotVolWorkFlow::getMountHostId(unsigned long& v, void* ctx) { return lazyGet(info.mountHostId, v, ctx); }
int SnapshotVolWorkFlow::getMountHostName(std::string& v, void* ctx) { return lazyGet(mountHostName, v, ctx); }
int SnapshotVolWorkFlow::getUnmountHostId(unsigned long& v, void* ctx) { return lazyGet(info.unmountHostId, v, ctx); }
int SnapshotVolWorkFlow::getUnmountHostName(std::string& v, void* ctx) { return lazyGet(unmountHostName, v, ctx); }
int SnapshotVolWorkFlow::getMountCommand(std::string& v, void* ctx) { return lazyGet(mountCommand, v, ctx); }
int SnapshotVolWorkFlow::getUnmountCommand(std::string& v, void* ctx) { return lazyGet(unmountCommand, v, ctx); }

// Numbers are stored as given and texts trimmed. None reaches the backend before create or update,
// which pack the mount fields at send time.
int SnapshotVolWorkFlow::setFlags(const unsigned long v) { return ykSetField(info.flags, v); }
int SnapshotVolWorkFlow::setsnapshotVolId(const unsigned long v) { return ykSetField(info.snapshotVolId, v); }
int SnapshotVolWorkFlow::setMountHostId(const unsigned long v) { return ykSetField(info.mountHostId, v); }
int SnapshotVolWorkFlow::setUnmountHostId(const unsigned long v) { return ykSetField(info.unmountHostId, v); }
int SnapshotVolWorkFlow::setName(const std::string& v) { return setTrimmed(info.name, v); }
int SnapshotVolWorkFlow::setMountHostName(const std::string& v) { return setTrimmed(mountHostName, v); }
int SnapshotVolWorkFlow::setUnmountHostName(const std::string& v) { return setTrimmed(unmountHostName, v); }
int SnapshotVolWorkFlow::setMountCommand(const std::string& v) { return setTrimmed(mountCommand, v); }
int SnapshotVolWorkFlow::setUnmountCommand(const std::string& v) { return setTrimmed(unmountCommand, v); }

int SnapshotVolWorkFlow::setWorkFlowOperation(std::list<unsigned long> ops1, std::list<unsigned long> ops2,
                                              std::list<unsigned long> ops3, std::list<unsigned long> ops4,
                                              void* ctx)
{
    // Keyed by whatever workFlowId holds, 0 included; the four lists are moved into the call.
    return adaptersCall().directRoad().label("SnapshotVolWorkFlow::setWorkFlowOperation").run(
        [&](AdaptersInterface& iface) {
            return iface.setWorkFlowOperation(info.workFlowId, std::move(ops1), std::move(ops2), std::move(ops3),
                                              std::move(ops4), ctx);
        });
}

int SnapshotVolWorkFlow::getWorkFlowOperation(std::list<unsigned long>& ops1, std::list<unsigned long>& ops2,
                                              std::list<unsigned long>& ops3, std::list<unsigned long>& ops4,
                                              void* ctx)
{
    return adaptersCall().directRoad().label("SnapshotVolWorkFlow::getWorkFlowOperation").run(
        [&](AdaptersInterface& iface) { return iface.getWorkFlowOperation(info.workFlowId, ops1, ops2, ops3, ops4, ctx); });
}

// Changes only info.snapshotVolumeInfo, which create and update send.
int SnapshotVolWorkFlow::setSnapshotVolumeInfo(std::list<unsigned long> volIds, std::list<unsigned long> numbers,
                                               std::list<std::string> texts, void*)
{
    clearErrors();
    return ykNoThrow(status, errorString, "SnapshotVolWorkFlow::setSnapshotVolumeInfo", [&] {
        info.snapshotVolumeInfo = ykPackSnapshotVolumeInfo(volIds, numbers, texts);
        return 0;
    });
}

int SnapshotVolWorkFlow::getSnapshotVolumeInfo(std::list<unsigned long>& volIds, std::list<unsigned long>& numbers,
                                               std::list<std::string>& texts, void*)
{
    clearErrors();
    // Reads the object's copy without a lookup, and the entries are appended to the caller's
    // lists.
    return ykNoThrow(status, errorString, "SnapshotVolWorkFlow::getSnapshotVolumeInfo", [&] {
        ykUnpackSnapshotVolumeInfo(info.snapshotVolumeInfo, volIds, numbers, texts);
        return 0;
    });
}

int SnapshotVolWorkFlow::setSnapshotWorkFlowProp()
{
    clearErrors();
    // send packs again anyway, so this matters only when workFlowProp is read before a write.
    packMountFields();
    return 0;
}

void SnapshotVolWorkFlow::packMountFields()
{
    info.workFlowProp = ykPackWorkFlowProp(info.mountHostId, mountHostName, info.unmountHostId, unmountHostName,
                                           mountCommand, unmountCommand);
}

void SnapshotVolWorkFlow::unpackMountFields()
{
    ykUnpackWorkFlowProp(info.workFlowProp, info.mountHostId, mountHostName, info.unmountHostId, unmountHostName,
                         mountCommand, unmountCommand);
}

int SnapshotVolWorkFlow::getSnapshotWorkFlowProp()
{
    clearErrors();
    // Overwrites the mount host ids and the four texts from the object's current
    // info.workFlowProp.
    unpackMountFields();
    return 0;
}
