// The domain's global filter lists: each list is one global parameter whose
// text holds the items, each encoded with (' ', '+') and joined by the
// family's delimiter. Beside each family's list stands its Tolven list
// ("QM_" + the family's parameter), which readers may ask for and which is
// appended when the switch "Use TOLVEN Global Filters" is on.
#include <string>
#include <vector>

#include "AppMgr/BasicConversion.h"
#include "AppMgr/Content.h"
#include "AppMgr/Korvel.h"
#include "AppMgr/ykGlobalParam.h"

namespace {

struct FilterFamily {
    const char* parameter;
    char delimiter;
};

const FilterFamily kFamilies[] = {
#define YK_KORVEL_FILTER_FAMILY(family, parameter, delimiter) {parameter, delimiter},
#include "AppMgr/KorvelFilterFamilies.def"
};

#define YK_KORVEL_FILTER_NAME(id, text) [[maybe_unused]] const char* const id = text;
#include "AppMgr/KorvelFilterFamilies.def"

const FilterFamily& familyOf(KorvelFilterFamily family) { return kFamilies[static_cast<int>(family)]; }

// A status that is neither success nor "nothing stored".
bool isFailure(int status) { return status != 0 && status != YK_PROP_NOT_FOUND; }

}  // namespace

int YKKorvel::readFilterList(const std::string& name, char delimiter, BackupContent& list, void* ctx)
{
    clearErrors();
    std::string text;
    {
        YKGlobalParam gp;
        gp.setRefTime(getRefTime());
        status_ = gp.get(name, text, ctx);
    }
    if (status_ == 0) {
        std::vector<std::string> items;
        decodeStringList(text, items, delimiter);
        for (const std::string& item : items) list.addToContent(item);
    }
    return status_;
}

// The status tells about the stored lists only, whatever this object read
// before: a failed read of the family, the switch or the Tolven list; else
// 0 when one of the lists read is stored; else YK_PROP_NOT_FOUND.
int YKKorvel::getFilters(KorvelFilterFamily family, BackupContent& list, bool withTolven,
                         int (YKKorvel::*tolven)(BackupContent&, void*), void* ctx)
{
    const FilterFamily& f = familyOf(family);
    int result = readFilterList(f.parameter, f.delimiter, list, ctx);
    if (withTolven) {
        unsigned long useTolven = 0;
        const int switchStatus = getUseTolvenGlobalFilters(useTolven, ctx);
        if (isFailure(switchStatus) && !isFailure(result)) result = switchStatus;
        if (useTolven != 0) {
            const int tolvenStatus = (this->*tolven)(list, ctx);
            if (!isFailure(result))
                result = isFailure(tolvenStatus) ? tolvenStatus
                                                 : (result == 0 || tolvenStatus == 0 ? 0 : YK_PROP_NOT_FOUND);
        }
    }
    clearErrors();
    return status_ = result;
}

int YKKorvel::getTolvenFilters(KorvelFilterFamily family, BackupContent& list, void* ctx)
{
    const FilterFamily& f = familyOf(family);
    return readFilterList(kTolvenPrefix + std::string(f.parameter), f.delimiter, list, ctx);
}

// A Content Indexing item holding its delimiter ',' would come back as two
// items: such a list is refused whole.
int YKKorvel::setFilters(KorvelFilterFamily family, const BackupContent& list, void* ctx)
{
    clearErrors();
    const FilterFamily& f = familyOf(family);
    std::vector<std::string> items;
    items.reserve(list.size());
    for (const std::string* item : list.getList()) {
        items.push_back(item ? *item : std::string());
        if (f.delimiter != ' ' && items.back().find(f.delimiter) != std::string::npos) {
            errorString_ = "Invalid data.";
            return status_ = YK_INVALID_DATA;
        }
    }
    YKGlobalParam gp;
    gp.setPreservePIT();
    return status_ = gp.set(f.parameter, encodeStringList(items, f.delimiter), ctx);
}

// The switch is read from the store until a read succeeds (or finds it not
// set) with a value of 0 or more; that value then answers for the life of
// the object. A failed read is not remembered: the next call reads again.
int YKKorvel::getRememberedSwitch(const char* name, unsigned long& useTolven, void* ctx)
{
    if (useTolven_ >= 0) {
        useTolven = static_cast<unsigned long>(useTolven_);
        return 0;
    }
    clearErrors();
    int stored = 0;
    {
        YKGlobalParam gp;
        gp.setRefTime(getRefTime());
        status_ = gp.get(name, stored, ctx);
    }
    const long long value = status_ == 0 ? stored : 0;
    useTolven = static_cast<unsigned long>(value);
    if (!isFailure(status_)) useTolven_ = value;
    return status_;
}

// The IBM i and OpenVMS lists have no Tolven list of their own: they take
// the Unix file system one.
int YKKorvel::setIBMiFSExcludeFilters(const BackupContent& list, void* ctx)
{
    return setFilters(KorvelFilterFamily::IBMiFSExclude, list, ctx);
}
int YKKorvel::getIBMiFSExcludeFilters(BackupContent& list, bool withTolven, void* ctx)
{
    return getFilters(KorvelFilterFamily::IBMiFSExclude, list, withTolven, &YKKorvel::getTolvenUnixFSExcludeFilters,
                      ctx);
}
int YKKorvel::setOpenVMSExcludeFilters(const BackupContent& list, void* ctx)
{
    return setFilters(KorvelFilterFamily::OpenVMSExclude, list, ctx);
}
int YKKorvel::getOpenVMSExcludeFilters(BackupContent& list, bool withTolven, void* ctx)
{
    return getFilters(KorvelFilterFamily::OpenVMSExclude, list, withTolven, &YKKorvel::getTolvenUnixFSExcludeFilters,
                      ctx);
}

int YKKorvel::setSwitch(const char* name, int value, bool preservePIT, void* ctx)
{
    clearErrors();
    YKGlobalParam gp;
    if (preservePIT) gp.setPreservePIT();
    return status_ = gp.set(name, value, ctx);
}
