// Secrets in request and answer XML never reach the log.
#include <gtest/gtest.h>

#include <string>

#include "AppMgr/CloudAppPolicyAssociation.h"
#include "AppMgr/JournalEmail.h"
#include "QMMessageClasses.h"
#include "SentFields.h"
#include "ServiceFixture.h"
#include "services/LogMask.h"

namespace {

using ykservice::maskSecretXml;

// Fields under these tags are masked in the road test. The table tests below check the password
// tag by its tag attribute alone.
constexpr std::uint32_t kPasswordTag = 9026203u;
constexpr std::uint32_t kJobTokenTag = 2030652u;

TEST(LogMask, SecretValuesAreMaskedAndTheRestKept)
{
    struct Case {
        const char* name;
        std::string in;
        std::string out;
    };
    // Rules shown here: a secret tag or a secret element name replaces all content, nested
    // children included, with the mask. Secret attribute values are masked, but keyboard is not. A
    // CDATA end tag does not close the element early, and a missing end masks to the end of input.
    // Self-closing elements, comments, declarations and non-XML pass unchanged.
    const Case cases[] = {
        {"password field",
         R"(<A><str idx="2" pos="5" tag="9026203">hunter2</str><str idx="1" pos="1" tag="1">u</str></A>)",
         R"(<A><str idx="2" pos="5" tag="9026203">******</str><str idx="1" pos="1" tag="1">u</str></A>)"},
        {"token field", R"(<int idx="1" pos="1" tag="633240">5</int><str tag='2030652'>tok</str>)",
         R"(<int idx="1" pos="1" tag="633240">5</int><str tag='2030652'>******</str>)"},
        {"list of secrets", R"(<strlist tag="9026203"><str>a</str><str>b</str></strlist><str tag="3">c</str>)",
         R"(<strlist tag="9026203">******</strlist><str tag="3">c</str>)"},
        {"secret sub-message", R"(<msg tag="9026203" family="20"><str tag="1">x</str><msg tag="2"/></msg>)",
         R"(<msg tag="9026203" family="20">******</msg>)"},
        {"element named for a secret", "<Request><userPassword>p</userPassword><name>n</name></Request>",
         "<Request><userPassword>******</userPassword><name>n</name></Request>"},
        {"nested element of the same name", "<apiKey><apiKey>x</apiKey>y</apiKey><k>v</k>",
         "<apiKey>******</apiKey><k>v</k>"},
        {"attributes", R"(<Creds user="u" accessToken="t0k" secretKey = 'k3y' keyboard="q"/>)",
         R"(<Creds user="u" accessToken="******" secretKey = '******' keyboard="q"/>)"},
        {"end tag inside a CDATA section", R"(<str tag="9026203"><![CDATA[a</str>b]]></str><str tag="4">k</str>)",
         R"(<str tag="9026203">******</str><str tag="4">k</str>)"},
        {"no end tag", R"(<broken><str tag="9026203">hunter2)", R"(<broken><str tag="9026203">******)"},
        {"unterminated attribute", R"(<x password="hunter2)", R"(<x password="******)"},
        {"self-closing secret", R"(<str tag="9026203" /><str tag="5">v</str>)",
         R"(<str tag="9026203" /><str tag="5">v</str>)"},
        {"comments and declarations untouched", "<?xml version=\"1.0\"?><!-- password --><a>b</a>",
         "<?xml version=\"1.0\"?><!-- password --><a>b</a>"},
        {"not XML", "plain text", "plain text"},
        {"stray markup", "<<>a</ <=\"", "<<>a</ <=\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(maskSecretXml(c.in), c.out);
    }
}

class RoadLogMaskTest : public ServiceTestBase {
protected:
    void SetUp() override
    {
        ServiceTestBase::SetUp();
        // The high debug level makes the road write its input, output and failure logs, which the
        // test then searches.
        EvDebug::setDebugLevel(1000);  // everything the road can write
    }
};

// A credential inside a request that the caller filled.
template <class Message>
Message withSecrets(Message message)
{
    // The credential keeps a readable user name next to a masked password, and a token is added as
    // well. Requests and answers built here therefore carry two values that must vanish from the
    // log and one that must stay.
    Common::UserPassword credential;
    credential.setstring(1, 1, "admin", credential.getTagID(), 0x1AFCF6u);
    credential.setstring(2, 5, "hunter2", credential.getTagID(), kPasswordTag);
    message.setObjectAccessor(credential, 3, 3, message.getTagID(), 4444u);
    message.setstring(4, 4, "tok-123", message.getTagID(), kJobTokenTag);
    return message;
}

TEST_F(RoadLogMaskTest, RequestAndAnswerLogsShowNoSecret)
{
    // The answer echoes the secrets back.
    answerWith<162>(withSecrets(Plx::CloudAppAssociationsResp()));
    auto request = withSecrets(Plx::SetCloudAppPolicyAssociationReq());
    OneDriveUserPolicyAssociation od;
    std::string e;
    // A null context is passed, since this test only inspects what was sent and what was logged.
    EXPECT_EQ(od.SetOneDriveUserPolicyAssociations(&request, e, nullptr), 0);
    // The secrets did go out; only the log is masked.
    const std::string sent = backend().calls<AdaptersInterface, 162>()[0].arg<std::string>(1);
    EXPECT_NE(sent.find("hunter2"), std::string::npos);

    answerWith<162>(withSecrets(Plx::EmailAssociationsResp()));
    SmtpGatewayAlertsReports reports;
    auto report = withSecrets(ExchangeVirtualAgent::SmtpGatewayReport());
    EXPECT_EQ(reports.SetSmtpGatewayReport(&report, e, nullptr), 0);

    // An answer that does not decode is logged whole, but masked.
    backend().on<AdaptersInterface, 162>([](unsigned long, const std::string&, std::string& response, std::string&,
                                            void*) { response = R"(<x><str tag="9026203">hunter2</str>)"; });
    EXPECT_NE(reports.SetSmtpGatewayReport(&report, e, nullptr), 0);

    const std::string log = logText();
    EXPECT_NE(log.find("Input xml = ["), std::string::npos);
    EXPECT_NE(log.find("output xml = ["), std::string::npos);
    EXPECT_NE(log.find("Unserialize Failed. Output XML["), std::string::npos);
    // A check that the log still holds readable content, so the absence checks below cannot pass
    // merely because nothing was logged.
    EXPECT_NE(log.find("admin"), std::string::npos);  // what is no secret stays readable
    EXPECT_NE(log.find(ykservice::kMaskedXmlValue), std::string::npos);
    EXPECT_EQ(log.find("hunter2"), std::string::npos) << log;
    EXPECT_EQ(log.find("tok-123"), std::string::npos) << log;
}

TEST(LogMask, PasswordFieldsByTagAreMaskedWhateverTheShape)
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
         R"(<strlist tag="9026203">******</strlist>)"},
        {"cut short", R"(<str tag="9026203">s3cret)", R"(<str tag="9026203">******)"},
        {"not xml", "plain <str", "plain <str"},
        {"empty", "", ""},
    };
    // Each failure message names its case by text, instead of using SCOPED_TRACE as the earlier
    // table does.
    for (const Case& k : cases) EXPECT_EQ(ykservice::maskSecretXml(k.in), k.out) << k.name;
}

}  // namespace
