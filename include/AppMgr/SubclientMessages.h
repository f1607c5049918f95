// Messages of the product's message catalogue that subclient accessors read
// and write: the disk-cleanup file types and owners, the file-type expansion
// request and answer, the block-level replication map, volume pairs and
// source-jobs request, the regular expressions of the mailbox-style cloud
// subclients and the repository and project selections of the
// source-repository subclients. Each is a QMMessageBase of one kind; the entry
// classes (elements of a list field) can also be built from an entry of a
// parsed list. The field numbers below are (index, position, message tag,
// field tag) as the message library takes them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "QMMessageBase.h"

// A list-element class: QM_MESSAGE_CLASS plus a copy of a parsed entry.
#define YK_QM_ENTRY_CLASS(ns, cls, family, type, tagId)                                   \
    namespace ns {                                                                        \
    class cls : public QMMessageBase {                                                    \
    public:                                                                               \
        cls() : QMMessageBase((family), (type), (tagId), #ns "_" #cls) {}                 \
        explicit cls(const QMMessageBase& entry) : QMMessageBase(entry) {}                \
    };                                                                                    \
    }

QM_MESSAGE_CLASS(App, DiskCleanupFileTypes, 30, 2149, 514600438)
QM_MESSAGE_CLASS(App, FileTypesAndExtensionsReq, 30, 947, 510517680)
QM_MESSAGE_CLASS(App, FileTypesAndExtensionsResp, 30, 380, 508450046)
YK_QM_ENTRY_CLASS(App, ExtensionListForFileType, 30, 381, 506385698)
QM_MESSAGE_CLASS(App, DiskCleanupFileOwnerInfo, 30, 2481, 512231678)
YK_QM_ENTRY_CLASS(App, OwnerInfo, 30, 2482, 503318962)
QM_MESSAGE_CLASS(App, FSBLRParentVolumeSubclientMap, 30, 2425, 516270672)
YK_QM_ENTRY_CLASS(App, FSBLRVolumeSubclientPair, 30, 2424, 518402352)
YK_QM_ENTRY_CLASS(Common, BLRFSVolumePair, 20, 51, 341835529)
QM_MESSAGE_CLASS(Plx, SetBLRSubclientParentJobs, 22, 628, 372979941)
YK_QM_ENTRY_CLASS(Plx, BLRFSSourceJobs, 22, 629, 369099381)
// The regular expressions of the mailbox-style cloud subclients.
QM_MESSAGE_CLASS(App, GoogleSubclient, 30, 607, 504523698)
// The repository and project selections of the source-repository subclients.
QM_MESSAGE_CLASS(App, RepositorySubclientInfo, 30, 2601, 516370959)
QM_MESSAGE_CLASS(App, GitAppProjectSubclientInfo, 30, 2602, 514317935)

namespace App {
// The kind of a GitHub subclient (stored as its 32-bit value).
enum GitHubSubclientType : std::int32_t {
    GitHubSubclientType_Default = 0,
    GitHubSubclientType_Organization = 1,
    GitHubSubclientType_User = 2,
};
}  // namespace App

// One field of a message: where the message library finds it.
struct YkQmField {
    int index;
    int position;
    std::uint32_t messageTag;
    std::uint32_t fieldTag;
};

namespace ykmsg {
constexpr YkQmField kDiskCleanupFileTypes{1, 1, 514600438, 15892573};        // list of texts
constexpr YkQmField kFileTypesRequestGroups{1, 1, 510517680, 4014196};       // list of texts
constexpr YkQmField kFileTypesResponseGroups{1, 1, 508450046, 10706760};     // list of ExtensionListForFileType
constexpr YkQmField kFileTypeName{1, 1, 506385698, 2677462};                 // text
constexpr YkQmField kFileTypeExtensions{2, 5, 506385698, 2820477};           // list of texts
constexpr YkQmField kDiskCleanupOwners{1, 1, 512231678, 8018401};            // list of OwnerInfo
constexpr YkQmField kBLRParentMapPairs{1, 1, 516270672, 14446962};           // list of FSBLRVolumeSubclientPair
constexpr YkQmField kBLRPairVolume{1, 1, 518402352, 11200282};               // text
constexpr YkQmField kBLRPairParentId{2, 5, 518402352, 12306434};             // 64-bit signed
constexpr YkQmField kBLRVolumePairFirst{1, 1, 341835529, 16415509};          // text
constexpr YkQmField kBLRVolumePairSecond{2, 5, 341835529, 3788892};          // text
constexpr YkQmField kBLRParentJobsSubclientId{1, 1, 372979941, 605726};      // 64-bit signed
constexpr YkQmField kBLRParentJobsSourceJobs{2, 2, 372979941, 12838420};     // list of BLRFSSourceJobs
constexpr YkQmField kGoogleSubclientRegexes{3, 3, 504523698, 6126817};     // list of texts
constexpr YkQmField kRepositoryInfoId{1, 1, 516370959, 12805545};            // 64-bit signed
constexpr YkQmField kRepositoryInfoEntries{2, 2, 516370959, 16580968};       // list of objects
constexpr YkQmField kProjectInfoId{1, 1, 514317935, 13378375};               // 64-bit signed
constexpr YkQmField kProjectInfoEntries{2, 2, 514317935, 7936122};           // list of objects
// Message id of the stored procedure that takes SetBLRSubclientParentJobs.
constexpr unsigned long kSetBLRSubclientParentJobsId = 372979941;

// Field access by the numbers above. The list holders give the field's list
// (empty when absent; forWrite also marks the field set); operations of one
// index take the second.
inline std::vector<std::string>& texts(QMMessageBase& m, const YkQmField& f, bool forWrite = false)
{
    return m.getliststring(f.index, f.position, f.messageTag, f.fieldTag, forWrite);
}
inline std::vector<QMMessageBase>& entries(QMMessageBase& m, const YkQmField& f, bool forWrite = false)
{
    return m.getlistobject(f.index, f.position, f.messageTag, f.fieldTag, forWrite);
}
inline std::string text(const QMMessageBase& m, const YkQmField& f)
{
    return m.getstring(f.index, f.position, f.messageTag, f.fieldTag);
}
inline std::int64_t number(const QMMessageBase& m, const YkQmField& f)
{
    return m.getint64(f.position, f.messageTag, f.fieldTag);
}
inline int setText(QMMessageBase& m, const YkQmField& f, const std::string& value)
{
    return m.setstring(f.index, f.position, value, f.messageTag, f.fieldTag);
}
inline int setNumber(QMMessageBase& m, const YkQmField& f, std::int64_t value)
{
    return m.setint64(f.index, f.position, value, f.messageTag, f.fieldTag);
}
template <class Container>
int setTexts(QMMessageBase& m, const YkQmField& f, const Container& values)
{
    return m.setliststring(f.index, f.position, values, f.messageTag, f.fieldTag);
}
template <class Container>
int setEntries(QMMessageBase& m, const YkQmField& f, const Container& values)
{
    return m.setlistobject(f.index, f.position, values, f.messageTag, f.fieldTag);
}
}  // namespace ykmsg
