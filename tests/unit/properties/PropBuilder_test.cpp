#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>
#include <string>
#include <vector>

#include "AppMgr/PropBuilder.h"

namespace {

std::vector<std::string> namesOf(const PropertiesList& list)
{
    std::vector<std::string> names;
    for (const ApplProperty* rec : list)
        names.push_back(rec != nullptr ? rec->getNameString() : std::string("<null>"));
    return names;
}

TEST(PropertyBuilderTest, PlainCodesGivePlainRecords)
{
    const int plain[] = {1, 2, 7, 12, 13, 14, 15, 127, 128, 129, 136, 137, 10000, 10002, 10007, 10008, 10012};
    PropertyBuilder builder;
    for (int code : plain) {
        SCOPED_TRACE(code);
        std::unique_ptr<ApplProperty> rec(builder.build("Name", code, "v", 9));
        ASSERT_NE(rec, nullptr);
        EXPECT_NE(dynamic_cast<ApplNativeProperty*>(rec.get()), nullptr);
        EXPECT_EQ(rec->getType(), code);
        EXPECT_STREQ(rec->getName(), "Name");
        EXPECT_STREQ(rec->getValue(), "v");
        EXPECT_EQ(rec->getPropId(), 9u);
    }
}

TEST(PropertyBuilderTest, CodesWithoutAClassGiveNoRecord)
{
    const int none[] = {0, -7, 16, 50, 100, 103, 107, 110, 130, 133, 138, 9999, 10003, 10004, 10006, 10013, 20000};
    PropertyBuilder builder;
    for (int code : none) {
        SCOPED_TRACE(code);
        EXPECT_EQ(builder.build("Name", code, "v", 1), nullptr);
        EXPECT_EQ(builder.build("Name", code), nullptr);
    }
}

TEST(PropertyBuilderTest, CompoundCodesGiveTheirRecordClasses)
{
    struct Case {
        int code;
        unsigned long long id;  // what the record keeps of the id 9
    };
    const Case cases[] = {{101, 0}, {102, 0}, {111, 9}, {112, 0}, {116, 0}, {117, 0}, {121, 9},
                          {123, 0}, {124, 0}, {126, 0}, {134, 9}, {135, 9}};
    PropertyBuilder builder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        std::unique_ptr<ApplProperty> rec(builder.build("Name", c.code, "", 9));
        ASSERT_NE(rec, nullptr);
        EXPECT_EQ(dynamic_cast<ApplNativeProperty*>(rec.get()), nullptr);
        EXPECT_EQ(rec->getType(), c.code);
        EXPECT_EQ(rec->getPropId(), c.id);
        // A copy is made as the class of the code again.
        std::unique_ptr<ApplProperty> copy(builder.build(*rec));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(typeid(*copy), typeid(*rec));
    }
}

TEST(PropertyBuilderTest, ShortFormHasEmptyValueAndNoId)
{
    std::unique_ptr<ApplProperty> rec(PropertyBuilder().build("Name", 7));
    ASSERT_NE(rec, nullptr);
    EXPECT_STREQ(rec->getValue(), "");
    EXPECT_EQ(rec->getPropId(), 0u);
}

TEST(PropertyBuilderTest, CopyKeepsAllSixtyFourBitsOfTheId)
{
    ApplNativeProperty source("Job", 15, std::string("-5"), 0);
    source.setPropId((1ULL << 32) + 5);
    std::unique_ptr<ApplProperty> copy(PropertyBuilder().build(source));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getPropId(), (1ULL << 32) + 5);
    EXPECT_EQ(copy->getType(), 15);
    EXPECT_STREQ(copy->getValue(), "-5");

    std::unique_ptr<ApplProperty> wide(PropertyBuilder().build64("Job", 14, "1", 0xFFFFFFFF00000001ULL));
    EXPECT_EQ(wide->getPropId(), 0xFFFFFFFF00000001ULL);
}

TEST(PropertiesListTest, NullEntriesAreCountedSkippedByCopiesAndCleared)
{
    PropertiesList list;
    list.addToPropList("a", 7, "1", 0);
    list.addToPropList("bad", 50, "x", 0);
    list.addToPropList("b", 1, "two", 0);
    EXPECT_EQ(list.getList().size(), 3u);
    EXPECT_EQ(namesOf(list), (std::vector<std::string>{"a", "<null>", "b"}));

    PropertiesList copy(list);
    EXPECT_EQ(namesOf(copy), (std::vector<std::string>{"a", "b"}));

    list.cleanUpList();
    EXPECT_TRUE(list.getList().empty());
}

TEST(PropertiesListTest, CopiesAreOwnedAndKeepIds)
{
    ApplNativeProperty rec("p", 10, std::string("7"), -2);
    PropertiesList list;
    list.addToPropList(rec);
    rec.setValue(std::string("changed"));
    ASSERT_EQ(list.size(), 1u);
    const ApplProperty* stored = *list.begin();
    EXPECT_NE(stored, &rec);
    EXPECT_STREQ(stored->getValue(), "7");
    EXPECT_EQ(stored->getPropId(), static_cast<unsigned long long>(-2LL));

    PropertiesList copy;
    copy = list;
    EXPECT_EQ((*copy.begin())->getPropId(), static_cast<unsigned long long>(-2LL));
}

TEST(PropertiesListTest, AssignmentReplacesAndSelfAssignmentKeeps)
{
    PropertiesList a;
    a.addToPropList("a1", 1, "x", 0);
    a.addToPropList("a2", 1, "y", 0);
    const ApplProperty* first = *a.begin();
    PropertiesList& self = a;
    a = self;
    EXPECT_EQ(*a.begin(), first);
    EXPECT_EQ(namesOf(a), (std::vector<std::string>{"a1", "a2"}));

    PropertiesList b;
    b.addToPropList("b1", 7, "3", 0);
    a = b;
    EXPECT_EQ(namesOf(a), (std::vector<std::string>{"b1"}));
    EXPECT_NE(*a.begin(), *b.begin());
}

TEST(PropertiesListTest, DeleteByNameRemovesEveryMatchAndKeepsOrder)
{
    struct Case {
        std::vector<std::string> names;
        bool caseSensitive;
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {{"diskfullpercent", "Other", "DISKFULLPERCENT"}, false, {"Other"}},
        {{"A", "diskfullpercent", "DiskFullPercent", "B"}, false, {"A", "B"}},  // neighbours
        {{"A", "B", "DISKFULLPERCENT"}, false, {"A", "B"}},                     // last
        {{"DiskFullPercent"}, false, {}},
        {{"diskfullpercent", "DiskFullPercent"}, true, {"diskfullpercent"}},
        {{"DiskFullPercentX", "DiskFullPercen"}, false, {"DiskFullPercentX", "DiskFullPercen"}},
    };
    for (const Case& c : cases) {
        PropertiesList list;
        for (const std::string& n : c.names)
            list.addToPropList(n, 7, "1", 0);
        list.delFromPropList(std::string("DiskFullPercent"), c.caseSensitive);
        EXPECT_EQ(namesOf(list), c.left);
    }
}

TEST(PropertiesListTest, DeleteByOwnRecordDoesNotReadFreedMemory)
{
    PropertiesList list;
    list.addToPropList("x", 7, "1", 0);
    list.addToPropList("y", 7, "2", 0);
    list.addToPropList("X", 7, "3", 0);
    // The record passed in is the list's own first entry, destroyed by the call.
    list.delFromPropList(**list.begin(), false);
    EXPECT_EQ(namesOf(list), (std::vector<std::string>{"y"}));
    list.delFromPropList((*list.begin())->getNameString(), false);
    EXPECT_TRUE(list.empty());
}

TEST(PropertiesListTest, InsertAtEndCopiesARange)
{
    PropertiesList source;
    source.addToPropList("a", 1, "1", 0);
    source.addToPropList("none", 103, "", 0);
    source.addToPropList("b", 1, "2", 0);
    PropertiesList target;
    target.addToPropList("t", 1, "0", 0);
    target.insertAtEnd(source.begin(), source.end());
    EXPECT_EQ(namesOf(target), (std::vector<std::string>{"t", "a", "b"}));

    // A range of the list itself copies what it held when the call began.
    target.insertAtEnd(target.begin(), target.end());
    EXPECT_EQ(namesOf(target), (std::vector<std::string>{"t", "a", "b", "t", "a", "b"}));
}

}  // namespace
