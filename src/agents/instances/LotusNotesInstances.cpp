// The Lotus Notes instances: data path, instance name and version are rows
// of the mail instance table; the profile-document and default-view names
// are the instance's content lists of types 9 and 10, passed through the
// typed content operations unchanged (no prefix added or removed).
#include "AppMgr/MailInstances.h"

#include "agents/instances/MailKeys.h"

namespace {
// Content-list type codes handed to the inherited typed content operations; profile-document names
// and default-view names live in separate lists, so an operation on one never touches the other.
constexpr int kProfileDocumentNames = 9;
constexpr int kDefaultViewNames = 10;
}  // namespace

// The version-6 document and MV classes derive from the document instance and so inherit its
// content-list accessors below, while the two database classes derive from Instance and have none
// of them.
LotusNotesDocInstance::LotusNotesDocInstance(unsigned long instanceId) : Instance(instanceId) {}

LotusNotesDocInstance::~LotusNotesDocInstance() = default;

LotusNotes6DocInstance::LotusNotes6DocInstance(unsigned long instanceId) : LotusNotesDocInstance(instanceId) {}

LotusNotes6DocInstance::~LotusNotes6DocInstance() = default;

LotusNotesMVInstance::LotusNotesMVInstance(unsigned long instanceId) : LotusNotesDocInstance(instanceId) {}

LotusNotesMVInstance::~LotusNotesMVInstance() = default;

LotusNotesDBInstance::LotusNotesDBInstance(unsigned long instanceId) : Instance(instanceId) {}

LotusNotesDBInstance::~LotusNotesDBInstance() = default;

LotusNotes6DBInstance::LotusNotes6DBInstance(unsigned long instanceId) : LotusNotesDBInstance(instanceId) {}

LotusNotes6DBInstance::~LotusNotes6DBInstance() = default;

// Appends nothing of its own: the names come straight from the content list of type 9, and the
// status of that read is the answer.
int LotusNotesDocInstance::getProfileDocumentNames(BackupContent& names, void* ctx)
{
    return getFiles(kProfileDocumentNames, names, ctx);
}

// One call applies both the additions and the removals to list 9, with add and del handed through
// unchanged; the trailing argument is always passed as nullptr here.
int LotusNotesDocInstance::updateProfileDocumentNames(const BackupContent& add, const BackupContent& del, void* ctx)
{
    return updateFiles(kProfileDocumentNames, add, del, ctx, nullptr);
}

// Single-sided forms of the update above, each forwarding its names to list 9 and returning the
// content operation's status.
int LotusNotesDocInstance::addToProfileDocumentNames(const BackupContent& names, void* ctx)
{
    return addToFiles(kProfileDocumentNames, names, ctx, nullptr);
}

int LotusNotesDocInstance::removeFromProfileDocumentNames(const BackupContent& names, void* ctx)
{
    return removeFromFiles(kProfileDocumentNames, names, ctx, nullptr);
}

// The same four operations as for the profile documents, on list 10 instead of 9.
int LotusNotesDocInstance::getDefaultViewNames(BackupContent& names, void* ctx)
{
    return getFiles(kDefaultViewNames, names, ctx);
}

int LotusNotesDocInstance::updateDefaultViewNames(const BackupContent& add, const BackupContent& del, void* ctx)
{
    return updateFiles(kDefaultViewNames, add, del, ctx, nullptr);
}

int LotusNotesDocInstance::addToDefaultViewNames(const BackupContent& names, void* ctx)
{
    return addToFiles(kDefaultViewNames, names, ctx, nullptr);
}

int LotusNotesDocInstance::removeFromDefaultViewNames(const BackupContent& names, void* ctx)
{
    return removeFromFiles(kDefaultViewNames, names, ctx, nullptr);
}

#include "AppMgr/rows/YkRowsDefine.h"
// Three of the five classes are marked for the mail instance rows; the two version-6 classes are
// not, and reach their rows through the marked classes they derive from.
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_LotusNotesDocInstance YK_ROW_SELECTED
#define YK_ROW_IN_LotusNotesDBInstance YK_ROW_SELECTED
#define YK_ROW_IN_LotusNotesMVInstance YK_ROW_SELECTED
#include "AppMgr/rows/MailInstanceRows.def"
