/*
 * Tests the property record ApplProperty and its typed form ApplNativeProperty. A record keeps a
 * 64-bit id, a signed type code, a name and a value as whole texts; its C-string getters stop at
 * the first NUL, and a NUL scan decides whether a name is storable. Typed constructors and writers
 * turn a C++ value into text under a fixed type code, and the readers parse that text back. The
 * record must keep a plain, non-polymorphic layout, because other back ends read it through
 * pointers.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "AppMgr/ApplProperty.h"
#include "AppMgr/PropBuilder.h"
#include "properties/NulScan.h"

namespace {

TEST(ApplPropertyTest, KeepsFieldsAndWidensIdWithSign)
{
    ApplProperty rec("DiskFullPercent", 7, "90", 12);
    EXPECT_STREQ(rec.getName(), "DiskFullPercent");
    EXPECT_STREQ(rec.getValue(), "90");
    EXPECT_EQ(rec.getType(), 7);
    EXPECT_EQ(rec.getPropId(), 12u);

    // An int id of -1 is widened with its sign to ULLONG_MAX, and a negative type stays negative.
    // setPropId keeps the bits above 32, as 2^32 + 5 shows.
    ApplProperty negative("n", 1, "", -1);
    EXPECT_EQ(negative.getPropId(), ULLONG_MAX);
    ApplProperty negativeType("n", -7, "", 0);
    EXPECT_EQ(negativeType.getType(), -7);

    rec.setPropId((1ULL << 32) + 5);
    EXPECT_EQ(rec.getPropId(), (1ULL << 32) + 5);
}

// A record keeps its texts whole, so that a write can see a NUL byte and
// refuse the record instead of storing another name or a cut value; the
// C-string getters show the texts up to the first NUL.
TEST(ApplPropertyTest, NamesAndValuesAreKeptWholeNulBytesIncluded)
{
    const std::string name("ab\0cd", 5);
    // The literal is split after "\0" so the escape does not take 3 and 4 as further octal digits.
    const std::string value("12\0" "34", 5);
    ApplProperty rec(name, 1, value, 0);
    EXPECT_EQ(rec.getNameString(), name);
    EXPECT_EQ(rec.getValueString(), value);
    EXPECT_STREQ(rec.getName(), "ab");
    EXPECT_STREQ(rec.getValue(), "12");
    rec.setValue(std::string("x\0y", 3));
    EXPECT_EQ(rec.getValueString(), std::string("x\0y", 3));
    ApplProperty copy(rec);
    EXPECT_EQ(copy.getNameString(), name);
    EXPECT_EQ(copy.getValueString(), std::string("x\0y", 3));
}

// Texts of every length up to past the long-text road, with a NUL at each
// place or none: the scan finds the first NUL, and a name is storable
// exactly when it holds none.
TEST(ApplPropertyTest, TheFirstNulIsFoundAtEveryPlaceAndLength)
{
    for (size_t size = 0; size <= 80; ++size) {
        std::string text;
        for (size_t i = 0; i < size; ++i)
            text += static_cast<char>(i % 2 ? 0x80 + i : 'A' + i % 26);  // high bytes too
        for (size_t nul = 0; nul <= size; ++nul) {
            std::string withNul = text;
            if (nul < size) {
                withNul[nul] = '\0';
                if (nul + 3 < size)
                    withNul[nul + 3] = '\0';  // a second NUL changes nothing
            }
            SCOPED_TRACE(testing::Message() << "size " << size << ", NUL at " << nul);
            EXPECT_EQ(ykNulAt(withNul), nul);
            EXPECT_EQ(ykHoldsNul(withNul), nul != size);
            EXPECT_EQ(isStorablePropertyName(withNul), nul == size);
        }
    }
}

TEST(ApplPropertyTest, SetValueChangesOnlyTheValue)
{
    ApplProperty rec("a", 7, "1", 3);
    ApplProperty other("b", 2, "other", 9);
    // Only the value is taken from the other record, and a record given its own value keeps it
    // unchanged.
    rec.setValue(other);
    EXPECT_STREQ(rec.getValue(), "other");
    EXPECT_STREQ(rec.getName(), "a");
    EXPECT_EQ(rec.getType(), 7);
    EXPECT_EQ(rec.getPropId(), 3u);
    rec.setValue("c-text");
    EXPECT_STREQ(rec.getValue(), "c-text");
    rec.setValue(rec);
    EXPECT_STREQ(rec.getValue(), "c-text");
}

TEST(ApplPropertyTest, CopyAndSelfAssignment)
{
    ApplProperty rec("name", 15, "-5", -2);
    ApplProperty copy(rec);
    EXPECT_EQ(copy.getNameString(), "name");
    EXPECT_EQ(copy.getPropId(), rec.getPropId());
    ApplProperty& self = rec;
    rec = self;
    EXPECT_EQ(rec.getNameString(), "name");
    EXPECT_EQ(rec.getValueString(), "-5");
    EXPECT_EQ(rec.getType(), 15);
    // The id given as -2 reads back as the 64-bit unsigned image of -2.
    EXPECT_EQ(rec.getPropId(), static_cast<unsigned long long>(-2LL));
}

TEST(ApplNativePropertyTest, TypedConstructorsFixCodeAndDropId)
{
    struct Case {
        ApplNativeProperty rec;
        long type;
        const char* value;
    };
    // Each typed constructor replaces the given type code with its own, from 2 for bool to 12 for
    // double, and sets the id to 0. A bool writes "1" or "0", an unsigned char writes itself as
    // one character (so 0 gives an empty text), and float and double write six decimals.
    const Case cases[] = {
        {ApplNativeProperty("p", 9, true, 77), 2, "1"},
        {ApplNativeProperty("p", 9, false, 77), 2, "0"},
        {ApplNativeProperty("p", 9, static_cast<unsigned char>(65), 77), 3, "A"},
        {ApplNativeProperty("p", 9, static_cast<unsigned char>(0), 77), 3, ""},
        {ApplNativeProperty("p", 9, 'z', 77), 4, "z"},
        {ApplNativeProperty("p", 9, static_cast<short>(-12), 77), 5, "-12"},
        {ApplNativeProperty("p", 9, static_cast<unsigned short>(65535), 77), 6, "65535"},
        {ApplNativeProperty("p", 9, -42, 77), 7, "-42"},
        {ApplNativeProperty("p", 9, 4000000000u, 77), 8, "4000000000"},
        {ApplNativeProperty("p", 1, -9000000000L, 77), 9, "-9000000000"},
        {ApplNativeProperty("p", 1, 18446744073709551615UL, 77), 10, "18446744073709551615"},
        {ApplNativeProperty("p", 1, 1.5f, 77), 11, "1.500000"},
        {ApplNativeProperty("p", 1, 2.25, 77), 12, "2.250000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(c.rec.getType(), c.type);
        EXPECT_STREQ(c.rec.getValue(), c.value);
        EXPECT_EQ(c.rec.getPropId(), 0u);
    }
}

TEST(ApplNativePropertyTest, TextConstructorKeepsCodeAndId)
{
    ApplNativeProperty rec("p", 136, std::string("text"), 5);
    EXPECT_EQ(rec.getType(), 136);
    EXPECT_EQ(rec.getPropId(), 5u);
    // A literal value selects the text form, not the bool one.
    ApplNativeProperty literal("p", 1, "abc", 4);
    EXPECT_EQ(literal.getType(), 1);
    EXPECT_STREQ(literal.getValue(), "abc");
    EXPECT_EQ(literal.getPropId(), 4u);
}

TEST(ApplNativePropertyTest, ReadersFollowTheirFormats)
{
    ApplNativeProperty rec("p", 1, std::string(" 42x"), 0);
    // The integer readers skip the leading space and stop at 'x', giving 42. The byte reader
    // answers the first character, the space.
    EXPECT_EQ(rec.getIntegerValue(), 42);
    EXPECT_EQ(rec.getShortValue(), 42);
    EXPECT_EQ(rec.getUshortValue(), 42);
    EXPECT_EQ(rec.getUintegerValue(), 42u);
    EXPECT_EQ(rec.getLongValue(), 42);
    EXPECT_EQ(rec.getUlongValue(), 42u);
    EXPECT_EQ(rec.getYKUint64Value(), 42u);
    EXPECT_DOUBLE_EQ(rec.getDoubleValue(), 42.0);
    EXPECT_FLOAT_EQ(rec.getFloatValue(), 42.0f);
    EXPECT_EQ(rec.getByteValue(), ' ');
    EXPECT_TRUE(rec.getBooleanValue());

    ApplNativeProperty big("p", 15, std::string("18446744073709551615"), 0);
    EXPECT_EQ(big.getYKUint64Value(), 18446744073709551615ULL);
    ApplNativeProperty wraps("p", 7, std::string("4294967297"), 0);
    // 4294967297 is 2^32 + 1, which narrowed to int gives 1.
    EXPECT_EQ(wraps.getIntegerValue(), 1);  // narrowed as scanf narrows
    ApplNativeProperty empty("p", 3, std::string(), 0);
    EXPECT_EQ(empty.getByteValue(), 0);
}

TEST(ApplNativePropertyTest, TextWithoutANumberReadsAsZero)
{
    for (const char* text : {"", "abc", "-", " +x", "\t"}) {
        SCOPED_TRACE(text);
        ApplNativeProperty rec("p", 7, std::string(text), 0);
        EXPECT_EQ(rec.getIntegerValue(), 0);
        // The qualified call reaches the base record's own reader, which must agree.
        EXPECT_EQ(rec.ApplProperty::getIntegerValue(), 0);
        EXPECT_EQ(rec.getShortValue(), 0);
        EXPECT_EQ(rec.getUshortValue(), 0);
        EXPECT_EQ(rec.getUintegerValue(), 0u);
        EXPECT_EQ(rec.getLongValue(), 0);
        EXPECT_EQ(rec.getUlongValue(), 0u);
        EXPECT_EQ(rec.getYKUint64Value(), 0u);
        EXPECT_EQ(rec.getFloatValue(), 0.0f);
        EXPECT_EQ(rec.getDoubleValue(), 0.0);
    }
}

TEST(ApplNativePropertyTest, BooleanRule)
{
    // In these cases, text reads false only when it is empty, exactly "false", or starts with '0'.
    // Case and spaces matter, so "False", " 0" and "false " read true.
    for (const char* text : {"", "0", "00", "0abc", "0x1", "false"}) {
        ApplNativeProperty rec("p", 2, std::string(text), 0);
        EXPECT_FALSE(rec.getBooleanValue()) << '"' << text << '"';
        EXPECT_FALSE(rec.ApplProperty::getBooleanValue()) << '"' << text << '"';
    }
    for (const char* text : {"1", "true", "False", "FALSE", "yes", "no", " 0", "false "}) {
        ApplNativeProperty rec("p", 2, std::string(text), 0);
        EXPECT_TRUE(rec.getBooleanValue()) << '"' << text << '"';
    }
}

TEST(ApplNativePropertyTest, TypedWritersKeepTheTypeCode)
{
    ApplNativeProperty rec("p", 0, true, 0);
    // Writers change only the value text, so the record built from a bool keeps type code 2 after
    // taking 42.
    rec.setValue(42);
    EXPECT_EQ(rec.getType(), 2);
    EXPECT_STREQ(rec.getValue(), "42");
    EXPECT_TRUE(rec.getBooleanValue());

    rec.setValue(18446744073709551615ULL);
    EXPECT_STREQ(rec.getValue(), "18446744073709551615");
    rec.setValue(1e300);
    // 1e300 written with six decimals has 301 digits before the point, giving 308 characters in
    // all.
    EXPECT_EQ(rec.getValueString().size(), 301u + 7u);  // 301 digits, '.', six decimals
    rec.setValue(static_cast<unsigned char>(0));
    EXPECT_STREQ(rec.getValue(), "");
    rec.setValue(std::string("text"));
    EXPECT_STREQ(rec.getValue(), "text");
    EXPECT_EQ(rec.getType(), 2);
}

// Back ends built on their own read records through pointers, so a record is
// a plain one: no virtual-table pointer in front, the 64-bit id at offset 0,
// the 64-bit type code at 8, then the name and the value texts.
TEST(ApplPropertyTest, RecordLayoutIsPlainAndInFieldOrder)
{
    EXPECT_FALSE(std::is_polymorphic<ApplProperty>::value);
    EXPECT_FALSE(std::is_polymorphic<ApplNativeProperty>::value);
    EXPECT_TRUE(std::is_standard_layout<ApplProperty>::value);
    EXPECT_EQ(sizeof(ApplProperty), 2 * sizeof(std::uint64_t) + 2 * sizeof(std::string));
    EXPECT_EQ(sizeof(ApplNativeProperty), sizeof(ApplProperty));

    ApplNativeProperty rec("DiskFullPercent", 7, std::string("90"), 0);
    rec.setPropId(0x0123456789ABCDEFULL);
    const char* base = reinterpret_cast<const char*>(&rec);
    std::uint64_t id = 0;
    std::int64_t type = 0;
    // memcpy reads the raw bytes at offsets 0 and 8 without going through a typed pointer of the
    // wrong type.
    std::memcpy(&id, base + 0, sizeof id);
    std::memcpy(&type, base + 8, sizeof type);
    EXPECT_EQ(id, 0x0123456789ABCDEFULL);
    EXPECT_EQ(type, 7);
    EXPECT_EQ(reinterpret_cast<const char*>(&rec.getNameString()) - base, 16);
    EXPECT_EQ(reinterpret_cast<const char*>(&rec.getValueString()) - base,
              static_cast<std::ptrdiff_t>(16 + sizeof(std::string)));

    ApplNativeProperty negative("n", -7, std::string(), -1);
    std::memcpy(&type, reinterpret_cast<const char*>(&negative) + 8, sizeof type);
    EXPECT_EQ(type, -7);  // widened with its sign
}

TEST(ApplPropertyTest, SharedTexts)
{
    EXPECT_EQ(YK_DEFAULT_STR_PROP_VALUE, "");
    EXPECT_EQ(YK_APPMGR_PROP_TRUE_STR_VAL, "1");
    EXPECT_EQ(YK_APPMGR_PROP_FALSE_STR_VAL, "0");
}

}  // namespace
