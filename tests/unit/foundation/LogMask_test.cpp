// Secrets in request and answer XML never reach the log.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/LogMask.h"

namespace {

using ykservice::maskSecretXml;

// What the log shows of a text the message parser refuses: its size, the
// parser's reason and a digest, nothing of its content.
bool shownAsRefused(const std::string& shown, std::size_t size)
{
    // The refused form opens with the input's byte count, then the parser's reason, and carries a
    // digest. Checking the head, the word SHA-256 and the closing parenthesis is enough and does
    // not tie the test to the reason text.
    const std::string head = "(" + std::to_string(size) + " bytes, not a message: ";
    return shown.compare(0, head.size(), head) == 0 && shown.find("SHA-256 ") != std::string::npos &&
           shown.back() == ')';
}

TEST(LogMask, SecretValuesAreMaskedAndTheRestKept)
{
    struct Case {
        const char* name;
        std::string in;
        std::string out;  // "": refused, shown by size and digest only
    };
    // Besides masking, the expected outputs show that single quotes become double quotes, blanks
    // around "=" go, "<x />" becomes "<x/>", and comments and declarations are dropped. Field tags
    // are compared after blank trimming and character references are resolved. Several roots, an
    // unclosed element or attribute, or a tag that is not a plain number make the parser refuse
    // the whole text.
    const Case cases[] = {
        {"password field",
         R"(<A><str idx="2" pos="5" tag="9026203">hunter2</str><str idx="1" pos="1" tag="1">u</str></A>)",
         R"(<A><str idx="2" pos="5" tag="9026203">******</str><str idx="1" pos="1" tag="1">u</str></A>)"},
        {"token field", R"(<A><int idx="1" pos="1" tag="633240">5</int><str tag='2030652'>tok</str></A>)",
         R"(<A><int idx="1" pos="1" tag="633240">5</int><str tag="2030652">******</str></A>)"},
        {"list of secrets", R"(<A><strlist tag="9026203"><str>a</str><str>b</str></strlist><str tag="3">c</str></A>)",
         R"(<A><strlist tag="9026203">******</strlist><str tag="3">c</str></A>)"},
        {"secret sub-message", R"(<A><msg tag="9026203" family="20"><str tag="1">x</str><msg tag="2"/></msg></A>)",
         R"(<A><msg tag="9026203" family="20">******</msg></A>)"},
        {"element named for a secret", "<Request><userPassword>p</userPassword><name>n</name></Request>",
         "<Request><userPassword>******</userPassword><name>n</name></Request>"},
        {"nested element of the same name", "<A><apiKey><apiKey>x</apiKey>y</apiKey><k>v</k></A>",
         "<A><apiKey>******</apiKey><k>v</k></A>"},
        {"credential, secret and auth elements",
         "<A><credentials><user>u</user></credentials><clientSecret>s</clientSecret><authCode>c</authCode></A>",
         "<A><credentials>******</credentials><clientSecret>******</clientSecret><authCode>******</authCode></A>"},
        {"attributes", R"(<Creds user="u" accessToken="t0k" secretKey = 'k3y' credential="c" mode="q"/>)",
         R"(<Creds user="u" accessToken="******" secretKey="******" credential="******" mode="q"/>)"},
        {"end tag inside a CDATA section",
         R"(<A><str tag="9026203"><![CDATA[a</str>b]]></str><str tag="4">k</str></A>)",
         R"(<A><str tag="9026203">******</str><str tag="4">k</str></A>)"},
        {"blank-padded tag", R"(<A><str tag=" 9026203 ">hunter2</str></A>)",
         R"(<A><str tag=" 9026203 ">******</str></A>)"},
        {"tag as a character reference", R"(<A><str tag="&#57;026203">hunter2</str></A>)",
         R"(<A><str tag="9026203">******</str></A>)"},
        {"processing instruction in the field", R"(<A><str tag="9026203">hun<?x </str> ?>ter2</str></A>)",
         R"(<A><str tag="9026203">******</str></A>)"},
        {"self-closing secret", R"(<A><str tag="9026203" /><str tag="5">v</str></A>)",
         R"(<A><str tag="9026203"/><str tag="5">v</str></A>)"},
        {"comments and declarations left out", "<?xml version=\"1.0\"?><!-- password --><a>b</a>", "<a>b</a>"},
        {"several roots", R"(<int tag="633240">5</int><str tag='2030652'>tok</str>)", ""},
        {"no end tag", R"(<broken><str tag="9026203">hunter2)", ""},
        {"unterminated attribute", R"(<x password="hunter2)", ""},
        {"a field tag that is no number", R"(<A><str tag="9026203x">hunter2</str></A>)", ""},
        {"not XML", "plain text", ""},
        {"stray markup", "<<>a</ <=\"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string shown = maskSecretXml(c.in);
        if (c.out.empty())
            EXPECT_TRUE(shownAsRefused(shown, c.in.size())) << shown;
        else
            EXPECT_EQ(shown, c.out);
        // Apart from the exact output, each result is searched for the planted secrets. "tok<" and
        // ">tok" catch the token only as element text.
        for (const char* secret : {"hunter2", "tok<", ">tok", "k3y", "t0k"})
            EXPECT_EQ(shown.find(secret), std::string::npos) << shown;
    }
    // Empty input gives empty output, not the refused form.
    EXPECT_EQ(maskSecretXml(""), "");
}

// A long text is cut at the log's share and says how much was left out; a
// refused text of any size costs its digest, not a copy.
TEST(LogMask, LongTextsAreCut)
{
    std::string xml = "<A>";
    while (xml.size() < 3 * ykservice::kMaxLoggedXmlBytes) xml += R"(<str tag="7">abcdefghij</str>)";
    xml += R"(<str tag="9026203">hunter2</str></A>)";
    const std::string shown = maskSecretXml(xml);
    // The 64 bytes of slack leave room for the ellipsis and the byte-count suffix.
    EXPECT_LE(shown.size(), ykservice::kMaxLoggedXmlBytes + 64);
    EXPECT_EQ(shown.compare(0, 3, "<A>"), 0);
    // The cut is marked by a U+2026 ellipsis followed by the count of bytes left out.
    const std::size_t left = shown.rfind("\u2026 (");
    ASSERT_NE(left, std::string::npos);
    // The view is the text itself but for the mask, one byte shorter than
    // the password.
    EXPECT_EQ(shown.substr(left), "\u2026 (" + std::to_string(xml.size() - 1 - left) + " bytes left out)");
    EXPECT_EQ(shown.find("hunter2"), std::string::npos);
}

TEST(LogMask, PasswordFieldsByTagAreMaskedWhateverTheShape)
{
    struct Case {
        const char* name;
        const char* in;
        const char* out;  // "": refused
    } cases[] = {
        {"password", R"(<m><str idx="2" pos="5" tag="9026203">s3cret</str></m>)",
         R"(<m><str idx="2" pos="5" tag="9026203">******</str></m>)"},
        {"two of them", R"(<m><str tag="9026203">a</str><str tag="1">b</str><str tag="9026203">c</str></m>)",
         R"(<m><str tag="9026203">******</str><str tag="1">b</str><str tag="9026203">******</str></m>)"},
        {"other field", R"(<m><str idx="1" pos="1" tag="1703158">dbuser</str></m>)",
         R"(<m><str idx="1" pos="1" tag="1703158">dbuser</str></m>)"},
        {"longer tag", R"(<m><str tag="90262031">x</str></m>)", R"(<m><str tag="90262031">x</str></m>)"},
        {"tag in the text", R"(<m><str tag="5">tag="9026203"</str></m>)",
         R"(<m><str tag="5">tag="9026203"</str></m>)"},
        {"empty element", R"(<m><str tag="9026203"/><str tag="9026203"></str></m>)",
         R"(<m><str tag="9026203"/><str tag="9026203"/></m>)"},
        {"text list", R"(<m><strlist tag="9026203"><str>a</str></strlist></m>)",
         R"(<m><strlist tag="9026203">******</strlist></m>)"},
        {"cut short", R"(<str tag="9026203">s3cret)", ""},
        {"not xml", "plain <str", ""},
    };
    // These rows check exact tag values: a longer number, or the tag written inside text, is left
    // alone. An empty secret element comes out in self-closing form.
    for (const Case& k : cases) {
        const std::string shown = ykservice::maskSecretXml(k.in);
        // An empty expected output marks a refused input; the size checked is the input's length.
        if (*k.out == '\0')
            EXPECT_TRUE(shownAsRefused(shown, std::strlen(k.in))) << k.name << ": " << shown;
        else
            EXPECT_EQ(shown, k.out) << k.name;
    }
}

}  // namespace
