// The Sybase instance: its settings are rows of the database-instance table;
// its backup servers are entries of content type 14.
#include "AppMgr/DatabaseInstances.h"

#include <vector>

#include "AppMgr/BasicConversion.h"
#include "AppMgr/DerivedProperties.h"
#include "agents/instances/FamilyNames.h"

namespace {

// Content type under which the backup-server entries are kept; each entry is one string of six
// fields joined by prop_delimiter, in the order of the list parameters.
constexpr int kBackupServerContent = 14;
constexpr int kEntryFields = 6;

// Numbers go in as plain decimal text, which numberOf reads back on the way out.
void appendNumber(std::string& entry, unsigned long number)
{
    std::string text;
    BasicConversion::toString(number, text);
    entry += text;
}

// Text fields pass through transform_string_encode on write and through the matching decode in
// textOf on read; numbers are never encoded.
void appendText(std::string& entry, std::string text)
{
    entry += transform_string_encode(text, prop_no_char, prop_yes_char);
}

// A field that holds no number reads as 0.
unsigned long numberOf(const std::string& field)
{
    unsigned long number = 0;
    BasicConversion::fromString(number, field);
    return number;
}

std::string textOf(std::string field) { return transform_string_decode(field, prop_no_char, prop_yes_char); }

}  // namespace

SybaseInstance::SybaseInstance(unsigned long instanceId) : Instance(instanceId) {}

SybaseInstance::~SybaseInstance() = default;

// Appends to the six lists without clearing them, one element per stored entry, so all six grow by
// the same count; a failed content read returns before anything is appended.
int SybaseInstance::getBackupServerList(std::list<unsigned long>& numbers1, std::list<unsigned long>& numbers2,
                                        std::list<std::string>& texts3, std::list<unsigned long>& numbers4,
                                        std::list<std::string>& texts5, std::list<std::string>& texts6, void* ctx)
{
    return guarded("SybaseInstance::getBackupServerList", [&] {
        BackupContent entries;
        int status = ApplBackupContent::getFiles(kBackupServerContent, entries, ctx);
        if (status != 0) return status;
        for (const std::string* entry : entries) {
            StringParser parser(*entry, prop_delimiter);
            const std::vector<std::string>& fields = parser.getComponents(kEntryFields);
            // Fields 0, 1 and 3 are numbers and fields 2, 4 and 5 encoded texts, the same
            // positions setBackupServerList writes them in.
            numbers1.push_back(numberOf(fields[0]));
            numbers2.push_back(numberOf(fields[1]));
            texts3.push_back(textOf(fields[2]));
            numbers4.push_back(numberOf(fields[3]));
            texts5.push_back(textOf(fields[4]));
            texts6.push_back(textOf(fields[5]));
        }
        return 0;
    });
}

int SybaseInstance::setBackupServerList(std::list<unsigned long> numbers1, std::list<unsigned long> numbers2,
                                        std::list<std::string> texts3, std::list<unsigned long> numbers4,
                                        std::list<std::string> texts5, std::list<std::string> texts6, void* ctx)
{
    // Each position of list 1 takes the element at the same position of the
    // other five, so none may be shorter.
    const size_t count = numbers1.size();
    if (numbers2.size() < count || texts3.size() < count || numbers4.size() < count || texts5.size() < count ||
        texts6.size() < count)
        return refuseInvalidData();
    return guarded("SybaseInstance::setBackupServerList", [&] {
        BackupContent add;
        auto n2 = numbers2.cbegin();
        auto t3 = texts3.cbegin();
        auto n4 = numbers4.cbegin();
        auto t5 = texts5.cbegin();
        auto t6 = texts6.cbegin();
        // All six iterators step together, driven by list 1 alone; a longer partner list's extra
        // tail is ignored, so lists 1 of size 2 and 3 of size 3 yield at most two entries.
        for (auto n1 = numbers1.cbegin(); n1 != numbers1.cend(); ++n1, ++n2, ++t3, ++n4, ++t5, ++t6) {
            // A zero in list 1 drops that whole position, its five partner values included:
            // numbers1 {5, 0, 7} stores two entries, built from positions 0 and 2.
            if (*n1 == 0) continue;
            std::string entry;
            appendNumber(entry, *n1);
            entry += prop_delimiter;
            appendNumber(entry, *n2);
            entry += prop_delimiter;
            appendText(entry, *t3);
            entry += prop_delimiter;
            appendNumber(entry, *n4);
            entry += prop_delimiter;
            appendText(entry, *t5);
            entry += prop_delimiter;
            appendText(entry, *t6);
            add.addToContent(entry);
        }
        // The entries built here go in as additions with an empty removal list; what happens to
        // entries already stored is left to updateFiles.
        return ApplBackupContent::updateFiles(kBackupServerContent, add, BackupContent(), ctx, nullptr);
    });
}

#include "AppMgr/rows/YkRowsDefine.h"
// Only the Sybase instance is marked for the database-instance rows generated by the included
// table.
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_SybaseInstance YK_ROW_SELECTED
#include "AppMgr/rows/DatabaseInstanceRows.def"
