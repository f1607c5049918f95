// Tests of the XML message library: QMMessageBase, XMLDecoder, ArgumentInfo.
#include "ArgumentInfo.h"
#include "QMMessageBase.h"
#include "XMLDecoder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

// Each line declares a message class in the named namespace. The family and type are its kind, and
// the last number is its tag id. As the tests show, its element name joins namespace and class
// with an underscore, and a plain message of that kind accepts that name.
QM_MESSAGE_CLASS(App, DataAccessNodes, 30, 561, 518983043)
QM_MESSAGE_CLASS(YkEntities, ClientEntity, 18, 4, 305124270)
QM_MESSAGE_CLASS(App, GenericResp, 30, 1595, 519224871)

namespace {

// Numbers of the client reference and the node list, as the callers use them.
constexpr std::uint32_t kNodesTag = 518983043;
constexpr std::uint32_t kNodeListTag = 6051235;
// Equal to the tag id declared for ClientEntity, so fields set with it as owner tag belong to that
// kind.
constexpr std::uint32_t kClientTag = 305124270;
constexpr std::uint32_t kClientIdTag = 2438726;
constexpr std::uint32_t kClientNameTag = 11732214;

// A test message kind of its own.
constexpr int kFamily = 30;
constexpr int kType = 4242;
// The family sits in the top byte, as in the fallback tag id (family << 24) | type. Worked: (30 <<
// 24) | 0x123456, so kTag counts as an owner tag of family 30.
constexpr std::uint32_t kTag = (30u << 24) | 0x123456u;

// The status is checked inside the helper, so a failure is reported in the calling test; the text
// is returned even then.
std::string toXml(const QMMessageBase& message)
{
    std::string xml;
    EXPECT_EQ(message.serializeUTF8(xml, false), 0);
    return xml;
}

// Both fields name kClientTag as owner tag, which is also the tag id of the ClientEntity kind.
YkEntities::ClientEntity client(std::int64_t id, const std::string& name)
{
    YkEntities::ClientEntity entity;
    entity.setint64(0, 0, id, kClientTag, kClientIdTag);
    entity.setstring(1, 1, name, kClientTag, kClientNameTag);
    return entity;
}

// A message with a field of every type, values chosen to stress the text form.
QMMessageBase fullMessage()
{
    QMMessageBase m(kFamily, kType);
    // INT64_MIN and INT64_MAX bound the number form. The -7 passed as a 32-bit value must read
    // back negative.
    m.setint64(0, 0, INT64_MIN, kTag, 10);
    m.setint64(1, 1, INT64_MAX, kTag, 11);
    m.setint64(2, 2, static_cast<std::int32_t>(-7), kTag, 12);  // sign-extended
    // The text carries every character XML escapes, plus tab, line feed, carriage return, a
    // control character and "]]>", which would end a CDATA section.
    m.setstring(3, 3, "a&b<c>d\"e'f\tg\nh\ri\x01j]]>k", kTag, 13);
    // The empty, all-blank and padded texts check that whitespace is kept exactly and that an
    // empty text still counts as set.
    m.setstring(4, 7, "", kTag, 14);
    m.setstring(5, 11, "   ", kTag, 15);
    m.setstring(6, 15, " padded\n", kTag, 16);

    // With both flags true, the sub-message of kind (18, 74) is created under tag 20 and a
    // reference into m is returned. Its own sub-message goes one level deeper.
    QMMessageBase& sub = m.getObjectAccessor(true, true, 7, 19, kTag, 20, 18, 74);
    sub.setint64(0, 0, 42, 0, 1);
    QMMessageBase& subsub = sub.getObjectAccessor(true, true, 1, 1, 0, 2, 18, 15);
    subsub.setstring(0, 0, "deep", 0, 3);

    // The list is returned by reference, so push_back fills the field in place.
    std::vector<QMMessageBase>& list = m.getlistobject(8, 20, kTag, 21, true);
    list.push_back(client(12, "first"));
    // The empty entry in the middle must survive with its kind, so later entries keep their
    // positions.
    list.push_back(QMMessageBase(18, 4));  // an empty entry keeps its place
    list.push_back(client(-1, ""));

    m.setliststring(9, 21, std::vector<std::string>{"one", "", "  ", "x<y"}, kTag, 22);
    // These three fields are fetched for writing, so they count as set while still empty and must
    // still be written.
    m.getlistobject(10, 22, kTag, 23, true);  // set but empty
    m.getliststring(11, 23, kTag, 24, true);  // set but empty
    m.getObjectAccessor(true, true, 12, 24, kTag, 25, 18, 4);  // set but empty
    return m;
}

void expectFullMessage(QMMessageBase& m)
{
    EXPECT_EQ(m.getint64(0, kTag, 10), INT64_MIN);
    EXPECT_EQ(m.getint64(1, kTag, 11), INT64_MAX);
    EXPECT_EQ(m.getint64(2, kTag, 12), -7);
    EXPECT_EQ(m.getstring(3, 3, kTag, 13), "a&b<c>d\"e'f\tg\nh\ri\x01j]]>k");
    EXPECT_TRUE(m.isSet(4, kTag, 14));
    EXPECT_EQ(m.getstring(4, 7, kTag, 14), "");
    EXPECT_EQ(m.getstring(5, 11, kTag, 15), "   ");
    EXPECT_EQ(m.getstringByRef(6, 15, kTag, 16), " padded\n");

    ASSERT_TRUE(m.isSet(7, kTag, 20));
    // With forWrite false the existing sub-message is returned; its kind and its nested field must
    // come back from the text.
    QMMessageBase& sub = m.getObjectAccessor(true, false, 7, 19, kTag, 20, 18, 74);
    EXPECT_EQ(sub.getFamily(), 18);
    EXPECT_EQ(sub.getType(), 74);
    EXPECT_EQ(sub.getint64(0, 0, 1), 42);
    EXPECT_EQ(sub.getObjectAccessor(true, false, 1, 1, 0, 2, 18, 15).getstring(0, 0, 0, 3), "deep");

    const std::vector<QMMessageBase>& list = m.getlistobject(8, 20, kTag, 21, false);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].getint64(0, kClientTag, kClientIdTag), 12);
    EXPECT_EQ(list[0].getstring(1, 1, kClientTag, kClientNameTag), "first");
    // The entry has kClientTag as tag id, taken from the owner tag its fields were set with.
    EXPECT_EQ(list[0].getTagID(), kClientTag);
    // The empty entry keeps its kind though it has no fields.
    EXPECT_TRUE(list[1].isEmpty());
    EXPECT_EQ(list[1].getType(), 4);
    EXPECT_EQ(list[2].getint64(0, kClientTag, kClientIdTag), -1);

    EXPECT_EQ(m.getliststring(9, 21, kTag, 22, false), (std::vector<std::string>{"one", "", "  ", "x<y"}));
    EXPECT_TRUE(m.isSet(10, kTag, 23));
    EXPECT_TRUE(m.getlistobject(10, 22, kTag, 23, false).empty());
    EXPECT_TRUE(m.isSet(11, kTag, 24));
    EXPECT_TRUE(m.isSet(12, kTag, 25));
}

// ---------------------------------------------------------------- fields

TEST(XmlMessages, EveryFieldTypeSurvivesBothTextForms)
{
    const QMMessageBase original = fullMessage();
    std::string utf8, ascii;
    ASSERT_EQ(original.serializeUTF8(utf8, false), 0);
    ASSERT_EQ(original.serialize(ascii, false), 0);

    // Both the UTF-8 and the ASCII form must parse to the same fields. Rewriting either gives the
    // UTF-8 text again, so the text form is a fixed point.
    for (const std::string* xml : {&utf8, &ascii}) {
        SCOPED_TRACE(*xml);
        QMMessageBase parsed(kFamily, kType);
        ASSERT_EQ(parsed.unserialize(*xml), 0);
        expectFullMessage(parsed);
        EXPECT_EQ(toXml(parsed), utf8);  // the text form is stable
    }
}

TEST(XmlMessages, AbsentFieldsReadAsEmptyAndStayUnset)
{
    QMMessageBase m(kFamily, kType);
    EXPECT_FALSE(m.isSet(1, kTag, 5));
    // An absent field reads as zero, an empty text or an empty holder.
    EXPECT_EQ(m.getint64(1, kTag, 5), 0);
    EXPECT_EQ(m.getstring(1, 1, kTag, 5), "");
    EXPECT_STREQ(m.getpstringobject(2, 5, kTag, 6).c_str(), "");
    EXPECT_TRUE(m.getlistobject(1, 1, kTag, 7, false).empty());
    EXPECT_TRUE(m.getliststring(1, 1, kTag, 8, false).empty());
    // An absent sub-message reads as an empty message of the requested kind (18, 44).
    QMMessageBase& sub = m.getObjectAccessor(true, false, 3, 3, kTag, 9, 18, 44);
    EXPECT_EQ(sub.getFamily(), 18);
    EXPECT_EQ(sub.getType(), 44);
    EXPECT_TRUE(sub.isEmpty());

    // Reading left nothing behind.
    for (std::uint32_t tag : {7u, 8u, 9u})
        EXPECT_FALSE(m.isSet(0, kTag, tag)) << tag;
    EXPECT_TRUE(m.isEmpty());
    // The empty message is written as the generic root carrying family, type and tag id, with
    // nothing inside.
    EXPECT_EQ(toXml(m), "<QMMessage family=\"30\" type=\"4242\" id=\"" + std::to_string(kTag) + "\" />");

    // A holder read without forWrite that is then filled counts as set.
    m.getlistobject(1, 1, kTag, 7, false).push_back(client(1, "a"));
    // A holder fetched for reading counts as set once it holds something, while an empty one
    // fetched that way does not. The forWrite fetches in fullMessage count as set even while
    // empty.
    EXPECT_TRUE(m.isSet(1, kTag, 7));
}

TEST(XmlMessages, ReadingAFieldAsAnotherTypeGivesAnEmptyValue)
{
    QMMessageBase m(kFamily, kType);
    m.setint64(1, 1, 99, kTag, 5);
    EXPECT_EQ(m.getstring(1, 1, kTag, 5), "");
    EXPECT_EQ(m.getint64(1, kTag, 5), 99);  // a by-copy read changes nothing
    // Fetching a list by reference from an integer field replaces the integer with an empty
    // holder, so the field then reads as unset. The copying reads before it leave the integer
    // alone.
    EXPECT_TRUE(m.getlistobject(1, 1, kTag, 5, false).empty());
    EXPECT_FALSE(m.isSet(1, kTag, 5));  // the holder replaced the integer
}

TEST(XmlMessages, CopiesAreDeepAndSettersKeepTheirOwnCopy)
{
    YkEntities::ClientEntity entity = client(5, "five");
    QMMessageBase m(kFamily, kType);
    m.setObjectAccessor(entity, 1, 1, kTag, 30);
    std::list<YkEntities::ClientEntity> clients{client(6, "six"), client(7, "seven")};
    m.setlistobject(2, 2, clients, kTag, 31);
    // These changes come after the setters and must not reach m, which keeps 5 and 6:
    // setObjectAccessor and setlistobject store their own copies.
    entity.setint64(0, 0, 500, kClientTag, kClientIdTag);
    clients.front().setint64(0, 0, 600, kClientTag, kClientIdTag);

    // The copy is deep: changing its sub-message and clearing its list leaves m's values
    // untouched.
    QMMessageBase copy = m;
    copy.getObjectAccessor(true, true, 1, 1, kTag, 30, 18, 4).setint64(0, 0, 55, kClientTag, kClientIdTag);
    copy.getlistobject(2, 2, kTag, 31, true).clear();

    EXPECT_EQ(m.getObjectAccessor(true, false, 1, 1, kTag, 30, 18, 4).getint64(0, kClientTag, kClientIdTag), 5);
    ASSERT_EQ(m.getlistobject(2, 2, kTag, 31, false).size(), 2u);
    EXPECT_EQ(m.getlistobject(2, 2, kTag, 31, false)[0].getint64(0, kClientTag, kClientIdTag), 6);

    // Assigning a message from one of its own fields.
    m = m.getObjectAccessor(true, false, 1, 1, kTag, 30, 18, 4);
    EXPECT_EQ(m.getFamily(), 18);
    EXPECT_EQ(m.getint64(0, kClientTag, kClientIdTag), 5);
    // Setting a message into itself.
    m.setObjectAccessor(m, 3, 3, kClientTag, 77);
    EXPECT_EQ(m.getObjectAccessor(true, false, 3, 3, kClientTag, 77, 18, 4).getstring(1, 1, 0, kClientNameTag),
              "five");
}

// ---------------------------------------------------------------- kinds and tag ids

TEST(XmlMessages, NamedMessagesUseTheirElementName)
{
    App::DataAccessNodes nodes;
    EXPECT_EQ(nodes.getTagID(), kNodesTag);
    // The named class writes its element name instead of the generic root, with no attributes.
    EXPECT_EQ(toXml(nodes), "<App_DataAccessNodes />");

    // The caller's fixed texts parse as messages without entries.
    QMMessageBase plain(30, 561);
    // A plain message of the same kind (30, 561) accepts the element name.
    EXPECT_EQ(plain.unserialize("<App_DataAccessNodes />"), 0);
    EXPECT_FALSE(plain.isSet(1, kNodesTag, kNodeListTag));
    QMMessageBase cloud(30, 577);
    // Unknown child elements are skipped, leaving the message empty.
    EXPECT_EQ(cloud.unserialize("<App_GeneralCloudProperties><proxyServers/></App_GeneralCloudProperties>"), 0);
    EXPECT_TRUE(cloud.isEmpty());

    // A list of two nodes: the first client id is read back.
    nodes.getlistobject(1, 1, kNodesTag, kNodeListTag, true).push_back(client(12, "a"));
    nodes.getlistobject(1, 1, kNodesTag, kNodeListTag, true).push_back(client(7, "b"));
    const std::string xml = toXml(nodes);
    // rfind with position 0 can only match at the start, so this checks that the text begins with
    // the named element.
    EXPECT_EQ(xml.rfind("<App_DataAccessNodes>", 0), 0u) << xml;
    QMMessageBase parsed(30, 561);
    ASSERT_EQ(parsed.unserialize(xml), 0);
    ASSERT_TRUE(parsed.isSet(1, kNodesTag, kNodeListTag));
    auto& list = parsed.getlistobject(1, 1, kNodesTag, kNodeListTag, false);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].getint64(0, kClientTag, kClientIdTag), 12);
    // The parsed plain message writes the same element name it read.
    EXPECT_EQ(toXml(parsed), xml);  // the parsed message took the name
}

TEST(XmlMessages, TagIdComesFromNameOwnerTagOrKind)
{
    QMMessageBase fallback(22, 575);
    // Worked: with no name and no owner tag, the tag id is (22 << 24) | 575 = 369099327.
    EXPECT_EQ(fallback.getTagID(), (22u << 24) | 575u);

    QMMessageBase learns(30, 2133);
    // (18 << 24) | 5 has family 18 in its top byte, so it does not set the tag id of a family-30
    // message. 505670259 has 30 there and does.
    learns.setint64(1, 1, 1, (18u << 24) | 5u, 1);  // owner tag of another family: ignored
    learns.setint64(1, 1, 1, 505670259, 1);
    EXPECT_EQ(learns.getTagID(), 505670259u);
    // The first owner tag of the right family is kept; later ones do not replace it.
    learns.setint64(1, 1, 1, 505670260, 1);  // the first one stays
    EXPECT_EQ(learns.getTagID(), 505670259u);

    // registerKind gives later messages of kind (30, 380) the tag id and the element name. A name
    // with a space, or a null name, is refused with a nonzero status.
    ASSERT_EQ(QMMessageBase::registerKind(30, 380, 508450046, "App_FileTypesAndExtensionsResp"), 0);
    QMMessageBase registered(30, 380);
    EXPECT_EQ(registered.getTagID(), 508450046u);
    EXPECT_EQ(toXml(registered), "<App_FileTypesAndExtensionsResp />");
    EXPECT_NE(QMMessageBase::registerKind(30, 381, 1, "not a name"), 0);
    EXPECT_NE(QMMessageBase::registerKind(30, 381, 1, nullptr), 0);

    // The generic root carries the kind and the tag id.
    QMMessageBase parsed(22, 575);
    // On the generic root, the id attribute sets the tag id.
    ASSERT_EQ(parsed.unserialize("<QMMessage family=\"22\" type=\"575\" id=\"378396531\" />"), 0);
    EXPECT_EQ(parsed.getTagID(), 378396531u);
}

TEST(XmlMessages, ParsingIntoAnotherKindIsRefused)
{
    App::DataAccessNodes nodes;
    // A text of another kind is refused with QM_ERR_WRONG_MESSAGE, whether the kind comes from
    // another element name, a type attribute on the generic root, or a family attribute that
    // contradicts the named root.
    EXPECT_EQ(nodes.unserialize("<App_BackupConfigurationNodes />"), QM_ERR_WRONG_MESSAGE);
    EXPECT_EQ(nodes.unserialize("<QMMessage family=\"30\" type=\"562\" />"), QM_ERR_WRONG_MESSAGE);
    EXPECT_EQ(nodes.unserialize("<App_DataAccessNodes family=\"18\" />"), QM_ERR_WRONG_MESSAGE);
    EXPECT_EQ(nodes.unserialize("<QMMessage family=\"30\" type=\"561\" />"), 0);
}

// ---------------------------------------------------------------- the error element road

TEST(XmlMessages, AnswerErrorElementThroughTheDecoder)
{
    constexpr std::uint32_t kAnswerTag = 511993716;
    constexpr std::uint32_t kErrorElement = 3496912, kErrorCode = 10268693, kErrorText = 12053727;

    QMMessageBase answer(30, 1596);
    // The error element is a (30, 1595) message, the GenericResp kind, set under the answer's tag.
    // Its fields use 519224871, GenericResp's tag id, as owner tag.
    QMMessageBase& error = answer.getObjectAccessor(true, true, 1, 1, kAnswerTag, kErrorElement, 30, 1595);
    error.setint64(1, 1, 5, 519224871, kErrorCode);
    error.setstring(2, 2, "Zugriff verweigert: Größe", 519224871, kErrorText);
    std::string text;
    ASSERT_EQ(answer.serializeUTF8(text, false), 0);

    XMLDecoder decoder;
    EXPECT_EQ(decoder.initialize(), 0);
    QMMessageBase decoded(30, 1596);
    // The decoder must give the nested error element back with GenericResp's tag id and the
    // non-ASCII text unchanged.
    ASSERT_EQ(decoder.unSerialize(decoded, text, nullptr), 0);
    ASSERT_TRUE(decoded.isSet(1, kAnswerTag, kErrorElement));
    QMMessageBase& got = decoded.getObjectAccessor(true, false, 1, 1, kAnswerTag, kErrorElement, 30, 1595);
    EXPECT_EQ(got.getTagID(), 519224871u);
    ASSERT_TRUE(got.isSet(1, 519224871, kErrorCode));
    EXPECT_EQ(got.getint64(1, 519224871, kErrorCode), 5);
    EXPECT_EQ(got.getstring(2, 2, 519224871, kErrorText), "Zugriff verweigert: Größe");

    // An empty text fails, and a null target returns QM_ERR_BAD_ARGUMENT.
    EXPECT_NE(decoder.unSerialize(decoded, "", nullptr), 0);
    EXPECT_EQ(decoder.unSerialize(static_cast<QMMessageBase*>(nullptr), text), QM_ERR_BAD_ARGUMENT);
}

// ---------------------------------------------------------------- encodings

TEST(XmlMessages, AsciiAndUtf8FormsOfNonAsciiText)
{
    const std::string text = "Gr\xC3\xBC\xC3\x9F" "e \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80";  // Grüße 日本 😀
    QMMessageBase m(kFamily, kType);
    m.setstring(1, 1, text, kTag, 2);
    m.setliststring(2, 5, std::vector<std::string>{text}, kTag, 3);

    std::string utf8, ascii;
    ASSERT_EQ(m.serializeUTF8(utf8, false), 0);
    // With true, serialize writes only ASCII: each non-ASCII character becomes one lower-case hex
    // reference, and U+1F600 is a single reference, not a surrogate pair.
    ASSERT_EQ(m.serialize(ascii, true), 0);
    EXPECT_NE(utf8.find(text), std::string::npos) << utf8;
    for (unsigned char c : ascii)
        ASSERT_LT(c, 0x80) << ascii;
    EXPECT_NE(ascii.find("Gr&#xfc;&#xdf;e &#x65e5;&#x672c; &#x1f600;"), std::string::npos) << ascii;

    // Both forms parse back to the same bytes in the text field and in the text list.
    for (const std::string& xml : {utf8, ascii}) {
        QMMessageBase parsed(kFamily, kType);
        ASSERT_EQ(parsed.unserialize(xml), 0) << xml;
        EXPECT_EQ(parsed.getstring(1, 1, kTag, 2), text);
        EXPECT_EQ(parsed.getliststring(2, 5, kTag, 3, false), std::vector<std::string>{text});
    }
}

TEST(XmlMessages, TextThatXmlCannotCarryFailsToSerialize)
{
    struct Case {
        const char* what;
        std::string text;
        int status;
    };
    // A NUL cannot appear in XML at all and gives QM_ERR_UNREPRESENTABLE; each malformed UTF-8
    // sequence gives QM_ERR_ENCODING.
    const Case cases[] = {
        {"NUL", std::string("a\0b", 3), QM_ERR_UNREPRESENTABLE},
        {"stray continuation byte", "a\x80", QM_ERR_ENCODING},
        {"truncated sequence", "\xE6\x97", QM_ERR_ENCODING},
        {"overlong slash", "\xC0\xAF", QM_ERR_ENCODING},
        {"surrogate", "\xED\xA0\x80", QM_ERR_ENCODING},
        {"above U+10FFFF", "\xF4\x90\x80\x80", QM_ERR_ENCODING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QMMessageBase m(kFamily, kType);
        // The bad text sits in a field of a list entry, so the check must reach nested messages.
        m.getlistobject(1, 1, kTag, 1, true).push_back(QMMessageBase(18, 4));
        m.getlistobject(1, 1, kTag, 1, true)[0].setstring(0, 0, c.text, 0, 9);
        std::string xml = "previous";
        EXPECT_EQ(m.serializeUTF8(xml, false), c.status);
        // On failure the output is cleared, not left holding "previous" or a partial text; both
        // forms behave the same.
        EXPECT_EQ(xml, "");
        xml = "previous";
        EXPECT_EQ(m.serialize(xml, false), c.status);
        EXPECT_EQ(xml, "");
    }
}

// ---------------------------------------------------------------- parsing

TEST(XmlMessages, ParsedFieldsMergeIntoTheMessage)
{
    QMMessageBase source(kFamily, kType);
    source.setint64(1, 1, 10, kTag, 1);
    source.setstring(2, 2, "new", kTag, 2);
    const std::string xml = toXml(source);

    QMMessageBase target(kFamily, kType);
    target.setstring(2, 2, "old", kTag, 2);
    target.setint64(3, 6, 30, kTag, 3);
    ASSERT_EQ(target.unserialize(xml), 0);
    EXPECT_EQ(target.getint64(1, kTag, 1), 10);
    EXPECT_EQ(target.getstring(2, 2, kTag, 2), "new");
    // unserialize merges: fields in the text replace those in the message, and all others stay, so
    // tag 3 keeps 30.
    EXPECT_EQ(target.getint64(6, kTag, 3), 30);  // not in the text: kept

    target.reset();
    ASSERT_EQ(target.unserialize(xml), 0);
    // After reset the message holds exactly the text's fields.
    EXPECT_FALSE(target.isSet(3, kTag, 3));
    EXPECT_EQ(toXml(target), xml);
}

TEST(XmlMessages, ForeignMarkupIsTolerated)
{
    // Declaration, comments, CDATA, whitespace, unknown elements and attributes.
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!-- a comment -->\n"
        "<QMMessage family=\"30\" type=\"4242\" extra=\"x\">\n"
        "  <unknown><int tag=\"1\">7</int></unknown>\n"
        "  <int idx=\"1\" pos=\"1\" tag=\"2\"> -12 </int>\n"
        "  <str tag=\"3\">a<![CDATA[<&>]]>b<!-- gone -->c</str>\n"
        "  <list tag=\"4\">\n    <other/>\n    <msg family=\"18\" type=\"4\"/>\n  </list>\n"
        "</QMMessage>\n";
    QMMessageBase m(kFamily, kType);
    ASSERT_EQ(m.unserialize(xml), 0);
    // The int inside the unknown element is skipped along with it, so tag 1 stays unset.
    EXPECT_FALSE(m.isSet(0, kTag, 1));
    // The idx and pos attributes are accepted, and the spaces around the number are ignored.
    EXPECT_EQ(m.getint64(1, kTag, 2), -12);
    // Text, CDATA content and the text after a comment join into one string.
    EXPECT_EQ(m.getstring(0, 0, kTag, 3), "a<&>bc");
    // The unknown element in the list is skipped, leaving one entry.
    EXPECT_EQ(m.getlistobject(0, 0, kTag, 4, false).size(), 1u);
}

struct BadInput {
    const char* what;
    std::string xml;
    int status;
};

TEST(XmlMessages, MalformedAndHostileInputIsRefused)
{
    const std::string root = "<QMMessage family=\"30\" type=\"4242\">";
    const std::string end = "</QMMessage>";
    // A DOCTYPE in any form is refused, so no entity can be declared. Undeclared entities and
    // references to NUL, to surrogates outside the byte-reference range and to code points above
    // U+10FFFF are refused as well.
    const BadInput cases[] = {
        {"empty", "", QM_ERR_EMPTY_INPUT},
        {"blank", " \n\t", QM_ERR_EMPTY_INPUT},
        {"not XML", "hello", QM_ERR_SYNTAX},
        {"text before root", "x<QMMessage/>", QM_ERR_SYNTAX},
        {"text after root", "<QMMessage/>x", QM_ERR_SYNTAX},
        {"two roots", "<QMMessage/><QMMessage/>", QM_ERR_SYNTAX},
        {"unclosed", root, QM_ERR_SYNTAX},
        {"mismatched end", root + "</Other>", QM_ERR_SYNTAX},
        {"NUL byte", std::string("<QMMessage>\0</QMMessage>", 24), QM_ERR_SYNTAX},
        {"unterminated comment", "<QMMessage/><!-- x", QM_ERR_SYNTAX},
        {"external entity",
         "<?xml version=\"1.0\"?><!DOCTYPE m [<!ENTITY xxe SYSTEM \"file:///etc/passwd\">]>"
         "<QMMessage><str tag=\"1\">&xxe;</str></QMMessage>",
         QM_ERR_DECLARATION},
        {"entity expansion",
         "<!DOCTYPE m [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
         "<QMMessage><str tag=\"1\">&b;</str></QMMessage>",
         QM_ERR_DECLARATION},
        {"plain DOCTYPE", "<!DOCTYPE QMMessage><QMMessage/>", QM_ERR_DECLARATION},
        {"lower-case doctype", "<!doctype QMMessage><QMMessage/>", QM_ERR_DECLARATION},
        {"DOCTYPE after root", "<QMMessage/><!DOCTYPE QMMessage>", QM_ERR_DECLARATION},
        {"undeclared entity", root + "<str tag=\"1\">&xxe;</str>" + end, QM_ERR_ENTITY},
        {"entity in attribute", root + "<str tag=\"&xxe;\"/>" + end, QM_ERR_ENTITY},
        {"bare ampersand", root + "<str tag=\"1\">a & b</str>" + end, QM_ERR_ENTITY},
        {"NUL reference", root + "<str tag=\"1\">&#0;</str>" + end, QM_ERR_ENTITY},
        {"surrogate reference", root + "<str tag=\"1\">&#xD800;</str>" + end, QM_ERR_ENTITY},
        {"surrogate reference below the byte references", root + "<str tag=\"1\">&#xDC7F;</str>" + end,
         QM_ERR_ENTITY},
        {"surrogate reference above the byte references", root + "<str tag=\"1\">&#xDD00;</str>" + end,
         QM_ERR_ENTITY},
        {"reference above U+10FFFF", root + "<str tag=\"1\">&#x110000;</str>" + end, QM_ERR_ENTITY},
        {"huge reference", root + "<str tag=\"1\">&#99999999999;</str>" + end, QM_ERR_ENTITY},
        {"empty reference", root + "<str tag=\"1\">&#;</str>" + end, QM_ERR_ENTITY},
        {"invalid UTF-8 text", root + "<str tag=\"1\">\xC0\xAF</str>" + end, QM_ERR_ENCODING},
        {"missing tag", root + "<int>1</int>" + end, QM_ERR_STRUCTURE},
        {"negative tag", root + "<int tag=\"-1\">1</int>" + end, QM_ERR_STRUCTURE},
        {"tag too big", root + "<int tag=\"4294967296\">1</int>" + end, QM_ERR_STRUCTURE},
        {"bad index", root + "<int idx=\"x\" tag=\"1\">1</int>" + end, QM_ERR_STRUCTURE},
        {"not a number", root + "<int tag=\"1\">12a</int>" + end, QM_ERR_STRUCTURE},
        {"empty number", root + "<int tag=\"1\"/>" + end, QM_ERR_STRUCTURE},
        {"number overflow", root + "<int tag=\"1\">9223372036854775808</int>" + end, QM_ERR_STRUCTURE},
        {"duplicate tag", root + "<int tag=\"1\">1</int><str tag=\"1\">a</str>" + end, QM_ERR_STRUCTURE},
        {"element inside text", root + "<str tag=\"1\">a<b/></str>" + end, QM_ERR_STRUCTURE},
        {"stray text", root + "junk<int tag=\"1\">1</int>" + end, QM_ERR_STRUCTURE},
        {"stray text after a field", root + "<int tag=\"1\">1</int>junk" + end, QM_ERR_STRUCTURE},
        {"stray text in a list", root + "<list tag=\"1\">junk<msg family=\"1\" type=\"1\"/></list>" + end,
         QM_ERR_STRUCTURE},
        {"stray text in a text list", root + "<strlist tag=\"1\"> junk <str/></strlist>" + end, QM_ERR_STRUCTURE},
        {"stray text in a sub-message", root + "<msg tag=\"1\" family=\"1\" type=\"1\">junk</msg>" + end,
         QM_ERR_STRUCTURE},
        {"message without kind", root + "<msg tag=\"1\"/>" + end, QM_ERR_STRUCTURE},
        {"list entry without kind", root + "<list tag=\"1\"><msg/></list>" + end, QM_ERR_STRUCTURE},
        {"bad root kind", "<QMMessage family=\"thirty\"/>", QM_ERR_STRUCTURE},
    };
    for (const BadInput& c : cases) {
        SCOPED_TRACE(c.what);
        QMMessageBase m(kFamily, kType);
        m.setint64(1, 1, 77, kTag, 500);
        const std::string before = toXml(m);
        EXPECT_EQ(m.unserialize(c.xml), c.status);
        // Each refusal must leave the message as it was, including the field at tag 500; this is
        // checked by comparing its text before and after.
        EXPECT_EQ(toXml(m), before);  // a failed parse changes nothing
    }
}

TEST(XmlMessages, EveryTruncationOfAMessageIsRefused)
{
    const std::string xml = toXml(fullMessage());
    // Every proper prefix of a valid text, down to the empty one, fails and leaves a fresh message
    // empty. The pointer-and-length overload reads exactly length bytes.
    for (std::size_t length = 0; length < xml.size(); ++length) {
        QMMessageBase m(kFamily, kType);
        ASSERT_NE(m.unserialize(xml.data(), length), 0) << xml.substr(0, length);
        ASSERT_TRUE(m.isEmpty());
    }
}

TEST(XmlMessages, NestingIsBounded)
{
    // Messages nested n levels below the root, through sub-message fields or lists.
    const auto nested = [](int levels, bool viaList) {
        std::string open, close;
        for (int i = 0; i < levels; ++i) {
            if (viaList) {
                open += "<list tag=\"1\"><msg family=\"18\" type=\"4\">";
                close += "</msg></list>";
            } else {
                open += "<msg tag=\"1\" family=\"18\" type=\"4\">";
                close += "</msg>";
            }
        }
        // Each level adds one nested message below the root, either directly or through a list
        // entry; the innermost holds one int.
        return "<QMMessage>" + open + "<int tag=\"2\">1</int>" + close + "</QMMessage>";
    };
    for (bool viaList : {false, true}) {
        SCOPED_TRACE(viaList ? "lists" : "sub-messages");
        QMMessageBase ok(kFamily, kType);
        // Exactly kMaxDepth levels are read. One more is refused, and so are 200000 levels.
        EXPECT_EQ(ok.unserialize(nested(QMMessageBase::kMaxDepth, viaList)), 0);
        QMMessageBase deep(kFamily, kType);
        EXPECT_EQ(deep.unserialize(nested(QMMessageBase::kMaxDepth + 1, viaList)), QM_ERR_TOO_DEEP);
        EXPECT_EQ(deep.unserialize(nested(200000, viaList)), QM_ERR_TOO_DEEP);
    }

    // Deep elements that are not ours are skipped without recursion.
    std::string foreign = "<QMMessage>";
    for (int i = 0; i < 200000; ++i)
        foreign += "<a>";
    for (int i = 0; i < 200000; ++i)
        foreign += "</a>";
    foreign += "</QMMessage>";
    QMMessageBase m(kFamily, kType);
    // 200000 nested unknown elements are skipped, and the parse succeeds.
    EXPECT_EQ(m.unserialize(foreign), 0);

    // A message built deeper than a text may carry is not written.
    QMMessageBase built(kFamily, kType);
    QMMessageBase* level = &built;
    // The loop runs kMaxDepth + 1 times, so the innermost message sits one level deeper than a
    // text may carry. Writing it fails and clears the output.
    for (int i = 0; i <= QMMessageBase::kMaxDepth; ++i)
        level = &level->getObjectAccessor(true, true, 1, 1, 0, 1, 18, 4);
    level->setint64(0, 0, 1, 0, 2);
    std::string xml = "previous";
    EXPECT_EQ(built.serializeUTF8(xml, false), QM_ERR_TOO_DEEP);
    EXPECT_EQ(xml, "");
}

TEST(XmlMessages, OversizedInputIsRefusedBeforeParsing)
{
    std::string xml = "<QMMessage>";
    // The text is one byte over kMaxXmlBytes and not well formed; the size is refused first with
    // QM_ERR_TOO_LARGE.
    xml.resize(QMMessageBase::kMaxXmlBytes + 1, ' ');
    QMMessageBase m(kFamily, kType);
    EXPECT_EQ(m.unserialize(xml), QM_ERR_TOO_LARGE);
    // A null pointer with length 0 counts as empty input.
    EXPECT_EQ(m.unserialize(nullptr, 0), QM_ERR_EMPTY_INPUT);
}

TEST(XmlMessages, NodesAreCountedAndBounded)
{
    // Each shape: the text around n items of one node each.  Blanks,
    // comments, processing instructions and end tags are no nodes.  The
    // unterminated comment at the end makes a text within the node limit
    // fail once the whole text was counted.
    struct Shape {
        const char* what;
        const char* open;
        const char* item;
        const char* close;
        // Worked for "texts of a list": the 3 fixed nodes are the root, the strlist element and
        // its tag attribute, and each item adds one node.
        std::size_t fixedNodes;  // nodes of open and close
    };
    const Shape shapes[] = {
        {"elements", "<QMMessage>", "<b/> <!-- c --><?p x?>\n", "</QMMessage>", 1},
        {"attributes", "<QMMessage><b", " a='1=2'", "/></QMMessage>", 2},
        {"text pieces", "<QMMessage><b>", "x&amp;<!---->", "</b></QMMessage>", 2},
        {"CDATA sections", "<QMMessage><b>", "<![CDATA[<x=1>]]>", "</b></QMMessage>", 2},
        {"texts of a list", "<QMMessage><strlist tag='1'>", "<str/>", "</strlist></QMMessage>", 3},
    };
    const std::string unterminated = "<!-- ->";
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        // atLimit items bring the count to exactly kMaxXmlNodes. The whole text is then read, and
        // only the unterminated comment makes it fail with QM_ERR_SYNTAX. One more item exceeds
        // the limit, and the parse stops with QM_ERR_TOO_MANY_NODES before it reaches the comment.
        const std::size_t atLimit = QMMessageBase::kMaxXmlNodes - shape.fixedNodes;
        std::string items;
        items.reserve((atLimit + 1) * std::strlen(shape.item));
        for (std::size_t i = 0; i < atLimit; ++i)
            items += shape.item;
        QMMessageBase m(kFamily, kType);
        m.setint64(1, 1, 77, kTag, 500);
        const std::string before = toXml(m);
        EXPECT_EQ(m.unserialize(shape.open + items + shape.close + unterminated), QM_ERR_SYNTAX);
        items += shape.item;
        EXPECT_EQ(m.unserialize(shape.open + items + shape.close + unterminated), QM_ERR_TOO_MANY_NODES);
        // After both failures the message is unchanged.
        EXPECT_EQ(toXml(m), before);
    }
    EXPECT_STREQ(QMMessageBase::statusText(QM_ERR_TOO_MANY_NODES),
                 "XML text has too many elements, attributes or text pieces");

    // A text at the limit is read whole.
    std::string xml = "<QMMessage><strlist tag='1'>";
    // kMaxXmlNodes - 3 texts plus the three fixed nodes fill the limit exactly, and every one of
    // them is read.
    for (std::size_t i = 0; i < QMMessageBase::kMaxXmlNodes - 3; ++i)
        xml += "<str/>";
    xml += "</strlist></QMMessage>";
    QMMessageBase m(kFamily, kType);
    ASSERT_EQ(m.unserialize(xml), 0);
    EXPECT_EQ(m.getliststring(0, 0, 1, 1, false).size(), QMMessageBase::kMaxXmlNodes - 3);
}

// ---------------------------------------------------------------- ArgumentInfo

TEST(XmlMessages, ArgumentInfoCopiesIntegersByCode)
{
    ArgumentInfo args;
    std::int32_t small = -5;
    std::int64_t big = INT64_C(1) << 40;
    EXPECT_EQ(args.AddArgument(&small, ArgumentInfo::kInt32), 0);
    EXPECT_EQ(args.AddArgument(&big, ArgumentInfo::kInt64), 0);
    EXPECT_NE(args.AddArgument(&big, 7), 0);
    EXPECT_NE(args.AddArgument(nullptr, ArgumentInfo::kInt32), 0);
    // AddArgument copies the value when called, so changing small afterwards leaves ValueAt(0) at
    // -5. Code 7 and a null pointer are refused and add no entry.
    small = 1;  // copied when added
    ASSERT_EQ(args.Count(), 2u);
    // CodeAt returns the stored code, here 5 for the kInt32 entry and 9 for the kInt64 entry.
    // ValueAt returns the value as a 64-bit integer.
    EXPECT_EQ(args.CodeAt(0), 5);
    EXPECT_EQ(args.ValueAt(0), -5);
    EXPECT_EQ(args.CodeAt(1), 9);
    EXPECT_EQ(args.ValueAt(1), INT64_C(1) << 40);
    // Clear empties the list, so Count returns to 0.
    args.Clear();
    EXPECT_EQ(args.Count(), 0u);
}

} // namespace
