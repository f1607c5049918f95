// The compound-record builder: the type code and id each record keeps, made
// directly and through the property builder. The class each code gives is
// checked by reading stored texts through it (DerivedProperties_test.cpp).
#include <gtest/gtest.h>

#include <string>

#include "AppMgr/DerivedProperties.h"
#include "AppMgr/PropBuilder.h"

namespace {

// Records have no virtual destructor: the builder destroys them as the class
// of their type code.
using Record = PropertyPtr;

struct ClassRow {
    int type;
    int typeKept;                  // the type code the record holds
    unsigned long long idKept;     // the id it holds when built with id 42
};

TEST(CompoundBuilder, TypeCodeAndIdPerCode)
{
    const ClassRow rows[] = {
        {101, 101, 0},  {102, 102, 0}, {111, 111, 42}, {112, 112, 0}, {113, 113, 0},
        {114, 114, 0},  {115, 115, 0}, {116, 116, 0},  {117, 117, 0}, {118, 118, 0},
        {119, 119, 0},  {120, 120, 0}, {121, 121, 42}, {122, 122, 0}, {123, 123, 0},
        {124, 124, 0},  {125, 125, 0}, {126, 126, 0},  {134, 134, 42}, {135, 135, 42},
    };
    PropertyBuilder builder;
    for (const ClassRow& row : rows) {
        SCOPED_TRACE(row.type);
        // Directly, and through the property builder that copies records into lists.
        Record made[] = {Record(buildCompoundProperty("name", row.type, "v", 42)),
                         Record(builder.build("name", row.type, "v", 42))};
        for (const Record& r : made) {
            ASSERT_NE(r.get(), nullptr);
            const ApplProperty& rec = *r;
            EXPECT_EQ(rec.getType(), row.typeKept);
            EXPECT_EQ(rec.getPropId(), row.idKept);
            EXPECT_STREQ(rec.getName(), "name");
            EXPECT_STREQ(rec.getValue(), "v");
        }
    }
    for (int type : {0, -1, 1, 15, 100, 103, 110, 127, 133, 136, 10000}) {
        Record r(buildCompoundProperty("name", type, "v", 42));
        EXPECT_EQ(r.get(), nullptr) << type;
    }
}

TEST(CompoundBuilder, RecordsKeepingTheIdKeepAllItsBits)
{
    Record r(buildCompoundProperty("vm", 121, "", ~0ULL));
    EXPECT_EQ(r->getPropId(), ~0ULL);
}

TEST(CompoundBuilder, TextConstructorsTakeTheirOwnCodeExceptDagMemberAndCloud)
{
    EXPECT_EQ(DAGDBProperty("n", 7, "").getType(), 126);
    EXPECT_EQ(ExchangeDBProperty("n", 7, "").getType(), 112);
    EXPECT_EQ(DAGMemberServerProperty("n", 7, std::string()).getType(), 7);
    EXPECT_EQ(CloudConnectorProperty("n", 7, "", 3).getType(), 7);
    EXPECT_EQ(CloudConnectorProperty(135, "n", false, false, 0, "", "").getType(), 135);
    EXPECT_EQ(CloudConnectorProperty(135, "n", false, false, 0, "", "").getPropId(), 0u);
}

}  // namespace
