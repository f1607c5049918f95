// Byte references in message texts: a byte of a text that is not part of
// valid UTF-8 arrives as a character reference to U+DC00 plus the byte.  Only
// such a reference gives a byte; the reader and the log view of a message
// text are tested on every form that could be taken for one.
#include "QMMessageBase.h"
#include "XmlLogText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kFamily = 30;
constexpr int kType = 4242;
constexpr std::uint32_t kTag = (30u << 24) | 0x123456u;

// A message holding references of every kind but byte references: in
// attribute values, numbers, texts and the blank text between fields.
const char* const kReferencesMessage = "<QMMessage family=\"3&#x30;\" type=\"4242\">&#x20;&#xA;"
                                       "<int tag=\"&#49;\" idx=\"&#x32;\">&#x2D;1&#x32;&#x20;</int>&#x9;"
                                       "<str tag=\"2\">&lt;&amp;&gt;&quot;&apos;&#xE9;&#x1F600;&#xD;a\r\nb</str>"
                                       "<strlist tag=\"3\">&#x20;<str>&#x3C;</str> </strlist></QMMessage>";

// A message holding the character data in a text field and amid a text list.
std::string messageWith(const std::string& xmlText)
{
    return "<QMMessage family=\"30\" type=\"4242\"><str tag=\"1\">" + xmlText +
           "</str><strlist tag=\"2\"><str>x</str><str>" + xmlText + "</str><str>y</str></strlist></QMMessage>";
}

} // namespace

// The reader gives each byte reference back as its byte, in a text field and
// in a text list, whatever surrounds it, while every other text reads as
// before (the writer still refuses such a text).
TEST(XmlByteReferences, ByteReferencesReadBackAsTheirBytes)
{
    struct Case {
        const char* what;
        std::string xmlText;  // character data as it arrives
        std::string text;     // the text read
        int written = QM_ERR_ENCODING;  // what writing the text answers
    };
    const Case cases[] = {
        {"Latin-1", "caf&#xDCE9;", "caf\xe9"},
        {"lower-case hex", "caf&#xdce9;", "caf\xe9"},
        {"decimal", "&#56448;&#56575;", "\x80\xff"},
        {"lone 0xff", "&#xDCFF;", "\xff"},
        {"encoded surrogate", "&#xDCED;&#xDCA0;&#xDC80;", "\xed\xa0\x80"},
        {"above U+10FFFF", "&#xDCF4;&#xDC90;&#xDC80;&#xDC80;", "\xf4\x90\x80\x80"},
        {"overlong", "&#xDCC0;&#xDCAF;", "\xc0\xaf"},
        {"truncated", "a&#xDCE6;&#xDC97;b", "a\xe6\x97" "b"},
        {"a lead byte before a whole character", "&#xDCC3;\xc3\xa9", "\xc3\xc3\xa9"},
        {"the bytes of a byte reference", "&#xDCED;&#xDCB3;&#xDCA9;", "\xed\xb3\xa9"},
        {"among valid UTF-8", "Gr\xc3\xbc&#xDCDF;e \xe6\x97\xa5&#x1;", "Gr\xc3\xbc\xdf" "e \xe6\x97\xa5\x01"},
        {"a byte reference written as text", "&amp;#xDCE9;", "&#xDCE9;", 0},
        {"U+FFFE", "\xef\xbf\xbe&#xFFFE;", "\xef\xbf\xbe\xef\xbf\xbe", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string xml = messageWith(c.xmlText);
        QMMessageBase m(kFamily, kType);
        ASSERT_EQ(m.unserialize(xml), 0) << xml;
        EXPECT_EQ(m.getstring(0, 0, kTag, 1), c.text);
        EXPECT_EQ(m.getliststring(0, 0, kTag, 2, false), (std::vector<std::string>{"x", c.text, "y"}));
        std::string again;
        EXPECT_EQ(m.serializeUTF8(again, false), c.written);
    }
}

// Only a reference in character data gives a byte.  The raw bytes of a byte
// reference's surrogate (ED B2 80 .. ED B3 BF) stay invalid UTF-8 however they
// arrive, a CDATA section keeps a reference as its text, surrogate references
// outside U+DC80..U+DCFF stay refused, and bytes that valid UTF-8 takes where
// they stand travel as themselves, not as byte references.
TEST(XmlByteReferences, OnlyAReferenceInCharacterDataGivesAByte)
{
    struct Case {
        const char* what;
        std::string xmlText;  // character data as it arrives
        int status;
        std::string text;  // the text read when accepted
    };
    const Case cases[] = {
        {"reference", "caf&#xDCE9;", 0, "caf\xe9"},
        {"raw", "caf\xed\xb3\xa9", QM_ERR_ENCODING, ""},
        {"raw, lowest", "\xed\xb2\x80", QM_ERR_ENCODING, ""},
        {"raw, highest", "\xed\xb3\xbf", QM_ERR_ENCODING, ""},
        {"raw beside a reference", "&#xDCE9;\xed\xb3\xa9", QM_ERR_ENCODING, ""},
        {"raw split by a comment", "\xed<!-- -->\xb3\xa9", QM_ERR_ENCODING, ""},
        {"raw in CDATA", "<![CDATA[\xed\xb3\xa9]]>", QM_ERR_ENCODING, ""},
        {"raw split by CDATA", "\xed<![CDATA[\xb3]]>\xa9", QM_ERR_ENCODING, ""},
        {"reference in CDATA", "<![CDATA[&#xDCE9;]]>", 0, "&#xDCE9;"},
        {"reference in CDATA, beside one outside", "<![CDATA[&#xDCE9;]]>&#xDCE9;", 0, "&#xDCE9;\xe9"},
        {"high surrogate reference", "&#xD800;", QM_ERR_ENTITY, ""},
        {"highest high surrogate reference", "&#xDBFF;", QM_ERR_ENTITY, ""},
        {"surrogate reference below the byte references", "&#xDC7F;", QM_ERR_ENTITY, ""},
        {"surrogate reference above the byte references", "&#xDD00;", QM_ERR_ENTITY, ""},
        {"raw high surrogate", "\xed\xa0\x80", QM_ERR_ENCODING, ""},
        {"references that form a two-byte character", "caf&#xDCC3;&#xDCA9;", QM_ERR_ENCODING, ""},
        {"references that form a four-byte character", "&#xDCF0;&#xDC9F;&#xDC98;&#xDC80;", QM_ERR_ENCODING, ""},
        {"a raw lead byte completed by a reference", "\xc3&#xDCA9;", QM_ERR_ENCODING, ""},
        {"a reference completed by a raw byte", "&#xDCC3;\xa9", QM_ERR_ENCODING, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string xml = messageWith(c.xmlText);
        QMMessageBase m(kFamily, kType);
        m.setstring(0, 0, "kept", kTag, 1);
        EXPECT_EQ(m.unserialize(xml), c.status) << xml;
        if (c.status != 0) {
            EXPECT_EQ(m.getstring(0, 0, kTag, 1), "kept");  // a failed parse changes nothing
            EXPECT_FALSE(m.isSet(0, kTag, 2));
            continue;
        }
        EXPECT_EQ(m.getstring(0, 0, kTag, 1), c.text);
        EXPECT_EQ(m.getliststring(0, 0, kTag, 2, false), (std::vector<std::string>{"x", c.text, "y"}));
    }

    // In a number field the raw form is refused as a text that is not UTF-8,
    // the byte of a reference as no number.
    const std::pair<std::string, int> numbers[] = {{"\xed\xb2\xb1", QM_ERR_ENCODING}, {"&#xDCB1;", QM_ERR_STRUCTURE}};
    for (const auto& [xmlText, status] : numbers) {
        const std::string xml =
            "<QMMessage family=\"30\" type=\"4242\"><int tag=\"1\">1" + xmlText + "</int></QMMessage>";
        QMMessageBase m(kFamily, kType);
        EXPECT_EQ(m.unserialize(xml), status) << xml;
    }

    // Content the reader skips (an element it does not know, attributes) is
    // not read as text: a byte reference there is one like any other, and raw
    // bytes there are taken as before.
    QMMessageBase skipping(kFamily, kType);
    EXPECT_EQ(skipping.unserialize("<QMMessage family=\"30\" type=\"4242\" a=\"&#xDCE9;\"><unknown b=\"\xed\xb3\xa9\">"
                                   "&#xDCE9;\xed\xb3\xa9</unknown></QMMessage>"),
              0);
}

// Resolving references itself, the reader still reads every other reference
// where it did: in numbers, in attribute values and between fields.
TEST(XmlByteReferences, OtherReferencesReadAsBefore)
{
    const std::string xml = kReferencesMessage;
    QMMessageBase m(kFamily, kType);
    ASSERT_EQ(m.unserialize(xml), 0);
    EXPECT_EQ(m.getint64(0, kTag, 1), -12);
    EXPECT_EQ(m.getstring(0, 0, kTag, 2), "<&>\"'\xc3\xa9\xf0\x9f\x98\x80\ra\nb");
    EXPECT_EQ(m.getliststring(0, 0, kTag, 3, false), std::vector<std::string>{"<"});

    QMMessageBase refused(kFamily, kType);
    EXPECT_EQ(refused.unserialize("<QMMessage family=\"30\" type=\"4242\">&#x41;</QMMessage>"), QM_ERR_STRUCTURE);
}

// The log view writes a byte reference as a reference, never as the raw bytes
// of its surrogate; a reference in CDATA stays text, other references are
// written resolved.
TEST(XmlByteReferences, TheLogViewShowsAByteReferenceAsAReference)
{
    struct Case {
        const char* what;
        std::string xml;
        std::string view;
    };
    const Case cases[] = {
        {"in a text", "<m><str tag=\"1\">caf&#xDCE9;</str></m>", "<m><str tag=\"1\">caf&#xdce9;</str></m>"},
        {"several, decimal", "<m>&#56553;x&#xDCed;&#xdcB3;</m>", "<m>&#xdce9;x&#xdced;&#xdcb3;</m>"},
        {"in an attribute", "<m a=\"&#xDC80;&amp;\"/>", "<m a=\"&#xdc80;&amp;\"/>"},
        {"in CDATA", "<m><![CDATA[&#xDCE9;]]></m>", "<m>&amp;#xDCE9;</m>"},
        {"beside other references", "<m>&#xE9;&lt;&#xDCFF;&#x41;</m>", "<m>\xc3\xa9&lt;&#xdcff;A</m>"},
    };
    const ykxml::LogViewRules rules{[](std::uint32_t) { return false; }, [](const char*) { return false; }, "***",
                                    4096};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string view;
        std::size_t leftOut = 1;
        ASSERT_EQ(ykxml::messageLogView(c.xml.data(), c.xml.size(), rules, view, leftOut), 0);
        EXPECT_EQ(view, c.view);
        EXPECT_EQ(leftOut, 0u);
    }
}

// The log view reads back as itself.  A whitespace character a reference
// gives, which a reader would change if it stood raw (a carriage return into
// a line feed; tab, line feed and carriage return in an attribute value into
// spaces), is shown as a reference.  A blank text beside child elements,
// which a reader drops when it stands raw, is left out however it came
// (references, CDATA), while a text of an element's own, or one beside
// elements that is not blank, is kept whole.  An element holding nothing
// shows empty.
TEST(XmlByteReferences, TheLogViewReadsBackAsItself)
{
    struct Case {
        const char* what;
        std::string xml;
        std::string view;
    };
    const Case cases[] = {
        {"carriage return in a text", "<m>a&#13;b&#9;c&#10;d</m>", "<m>a&#13;b\tc\nd</m>"},
        {"whitespace in an attribute", "<m a=\"&#9;&#10;&#13; \"/>", "<m a=\"&#9;&#10;&#13; \"/>"},
        {"a space reference before the first field", "<m>&#32;<str tag=\"1\">a</str></m>",
         "<m><str tag=\"1\">a</str></m>"},
        {"line feed references in a text list",
         "<m><strlist tag=\"2\">&#10;<str>a</str>&#xA;<str>b</str>&#10;</strlist></m>",
         "<m><strlist tag=\"2\"><str>a</str><str>b</str></strlist></m>"},
        {"references after the last field", "<m><str tag=\"1\">a</str>&#9;&#x20;\n</m>",
         "<m><str tag=\"1\">a</str></m>"},
        {"blank CDATA between fields",
         "<m><![CDATA[ ]]><int tag=\"1\">1</int><![CDATA[\n]]><str tag=\"2\">a</str></m>",
         "<m><int tag=\"1\">1</int><str tag=\"2\">a</str></m>"},
        {"blank pieces split by a comment", "<m><str tag=\"1\">a</str>&#32;<!-- c --><![CDATA[\t]]>&#10;<?p?>\r</m>",
         "<m><str tag=\"1\">a</str></m>"},
        {"the message of the reference tests", kReferencesMessage,
         "<QMMessage family=\"30\" type=\"4242\"><int tag=\"1\" idx=\"2\">-12 </int>"
         "<str tag=\"2\">&lt;&amp;&gt;\"'\xc3\xa9\xf0\x9f\x98\x80&#13;a\nb</str>"
         "<strlist tag=\"3\"><str>&lt;</str></strlist></QMMessage>"},
        {"an empty CDATA section",
         "<m><str tag=\"1\"><![CDATA[]]></str><strlist tag=\"2\"><str><![CDATA[]]></str></strlist></m>",
         "<m><str tag=\"1\"/><strlist tag=\"2\"><str/></strlist></m>"},
        {"empty CDATA sections beside a comment", "<m><![CDATA[]]><!-- c --><![CDATA[]]></m>", "<m/>"},
        {"a blank text of an element's own", "<m><str tag=\"1\">&#32;<!-- c --><![CDATA[\t]]></str></m>",
         "<m><str tag=\"1\"> \t</str></m>"},
        {"a text beside elements that is not blank", "<m><x/>&#32;<!-- c -->a<![CDATA[ ]]></m>", "<m><x/> a </m>"},
    };
    const ykxml::LogViewRules rules{[](std::uint32_t) { return false; }, [](const char*) { return false; }, "***",
                                    4096};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string view, again;
        std::size_t leftOut = 1;
        ASSERT_EQ(ykxml::messageLogView(c.xml.data(), c.xml.size(), rules, view, leftOut), 0);
        EXPECT_EQ(view, c.view);
        ASSERT_EQ(ykxml::messageLogView(view.data(), view.size(), rules, again, leftOut), 0);
        EXPECT_EQ(again, view);
    }

    // A secret element masked with an empty mask holds nothing either.
    const ykxml::LogViewRules emptyMask{[](std::uint32_t) { return false; }, [](const char*) { return true; }, "",
                                        4096};
    const std::string xml = "<m><s>a</s></m>";
    std::string view;
    std::size_t leftOut = 1;
    ASSERT_EQ(ykxml::messageLogView(xml.data(), xml.size(), emptyMask, view, leftOut), 0);
    EXPECT_EQ(view, "<m><s/></m>");
}
