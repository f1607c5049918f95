// The filter reads over the reference back end, loaded through the real
// dynamic-loading road: the back end holds no file-type catalogue, so every
// filter read answers 0 with the stored items, a file-type group item
// among them as it is stored.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/Content.h"
#include "AppMgr/MailSubclients.h"
#include "AppMgr/SubclientConf.h"
#include "AgentInstances.h"

namespace {

constexpr unsigned long kId = 0x1'0000'0077UL;
const std::vector<std::string> kStored = {"*.tmp", "\\%Documents%", "C:\\Temp\\*"};

std::vector<std::string> texts(const BackupContent& content)
{
    std::vector<std::string> out;
    for (auto it = content.begin(); it != content.end(); ++it) out.push_back(**it);
    return out;
}

class FilterReadsTest : public tb::SubclientRecordTest {
protected:
    FilterReadsTest() : SubclientRecordTest("appmgr-filter-reads", kId, "filtered") {}
};

// Each filter read with the content type of its list.
struct FilterRead {
    const char* name;
    int type;
    std::function<int(BackupContent&)> read;
};

TEST_F(FilterReadsTest, EveryFilterReadAnswersTheStoredItems)
{
    constexpr int kFileSystemType = YK_MIN_BACKUP_FILTERS;
    const std::vector<FilterRead> reads = {
        {"SubclientConf::getFilters", kFileSystemType,
         [](BackupContent& out) { return SubclientConf(kId).getFilters(kFileSystemType, out, nullptr); }},
        {"LotusNotesSubclient::getNotesFilters", YK_LOTUSNOTES_EXCL_FILTERS,
         [](BackupContent& out) { return LotusNotesSubclient(kId).getNotesFilters(out, nullptr); }},
        {"LotusNotesMVSubclient::getNotesFilters", YK_LOTUSNOTES_EXCL_FILTERS,
         [](BackupContent& out) { return LotusNotesMVSubclient(kId).getNotesFilters(out, nullptr); }},
        {"MsExchangeSubclient::getExchangeFilters", YK_EXCHANGE_EXCL_FILTERS,
         [](BackupContent& out) { return MsExchangeSubclient(kId, false).getExchangeFilters(out, nullptr); }},
    };
    BackupContent add;
    for (const std::string& item : kStored) add.addToContent(item);
    for (int type : {kFileSystemType, YK_EXCHANGE_EXCL_FILTERS}) {
        SubclientConf writer(kId);
        ASSERT_EQ(writer.addToFilters(type, add, nullptr), 0) << writer.getErrorString();
    }
    for (const FilterRead& r : reads) {
        BackupContent read;
        EXPECT_EQ(r.read(read), 0) << r.name;
        EXPECT_EQ(texts(read), kStored) << r.name;
    }
}

}  // namespace
