// The data-classification agent type: its settings (rows of
// ArchiveAppTypeRows.def), the update interval that falls back on the
// domain's, and the classification volumes kept by the back end.
#include <ctime>

#include "AppMgr/Korvel.h"
#include "agents/apptypes/ArchiveUnit.h"

namespace {
// The domain whose classification update minutes stand in for an interval
// that is not stored, and the interval when the domain cannot give them.
constexpr unsigned long kDomainKorvelId = 2;
constexpr unsigned long kFallbackUpdateMinutes = 15;

// Operation codes of a volume change.
enum VolumeOp : int { kVolumeAdd = 1, kVolumePurge = 3, kVolumeDelete = 4, kVolumeUpdate = 5 };
}  // namespace

YK_APPTYPE_CONSTRUCTOR(ApplicationTypeDataClassification, YKApplicationType)

#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_ApplicationTypeDataClassification YK_ROW_SELECTED
#include "AppMgr/rows/ArchiveAppTypeRows.def"

// A domain object is made on every read that finds nothing stored; a failure
// of the domain never reaches the caller.
int ApplicationTypeDataClassification::getUpdateInterval(unsigned long& minutes, void* ctx)
{
    const int status = rowGet<unsigned long, YkAbsent::Keep>(local::YK_PROP_DATA_CLASS_UPDATE_INTERVAL,
                                                             APPMGR_PROP_ULONG, minutes, minutes, 0, ctx);
    if (status != YK_PROP_NOT_FOUND) return status;
    return guarded("ApplicationTypeDataClassification::getUpdateInterval", [&] {
        YKKorvel domain(kDomainKorvelId);
        if (domain.getDataClassificationUpdateMin(minutes, ctx) != 0) minutes = kFallbackUpdateMinutes;
        return 0;
    });
}

// Always the object's own interface getter, never repeated. Add and update:
// once the back end was reached, "Data Class Online" is written true whatever
// it answered; the object keeps that write's status, the caller gets the
// back end's. Without an interface object add, update and delete answer -1
// (the object keeps YK_GET_INTERFACE_FAILED), purge the object's status.
// A volume text holding a NUL byte is not sent by add or update: both answer
// YK_INVALID_DATA, kept by the object and given in errorText.
int ApplicationTypeDataClassification::changeVolume(const char* label, int opCode, unsigned long& volumeId,
                                                    std::string volumeText, unsigned long first,
                                                    unsigned long second, unsigned long third, unsigned long fourth,
                                                    long timeStamp, std::string& errorText, void* ctx)
{
    bool reached = false;
    const bool stores = opCode == kVolumeAdd || opCode == kVolumeUpdate;  // delete and purge leave the text unread
    YkBackendCall<AppTypeInterface> call = propertyCall(YK_ACCESS_READ, label).directRoad();
    const int status = call.sends({stores ? &volumeText : nullptr}).run([&](AppTypeInterface& iface) {
        reached = true;
        if (opCode == kVolumeAdd) volumeId = 0;
        const int answer = iface.changeDCVolume(getClientId(), getAppTypeId(), opCode, volumeId, volumeText, first,
                                                second, third, timeStamp, fourth, errorText, ctx);
        if (answer == 0) markLookedUp();
        return answer;
    });
    if (!reached && status == YK_INVALID_DATA) errorText = ykStatusText(status);
    if (!reached) return opCode == kVolumePurge || status == YK_INVALID_DATA ? status : -1;
    if (stores) setIsOnline(true, ctx);
    return status;
}

int ApplicationTypeDataClassification::addDCVolume(unsigned long& volumeId, std::string volumeText,
                                                   unsigned long first, unsigned long second, unsigned long third,
                                                   unsigned long fourth, std::string& errorText, void* ctx)
{
    return changeVolume("ApplicationTypeDataClassification::addDCVolume", kVolumeAdd, volumeId, std::move(volumeText),
                        first, second, third, fourth, std::time(nullptr), errorText, ctx);
}

int ApplicationTypeDataClassification::updateDCVolume(unsigned long& volumeId, std::string volumeText,
                                                      unsigned long first, unsigned long second,
                                                      unsigned long third, unsigned long fourth,
                                                      std::string& errorText, void* ctx)
{
    return changeVolume("ApplicationTypeDataClassification::updateDCVolume", kVolumeUpdate, volumeId,
                        std::move(volumeText), first, second, third, fourth, std::time(nullptr), errorText, ctx);
}

int ApplicationTypeDataClassification::delDCVolume(unsigned long volumeId, std::string& errorText, void* ctx)
{
    return changeVolume("ApplicationTypeDataClassification::delDCVolume", kVolumeDelete, volumeId, std::string(), 0,
                        0, 0, 0, 0, errorText, ctx);
}

// The purge names the caller's volume, as the delete does.
int ApplicationTypeDataClassification::purgeDCVolume(unsigned long volumeId, std::string& errorText, void* ctx)
{
    return changeVolume("ApplicationTypeDataClassification::purgeDCVolume", kVolumePurge, volumeId, std::string(), 0,
                        0, 0, 0, 0, errorText, ctx);
}

int ApplicationTypeDataClassification::getVolAndMountPathData(std::list<DCVolAndMountPathData>& volumes, void* ctx)
{
    return propertyCall(YK_ACCESS_READ, "ApplicationTypeDataClassification::getVolAndMountPathData")
        .directRoad()
        .run([&](AppTypeInterface& iface) {
            const int status = iface.getDCVolumesWithMountPaths(getClientId(), getAppTypeId(), volumes, errorText_, ctx);
            if (status == 0) markLookedUp();
            return status;
        });
}
