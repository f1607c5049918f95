// The packed texts of the snapshot-volume workflow record read any text
// without crashing, and what they pack reads back to the same packed text.
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>

#include "AppMgr/SnapshotVolWorkFlow.h"

namespace {

// Traps at once, so a broken property stops the run as a crash the fuzzer records.
void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

// Holds the six fields of a workflow property, passed to unpack and pack in the same order.
struct Mount {
    unsigned long mountId = 0, unmountId = 0;
    std::string mountName, unmountName, mountCommand, unmountCommand;

    void unpack(const std::string& text)
    {
        ykUnpackWorkFlowProp(text, mountId, mountName, unmountId, unmountName, mountCommand, unmountCommand);
    }
    std::string pack() const
    {
        return ykPackWorkFlowProp(mountId, mountName, unmountId, unmountName, mountCommand, unmountCommand);
    }
};

// The three lists are filled in parallel and must come out the same length before they are packed
// again.
std::string packVolumes(const std::string& text)
{
    std::list<unsigned long> ids, numbers;
    std::list<std::string> texts;
    ykUnpackSnapshotVolumeInfo(text, ids, numbers, texts);
    check(ids.size() == numbers.size() && ids.size() == texts.size());
    return ykPackSnapshotVolumeInfo(ids, numbers, texts);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    Mount first;
    first.unpack(text);
    // Arbitrary text need not repack to itself. Stability is therefore checked from the packed
    // form: unpacking and repacking it must reproduce it exactly.
    const std::string packed = first.pack();
    Mount second;
    second.unpack(packed);
    check(second.pack() == packed);

    const std::string volumes = packVolumes(text);
    // The volume text must repack to the same packed form.
    check(packVolumes(volumes) == volumes);
    return 0;
}
