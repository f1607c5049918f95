// The virtual-machine subclient: its accessor table walked as one table by
// tb::walkRows (absence, round trip, stored name and type code, the
// preserve-PIT flag of every write), what a failing load or write leaves,
// and the accessors with logic of their own: passwords deciphered unless
// raw, wide texts kept as UTF-8, change tracking by type number, the
// disk-filter preset; no secret reaches the log.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "AppMgr/DerivedSubclients.h"
#include "DerivedSubclientNames.h"
#include "RowCases.h"
#include "SealedText.h"
#include "SubclientBackend.h"

namespace {

// The unit-local names some rows use.
#define YK_PROPNAME_UNIT(id, literal) const std::string id = literal;
#include "names/SubclientDerivedPropNames.def"

constexpr unsigned long kId = 0x100000041UL;  // all 64 bits travel
using VM = VirtualServerSubclientConfiguration;
using tb::sealedOf;

// The walked object: the rows' class, its password getters read as stored
// (the walk's setters store the samples as given; the deciphering is checked
// on its own below).
struct RawVM : VM {
    using VM::VM;
    template <YkHow H>
    bool callArg() const
    {
        return H == YkHow::DecryptAsStored;
    }
};

const std::vector<tb::RowCase<RawVM>>& table()
{
    static const std::vector<tb::RowCase<RawVM>> rows = [] {
        std::vector<tb::RowCase<RawVM>> rows;
#define YK_CASE_ENTITY RawVM
#define YK_CASE_KEY(name) tb::rowKey(name)
#define YK_CASE_CTX nullptr
#define YK_ROW YK_CASE
#include "AppMgr/rows/VirtualMachineSubclientRows.def"
#include "RowCasesEnd.h"
        return rows;
    }();
    return rows;
}

// The stored key of an operation's row.
std::string keyOf(const std::string& fn)
{
    for (const tb::RowCase<RawVM>& r : table())
        if (r.fn == fn) return r.key;
    ADD_FAILURE() << "no row " << fn;
    return std::string();
}

// The operations of the rows that satisfy `pick`, in table order.
template <class Pick>
std::vector<std::string> rowsWhere(Pick pick)
{
    std::vector<std::string> fns;
    for (const tb::RowCase<RawVM>& r : table())
        if (pick(r)) fns.push_back(r.fn);
    return fns;
}

class VmSubclientTest : public tb::OneSubclientTest {
protected:
    VmSubclientTest() : OneSubclientTest({kId, "vm subclient", "GUID-VM", 0, 0, 0, 0}) {}
    const tb::StoredProperty* stored(const std::string& key) { return store.find(kId, key); }
};

TEST_F(VmSubclientTest, WalkEveryRow)
{
    tb::RowHarness<RawVM> h = rowHarness<RawVM>(kId);
    h.literalOf = tb::derivedSubclientLiteral;
    h.lastWritePit = [this]() -> std::optional<bool> {
        if (store.history().empty()) return std::nullopt;
        return store.history().back().preservePIT;
    };
    h.readsBack = [](const tb::RowCase<RawVM>& getter) {
        return getter.how == YkHow::Wide || getter.how == YkHow::DecryptAsStored;
    };
    h.extra = [this](const tb::RowCase<RawVM>& row) {
        EXPECT_EQ(row.slot, -1) << "a plain member";
        if (row.shape == tb::RowShape::Get) {
            // A failing load answers its status and leaves the value, except
            // the disk-filter switch, whose default is put in first.
            restart();
            RawVM o(kId);
            tb::rowLoadFails(row, o, store, o, std::string("1"));
        } else if (row.shape == tb::RowShape::Set) {
            // The stored text is the value's own; a failing write stores
            // nothing and puts the preserve-PIT flag back.
            restart();
            RawVM o(kId);
            tb::rowWriteStores(row, o, store, kId);
            EXPECT_TRUE(o.getPreservePIT());
            restart();
            tb::rowWriteFails(row, o, store, kId, o, 1);
            EXPECT_TRUE(o.getPreservePIT()) << "the flag is put back after a failed write";
        }
    };
    tb::walkRows(table(), h);
    auto lowersPit = [](const tb::RowCase<RawVM>& r) { return r.shape == tb::RowShape::Set && r.pit == YkPit::Off; };
    EXPECT_EQ(rowsWhere(lowersPit),
              (std::vector<std::string>{"setVMDynamicContent", "setVMFilters", "setVMDiskFilters", "setVSSnapInfo",
                                        "setVMBlockLevelReplicationRestoreXML", "setReplicationOptionsXML"}));
}

// The view level is written as int text under the 64-bit code and read back;
// nothing stored gives 3. The snapshot count keeps all 32 bits.
TEST_F(VmSubclientTest, NumbersKeepTheirWidth)
{
    VM o(kId);
    VirtualServerBackupViewLevelType level = static_cast<VirtualServerBackupViewLevelType>(0);
    EXPECT_EQ(o.getBackupViewLevel(level, nullptr), 0);
    EXPECT_EQ(level, YK_VS_VIEW_LEVEL_DEFAULT);
    EXPECT_EQ(o.setBackupViewLevel(static_cast<VirtualServerBackupViewLevelType>(2), nullptr), 0);
    EXPECT_EQ(stored("Virtual Server Backup Level View")->value, "2");
    EXPECT_EQ(stored("Virtual Server Backup Level View")->type, APPMGR_PROP_ULONG);
    VM fresh(kId);
    EXPECT_EQ(fresh.getBackupViewLevel(level, nullptr), 0);
    EXPECT_EQ(level, 2);

    EXPECT_EQ(o.setNumberOfSnapsToRetain(0xFFFFFFFFu, nullptr), 0);
    EXPECT_EQ(stored("Virtual Server Number Of Snaps To Retain")->value, "4294967295");
    unsigned int snaps = 0;
    EXPECT_EQ(VM(kId).getNumberOfSnapsToRetain(snaps, nullptr), 0);
    EXPECT_EQ(snaps, 0xFFFFFFFFu);
    EXPECT_EQ(o.setDiskKeepSnaps(0xFFFFFFFFFFFFFFFFUL, nullptr), 0);
    unsigned long keep = 0;
    EXPECT_EQ(VM(kId).getDiskKeepSnaps(keep, nullptr), 0);
    EXPECT_EQ(keep, 0xFFFFFFFFFFFFFFFFUL);
}

TEST_F(VmSubclientTest, ChangeTrackingDefaultsByTypeNumber)
{
    const std::set<int> tracking = {100, 101, 103, 301, 402, 601, 801};
    for (int type : {0, 100, 101, 102, 103, 301, 302, 402, 601, 801, -1, 1000}) {
        SCOPED_TRACE(type);
        VM o(kId);
        bool value = !tracking.count(type);
        EXPECT_EQ(o.isChangeTrackingEnabled(value, type, nullptr), 0);
        EXPECT_EQ(value, tracking.count(type) == 1);
    }
    VM o(kId);
    EXPECT_EQ(o.enableChangeTracking(false, nullptr), 0);
    EXPECT_EQ(stored("Change Tracking on VM")->value, "0");
    for (int type : {100, 0}) {
        bool value = true;
        EXPECT_EQ(VM(kId).isChangeTrackingEnabled(value, type, nullptr), 0);
        EXPECT_FALSE(value);
    }
    store.fail(5, 0x5151, "load failed");
    bool value = true;
    EXPECT_EQ(VM(kId).isChangeTrackingEnabled(value, 100, nullptr), 0x5151);
    EXPECT_TRUE(value);
}

// Every password getter: raw gives the stored form, otherwise the clear
// text; a stored "" gives ""; a text the cipher refuses gives
// YK_DECRYPT_PSWD_FAILED with the caller's text untouched; no setter
// enciphers and the ESX password is never deciphered; nothing secret is
// logged.
TEST_F(VmSubclientTest, PasswordsDecipheredUnlessRaw)
{
    const std::vector<std::string> getters = {"getVMQuiesceUserPassword", "getVirtualMachineSSHKeyPassPhrase",
                                              "getVirtualMachineApplicationPassword",
                                              "getUNCScriptQuiesceUserPassword"};
    ASSERT_EQ(rowsWhere([](const tb::RowCase<RawVM>& r) { return r.how == YkHow::DecryptAsStored; }), getters);
    using Getter = int (VM::*)(std::string&, void*, bool);
    const std::map<std::string, Getter> call = {
        {"getVMQuiesceUserPassword", &VM::getVMQuiesceUserPassword},
        {"getVirtualMachineSSHKeyPassPhrase", &VM::getVirtualMachineSSHKeyPassPhrase},
        {"getVirtualMachineApplicationPassword", &VM::getVirtualMachineApplicationPassword},
        {"getUNCScriptQuiesceUserPassword", &VM::getUNCScriptQuiesceUserPassword}};
    const std::string secret = "s3cret-Quiesce!";
    const std::string sealed = sealedOf(secret);
    for (const std::string& fn : getters) {
        SCOPED_TRACE(fn);
        const std::string key = keyOf(fn);
        Getter get = call.at(fn);
        restart();
        store.put(kId, key, APPMGR_PROP_STRING, sealed);
        std::string value;
        VM o(kId);
        EXPECT_EQ((o.*get)(value, nullptr, false), 0);
        EXPECT_EQ(value, secret);
        EXPECT_EQ((o.*get)(value, nullptr, true), 0);
        EXPECT_EQ(value, sealed);

        restart();
        store.put(kId, key, APPMGR_PROP_STRING, "");
        value = "kept";
        EXPECT_EQ((VM(kId).*get)(value, nullptr, false), 0);
        EXPECT_EQ(value, "");

        restart();
        store.put(kId, key, APPMGR_PROP_STRING, "not a cipher text");
        value = "kept";
        VM refused(kId);
        EXPECT_EQ((refused.*get)(value, nullptr, false), YK_DECRYPT_PSWD_FAILED);
        EXPECT_EQ(refused.getStatus(), YK_DECRYPT_PSWD_FAILED);
        EXPECT_EQ(value, "kept");
    }
    restart();
    VM o(kId);
    EXPECT_EQ(o.setVMQuiesceUserPassword(secret, nullptr), 0);
    EXPECT_EQ(stored("VS Quiesce Password")->value, secret) << "setters store the text as given";
    EXPECT_EQ(o.setESXPassword(sealed, nullptr), 0);
    std::string esx;
    EXPECT_EQ(VM(kId).getESXPassword(esx, nullptr), 0);
    EXPECT_EQ(esx, sealed) << "the ESX password is never deciphered";
    EXPECT_EQ(logText().find(secret), std::string::npos);
    EXPECT_EQ(logText().find(sealed), std::string::npos);
}

// Wide texts are kept as UTF-8, a character beyond U+FFFF as its surrogate
// pair; a stored text that is not UTF-8 and a wide text with no UTF-8 form
// are refused with the caller's text and the store untouched.
TEST_F(VmSubclientTest, WideTextsKeptAsUtf8)
{
    using WideGet = int (VM::*)(std::wstring&, void*);
    using WideSet = int (VM::*)(const std::wstring&, void*);
    struct Pair {
        const char* key;
        WideGet get;
        WideSet set;
    };
    const Pair pairs[] = {{"Virtual Server Proxy Client List", &VM::getProxyList, &VM::setProxyList},
                          {"Virtual Server VM Client Group", &VM::getVMClientGroup, &VM::setVMClientGroup}};
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.key);
        restart();
        const std::wstring text = {L'p', 0x00e9, 0x4e2d, 0xD83D, 0xDE00};  // U+1F600 as its pair
        EXPECT_EQ((VM(kId).*p.set)(text, nullptr), 0);
        EXPECT_EQ(stored(p.key)->value, "p\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80");
        std::wstring back;
        EXPECT_EQ((VM(kId).*p.get)(back, nullptr), 0);
        EXPECT_EQ(back, text);

        for (const std::wstring& bad : {std::wstring{L'a', 0xD83D}, std::wstring{L'a', L'\0', L'b'},
                                         std::wstring{L'a', static_cast<wchar_t>(0x1F600)}}) {
            restart();
            VM o(kId);
            const int writesBefore = writes();
            EXPECT_EQ((o.*p.set)(bad, nullptr), YK_UCS2_TO_UTF8_CONV_FAILED);
            EXPECT_EQ(o.getStatus(), YK_UCS2_TO_UTF8_CONV_FAILED);
            EXPECT_EQ(writes(), writesBefore) << "nothing written";
            EXPECT_EQ(stored(p.key), nullptr);
        }

        restart();
        store.put(kId, p.key, APPMGR_PROP_STRING, "bad \xff text");
        std::wstring kept = L"kept";
        VM o(kId);
        EXPECT_EQ((o.*p.get)(kept, nullptr), YK_UTF8_TO_UCS2_CONV_FAILED);
        EXPECT_EQ(o.getStatus(), YK_UTF8_TO_UCS2_CONV_FAILED);
        EXPECT_EQ(kept, L"kept");
    }
}

// The six setters that lower the preserve-PIT flag send it false and put the
// caller's value back, also a false one; the other text setters send the
// flag as it stands.
TEST_F(VmSubclientTest, PitRestoredOnEveryPath)
{
    VM o(kId);
    for (bool before : {true, false}) {
        o.setPreservePIT(before);
        EXPECT_EQ(o.setVMFilters("<f/>", nullptr), 0);
        EXPECT_FALSE(store.history().back().preservePIT);
        EXPECT_EQ(o.getPreservePIT(), before);
        store.fail(6, 0x6161, "write failed");
        EXPECT_EQ(o.setReplicationOptionsXML("<r/>", nullptr), 0x6161);
        EXPECT_EQ(o.getPreservePIT(), before);
        EXPECT_EQ(o.setVMArchivingRules("<a/>", nullptr), 0);
        EXPECT_EQ(store.history().back().preservePIT, before);
    }
}

}  // namespace
