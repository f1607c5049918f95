// Typed reads and writes of client properties: the public templates, the
// accessor recipes, and the package install state and deleted-platform
// markers built on them.
#include <climits>
#include <stdexcept>

#include <gtest/gtest.h>

#include "AppMgr/ClientProperties.h"
#include "ClientBackend.h"

namespace {

// Client id used both to seed the store and to build the objects under test.
constexpr unsigned long kClient = 42;
// An opaque context that is only compared against what the back-end calls receive.
void* const kCtx = reinterpret_cast<void*>(0xc0ffee);

// Opens the recipes that accessors are written with.
class RecipeClient : public ClientProperties {
public:
    using ClientProperties::ClientProperties;
    using ClientProperties::deleteProp;
    using ClientProperties::getPreservePIT;
    using ClientProperties::getProp;
    using ClientProperties::getPropAs;
    using ClientProperties::getPropFalseFirst;
    using ClientProperties::getPropNoDefault;
    using ClientProperties::removeProp;
    using ClientProperties::setProp;
    using ClientProperties::setPropLogged;
    using ClientProperties::setPropNative;
    using ClientProperties::setPropPreservePIT;
    using ClientProperties::PreservePIT;
};

class TypedTest : public tb::ClientBackendTest {
protected:
    // Looks up the stored entry directly in the test store; yields nullptr when the property was
    // never written.
    const tb::StoredProperty* stored(const std::string& name) { return store.find(kClient, name); }
};

// ---- Reads ------------------------------------------------------------------

TEST_F(TypedTest, BoolTextsReadByTheBoolRule)
{
    // Per these cases, a bool reads false only for empty text, the exact lowercase "false", or
    // text that begins with a zero-valued digit run. Everything else is true, including "FALSE",
    // "False" and " 0" with its leading space.
    struct Case {
        const char* text;
        bool value;
    } cases[] = {{"", false},     {"0", false},   {"00", false},  {"0abc", false}, {"false", false},
                 {"FALSE", true}, {"False", true}, {"true", true}, {"1", true},     {"yes", true},
                 {" 0", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("text '") + c.text + "'");
        store.clear();
        store.put(kClient, "Flag", 2, c.text);
        ClientProperties cp(kClient);
        // The output starts as the opposite of the expected value, so a read that leaves it
        // untouched fails the check.
        bool out = !c.value;
        EXPECT_EQ(cp.getPropertyByType<bool>(out, "Flag", APPMGR_PROP_BOOL, false, kCtx, true), 0);
        EXPECT_EQ(out, c.value);
    }
}

TEST_F(TypedTest, IntTextsReadFromTheirStartAndZeroWithoutANumber)
{
    // Ints are read from the start of the text: leading spaces are skipped, trailing text is
    // ignored, and text with no digits (even a lone "+") gives 0.
    struct Case {
        const char* text;
        int value;
    } cases[] = {{"12abc", 12}, {"-5", -5}, {"  7", 7}, {"abc", 0}, {"", 0}, {"+", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("text '") + c.text + "'");
        store.clear();
        store.put(kClient, "Number", 7, c.text);
        ClientProperties cp(kClient);
        int out = 77;  // a text without a number must not leave this (or garbage)
        EXPECT_EQ(cp.getPropertyByType<int>(out, "Number", APPMGR_PROP_INT, 1, kCtx, true), 0);
        EXPECT_EQ(out, c.value);
    }
}

TEST_F(TypedTest, TextReadsAreExact)
{
    // The stored text has surrounding spaces and backslashes, and the read must return it byte for
    // byte; the lookup name differs only in case.
    store.put(kClient, "Path", 1, "  C:\\Program Files\\X  ");
    ClientProperties cp(kClient);
    std::string out;
    // A literal default takes the output's type: accessors need no <T>.
    EXPECT_EQ(cp.getPropertyByType(out, "PATH", APPMGR_PROP_STRING, "d", kCtx, true), 0);
    EXPECT_EQ(out, "  C:\\Program Files\\X  ");
}

TEST_F(TypedTest, AbsentPropertyGivesTheDefaultOrNotFound)
{
    ClientProperties cp(kClient);
    int out = 3;
    // With the last argument true, an absent property writes the default and returns 0.
    EXPECT_EQ(cp.getPropertyByType<int>(out, "Missing", APPMGR_PROP_INT, 90, kCtx, true), 0);
    EXPECT_EQ(out, 90);

    out = 3;
    // With it false, the template returns YK_PROP_NOT_FOUND and leaves the output as it was.
    EXPECT_EQ(cp.getPropertyByType<int>(out, "Missing", APPMGR_PROP_INT, 90, kCtx, false), YK_PROP_NOT_FOUND);
    EXPECT_EQ(out, 3);
    EXPECT_EQ(cp.getErrorCode(), 0);  // the template's result is not stored

    std::string text = "kept";
    EXPECT_EQ(cp.getPropertyByType<std::string>(text, "Missing", APPMGR_PROP_STRING, "", kCtx, false),
              YK_PROP_NOT_FOUND);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(loads(), 1);  // two reads in a row, one load
}

TEST_F(TypedTest, FailedLoadLeavesTheOutputAndReportsTheLoad)
{
    store.put(kClient, "Number", 7, "5");
    // Arming the slot-6 failure before construction makes the first load fail.
    store.fail(6, 0x7010, "load failed");
    ClientProperties cp(kClient);
    int out = 3;
    EXPECT_EQ(cp.getPropertyByType<int>(out, "Number", APPMGR_PROP_INT, 90, kCtx, true), 0x7010);
    EXPECT_EQ(out, 3);
    // Unlike the not-found status, a load failure is kept on the object, with its code and
    // message.
    EXPECT_EQ(cp.getErrorCode(), 0x7010);
    EXPECT_EQ(cp.getErrorString(), "load failed");
}

TEST_F(TypedTest, TemplatesTakeTheTypeCodeAndDefaultByReference)
{
    // The shapes hosts and accessors compile against.
    int (ClientProperties::*get)(int&, const std::string&, const PROPERTY_ENUM&, const int&, void*,
                                 bool) = &ClientProperties::getPropertyByType<int>;
    int (ClientProperties::*set)(const bool&, const std::string&, const PROPERTY_ENUM&, void*) =
        &ClientProperties::setPropertyByType<bool>;

    ClientProperties cp(kClient);
    PROPERTY_ENUM code = APPMGR_PROP_BOOL;
    bool on = true;
    // The call goes through the member-function pointer, so the type code and value are passed as
    // named variables bound by const reference.
    EXPECT_EQ((cp.*set)(on, "Switch", code, kCtx), 0);
    ASSERT_NE(stored("Switch"), nullptr);
    // The bool write is stored as "1" under type code 2.
    EXPECT_EQ(stored("Switch")->type, 2UL);
    EXPECT_EQ(stored("Switch")->value, "1");

    code = APPMGR_PROP_INT;
    int def = 90, out = 0;
    EXPECT_EQ((cp.*get)(out, "Missing", code, def, kCtx, true), 0);
    EXPECT_EQ(out, 90);
}

// ---- Writes -----------------------------------------------------------------

TEST_F(TypedTest, WritesStoreTheTextFormWithTheGivenTypeCode)
{
    ClientProperties cp(kClient);
    // Each write stores the value as text under the type code passed in, and the expectations
    // below list each pair.
    EXPECT_EQ(cp.setPropertyByType<bool>(true, "B1", APPMGR_PROP_BOOL, kCtx), 0);
    EXPECT_EQ(cp.setPropertyByType<bool>(false, "B0", APPMGR_PROP_BOOL, kCtx), 0);
    EXPECT_EQ(cp.setPropertyByType<int>(-17, "I", APPMGR_PROP_INT, kCtx), 0);
    // An int written with APPMGR_PROP_STRING is stored under the string code, so the stored code
    // follows the argument, not the C++ type.
    EXPECT_EQ(cp.setPropertyByType<int>(5, "IAsText", APPMGR_PROP_STRING, kCtx), 0);
    EXPECT_EQ(cp.setPropertyByType<std::string>("", "Empty", APPMGR_PROP_STRING, kCtx), 0);
    EXPECT_EQ(cp.setPropertyByType<std::string>(" Mixed Case ", "T", APPMGR_PROP_STRING, kCtx), 0);

    struct Expect {
        const char* name;
        const char* text;
        unsigned long type;
    } expects[] = {{"B1", "1", 2}, {"B0", "0", 2}, {"I", "-17", 7},
                   {"IAsText", "5", 1}, {"Empty", "", 1}, {"T", " Mixed Case ", 1}};
    for (const Expect& e : expects) {
        SCOPED_TRACE(e.name);
        const tb::StoredProperty* p = stored(e.name);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->value, e.text);
        EXPECT_EQ(p->type, e.type);
        // Newly written properties carry a propId of 0.
        EXPECT_EQ(p->propId, 0UL);
    }
    // Every write call passes the caller's context through to the back end.
    for (const tb::Call& c : clientCalls<7>()) EXPECT_EQ(c.ctx, kCtx);
}

TEST_F(TypedTest, ReadAfterWriteOnALoadedClientCacheNeedsNoLoad)
{
    ClientProperties cp(kClient);
    int out = 0;
    // The first read loads the client (N is absent, so the default 0 is used). The write then
    // updates the loaded properties in place.
    ASSERT_EQ(cp.getPropertyByType<int>(out, "N", APPMGR_PROP_INT, 0, kCtx, true), 0);
    ASSERT_EQ(cp.setPropertyByType<int>(41, "N", APPMGR_PROP_INT, kCtx), 0);
    // The lower-case name finds the entry the write just made, and no second load is needed.
    EXPECT_EQ(cp.getPropertyByType<int>(out, "n", APPMGR_PROP_INT, 0, kCtx, true), 0);
    EXPECT_EQ(out, 41);
    EXPECT_EQ(loads(), 1);
}

TEST_F(TypedTest, FailedWriteIsStoredWithItsText)
{
    store.fail(7, 0x7011, "refused");
    ClientProperties cp(kClient);
    // A refused write returns the back end's status, keeps its code and message on the object, and
    // stores nothing.
    EXPECT_EQ(cp.setPropertyByType<bool>(true, "B", APPMGR_PROP_BOOL, kCtx), 0x7011);
    EXPECT_EQ(cp.getErrorCode(), 0x7011);
    EXPECT_EQ(cp.getErrorString(), "refused");
    EXPECT_EQ(stored("B"), nullptr);
}

// ---- Recipes of the accessors ----------------------------------------------------

TEST_F(TypedTest, PreservePitWriteSetsTheFlagForOneWriteOnly)
{
    RecipeClient cp(kClient);
    // The preserve flag is turned on only for this one write and is off again once the call
    // returns.
    EXPECT_EQ(cp.setPropPreservePIT("Previous Release", APPMGR_PROP_ULONG, 11UL, kCtx), 0);
    EXPECT_FALSE(cp.getPreservePIT());
    // Passing no message arms only the status code.
    store.fail(7, 0x7012);
    EXPECT_EQ(cp.setPropPreservePIT("Previous Release", APPMGR_PROP_ULONG, 12UL, kCtx), 0x7012);
    // The flag is restored even when the write fails.
    EXPECT_FALSE(cp.getPreservePIT());  // back also after a failure
    EXPECT_EQ(cp.setProp("Other", APPMGR_PROP_INT, 1, kCtx), 0);

    auto calls = clientCalls<7>();
    ASSERT_EQ(calls.size(), 3u);
    // Argument 2 of each slot-7 call is the preserve flag. It is true for both preserve writes and
    // false for the plain setProp write.
    EXPECT_TRUE(calls[0].arg<bool>(2));
    EXPECT_TRUE(calls[1].arg<bool>(2));
    EXPECT_FALSE(calls[2].arg<bool>(2));
}

TEST_F(TypedTest, PreservePitWritePutsBackThePreviousValueOnEveryPath)
{
    RecipeClient cp(kClient);
    {
        // Constructing the guard turns the flag on until the block ends. The recipe inside puts
        // back the value it found, which is true here, not a hard-coded false.
        RecipeClient::PreservePIT outer(cp);
        store.fail(7, 0x7012);
        EXPECT_EQ(cp.setPropPreservePIT("Previous Release", APPMGR_PROP_ULONG, 12UL, kCtx), 0x7012);
        EXPECT_TRUE(cp.getPreservePIT());  // the outer scope's value, not false
    }
    EXPECT_FALSE(cp.getPreservePIT());

    // A back end that throws: the write fails, the interface is released and
    // the flag is back.
    backend().on<ClientInterface, 7>([](unsigned long, const std::list<const ApplProperty*>&, bool,
                                        std::string&, void*, int*) -> int {
        throw std::runtime_error("back end crashed");
    });
    // The exception becomes YK_NEW_UNKNOWN_EXCEPTION, which is returned and kept as the object's
    // error code.
    EXPECT_EQ(cp.setPropPreservePIT("Geo Location", APPMGR_PROP_STRING, std::string("x"), kCtx),
              YK_NEW_UNKNOWN_EXCEPTION);
    EXPECT_FALSE(cp.getPreservePIT());
    EXPECT_EQ(cp.getErrorCode(), YK_NEW_UNKNOWN_EXCEPTION);
    // No back-end interface is still held after the throw.
    EXPECT_EQ(backend().live(), 0);
    ASSERT_EQ(clientCalls<7>().size(), 2u);
    // The failed call was still made with the flag on.
    EXPECT_TRUE(clientCalls<7>().back().arg<bool>(2));
}

TEST_F(TypedTest, ReadRecipesStoreTheirStatus)
{
    // 4294967295 fits an unsigned long, and "-1" is stored under the same code, to show the
    // difference made by reading through int.
    store.put(kClient, "Wide", 10, "4294967295");
    store.put(kClient, "Minus", 10, "-1");
    RecipeClient cp(kClient);

    unsigned long wide = 0;
    EXPECT_EQ(cp.getProp("Wide", APPMGR_PROP_ULONG, wide, 0UL, kCtx), 0);
    EXPECT_EQ(wide, 4294967295UL);
    // Read through int: sign-extended into the wider output.
    EXPECT_EQ(cp.getPropAs<int>("Minus", APPMGR_PROP_ULONG, wide, 0UL, kCtx), 0);
    EXPECT_EQ(wide, ULONG_MAX);

    // Absent: the default, with the status the accessor keeps.
    std::string text = "x";
    // The last argument is the status the recipe reports and keeps when the property is absent;
    // the default is still written.
    EXPECT_EQ(cp.getProp("Missing", APPMGR_PROP_STRING, text, "dflt", kCtx, YK_PROP_NOT_FOUND),
              YK_PROP_NOT_FOUND);
    EXPECT_EQ(text, "dflt");
    EXPECT_EQ(cp.getErrorCode(), YK_PROP_NOT_FOUND);
    int kept = 9;
    // Without a default, an absent property leaves the output untouched and stores
    // YK_PROP_NOT_FOUND.
    EXPECT_EQ(cp.getPropNoDefault<int>("Missing", APPMGR_PROP_INT, kept, kCtx), YK_PROP_NOT_FOUND);
    EXPECT_EQ(kept, 9);
    EXPECT_EQ(cp.getErrorCode(), YK_PROP_NOT_FOUND);
    EXPECT_EQ(cp.getProp("Wide", APPMGR_PROP_ULONG, wide, 0UL, kCtx), 0);
    // A successful read puts the stored error code back to 0.
    EXPECT_EQ(cp.getErrorCode(), 0);
}

TEST_F(TypedTest, FalseFirstReadLeavesFalseOnFailure)
{
    // Every load fails in this test.
    store.fail(6, 0x7013);
    RecipeClient cp(kClient);
    bool value = true;
    // The output is set to false before the read, so a failed load leaves false rather than the
    // caller's old value.
    EXPECT_EQ(cp.getPropFalseFirst("Flag", APPMGR_PROP_BOOL, value, kCtx), 0x7013);
    EXPECT_FALSE(value);
    EXPECT_EQ(cp.getErrorCode(), 0x7013);
}

TEST_F(TypedTest, NativeAndLoggedWritesCarryTheirTypeCodes)
{
    RecipeClient cp(kClient);
    // The type code comes from the C++ type of the value: 8 for unsigned int, 10 for unsigned
    // long, and 12 for double.
    EXPECT_EQ(cp.setPropNative("U", 4294967295U, kCtx), 0);
    EXPECT_EQ(cp.setPropNative("L", 18446744073709551615UL, kCtx), 0);
    EXPECT_EQ(cp.setPropNative("D", 1.5, kCtx), 0);
    // The logged write stores under the type code passed in.
    EXPECT_EQ(cp.setPropLogged("G", APPMGR_PROP_STRING, std::string("v"), kCtx), 0);
    EXPECT_EQ(stored("U")->value, "4294967295");
    EXPECT_EQ(stored("U")->type, 8UL);
    EXPECT_EQ(stored("L")->value, "18446744073709551615");
    EXPECT_EQ(stored("L")->type, 10UL);
    // The double is written with six decimals.
    EXPECT_EQ(stored("D")->value, "1.500000");
    EXPECT_EQ(stored("D")->type, 12UL);
    EXPECT_EQ(stored("G")->type, 1UL);
}

TEST_F(TypedTest, RemoveRecipesUseTheirSlotsAndDropTheEntry)
{
    store.put(kClient, "R1", 7, "1");
    store.put(kClient, "R2", 7, "2");
    RecipeClient cp(kClient);
    // Loading first means the removals must update the loaded properties, not only the store.
    ASSERT_EQ(cp.initProperties(kCtx), 0);
    // The names differ in case from the stored ones and are still matched. Each recipe makes one
    // slot-8 call.
    EXPECT_EQ(cp.removeProp("r1", APPMGR_PROP_INT, kCtx), 0);
    EXPECT_EQ(cp.deleteProp("r2", APPMGR_PROP_INT, kCtx), 0);
    EXPECT_EQ(clientCalls<8>().size(), 2u);
    EXPECT_TRUE(store.properties(kClient).empty());
    int out = 0;
    // The removed entries are gone from the loaded properties too, so the reads return the default
    // without another load.
    EXPECT_EQ(cp.getProp("R1", APPMGR_PROP_INT, out, -1, kCtx), 0);
    EXPECT_EQ(out, -1);
    EXPECT_EQ(cp.getProp("R2", APPMGR_PROP_INT, out, -1, kCtx), 0);
    EXPECT_EQ(out, -1);
    EXPECT_EQ(loads(), 1);

    store.fail(8, 0x7014, "locked");
    // A failed removal returns the back end's status and keeps its code and message on the object.
    EXPECT_EQ(cp.removeProp("R3", APPMGR_PROP_INT, kCtx), 0x7014);
    EXPECT_EQ(cp.getErrorCode(), 0x7014);
    EXPECT_EQ(cp.getErrorString(), "locked");
}

// ---- Package install state and deleted-platform markers ------------------------

TEST(ClientMarkerNames, NamesCarryTheIdInDecimal)
{
    // Each name is a fixed prefix, a space and the id in decimal, with a minus sign for negative
    // ids.
    EXPECT_EQ(ClientProperties::getPackagePropertyName(0), "PackageStateForId 0");
    EXPECT_EQ(ClientProperties::getPackagePropertyName(12), "PackageStateForId 12");
    EXPECT_EQ(ClientProperties::getPackagePropertyName(-3), "PackageStateForId -3");
    EXPECT_EQ(ClientProperties::getDeletedPlatPropName(4), "PlatformDeleted 4");
    EXPECT_EQ(ClientProperties::getDeletedPlatPropName(-1), "PlatformDeleted -1");
}

TEST_F(TypedTest, PackageInstallStateRoundTrips)
{
    ClientProperties cp(kClient);
    bool installed = true;
    // An absent package state reads as not installed, with status 0.
    EXPECT_EQ(cp.GetPackageInstallState(12, installed, kCtx), 0);
    EXPECT_FALSE(installed);  // absent: not installed

    EXPECT_EQ(cp.SetPackageInstallState(12, true, kCtx), 0);
    EXPECT_EQ(cp.SetPackageInstallState(13, false, kCtx), 0);
    ASSERT_NE(stored("PackageStateForId 12"), nullptr);
    EXPECT_EQ(stored("PackageStateForId 12")->value, "1");
    // Package states are stored as bool text under type code 2.
    EXPECT_EQ(stored("PackageStateForId 12")->type, 2UL);
    EXPECT_EQ(stored("PackageStateForId 13")->value, "0");

    EXPECT_EQ(cp.GetPackageInstallState(12, installed, kCtx), 0);
    EXPECT_TRUE(installed);
    EXPECT_EQ(cp.GetPackageInstallState(13, installed, kCtx), 0);
    EXPECT_FALSE(installed);
}

TEST_F(TypedTest, IsInstalledReadsThePackageStateAndFailsToFalse)
{
    store.put(kClient, "PackageStateForId 1007", 2, "1");
    // The name carries the full 64-bit id, so an id past the int range must not be cut before the
    // name is built.
    store.put(kClient, "PackageStateForId 4294967296", 2, "1");  // an id beyond int
    ClientProperties cp(kClient);
    bool installed = false;
    EXPECT_EQ(cp.isInstalled(1007, installed, kCtx), 0);
    EXPECT_TRUE(installed);
    installed = false;
    EXPECT_EQ(cp.isInstalled(4294967296ul, installed, kCtx), 0);
    EXPECT_TRUE(installed);
    EXPECT_EQ(cp.isInstalled(12, installed, kCtx), 0);  // absent: not installed
    EXPECT_FALSE(installed);
    // A failed read: false, the status kept.
    store.fail(6, 0x7015, "down");
    store.fail(6, 0x7015, "down");
    // This object is built after the failures are armed, so its first load fails.
    ClientProperties failing(kClient);
    installed = true;
    EXPECT_EQ(failing.isInstalled(1007, installed, kCtx), 0x7015);
    // A failed read sets the flag to false while returning the status.
    EXPECT_FALSE(installed);
    EXPECT_EQ(failing.getErrorCode(), 0x7015);
    // No client interface: the flag untouched.
    backend().serve(ClientInterfaceType, false);
    ClientProperties unreachable(kClient);
    installed = true;
    EXPECT_EQ(unreachable.isInstalled(1007, installed, kCtx), YK_GET_INTERFACE_FAILED);
    EXPECT_TRUE(installed);
}

TEST_F(TypedTest, DeletedPlatformMarkerStaysStoredWhenCleared)
{
    ClientProperties cp(kClient);
    bool deleted = true;
    // An absent marker reads as not deleted.
    EXPECT_EQ(cp.isDeletedPlatform(deleted, 4, kCtx), 0);
    EXPECT_FALSE(deleted);

    EXPECT_EQ(cp.setDeletedPlatform(4, kCtx), 0);
    EXPECT_EQ(cp.isDeletedPlatform(deleted, 4, kCtx), 0);
    EXPECT_TRUE(deleted);

    // Clearing the marker rewrites it as "0" under type code 2; the entry stays in the store.
    EXPECT_EQ(cp.setUndeletedPlatform(4, kCtx), 0);
    ASSERT_NE(stored("PlatformDeleted 4"), nullptr);
    EXPECT_EQ(stored("PlatformDeleted 4")->value, "0");
    EXPECT_EQ(stored("PlatformDeleted 4")->type, 2UL);
    EXPECT_EQ(cp.isDeletedPlatform(deleted, 4, kCtx), 0);
    EXPECT_FALSE(deleted);

    // Read back through a fresh object: the stored marker, not the cache.
    ClientProperties fresh(kClient);
    store.put(kClient, "PlatformDeleted 1", 2, "1");
    EXPECT_EQ(fresh.isDeletedPlatform(deleted, 1, kCtx), 0);
    EXPECT_TRUE(deleted);
}

TEST_F(TypedTest, MarkerReadsLeaveTheOutputOnAFailedLoad)
{
    // One armed failure for each of the two reads, since a read after a failed load loads again.
    store.fail(6, 0x7015, "down");
    store.fail(6, 0x7015, "down");
    ClientProperties cp(kClient);
    bool value = true;
    EXPECT_EQ(cp.GetPackageInstallState(1, value, kCtx), 0x7015);
    // Unlike isInstalled, these marker reads leave the output untouched on a failed load.
    EXPECT_TRUE(value);
    EXPECT_EQ(cp.isDeletedPlatform(value, 1, kCtx), 0x7015);
    EXPECT_TRUE(value);
    EXPECT_EQ(cp.getErrorCode(), 0x7015);
    EXPECT_EQ(cp.getErrorString(), "down");
}

TEST_F(TypedTest, MarkerWritesReportFailures)
{
    // One armed failure for each of the two writes.
    store.fail(7, 0x7016, "no");
    store.fail(7, 0x7016, "no");
    ClientProperties cp(kClient);
    EXPECT_EQ(cp.setDeletedPlatform(2, kCtx), 0x7016);
    EXPECT_EQ(cp.getErrorCode(), 0x7016);
    // Each marker write returns the refusal and keeps its code and message on the object.
    EXPECT_EQ(cp.SetPackageInstallState(2, true, kCtx), 0x7016);
    EXPECT_EQ(cp.getErrorString(), "no");
}

}  // namespace
