// The global-parameter accessors whose logic goes beyond a recipe, and the
// edge cases of the table accessors that the table walk does not reach.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "AppMgr/GlobalParamNames.h"
#include "AppMgr/KorvelInterface.h"
#include "GlobalParamAccessorsFixture.h"

namespace {

using gpa::kCtx;
using KI = KorvelInterface;

// Literals the product fixes for the prevent-admin-access setting.
const std::string kGuard = "D3CB61BBB8D9C718A05F6A09C4C70B017B4BE89DE536DFA3E";
// Compared as a whole text: PreventAdminAccessNeedsTheExactMarker changes only its last character
// and expects the setting to read as off.
const std::string kMarker =
    "9EDA0416CC3645BB24F940E541DED2691B51256E7383B5B668788F268AF42CFB0C3B380676F3F5643";

// Adds to the shared fixture a Korvel back end whose lookup and modify answers each test can
// switch, and a check that an accessor refused its input before it reached the store.
class SpecialAccessorTest : public gpa::AccessorTest {
protected:
    // The Korvel record the back end hands out on a lookup.
    void serveKorvel(const std::string& guid, const std::string& user = "", const std::string& password = "")
    {
        // Serves Korvel operation 2, the lookup. The texts are captured by value, so a later
        // serveKorvel replaces them. lookupStatus is read through this at every call, so a test
        // can make the lookup fail after serving it.
        backend().on<KI, 2>([=](unsigned long&, unsigned long&, unsigned long&, unsigned long&, std::string&,
                                std::string&, std::string& u, std::string& p, std::string&, int&, std::string& g,
                                std::string& err, void*) {
            // A failing lookup returns its status with its text and leaves the user, password and
            // GUID outputs untouched.
            if (lookupStatus != 0) {
                err = "lookup refused";
                return lookupStatus;
            }
            u = user;
            p = password;
            g = guid;
            return 0;
        });
        // Serves Korvel operation 4, the modify. It records the user name it is given before it
        // decides the answer, so modifiedUser is set even when the modify is refused.
        backend().on<KI, 4>([this](unsigned long&, unsigned long&, unsigned long&, unsigned long&, std::string&,
                                   std::string&, std::string& u, std::string&, std::string&, int&, std::string&,
                                   std::string& err, void*) {
            modifiedUser = u;
            if (modifyStatus != 0) err = "modify refused";
            return modifyStatus;
        });
    }
    // Statuses the two handlers return. Zero lets them answer normally; tests set these between
    // calls.
    int lookupStatus = 0;
    int modifyStatus = 0;
    std::string modifiedUser;
    // True only when the object holds YK_INVALID_DATA with its text and the fixture logged no read
    // and no write. The logs gather everything since the last forget(), so a caller clears them
    // before the call it checks.
    bool invalidNothingSent(YKGlobalParam& gp)
    {
        return gp.getErrorCode() == YK_INVALID_DATA && gp.getErrorString() == "Invalid data." && reads.empty() &&
               writes.empty();
    }
};

// Each setter must refuse one below its low limit and one above its high limit, and accept both
// limits.
TEST_F(SpecialAccessorTest, RangeLimitedSettersAcceptTheirLimitsOnly)
{
    YKGlobalParam gp;
    struct Case {
        int (YKGlobalParam::*set)(int, void*);
        int low, high;
    };
    // A high limit of INT_MAX has nothing above it, so the check of high + 1 is skipped for that
    // row; computing it would overflow.
    const Case cases[] = {{&YKGlobalParam::setAuditTrailLevel, 0, 4},
                          {&YKGlobalParam::setCompliancePolicyJobDelay, 0, INT_MAX},
                          {&YKGlobalParam::setSNMPSupportLevel, 0, 1},
                          {&YKGlobalParam::setSchedulerEnabledProperty, 0, 1}};
    for (const Case& c : cases) {
        forget();
        EXPECT_EQ((gp.*c.set)(c.low - 1, kCtx), YK_INVALID_DATA);
        EXPECT_TRUE(invalidNothingSent(gp));
        if (c.high != INT_MAX) {
            EXPECT_EQ((gp.*c.set)(c.high + 1, kCtx), YK_INVALID_DATA);
            EXPECT_TRUE(invalidNothingSent(gp));
        }
        EXPECT_EQ((gp.*c.set)(c.low, kCtx), 0);
        EXPECT_EQ((gp.*c.set)(c.high, kCtx), 0);
        // Only the two accepted values reach the store. The refused ones logged nothing since
        // forget().
        EXPECT_EQ(writes.size(), 2u);
    }
}

// One getter and one setter cover four named parameters, chosen by severity 1 to 4, each with its
// own default.
TEST_F(SpecialAccessorTest, AuditTrailRetentionBySeverity)
{
    YKGlobalParam gp;
    struct Case {
        int severity;
        const char* name;
        int def;
    };
    const Case cases[] = {{1, "AuditTrailRetentionDaysCritical", 365},
                          {2, "AuditTrailRetentionDaysHigh", 365},
                          {3, "AuditTrailRetentionDaysMedium", 240},
                          {4, "AuditTrailRetentionDaysLow", 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.severity);
        forget();
        // An empty store makes the first read give the severity's default. Starting days at -1
        // shows that the default replaced it.
        stored.clear();
        int days = -1;
        EXPECT_EQ(gp.getAuditTrailRetention(c.severity, days, kCtx), 0);
        EXPECT_EQ(days, c.def);
        // The write for any severity goes out as type code 7 with the decimal text. Reading it
        // back gives 9999, not the default.
        EXPECT_EQ(gp.setAuditTrailRetention(c.severity, 9999, kCtx), 0);
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(writes[0].name, c.name);
        EXPECT_EQ(writes[0].type, 7);
        EXPECT_EQ(writes[0].value, "9999");
        EXPECT_EQ(gp.getAuditTrailRetention(c.severity, days, kCtx), 0);
        EXPECT_EQ(days, 9999);
    }
    // A severity that names no parameter is refused before the back end.
    for (int severity : {0, 5, -1}) {
        // Severities 0, 5 and -1 name no parameter. Both directions return YK_INVALID_DATA, and
        // the getter leaves days at 42.
        forget();
        int days = 42;
        EXPECT_EQ(gp.getAuditTrailRetention(severity, days, kCtx), YK_INVALID_DATA);
        EXPECT_EQ(days, 42);
        EXPECT_TRUE(invalidNothingSent(gp));
        EXPECT_EQ(gp.setAuditTrailRetention(severity, 10, kCtx), YK_INVALID_DATA);
        EXPECT_TRUE(invalidNothingSent(gp));
    }
}

// The setter stores whatever it is given, here "0" with type code 2. The getter answers true
// without reading the store, so the write has no effect on what it returns.
TEST_F(SpecialAccessorTest, CommitOptionAlwaysAnswersTrue)
{
    YKGlobalParam gp;
    EXPECT_EQ(gp.setEnableCommitOption(false, kCtx), 0);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].name, "Enable_Commit");
    EXPECT_EQ(writes[0].type, 2);
    EXPECT_EQ(writes[0].value, "0");
    bool on = false;
    EXPECT_EQ(gp.getEnableCommitOption(on, kCtx), 0);
    EXPECT_TRUE(on);
    EXPECT_TRUE(reads.empty());
}

TEST_F(SpecialAccessorTest, BoolAndTrimmedTexts)
{
    YKGlobalParam gp;
    struct Case {
        int (YKGlobalParam::*get)(bool&, void*);
        const char* name;
        const char* text;
        bool expect;
    };
    // Each getter has its own reading of the stored text, and these rows fix it. Aged data is off
    // for "false", "0" and empty text, and on for "yes". Retention is off for "00" but on for
    // "False" and "2". DB mode and SSL ignore surrounding spaces. Chaining is on only for "1". VM
    // restore takes "TRUE" or "True" but not "1". The script flags take a word and not "yes" or
    // "1".
    const Case cases[] = {
        {&YKGlobalParam::getShowAgedDataOption, "ShowAgedDataForBrowseAndRecovery", "false", false},
        {&YKGlobalParam::getShowAgedDataOption, "ShowAgedDataForBrowseAndRecovery", "0", false},
        {&YKGlobalParam::getShowAgedDataOption, "ShowAgedDataForBrowseAndRecovery", "", false},
        {&YKGlobalParam::getShowAgedDataOption, "ShowAgedDataForBrowseAndRecovery", "yes", true},
        {&YKGlobalParam::getEnableRetentionRoutineOption, "AutomaticDeletionExpiredData", "00", false},
        {&YKGlobalParam::getEnableRetentionRoutineOption, "AutomaticDeletionExpiredData", "False", true},
        {&YKGlobalParam::getEnableRetentionRoutineOption, "AutomaticDeletionExpiredData", "2", true},
        {&YKGlobalParam::getCustomerDBMode, "Customer DB Mode", " 1 ", true},
        {&YKGlobalParam::getCustomerDBMode, "Customer DB Mode", " yes", true},
        {&YKGlobalParam::getCustomerDBMode, "Customer DB Mode", "  0", false},
        {&YKGlobalParam::getCustomerDBMode, "Customer DB Mode", " false ", false},
        {&YKGlobalParam::getSMTPSSLMode, "ZADIDOSSL", " 1", true},
        {&YKGlobalParam::getSMTPSSLMode, "ZADIDOSSL", "1 ", true},
        {&YKGlobalParam::getSMTPSSLMode, "ZADIDOSSL", " 0 ", false},
        {&YKGlobalParam::getFLRAllowChaining, "FLRAllowChaining", "1", true},
        {&YKGlobalParam::getFLRAllowChaining, "FLRAllowChaining", "true", false},
        {&YKGlobalParam::getFLRAllowChaining, "FLRAllowChaining", "yes", false},
        {&YKGlobalParam::getIsVMRestoreBrowseRestrictionEnabled, "bRestrictVSARestoreDestinationBrowse", "TRUE", true},
        {&YKGlobalParam::getIsVMRestoreBrowseRestrictionEnabled, "bRestrictVSARestoreDestinationBrowse", "True", true},
        {&YKGlobalParam::getIsVMRestoreBrowseRestrictionEnabled, "bRestrictVSARestoreDestinationBrowse", "1", false},
        {&YKGlobalParam::getIsVMRestoreBrowseRestrictionEnabled, "bRestrictVSARestoreDestinationBrowse", "", false},
        {&YKGlobalParam::isSaveAsScriptFileOverwriteAllowed, "bAllowSaveAsScriptFileOverWrite", "true", true},
        {&YKGlobalParam::isSaveAsScriptFileOverwriteAllowed, "bAllowSaveAsScriptFileOverWrite", "yes", false},
        {&YKGlobalParam::isSaveAsScriptForAdminOnly, "bAllowSaveAsScriptForAdminOnly", "TRUE", true},
        {&YKGlobalParam::isSaveAsScriptForAdminOnly, "bAllowSaveAsScriptForAdminOnly", "1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " = [" + c.text + "]");
        // The store holds only this row's name, so one row's text cannot leak into the next.
        stored.clear();
        stored[c.name] = c.text;
        // The output starts as the opposite of the expected answer, so a getter that left it
        // untouched fails the check.
        bool out = !c.expect;
        EXPECT_EQ((gp.*c.get)(out, kCtx), 0);
        EXPECT_EQ(out, c.expect);
    }
    stored.clear();
    // The credential flag is an int and is read through surrounding spaces: " 1 " gives 1.
    stored["ZADIDOIsCredentialRequired"] = " 1 ";
    int cred = 0;
    EXPECT_EQ(gp.getRequiredCredential(cred, kCtx), 0);
    EXPECT_EQ(cred, 1);
}

TEST_F(SpecialAccessorTest, SaveAsScriptGettersGiveFalseOnAFailedRead)
{
    YKGlobalParam gp;
    // A failed read returns its status and still forces the output to false, the opposite of the
    // true it started as.
    failRead["bAllowSaveAsScriptForAdminOnly"] = 0xa0033;
    bool out = true;
    EXPECT_EQ(gp.isSaveAsScriptForAdminOnly(out, kCtx), 0xa0033);
    EXPECT_FALSE(out);
    bool nothing = true;
    // Nothing is stored under the overwrite name. The getter answers 0 with false rather than
    // keeping the caller's true.
    EXPECT_EQ(gp.isSaveAsScriptFileOverwriteAllowed(nothing, kCtx), 0);
    EXPECT_FALSE(nothing);
}

TEST_F(SpecialAccessorTest, NumbersThatDoNotParseAndWideWrites)
{
    YKGlobalParam gp;
    // Text that does not parse leaves the caller's 5. A stored "0" is taken as a real value and
    // replaces it.
    stored["GlobalPageSizeValue"] = "abc";
    int size = 5;
    EXPECT_EQ(gp.getGlobalPageSize(size, kCtx), 0);
    EXPECT_EQ(size, 5);
    stored["GlobalPageSizeValue"] = "0";
    EXPECT_EQ(gp.getGlobalPageSize(size, kCtx), 0);
    EXPECT_EQ(size, 0);

    // UINT_MAX goes out in full as "4294967295" under type code 7.
    EXPECT_EQ(gp.setMaxJavaConnections(UINT_MAX, kCtx), 0);
    EXPECT_EQ(writes.back().value, "4294967295");
    EXPECT_EQ(writes.back().type, 7);
    // Only the status of reading that value back into an int is checked; the value is not.
    int conns = 0;
    EXPECT_EQ(gp.getMaxJavaConnections(conns, kCtx), 0);

    // The Windows-authentication setter takes an unsigned value too, and writes the same full
    // text.
    EXPECT_EQ(gp.setMSSQLUseWindowsAuth(UINT_MAX, kCtx), 0);
    EXPECT_EQ(writes.back().name, "MSSQL Use Windows Authentication");
    EXPECT_EQ(writes.back().value, "4294967295");
    EXPECT_EQ(writes.back().type, 7);

    // This setter takes no context argument, and its record carries a null context.
    EXPECT_EQ(gp.setZentravSurveyLastUploadTime(-5L), 0);
    EXPECT_EQ(writes.back().name, "ZentravSurveyLastUploadTime");
    EXPECT_EQ(writes.back().value, "-5");
    EXPECT_EQ(writes.back().type, 7);
    EXPECT_EQ(writes.back().ctx, nullptr);
}

TEST_F(SpecialAccessorTest, PatchDirectoryDefaultsToTheHomeDirectory)
{
    YKGlobalParam gp;
    std::string dir = "x";
    // With nothing stored, the getter answers the home directory and not the caller's "x".
    EXPECT_EQ(gp.getRuvadarePatchDirectory(dir, kCtx), 0);
    EXPECT_EQ(dir, home());
    EXPECT_EQ(gp.setRuvadarePatchDirectory("/patches", kCtx), 0);
    EXPECT_EQ(writes.back().name, "Patch Directory");
    EXPECT_EQ(writes.back().type, 1);
    EXPECT_EQ(gp.getRuvadarePatchDirectory(dir, kCtx), 0);
    EXPECT_EQ(dir, "/patches");
    // A refused read returns its status and leaves the directory last read.
    failRead["Patch Directory"] = 0xa0044;
    EXPECT_EQ(gp.getRuvadarePatchDirectory(dir, kCtx), 0xa0044);
    EXPECT_EQ(dir, "/patches");
}

// Each pair stores the server and the port as two parameters. The getter reads both, and each
// missing one gets its own default: an empty server, or port 8080 or 21.
TEST_F(SpecialAccessorTest, ProxyServerAndPort)
{
    YKGlobalParam gp;
    struct Case {
        int (YKGlobalParam::*get)(std::string&, int&, void*);
        int (YKGlobalParam::*set)(const std::string&, int, void*);
        const char* server;
        const char* port;
        int def;
    };
    const Case cases[] = {{&YKGlobalParam::getRuvadarePatchHTTPProxyServer,
                           &YKGlobalParam::setRuvadarePatchHTTPProxyServer, "Patch Download HTTP Proxy Server",
                           "Patch Download HTTP Proxy Port", 8080},
                          {&YKGlobalParam::getRuvadarePatchFTPProxyServer,
                           &YKGlobalParam::setRuvadarePatchFTPProxyServer, "Patch Download FTP Proxy Server",
                           "Patch Download FTP Proxy Port", 21}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        stored.clear();
        forget();
        std::string server = "x";
        int port = 1;
        EXPECT_EQ((gp.*c.get)(server, port, kCtx), 0);
        EXPECT_EQ(server, "");
        EXPECT_EQ(port, c.def);
        // A stored server alone changes only the server. The port stays at its default.
        stored[c.server] = "proxy";
        EXPECT_EQ((gp.*c.get)(server, port, kCtx), 0);
        EXPECT_EQ(server, "proxy");
        EXPECT_EQ(port, c.def);
        stored.clear();
        stored[c.port] = "3128";
        EXPECT_EQ((gp.*c.get)(server, port, kCtx), 0);
        EXPECT_EQ(server, "");
        EXPECT_EQ(port, 3128);

        forget();
        // The setter writes the server record (type code 1) and then the port record (type code
        // 7), in that order.
        EXPECT_EQ((gp.*c.set)("p2", 8000, kCtx), 0);
        ASSERT_EQ(writes.size(), 2u);
        EXPECT_EQ(writes[0].name, c.server);
        EXPECT_EQ(writes[0].type, 1);
        EXPECT_EQ(writes[1].name, c.port);
        EXPECT_EQ(writes[1].type, 7);
        EXPECT_EQ(writes[1].value, "8000");

        forget();
        // A refused server write returns its status. The one logged write is the server's own, so
        // the port is never sent.
        failWrite[c.server] = 0xa0055;
        EXPECT_EQ((gp.*c.set)("p3", 9000, kCtx), 0xa0055);
        EXPECT_EQ(writes.size(), 1u);
        failWrite.clear();

        // A refused server read returns its status and leaves both the server and the port as the
        // caller set them.
        failRead[c.server] = 0xa0066;
        server = "kept";
        port = 7;
        EXPECT_EQ((gp.*c.get)(server, port, kCtx), 0xa0066);
        EXPECT_EQ(server, "kept");
        EXPECT_EQ(port, 7);
        failRead.clear();
    }
}

TEST_F(SpecialAccessorTest, SingleSignOnDefaultPasswordIsALocalSetting)
{
    YKGlobalParam gp;
    std::string pw;
    // With nothing stored and no local setting, the password is ykSSODefaultPassword(), 35
    // characters long.
    EXPECT_EQ(gp.getSSOTrustedHostPassword(pw, kCtx), 0);
    EXPECT_EQ(pw.size(), 35u);
    EXPECT_EQ(pw, ykSSODefaultPassword());
    // The local setting AppMgr/sDefaultSSOPassword takes the place of the built-in default. A
    // stored "SSO Password" takes precedence over both.
    setString("AppMgr", "sDefaultSSOPassword", "site-default");
    EXPECT_EQ(gp.getSSOTrustedHostPassword(pw, kCtx), 0);
    EXPECT_EQ(pw, "site-default");
    stored["SSO Password"] = "stored";
    EXPECT_EQ(gp.getSSOTrustedHostPassword(pw, kCtx), 0);
    EXPECT_EQ(pw, "stored");
}

TEST_F(SpecialAccessorTest, WindowsAuthenticationDefaultIsWrittenBack)
{
    YKGlobalParam gp;
    int auth = 0;
    // A missing value reads as 1 and is written back once, with the caller's context and type code
    // 7. A stored "0" is returned as it is and writes nothing.
    EXPECT_EQ(gp.getMSSQLUseWindowsAuth(auth, kCtx), 0);
    EXPECT_EQ(auth, 1);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].name, "MSSQL Use Windows Authentication");
    EXPECT_EQ(writes[0].type, 7);
    EXPECT_EQ(writes[0].value, "1");
    EXPECT_EQ(writes[0].ctx, kCtx);
    forget();
    stored["MSSQL Use Windows Authentication"] = "0";
    EXPECT_EQ(gp.getMSSQLUseWindowsAuth(auth, kCtx), 0);
    EXPECT_EQ(auth, 0);
    EXPECT_TRUE(writes.empty());

    // A failed write-back still reports success, with the write's text.
    stored.clear();
    // With the write-back refused, the getter still answers 0 and 1. Only the object's error text
    // shows the failure.
    failWrite["MSSQL Use Windows Authentication"] = 0xa0077;
    EXPECT_EQ(gp.getMSSQLUseWindowsAuth(auth, kCtx), 0);
    EXPECT_EQ(auth, 1);
    EXPECT_EQ(gp.getErrorString(), "write refused");
}

TEST_F(SpecialAccessorTest, WideIntegersThroughASecondObject)
{
    struct Case {
        int (YKGlobalParam::*get)(unsigned long&, void*);
        int (YKGlobalParam::*set)(unsigned long, void*);
        const char* name;
        unsigned long def;
        bool preserve;
    };
    // Two unsigned-long parameters whose records are sent with different preserve flags: true for
    // the filters, false for the LDAP timeout.
    const Case cases[] = {{&YKGlobalParam::getUseGlobalFiltersForAllSC, &YKGlobalParam::setUseGlobalFiltersForAllSC,
                           "Use Global Filters for all Subclients", 0, true},
                          {&YKGlobalParam::getLdapClientTimeoutOutSecs, &YKGlobalParam::setLdapClientTimeoutOutSecs,
                           "LdapClientTimeoutSeconds", 14400, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stored.clear();
        forget();
        YKGlobalParam gp;
        gp.setRefTime(123);
        unsigned long v = 9;
        // Unlike most getters here, a missing value returns YK_PROP_NOT_FOUND while still setting
        // the default: 0 or 14400.
        EXPECT_EQ((gp.*c.get)(v, kCtx), YK_PROP_NOT_FOUND);
        EXPECT_EQ(v, c.def);
        // "-5" is accepted and wraps as unsigned, giving static_cast<unsigned long>(-5L). Text
        // such as "abc" keeps the caller's 9.
        stored[c.name] = "-5";
        EXPECT_EQ((gp.*c.get)(v, kCtx), 0);
        EXPECT_EQ(v, static_cast<unsigned long>(-5L));
        stored[c.name] = "abc";
        v = 9;
        EXPECT_EQ((gp.*c.get)(v, kCtx), 0);
        EXPECT_EQ(v, 9u);

        // Only the low 32 bits are written. 2^32 + 600 goes out as "600", and 2^32 - 1, with all
        // 32 bits set, goes out as "-1", read as a signed int.
        EXPECT_EQ((gp.*c.set)((1UL << 32) + 600, kCtx), 0);
        EXPECT_EQ(writes.back().value, "600");
        EXPECT_EQ(writes.back().type, 7);
        EXPECT_EQ(writes.back().preserve, c.preserve);
        EXPECT_EQ((gp.*c.set)((1UL << 32) - 1, kCtx), 0);
        EXPECT_EQ(writes.back().value, "-1");
        // The object's own preserve flag stays false whatever preserve value the records carried.
        bool own = true;
        gp.getPreservePIT(own);
        EXPECT_FALSE(own);

        // Failures carry the second object's error text.
        failRead[c.name] = 0xa0088;
        // The refused read leaves v at 9 and puts the read's text on this object.
        v = 9;
        EXPECT_EQ((gp.*c.get)(v, kCtx), 0xa0088);
        EXPECT_EQ(v, 9u);
        EXPECT_EQ(gp.getErrorString(), "read refused");
        failWrite[c.name] = 0xa0099;
        EXPECT_EQ((gp.*c.set)(1, kCtx), 0xa0099);
        EXPECT_EQ(gp.getErrorString(), "write refused");
        failRead.clear();
        failWrite.clear();
    }
}

TEST_F(SpecialAccessorTest, SubclientLocalContent)
{
    YKGlobalParam gp;
    // Nothing stored means allowed. "0" alone turns it off, while "7" and even "abc" allow it.
    EXPECT_TRUE(gp.isSubclientLocalContentAllowed(kCtx));
    const std::pair<const char*, bool> cases[] = {{"0", false}, {"7", true}, {"abc", true}};
    for (const auto& c : cases) {
        stored["AllowSubclientLocalContent"] = c.first;
        EXPECT_EQ(gp.isSubclientLocalContentAllowed(kCtx), c.second) << c.first;
    }
    // The accessor returns only a bool, so a refused read cannot report its status and answers
    // allowed.
    failRead["AllowSubclientLocalContent"] = 0xa0011;
    EXPECT_TRUE(gp.isSubclientLocalContentAllowed(kCtx));
}

TEST_F(SpecialAccessorTest, FeatureWord)
{
    YKGlobalParam gp;
    using Get = int (YKGlobalParam::*)(bool&, void*);
    // The three flags share the stored word YkFeaturesList. The answers string lists them in this
    // order: laptop, provisioning, vCenter.
    const Get getters[] = {&YKGlobalParam::getIsLaptopBackupEnabled, &YKGlobalParam::getIsVMProvisioningEnabled,
                           &YKGlobalParam::getIsVCenterPluginEnabled};
    auto answers = [&]() {
        std::string s;
        for (Get g : getters) {
            bool b = true;
            EXPECT_EQ((gp.*g)(b, kCtx), 0);
            s += b ? '1' : '0';
        }
        return s;
    };
    // With no word stored, all three are off.
    EXPECT_EQ(answers(), "000");
    // This local list has the same name as the fixture's reads log and hides it for the rest of
    // the test. "7" turns all three on, "3" only the first two, and "4" and the unparsable "x"
    // none.
    const std::pair<const char*, const char*> reads[] = {{"7", "111"}, {"3", "110"}, {"4", "000"}, {"x", "000"}};
    for (const auto& r : reads) {
        stored["YkFeaturesList"] = r.first;
        EXPECT_EQ(answers(), r.second) << r.first;
    }

    struct Write {
        const char* before;  // nullptr: nothing stored
        int (YKGlobalParam::*set)(bool, void*);
        bool on;
        const char* after;
    };
    // Setters change bits of the existing word and keep the rest. "256" with laptop on becomes
    // "257", and provisioning off leaves "256". The vCenter setter sets or clears two bits
    // together: "1" becomes "7", and "7" becomes "1". With nothing stored, the word written is the
    // one listed here.
    const Write writes_[] = {
        {nullptr, &YKGlobalParam::setIsVMProvisioningEnabled, true, "1077968911"},
        {nullptr, &YKGlobalParam::setIsVCenterPluginEnabled, false, "1077968905"},
        {nullptr, &YKGlobalParam::setIsLaptopBackupEnabled, false, "1077968910"},
        {"1", &YKGlobalParam::setIsVCenterPluginEnabled, true, "7"},
        {"7", &YKGlobalParam::setIsVCenterPluginEnabled, false, "1"},
        {"256", &YKGlobalParam::setIsLaptopBackupEnabled, true, "257"},
        {"256", &YKGlobalParam::setIsVMProvisioningEnabled, false, "256"},
    };
    for (const Write& w : writes_) {
        stored.clear();
        forget();
        if (w.before) stored["YkFeaturesList"] = w.before;
        EXPECT_EQ((gp.*w.set)(w.on, kCtx), 0);
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(writes[0].name, "YkFeaturesList");
        // The word is sent as a single record with type code 10.
        EXPECT_EQ(writes[0].type, 10);
        EXPECT_EQ(writes[0].value, w.after) << (w.before ? w.before : "(none)");
    }
    // The write from an empty store is read back, and all three flags then answer on.
    stored.clear();
    EXPECT_EQ(gp.setIsVMProvisioningEnabled(true, kCtx), 0);
    EXPECT_EQ(answers(), "111");

    // A failed read of the word stops the write.
    forget();
    // A refused read of the word makes the setter return that status and send no write. The getter
    // returns it too and leaves the output.
    failRead["YkFeaturesList"] = 0xa00aa;
    EXPECT_EQ(gp.setIsLaptopBackupEnabled(true, kCtx), 0xa00aa);
    EXPECT_TRUE(writes.empty());
    bool kept = true;
    EXPECT_EQ(gp.getIsLaptopBackupEnabled(kept, kCtx), 0xa00aa);
    EXPECT_TRUE(kept);
}

TEST_F(SpecialAccessorTest, ClientOwnerAssignmentTypeIsZeroOnAnyFailure)
{
    YKGlobalParam gp;
    App::ClientOwnerAssignmentType t = App::ClientOwnerAssignmentType(5);
    // A refused read returns its status and sets the output to 0, not the 5 it started as.
    failRead["ClientOwnerAssignmentType"] = 0xa00bb;
    EXPECT_EQ(gp.getClientOwnerAssignmentType(t, kCtx), 0xa00bb);
    EXPECT_EQ(static_cast<int>(t), 0);
}

TEST_F(SpecialAccessorTest, FirstReleaseIdIsReadOncePerProcess)
{
    YKGlobalParam gp;
    unsigned long id = 9;
    // A failed first read gives 0 and its status, and is not kept as the process's value.
    failRead["ZSFirstReleaseId"] = 0xa00cc;
    EXPECT_EQ(gp.getZSFirstReleaseId(id, nullptr), 0xa00cc);
    EXPECT_EQ(id, 0u);
    failRead.clear();
    // The first successful read, 42, is kept. Changing the store to "43" afterwards still answers
    // 42 without another read, so reads stays at 2.
    stored["ZSFirstReleaseId"] = "42";
    EXPECT_EQ(gp.getZSFirstReleaseId(id, nullptr), 0);
    EXPECT_EQ(id, 42u);
    EXPECT_EQ(reads.size(), 2u);
    stored["ZSFirstReleaseId"] = "43";
    EXPECT_EQ(gp.getZSFirstReleaseId(id, nullptr), 0);
    EXPECT_EQ(id, 42u);
    EXPECT_EQ(reads.size(), 2u);
}

TEST_F(SpecialAccessorTest, IndexPruningTrioStopsOnAnyFailure)
{
    YKGlobalParam gp;
    // The three values go out in a fixed order, days then cycle then type, each with a null
    // context even though kCtx was passed.
    EXPECT_EQ(gp.setIndexPruningProperties(30, 2, 1, kCtx), 0);
    ASSERT_EQ(writes.size(), 3u);
    const char* names[] = {"IndexPruning_DBRetentionDays", "IndexPruning_DBRetentionCycle", "IndexPruning_Type"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(writes[i].name, names[i]);
        EXPECT_EQ(writes[i].ctx, nullptr);
    }
    int days = 0, cycles = 0, type = 0;
    EXPECT_EQ(gp.getIndexPruningProperties(days, cycles, type, kCtx), 0);
    EXPECT_EQ(days, 30);
    EXPECT_EQ(cycles, 2);
    EXPECT_EQ(type, 1);

    // Nothing stored: the outputs keep their values.
    stored.clear();
    // With nothing stored, all three outputs keep -1, so their sum is -3.
    days = cycles = type = -1;
    EXPECT_EQ(gp.getIndexPruningProperties(days, cycles, type, kCtx), 0);
    EXPECT_EQ(days + cycles + type, -3);

    // A failure of either sign stops the rest.
    for (int failure : {0xa00dd, -7}) {
        // A failure stops the trio whether its status is positive or negative. A refused days
        // write is the only write logged, and a refused cycle read leaves the type unread, so two
        // reads are logged.
        forget();
        failWrite["IndexPruning_DBRetentionDays"] = failure;
        EXPECT_EQ(gp.setIndexPruningProperties(1, 1, 1, kCtx), failure);
        EXPECT_EQ(writes.size(), 1u);
        failWrite.clear();
        forget();
        failRead["IndexPruning_DBRetentionCycle"] = failure;
        EXPECT_EQ(gp.getIndexPruningProperties(days, cycles, type, kCtx), failure);
        EXPECT_EQ(reads.size(), 2u);
        failRead.clear();
    }
}

// ---- prevent admin access

TEST_F(SpecialAccessorTest, PreventAdminAccessWritesFlagAndMarker)
{
    // The lookup serves GUID "GUID-1". The setter writes the flag under kGuard (type code 2), then
    // kMarker under the GUID as its name (type code 1).
    serveKorvel("GUID-1");
    YKGlobalParam gp;
    EXPECT_EQ(gp.setPreventAdminAccessToUserData(true, kCtx), 0);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].name, kGuard);
    EXPECT_EQ(writes[0].type, 2);
    EXPECT_EQ(writes[0].value, "1");
    EXPECT_EQ(writes[1].name, "GUID-1");
    EXPECT_EQ(writes[1].type, 1);
    EXPECT_EQ(writes[1].value, kMarker);
    bool on = false;
    EXPECT_EQ(gp.getPreventAdminAccessToUserData(on, kCtx), 0);
    EXPECT_TRUE(on);

    // Off still writes the marker; the getter then reads only the flag.
    forget();
    // Turning the setting off still sends both records. With the flag off, the getter stops after
    // reading it and never looks up the GUID.
    EXPECT_EQ(gp.setPreventAdminAccessToUserData(false, kCtx), 0);
    EXPECT_EQ(writes.size(), 2u);
    EXPECT_EQ(gp.getPreventAdminAccessToUserData(on, kCtx), 0);
    EXPECT_FALSE(on);
    EXPECT_EQ(reads, std::vector<std::string>{kGuard});
}

// On needs both the flag "1" and the exact marker under the GUID. Nothing stored, the flag alone,
// or a marker that differs in one character all read as off.
TEST_F(SpecialAccessorTest, PreventAdminAccessNeedsTheExactMarker)
{
    serveKorvel("GUID-1");
    YKGlobalParam gp;
    bool on = true;
    EXPECT_EQ(gp.getPreventAdminAccessToUserData(on, kCtx), 0);
    EXPECT_FALSE(on);
    stored[kGuard] = "1";
    on = true;
    EXPECT_EQ(gp.getPreventAdminAccessToUserData(on, kCtx), 0);
    EXPECT_FALSE(on);
    std::string near = kMarker;
    near.back() = '4';
    stored["GUID-1"] = near;
    EXPECT_EQ(gp.getPreventAdminAccessToUserData(on, kCtx), 0);
    EXPECT_FALSE(on);
    stored["GUID-1"] = kMarker;
    EXPECT_EQ(gp.getPreventAdminAccessToUserData(on, kCtx), 0);
    EXPECT_TRUE(on);
}

TEST_F(SpecialAccessorTest, PreventAdminAccessFailuresAreReportedAndNothingGoesUnderAnEmptyName)
{
    YKGlobalParam gp;
    // The Korvel record has no GUID.
    serveKorvel("");
    // An empty GUID fails with YK_KORVEL_NOT_FOUND before any write. The getter reads the flag and
    // then fails the same way.
    EXPECT_EQ(gp.setPreventAdminAccessToUserData(true, kCtx), YK_KORVEL_NOT_FOUND);
    EXPECT_TRUE(writes.empty());
    stored[kGuard] = "1";
    bool on = false;
    EXPECT_EQ(gp.getPreventAdminAccessToUserData(on, kCtx), YK_KORVEL_NOT_FOUND);
    EXPECT_EQ(reads, std::vector<std::string>{kGuard});

    // The lookup fails.
    forget();
    // The lookup's status and text come back from the setter unchanged.
    lookupStatus = 0xa0123;
    EXPECT_EQ(gp.setPreventAdminAccessToUserData(true, kCtx), 0xa0123);
    EXPECT_EQ(gp.getErrorString(), "lookup refused");
    EXPECT_TRUE(writes.empty());
    lookupStatus = 0;

    // A failed flag write stops before the marker.
    serveKorvel("GUID-1");
    // A refused flag write is the only write logged.
    forget();
    failWrite[kGuard] = 0xa0124;
    EXPECT_EQ(gp.setPreventAdminAccessToUserData(true, kCtx), 0xa0124);
    EXPECT_EQ(writes.size(), 1u);
    failWrite.clear();

    // A failed flag read leaves the output and asks nothing more.
    forget();
    // A refused flag read returns its status, leaves the output true or false as the caller set
    // it, and asks no further lookup.
    failRead[kGuard] = 0xa0125;
    const auto lookups = backend().calls<KI, 2>().size();
    on = true;
    EXPECT_EQ(gp.getPreventAdminAccessToUserData(on, kCtx), 0xa0125);
    EXPECT_TRUE(on);
    on = false;
    EXPECT_EQ(gp.getPreventAdminAccessToUserData(on, kCtx), 0xa0125);
    EXPECT_FALSE(on);
    EXPECT_EQ((backend().calls<KI, 2>().size()), lookups);
    failRead.clear();

    // A failed marker read keeps the flag's answer and returns the failure.
    failRead["GUID-1"] = 0xa0126;
    // on was false before this call; it comes back true from the flag alone.
    EXPECT_EQ(gp.getPreventAdminAccessToUserData(on, kCtx), 0xa0126);
    EXPECT_TRUE(on);
}

// ---- disaster-recovery dump location

TEST_F(SpecialAccessorTest, DumpLocationWithTheKorvelAccount)
{
    // The local setting Ruvadare/nKorvelId is set before the call. With no location stored,
    // getERPath returns YK_PROP_NOT_FOUND with an empty path and user, YK_GP_DEFAULT_PASSWORD as
    // the password, and kind 2. isERPathValid answers 2 for an empty path and 0 for a given one.
    setNumber("Ruvadare", "nKorvelId", 2);
    serveKorvel("G", "dumpuser", "dumppw");
    YKGlobalParam gp;
    ERPath path;
    path.pathKind = 9;
    EXPECT_EQ(gp.getERPath(path, kCtx), YK_PROP_NOT_FOUND);
    EXPECT_EQ(path.dumpPath, "");
    EXPECT_EQ(path.dumpUserName, "");
    EXPECT_EQ(path.dumpPassword, YK_GP_DEFAULT_PASSWORD);
    EXPECT_EQ(path.pathKind, 2);
    EXPECT_EQ(gp.isERPathValid(kCtx), 2);
    EXPECT_EQ(gp.isERPathValid(std::string()), 2);
    EXPECT_EQ(gp.isERPathValid(std::string("/net/host/dumps")), 0);

    ERPath in;
    in.dumpPath = "/dumps";
    in.dumpUserName = "u2";
    in.dumpPassword = "p2";
    in.pathKind = 5;
    // The location is written under DRDumpLocation with type code 1. The user name goes to one
    // Korvel modify, and pathKind 5 is not written.
    EXPECT_EQ(gp.setERPath(in, kCtx), 0);
    EXPECT_EQ(writes.back().name, "DRDumpLocation");
    EXPECT_EQ(writes.back().type, 1);
    EXPECT_EQ((backend().calls<KI, 4>().size()), 1u);
    EXPECT_EQ(modifiedUser, "u2");

    // Reading back gives the stored path with the user and password from the Korvel lookup, not
    // those just sent, and kind 0.
    EXPECT_EQ(gp.getERPath(path, kCtx), 0);
    EXPECT_EQ(path.dumpPath, "/dumps");
    EXPECT_EQ(path.dumpUserName, "dumpuser");
    EXPECT_EQ(path.dumpPassword, "dumppw");
    EXPECT_EQ(path.pathKind, 0);
    EXPECT_EQ(gp.isERPathValid(kCtx), 0);
}

TEST_F(SpecialAccessorTest, DumpLocationFailures)
{
    serveKorvel("G", "", "");
    YKGlobalParam gp;
    // The record update fails: the location is written all the same.
    modifyStatus = 0xa0200;
    // The location is stored before the modify. A refused modify returns its status, yet "/d"
    // stays stored.
    ERPath in;
    in.dumpPath = "/d";
    EXPECT_EQ(gp.setERPath(in, kCtx), 0xa0200);
    EXPECT_EQ(gp.getErrorString(), "modify refused");
    EXPECT_EQ(stored["DRDumpLocation"], "/d");

    // A failed user-name read is returned, not hidden by the password read.
    lookupStatus = 0xa0201;
    // A refused lookup returns its status while the path is still filled in and the kind is 0.
    ERPath out;
    EXPECT_EQ(gp.getERPath(out, kCtx), 0xa0201);
    EXPECT_EQ(gp.getErrorString(), "lookup refused");
    EXPECT_EQ(out.dumpPath, "/d");
    EXPECT_EQ(out.pathKind, 0);

    // An empty location: kind 2.
    lookupStatus = modifyStatus = 0;
    // An empty location is accepted and stored as empty text.
    in.dumpPath.clear();
    EXPECT_EQ(gp.setERPath(in, kCtx), 0);
    EXPECT_EQ(stored["DRDumpLocation"], "");
}

}  // namespace
