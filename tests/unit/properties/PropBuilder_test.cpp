/*
 * Checks PropertyBuilder, which maps an integer type code to a property record class and returns
 * no record for codes that have no class. It also checks PropertiesList, which owns copies of
 * records, may hold null entries for such codes, and releases each record according to its code.
 * The tests cover which codes build records and what those records keep of the id, NUL bytes in
 * names and values, 64-bit ids, copying and assignment between lists, deletion by name and by a
 * record the list itself owns, and inserting ranges.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AppMgr/DerivedProperties.h"
#include "AppMgr/PropBuilder.h"

namespace {

// Turns a list into its names, writing "<null>" for null entries, so that order and nulls can be
// compared as one vector.
std::vector<std::string> namesOf(const PropertiesList& list)
{
    std::vector<std::string> names;
    for (const ApplProperty* rec : list)
        names.push_back(rec != nullptr ? rec->getNameString() : std::string("<null>"));
    return names;
}

TEST(PropertyBuilderTest, PlainCodesGivePlainRecords)
{
    // For these codes the record keeps the name, type, value and id exactly as given.
    const int plain[] = {1, 2, 7, 12, 13, 14, 15, 127, 128, 129, 136, 137, 10000, 10002, 10007, 10008, 10012};
    PropertyBuilder builder;
    for (int code : plain) {
        SCOPED_TRACE(code);
        PropertyPtr rec(builder.build("Name", code, "v", 9));
        ASSERT_NE(rec, nullptr);
        EXPECT_EQ(rec->getType(), code);
        EXPECT_STREQ(rec->getName(), "Name");
        EXPECT_STREQ(rec->getValue(), "v");
        EXPECT_EQ(rec->getPropId(), 9u);
    }
}

TEST(PropertyBuilderTest, CodesWithoutAClassGiveNoRecord)
{
    // The codes include zero, a negative code, gaps between supported codes and codes past the
    // last one; both the long and the short build forms return null for them.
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
    // Codes 111, 121, 134 and 135 keep the id 9; the other compound classes report 0.
    const Case cases[] = {{101, 0}, {102, 0}, {111, 9}, {112, 0}, {116, 0}, {117, 0}, {121, 9},
                          {123, 0}, {124, 0}, {126, 0}, {134, 9}, {135, 9}};
    PropertyBuilder builder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        PropertyPtr rec(builder.build("Name", c.code, "", 9));
        ASSERT_NE(rec, nullptr);
        EXPECT_EQ(rec->getType(), c.code);
        EXPECT_EQ(rec->getPropId(), c.id);
        // A copy is made as the class of the code again.
        PropertyPtr copy(builder.build(*rec));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->getType(), c.code);
    }
}

// Names and values holding a NUL byte are kept whole in a record of the
// code's class, so that the write that carries the list sees them and
// refuses it as a whole (a null entry would be passed over and the rest
// written).
TEST(PropertyBuilderTest, NamesAndValuesHoldingANulByteAreKeptWhole)
{
    PropertyBuilder builder;
    // Built with an explicit length so the embedded NUL is part of the string; build64 keeps the
    // full name for plain and compound codes alike.
    for (const std::string& name : {std::string("Threshold\0-other", 16), std::string("\0x", 2)}) {
        for (int code : {1, 7, 111, 124}) {
            SCOPED_TRACE(code);
            PropertyPtr rec(builder.build64(name, code, "v", 1));
            ASSERT_NE(rec, nullptr);
            EXPECT_EQ(rec->getNameString(), name);
        }
        PropertiesList list;
        // The list holds a real record for such a name, not a null entry.
        list.addToPropList(name, 1, "v", 0);
        EXPECT_EQ(namesOf(list), (std::vector<std::string>{name}));
    }
    // The literal is split so that the 6 is not read as part of the escape; "\06" would be a
    // single octal escape.
    const std::string value("5\0" "6", 3);
    PropertyPtr rec(builder.build("Threshold", 1, value, 0));
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->getValueString(), value);
}

// A refill takes what a load keeps: no record for a name holding a NUL
// byte, a value up to its first NUL.
TEST(PropertyBuilderTest, RefillKeepsWhatALoadKeeps)
{
    PropertyBuilder builder;
    PropertyPtr rec(builder.build("Old", 1, "old", 1));
    ASSERT_NE(rec, nullptr);
    // refill returns false for a name that holds a NUL and leaves the record unchanged.
    EXPECT_FALSE(builder.refill(*rec, std::string("a\0b", 3), 1, "v", 2));
    EXPECT_EQ(rec->getNameString(), "Old");
    // The value is cut at its first NUL, so "5\0" "6" is stored as "5".
    ASSERT_TRUE(builder.refill(*rec, "New", 7, std::string("5\0" "6", 3), 2));
    EXPECT_EQ(rec->getNameString(), "New");
    EXPECT_EQ(rec->getValueString(), "5");
}

TEST(PropertyBuilderTest, ShortFormHasEmptyValueAndNoId)
{
    PropertyPtr rec(PropertyBuilder().build("Name", 7));
    ASSERT_NE(rec, nullptr);
    EXPECT_STREQ(rec->getValue(), "");
    EXPECT_EQ(rec->getPropId(), 0u);
}

TEST(PropertyBuilderTest, CopyKeepsAllSixtyFourBitsOfTheId)
{
    ApplNativeProperty source("Job", 15, std::string("-5"), 0);
    // 2^32 + 5 needs more than 32 bits, so a copy must keep the high word as well.
    source.setPropId((1ULL << 32) + 5);
    PropertyPtr copy(PropertyBuilder().build(source));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getPropId(), (1ULL << 32) + 5);
    EXPECT_EQ(copy->getType(), 15);
    EXPECT_STREQ(copy->getValue(), "-5");

    PropertyPtr wide(PropertyBuilder().build64("Job", 14, "1", 0xFFFFFFFF00000001ULL));
    EXPECT_EQ(wide->getPropId(), 0xFFFFFFFF00000001ULL);
}

TEST(PropertiesListTest, NullEntriesAreCountedSkippedByCopiesAndCleared)
{
    PropertiesList list;
    list.addToPropList("a", 7, "1", 0);
    // Code 50 has no class, so the list stores a null entry, which still counts toward the size of
    // 3.
    list.addToPropList("bad", 50, "x", 0);
    list.addToPropList("b", 1, "two", 0);
    EXPECT_EQ(list.getList().size(), 3u);
    EXPECT_EQ(namesOf(list), (std::vector<std::string>{"a", "<null>", "b"}));

    // The copy constructor skips null entries.
    PropertiesList copy(list);
    EXPECT_EQ(namesOf(copy), (std::vector<std::string>{"a", "b"}));

    // cleanUpList empties the list, null entries included.
    list.cleanUpList();
    EXPECT_TRUE(list.getList().empty());
}

TEST(PropertiesListTest, CopiesAreOwnedAndKeepIds)
{
    // An id of -2 is kept as the unsigned 2^64 - 2.
    ApplNativeProperty rec("p", 10, std::string("7"), -2);
    PropertiesList list;
    list.addToPropList(rec);
    // The list stored its own copy, so this change does not reach the stored record.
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
    // Self-assignment keeps the same record objects, so the first pointer is unchanged.
    a = self;
    EXPECT_EQ(*a.begin(), first);
    EXPECT_EQ(namesOf(a), (std::vector<std::string>{"a1", "a2"}));

    PropertiesList b;
    b.addToPropList("b1", 7, "3", 0);
    // Assignment replaces a's records with new copies of b's records rather than sharing b's
    // pointers.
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
    // Deletion without case sensitivity removes every whole-name match, including neighbouring and
    // last entries; with case sensitivity it removes exact matches only; longer or shorter names
    // stay.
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
    // "x" and "X" both match without case sensitivity, so only "y" remains.
    EXPECT_EQ(namesOf(list), (std::vector<std::string>{"y"}));
    list.delFromPropList((*list.begin())->getNameString(), false);
    EXPECT_TRUE(list.empty());
}

// Records have no virtual destructor: the list destroys each as the class of
// its type code, so what a compound record adds (texts, lists of items) is
// released too. The leak checker and the undefined-behaviour checker of the
// sanitizer build watch this test.
TEST(PropertiesListTest, DestroysCompoundRecordsAsTheirClass)
{
    const std::string longText(64, 'x');  // beyond any short-text buffer
    PropertiesList list;
    // The value holds two long parts, which GetValue below splits into two items.
    list.addToPropList("link", APPMGR_PROP_SYMBOLIC_LINK, longText + "\x15" + longText, 0);
    // The value parses into three lists, and the first of them holds three items.
    list.addToPropList("rac", APPMGR_PROP_ORACLE_RAC_DB, "1 2 3+4 5 6+7 8 9", 0);
    list.addToPropList("/mail/" + longText, APPMGR_PROP_EXCHANGE_MBOX, longText + " user c d 1 s g 0", 7);
    list.addToPropList("vm", APPMGR_PROP_VIRTUAL_SERVER, longText + " esx 1 0", 8);
    list.addToPropList("plain", APPMGR_PROP_STRING, longText, 0);
    ASSERT_EQ(list.size(), 5u);
    // Fill the members each record adds.
    auto it = list.begin();
    SymbolicLinkProperty::List items;
    // The list hands out const pointers, but GetValue is non-const, so a cast is needed; GetValue
    // fills members that the record must release when it is destroyed.
    const_cast<SymbolicLinkProperty*>(static_cast<const SymbolicLinkProperty*>(*it++))->GetValue(items);
    EXPECT_EQ(items.size(), 2u);
    OracleRACDBProperty::List first, second, third;
    const_cast<OracleRACDBProperty*>(static_cast<const OracleRACDBProperty*>(*it++))->GetValue(first, second, third);
    EXPECT_EQ(first.size(), 3u);
    EXPECT_EQ(std::string(const_cast<ExchangeMBoxProperty*>(static_cast<const ExchangeMBoxProperty*>(*it++))
                              ->getMailBoxName()),
              longText);
    EXPECT_EQ(std::string(const_cast<VirtualServerProperty*>(static_cast<const VirtualServerProperty*>(*it++))
                              ->getGuestOS()),
              longText);

    // The copy is made after the members were filled; deleting "LINK" without case sensitivity
    // removes "link" and leaves 4 records.
    PropertiesList copy(list);
    copy.delFromPropList(std::string("LINK"), false);
    EXPECT_EQ(copy.size(), 4u);
    list.cleanUpList();
    EXPECT_TRUE(list.empty());

    // held releases its record when it goes out of scope; destroy is also called with null, and
    // that call must complete under the sanitizer build.
    PropertyPtr held(PropertyBuilder().build("link", APPMGR_PROP_SYMBOLIC_LINK, longText, 0));
    ASSERT_NE(held, nullptr);
    static_cast<SymbolicLinkProperty&>(*held).GetValue(items);
    PropertyBuilder::destroy(nullptr);
}

TEST(PropertiesListTest, InsertAtEndCopiesARange)
{
    PropertiesList source;
    source.addToPropList("a", 1, "1", 0);
    // Code 103 gives a null entry, which insertAtEnd skips, so only "a" and "b" are added after
    // "t".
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
