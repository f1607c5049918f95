// Log copies of message texts: password fields masked, everything else kept.
#include <gtest/gtest.h>

#include "services/LogMask.h"

namespace {

TEST(LogMask, PasswordFieldsAreMaskedAndTheRestKept)
{
    struct Case {
        const char* name;
        const char* in;
        const char* out;
    } cases[] = {
        {"password", R"(<m><str idx="2" pos="5" tag="9026203">s3cret</str></m>)",
         R"(<m><str idx="2" pos="5" tag="9026203">******</str></m>)"},
        {"two of them", R"(<str tag="9026203">a</str><str tag="1">b</str><str tag="9026203">c</str>)",
         R"(<str tag="9026203">******</str><str tag="1">b</str><str tag="9026203">******</str>)"},
        {"other field", R"(<str idx="1" pos="1" tag="1703158">dbuser</str>)",
         R"(<str idx="1" pos="1" tag="1703158">dbuser</str>)"},
        {"longer tag", R"(<str tag="90262031">x</str>)", R"(<str tag="90262031">x</str>)"},
        {"tag in the text", R"(<str tag="5">tag="9026203"</str>)", R"(<str tag="5">tag="9026203"</str>)"},
        {"empty element", R"(<str tag="9026203"/><str tag="9026203"></str>)",
         R"(<str tag="9026203"/><str tag="9026203">******</str>)"},
        {"text list", R"(<strlist tag="9026203"><str>a</str></strlist>)",
         R"(<strlist tag="9026203"><str>a</str></strlist>)"},
        {"cut short", R"(<str tag="9026203">s3cret)", R"(<str tag="9026203">******)"},
        {"not xml", "plain <str", "plain <str"},
        {"empty", "", ""},
    };
    for (const Case& k : cases) EXPECT_EQ(ykservice::maskSecrets(k.in), k.out) << k.name;
}

}  // namespace
