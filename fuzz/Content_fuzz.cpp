// Content items are outside input: any text (separators, control characters
// such as 0x12 and 0x15, NUL bytes, empty and very long texts) is stored and
// returned exactly, compares consistently, and never crashes the XML item
// decoder of the key comparisons.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "AppMgr/Content.h"

namespace {

void check(bool ok)
{
    if (!ok) __builtin_trap();
}

// The input split at 0x15 into items (the compound-content delimiter).
std::vector<std::string> split(const std::string& text)
{
    std::vector<std::string> items;
    std::string::size_type start = 0;
    for (;;) {
        std::string::size_type pos = text.find(YK_APPMAN_COMPOUND_CONTENT_DELIM, start);
        items.push_back(text.substr(start, pos == std::string::npos ? std::string::npos : pos - start));
        if (pos == std::string::npos) return items;
        start = pos + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    // One item: stored whole, NUL bytes included, and the list knows when
    // it holds a NUL (a write of it is refused).
    const bool holdsNul = text.find('\0') != std::string::npos;
    BackupContent one;
    one.addToContent(text);
    check(one.size() == 1 && **one.begin() == text && one.holdsNul() == holdsNul);

    // Many items: copy, append to itself, compare with itself.
    BackupContent list;
    for (const std::string& item : split(text)) list.addToContent(item);
    BackupContent copy(list);
    copy = copy + copy;
    check(copy.size() == 2 * list.size() && list.holdsNul() == holdsNul && copy.holdsNul() == holdsNul);
    for (bool exact : {true, false}) {
        BackupContent::ItemList diff, common;
        ApplBackupContent::getContentDifference(list, copy, diff, exact);
        ApplBackupContent::getCommonContent(list, copy, common, exact);
        check(diff.empty() && common.size() == list.size());
    }
    BackupContent::ItemList recased;
    ApplBackupContent::getCaseContentDifference(list, copy, recased);
    check(recased.empty());

    // The same texts as XML items: parsed or not, never a crash; an item that
    // parses matches its own twin.
    BackupContent::ItemList xmlDiff, xmlCase;
    ApplBackupContent::getXMLContentDifference(list, copy, xmlDiff, false);
    ApplBackupContent::getXMLCaseContentDifference(list, copy, xmlCase);
    std::string key;
    for (const std::string* item : xmlDiff) check(!ApplBackupContent::getXMLItemKey(*item, key));
    check(xmlCase.empty());

    // Removing every item (by its whole text) empties the list.
    for (const std::string& item : split(text)) list.delFromContent(item, true);
    check(list.size() == 0 && !list.holdsNul());
    return 0;
}
