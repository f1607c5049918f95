// Compound property records: stored value texts in both directions, malformed
// texts, members that follow the text, and the records' own formats.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AppMgr/DerivedProperties.h"
#include "AppMgr/PropBuilder.h"

namespace {

// Records have no virtual destructor: the builder destroys them as the class
// of their type code.
using Record = PropertyPtr;

// Flags print as "1" and "0", the same form as in the stored texts.
std::string b(bool v) { return v ? "1" : "0"; }

template <class... T>
std::string join(const T&... parts)
{
    std::ostringstream out;
    const char* sep = "";
    ((out << sep << parts, sep = "|"), ...);
    return out.str();
}

// What each record's getters read, as one line: attributes in value-text order.
std::string show(LotusNotesDocProperty& r)
{
    return join(r.getDatabaseTitle(), r.getPreferredView(), r.getRelativePath(), r.getLinks(), b(r.getDBbackedUp()),
                b(r.isContentAutoDiscovered()), r.getReplicaId(), r.getCanonicalName());
}
std::string show(LotusNotesDBProperty& r)
{
    // The four parts of the id are joined with colons, as the stored text writes them, so
    // "1:2:3:-4" can be compared directly.
    const LN_DBIID id = r.getDBIID();
    std::string dbiid = std::to_string(id.first) + ":" + std::to_string(id.second) + ":" + std::to_string(id.third) +
                        ":" + std::to_string(id.fourth);
    return join(r.getDatabaseTitle(), dbiid, r.getLinks(), b(r.getDBbackedUp()), b(r.isContentAutoDiscovered()));
}
std::string show(ExchangeMBoxProperty& r)
{
    return join(r.getMailBoxName(true), r.getUserName(false), r.getContainer(), r.getDisplayName(true),
                b(r.isConfigured()), r.getStoreName(), r.getMailboxGUID(false), b(r.isContentAutoDiscovered()));
}
std::string show(ExchangeDBProperty& r)
{
    return join(r.getDescription(), b(r.isForceFullOnNextBackup()), r.getDatabasePath(), r.getLogPath(),
                b(r.isContentAutoDiscovered()));
}
std::string show(SharePointDBProperty& r)
{
    return join(r.getPrefix(), b(r.isForceFullOnNextBackup()), r.getDatabasePath(), r.getLogPath(),
                b(r.isContentAutoDiscovered()));
}
std::string show(SharePointV2DBProperty& r)
{
    return join(r.getDataType(), b(r.isForceFullOnNextBackup()), r.getDatabasePath(), r.getLogPath(),
                b(r.isContentAutoDiscovered()));
}
// Only the flag is shown: stored "5" reads 1 because its bit zero is set, and "4" reads 0.
std::string show(SharePointDocProperty& r) { return b(r.isContentAutoDiscovered()); }
std::string show(SybaseProperty& r)
{
    return join(r.getDatabaseId(), r.getDatabaseSize(), r.getCreationTime(), r.getOptions(), r.getOptions2(),
                r.getsystemFlags(), r.getStatus(), r.getStatus2(), r.getdbRecoveryOrder(), r.getOwner(),
                r.getRestoreTime(), b(r.isContentAutoDiscovered()));
}
std::string show(SybaseIQProperty& r) { return join(r.getfield(), r.getPath(), r.getSegmentType(), r.getDBsize()); }
std::string show(MSSQLDBProperty& r) { return join(r.getDBId(), b(r.isContentAutoDiscovered())); }
std::string show(MSSQLFFGProperty& r)
{
    return join(r.getFileId(), r.getFileGroupId(), b(r.isFileType()), b(r.isContentAutoDiscovered()));
}
std::string show(MySqlProperty& r)
{
    return join(r.getDatabaseSize(), r.getCreationTime(), b(r.isContentAutoDiscovered()));
}
std::string show(PostgreSqlProperty& r) { return join(r.getDatabaseSize(), r.getCreationTime()); }
std::string show(VirtualServerProperty& r)
{
    return join(r.getGuestOS(), r.getESXserverName(), b(r.isConfigured()), b(r.isContentAutoDiscovered()));
}
std::string show(DAGMemberServerProperty& r)
{
    return join(b(r.isSelectedForDAGClient()), b(r.isExchDBPlxInstalled()));
}
std::string show(DAGDBProperty& r) { return r.getAssociatedServer(); }
std::string show(CloudConnectorProperty& r)
{
    return join(b(r.isAutoDiscovered()), b(r.isEnterpriseBackupSet()), r.getProvider(), r.getDomainName(),
                r.getAdminUserName());
}

// Rewrites the record through one setter, giving back the value just read.
void rewrite(LotusNotesDocProperty& r) { r.setLinks(r.getLinks()); }
// Giving back the value just read changes no attribute, yet the setter writes the whole text
// again, so printed shows the canonical form of what was read.
void rewrite(LotusNotesDBProperty& r) { r.setDBIID(r.getDBIID()); }
void rewrite(ExchangeMBoxProperty& r) { r.setStoreName(r.getStoreName()); }
void rewrite(ExchangeDBProperty& r) { r.setForceFullOnNextBackup(r.isForceFullOnNextBackup()); }
void rewrite(SharePointDBProperty& r) { r.setPrefix(r.getPrefix()); }
void rewrite(SharePointV2DBProperty& r) { r.setLogPath(r.getLogPath()); }
void rewrite(SharePointDocProperty& r) { r.setContentAutoDiscovered(); }  // its only setter
void rewrite(SybaseProperty& r) { r.setOwner(r.getOwner()); }
void rewrite(SybaseIQProperty& r) { r.setDBSize(r.getDBsize()); }
void rewrite(MSSQLDBProperty& r) { r.setDBId(r.getDBId()); }
void rewrite(MSSQLFFGProperty& r) { r.setFileType(r.isFileType()); }
void rewrite(MySqlProperty& r) { r.setCreationTime(r.getCreationTime()); }
void rewrite(PostgreSqlProperty& r) { r.setDatabaseSize(r.getDatabaseSize()); }
void rewrite(VirtualServerProperty& r) { r.setConfigured(r.isConfigured()); }
// The one setter takes both flags, so both are passed back as read.
void rewrite(DAGMemberServerProperty& r) { r.setvalues(r.isSelectedForDAGClient(), r.isExchDBPlxInstalled()); }
void rewrite(DAGDBProperty& r) { r.setAssociatedServer(r.getAssociatedServer()); }
void rewrite(CloudConnectorProperty& r) { r.setProvider(r.getProvider()); }

struct Case {
    std::string label;
    int type;
    std::string text;     // the value text given
    std::string fields;   // what the getters read from it
    std::string printed;  // the value text after a setter rewrote the record
    // show and rewrite cast the base record to the class of the case, so they are valid only after
    // readAndRewrite has checked the type code.
    std::function<std::string(ApplProperty&)> show;
    std::function<void(ApplProperty&)> rewrite;
    std::function<Record()> fromFields;  // a record built from the same fields, or none
};

// Lets gtest print a case by its label instead of by its bytes.
std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.label; }

template <class R>
Case record(std::string label, int type, std::string text, std::string fields, std::string printed,
            std::function<R()> make = {})
{
    // The lambdas cast to R without a check; a case with a wrong type code fails the type-code
    // assertion before they run.
    Case c{std::move(label), type, std::move(text), std::move(fields), std::move(printed),
           [](ApplProperty& p) { return show(static_cast<R&>(p)); },
           [](ApplProperty& p) { rewrite(static_cast<R&>(p)); }, {}};
    // With no maker, fromFields stays empty and the fields-constructor test skips the case.
    if (make)
        c.fromFields = [make] { return Record(new R(make())); };
    return c;
}

// A stored text: read it, write it back unchanged, and (where given) build it from fields.
template <class R>
Case stored(std::string label, int type, const std::string& text, std::string fields, std::function<R()> make = {})
{
    // A stored text must survive a read and a rewrite byte for byte, so the printed text is the
    // given one.
    return record<R>(std::move(label), type, text, std::move(fields), text, std::move(make));
}

LN_DBIID dbiid(long a, long b, long c, long d) { return LN_DBIID{a, b, c, d}; }

// In these texts a blank inside an attribute is written "+1" and a plus "+2". An empty text
// attribute is the word "nothing" in most records, but "`" for the Sybase owner and the SybaseIQ
// texts. A flags word is read for bit zero only, yet its other bits are written back unchanged:
// the 6 in ExchangeDbEscapes reads 0 and still prints 6.
const std::vector<Case> kStoredTexts = {
    stored<LotusNotesDocProperty>(
        "NotesDoc", 101, "Sales+1Mail nothing mail/sales.nsf nothing 1 1 RID-17 Sales/Org1",
        "Sales Mail||mail/sales.nsf||1|1|RID-17|Sales/Org1",
        [] { return LotusNotesDocProperty("p", "Sales Mail", "", "mail/sales.nsf", "", true, 1, "RID-17", "Sales/Org1"); }),
    stored<LotusNotesDocProperty>("NotesDocEmpty", 101, "nothing nothing nothing nothing 0 0 nothing nothing",
                                  "||||0|0||",
                                  [] { return LotusNotesDocProperty("p", "", "", "", "", false, 0, "", ""); }),
    stored<LotusNotesDBProperty>("NotesDb", 102, "Team+1Db 1:2:3:-4 nothing 0 0", "Team Db|1:2:3:-4||0|0",
                                 [] { return LotusNotesDBProperty("p", "Team Db", dbiid(1, 2, 3, -4), "", false, 0); }),
    stored<ExchangeMBoxProperty>("Mailbox", 111,
                                 "Sales+1Team sales nothing Sales+1Team 1 First+1Storage+1Group guid-01 1",
                                 "Sales Team|sales||Sales Team|1|First Storage Group|guid-01|1", [] {
                                     return ExchangeMBoxProperty("p", "Sales Team", "sales", "", "Sales Team", true,
                                                                 "First Storage Group", "guid-01", 1);
                                 }),
    // Text order differs from member order: flag second, paths after it.
    stored<ExchangeDBProperty>("ExchangeDb", 112, "Main+1store 0 /data/priv1.edb /logs 1",
                               "Main store|0|/data/priv1.edb|/logs|1",
                               [] { return ExchangeDBProperty("s", "Main store", false, "/data/priv1.edb", "/logs", 1); }),
    stored<ExchangeDBProperty>("ExchangeDbEscapes", 112, "a+1b+2c 1 /data/mail+1store/priv1.edb nothing 6",
                               "a b+c|1|/data/mail store/priv1.edb||0", [] {
                                   // The last argument is the whole flags word, so 6 is written as
                                   // given and reads as not auto-discovered.
                                   return ExchangeDBProperty("s", "a b+c", true, "/data/mail store/priv1.edb", "", 6);
                               }),
    stored<SharePointDBProperty>("SharePointDb", 113, "WSS 1 /sp/content+1db.mdf nothing 0",
                                 "WSS|1|/sp/content db.mdf||0",
                                 [] { return SharePointDBProperty("w", "WSS", true, "/sp/content db.mdf", "", 0); }),
    stored<SharePointDocProperty>("SharePointDoc", 114, "5", "1", [] {
        // This record is built empty and given its flags word through setValue.
        SharePointDocProperty r("d", 0, "");
        r.setValue(5);
        return r;
    }),
    stored<SharePointV2DBProperty>("SharePointV2Db", 115, "nothing 0 /sp/db.mdf /sp/db.ldf 0", "|0|/sp/db.mdf|/sp/db.ldf|0",
                                   [] { return SharePointV2DBProperty("d", "", false, "/sp/db.mdf", "/sp/db.ldf", 0); }),
    // Text order is neither member order nor setValue order.
    stored<SybaseProperty>("Sybase", 116, "5 2048 1000 11 12 13 14 15 16 db+1owner+21 17 3",
                           "5|2048|1000|11|12|13|14|15|16|db owner+1|17|1",
                           [] { return SybaseProperty(5, "n", "db owner+1", 2048, 1000, 11, 12, 14, 15, 13, 16, 17, 3); }),
    stored<SybaseProperty>("SybaseOwnerSa", 116, "5 2048 1000 0 0 0 12 0 1 sa 0 1", "5|2048|1000|0|0|0|12|0|1|sa|0|1",
                           [] { return SybaseProperty(5, "n", "sa", 2048, 1000, 0, 0, 12, 0, 0, 1, 0, 1); }),
    stored<SybaseProperty>("SybaseEmptyOwner", 116, "1 2 3 4 5 6 7 8 9 ` 10 0", "1|2|3|4|5|6|7|8|9||10|0",
                           [] { return SybaseProperty(1, "n", "", 2, 3, 4, 5, 7, 8, 6, 9, 10, 0); }),
    stored<SybaseProperty>("SybaseBackquoteOwner", 116, "1 2 3 4 5 6 7 8 9 ``x 10 0", "1|2|3|4|5|6|7|8|9|`x|10|0",
                           [] { return SybaseProperty(1, "n", "`x", 2, 3, 4, 5, 7, 8, 6, 9, 10, 0); }),
    stored<MSSQLDBProperty>("SqlDb", 118, "7 1", "7|1", [] {
        // The id is passed as a named unsigned long; the next case stores 18446744073709551615,
        // which needs a 64-bit unsigned long.
        unsigned long id = 7;
        return MSSQLDBProperty("n", id, 1);
    }),
    stored<MSSQLDBProperty>("SqlDbLargestId", 118, "18446744073709551615 0", "18446744073709551615|0", [] {
        unsigned long id = ~0UL;
        return MSSQLDBProperty("n", id, 0);
    }),
    stored<MSSQLFFGProperty>("SqlFile", 119, "1 2 1 0", "1|2|1|0", [] { return MSSQLFFGProperty("n", 1, 2, true, 0); }),
    // MySQL and PostgreSQL: size before creation time, one trailing blank.
    stored<MySqlProperty>("MySql", 120, "4096 1000 1 ", "4096|1000|1", [] { return MySqlProperty("n", 4096, 1000, 1); }),
    stored<VirtualServerProperty>("VirtualServer", 121, "Windows+110 nothing 1 1", "Windows 10||1|1",
                                  [] { return VirtualServerProperty("guid", "Windows 10", "", true, 1); }),
    stored<PostgreSqlProperty>("PostgreSql", 122, "4096 1000 ", "4096|1000",
                               [] { return PostgreSqlProperty("n", 4096, 1000); }),
    stored<SybaseIQProperty>("SybaseIq", 123, "3 /iq/main+11.iq MAIN 1024", "3|/iq/main 1.iq|MAIN|1024",
                             [] { return SybaseIQProperty(3, "n", "/iq/main 1.iq", "MAIN", 1024); }),
    stored<SybaseIQProperty>("SybaseIqEmptyTexts", 123, "3 ` ` 1024", "3|||1024",
                             [] { return SybaseIQProperty(3, "n", "", "", 1024); }),
    stored<DAGMemberServerProperty>("DagMember", 125, "1 0", "1|0", [] { return DAGMemberServerProperty("n", true, false); }),
    // The DAG database record writes its text unencoded, and nothing for an empty one.
    stored<DAGDBProperty>("DagDb", 126, "SRV1", "SRV1", [] { return DAGDBProperty("n", "SRV1"); }),
    stored<DAGDBProperty>("DagDbEmpty", 126, "", "", [] { return DAGDBProperty("n", ""); }),
    stored<CloudConnectorProperty>("CloudConnector", 134, "1 0 3 corp nothing", "1|0|3|corp|",
                                   [] { return CloudConnectorProperty(134, "acct", true, false, 3, "corp", ""); }),
};

// Texts the readers must tolerate, and the canonical text one rewrite makes of them. Missing
// components read as empty or 0 and the rewrite fills them in, and extra ones are dropped. A flags
// word that is not a number reads 0, while the Notes backed-up flag and the cloud flag read any
// non-empty text but "0" as true, as "d" and "x" show. The Notes id is padded or cut to four
// parts. The SharePoint document rewrite sets bit zero, so 6 prints 7 and the empty text prints 1.
// The DAG database record reads one decoded word and writes it unencoded.
const std::vector<Case> kMalformedTexts = {
    record<LotusNotesDocProperty>("NotesDocEmptyText", 101, "", "||||0|0||",
                                  "nothing nothing nothing nothing 0 0 nothing nothing"),
    record<LotusNotesDocProperty>("NotesDocBadFlags", 101, "a b c d 1 abc e f", "a|b|c|d|1|0|e|f", "a b c d 1 0 e f"),
    record<LotusNotesDocProperty>("NotesDocExtraComponent", 101, "a b c d 0 1 e f g", "a|b|c|d|0|1|e|f",
                                  "a b c d 0 1 e f"),
    record<LotusNotesDocProperty>("NotesDocAdjacentBlanks", 101, "a  b c d 1 1 e", "a||b|c|1|1|1|e",
                                  "a nothing b c 1 1 1 e"),
    record<LotusNotesDocProperty>("NotesDocTruncatedEscape", 101, "Sales+ x+ x x 0 0 x x+", "Sales+|x+|x|x|0|0|x|x+",
                                  "Sales+2 x+2 x x 0 0 x x+2"),
    record<LotusNotesDocProperty>("NotesDocNothingWord", 101, "nothing `nothing ` x 0 0 x x", "|||x|0|0|x|x",
                                  "nothing nothing nothing x 0 0 x x"),
    record<LotusNotesDBProperty>("NotesDbShortId", 102, "T 7:8 L 1 0", "T|7:8:0:0|L|1|0", "T 7:8:0:0 L 1 0"),
    record<LotusNotesDBProperty>("NotesDbLongId", 102, "T 1:2:3:4:5:6:7 L 0 0", "T|1:2:3:4|L|0|0", "T 1:2:3:4 L 0 0"),
    record<LotusNotesDBProperty>("NotesDbBadIdPiece", 102, "T x::3 L 0 0", "T|0:0:3:0|L|0|0", "T 0:0:3:0 L 0 0"),
    record<ExchangeMBoxProperty>("MailboxThreeComponents", 111, "a b c", "a|b|c||0|||0",
                                 "a b c nothing 0 nothing nothing 0"),
    record<ExchangeDBProperty>("ExchangeDbFlagWords", 112, "d false p l 1x", "d|0|p|l|1", "d 0 p l 1"),
    record<SharePointDocProperty>("SharePointDocExtra", 114, "6 9", "0", "7"),
    record<SharePointDocProperty>("SharePointDocEmpty", 114, "", "0", "1"),
    record<SharePointDocProperty>("SharePointDocBitTwo", 114, "4", "0", "5"),
    record<SybaseProperty>("SybaseEmptyText", 116, "", "0|0|0|0|0|0|0|0|0||0|0", "0 0 0 0 0 0 0 0 0 ` 0 0"),
    record<SybaseProperty>("SybaseOneComponent", 116, "5", "5|0|0|0|0|0|0|0|0||0|0", "5 0 0 0 0 0 0 0 0 ` 0 0"),
    record<SybaseProperty>("SybaseThirteenComponents", 116, "1 2 3 4 5 6 7 8 9 o 10 0 99", "1|2|3|4|5|6|7|8|9|o|10|0",
                           "1 2 3 4 5 6 7 8 9 o 10 0"),
    record<SybaseProperty>("SybaseOwnerNothing", 116, "1 2 3 4 5 6 7 8 9 nothing 10 0", "1|2|3|4|5|6|7|8|9||10|0",
                           "1 2 3 4 5 6 7 8 9 ` 10 0"),
    record<SybaseIQProperty>("SybaseIqTwoComponents", 123, "3 /p", "3|/p||0", "3 /p ` 0"),
    record<MSSQLDBProperty>("SqlDbThreeComponents", 118, "7 1 9", "7|1", "7 1"),
    record<MSSQLDBProperty>("SqlDbNotNumbers", 118, "x y", "0|0", "0 0"),
    record<MSSQLFFGProperty>("SqlFileTrue", 119, "1 2 true 0", "1|2|1|0", "1 2 1 0"),
    record<MSSQLFFGProperty>("SqlFileGroupFalse", 119, "1 2 false 1", "1|2|0|1", "1 2 0 1"),
    record<MySqlProperty>("MySqlNoTrailingBlank", 120, "4096 1000", "4096|1000|0", "4096 1000 0 "),
    record<MySqlProperty>("MySqlNothingNumber", 120, "nothing 1000 0 ", "0|1000|0", "0 1000 0 "),
    record<PostgreSqlProperty>("PostgreSqlNoTrailingBlank", 122, "4096 1000", "4096|1000", "4096 1000 "),
    record<VirtualServerProperty>("VirtualServerThreeComponents", 121, "a b 1", "a|b|1|0", "a b 1 0"),
    record<VirtualServerProperty>("VirtualServerNothingWord", 121, "nothing `nothing 0 5", "||0|1",
                                  "nothing nothing 0 5"),
    record<DAGMemberServerProperty>("DagMemberEmpty", 125, "", "0|0", "0 0"),
    record<DAGDBProperty>("DagDbBlank", 126, "a b", "a", "a"),
    record<DAGDBProperty>("DagDbNothingWord", 126, "nothing", "", ""),
    record<DAGDBProperty>("DagDbEscaped", 126, "a+1b", "a b", "a b"),
    record<CloudConnectorProperty>("CloudConnectorOneWord", 135, "x", "1|0|0||", "1 0 0 nothing nothing"),
};

// Two fixtures over the same Case type, one per table, so the reports keep stored and malformed
// texts apart.
class StoredText : public ::testing::TestWithParam<Case> {};
class MalformedText : public ::testing::TestWithParam<Case> {};

// Reads the record that each maker makes for a case, as the class of the
// case, then rewrites it. A record of another class would not read the
// fields (nor pass the sanitizers).
void readAndRewrite(const Case& c)
{
    // Id 0 throughout; the id each type code keeps is checked where the builder is tested on its
    // own.
    Record made[] = {Record(buildCompoundProperty("prop", c.type, c.text, 0)),
                     Record(PropertyBuilder().build("prop", c.type, c.text, 0))};
    for (Record& r : made) {
        ASSERT_NE(r.get(), nullptr);
        ApplProperty& rec = *r;
        // Fatal, since the casts in show and rewrite hold only for a record of the case's class.
        ASSERT_EQ(rec.getType(), c.type);
        EXPECT_EQ(c.show(rec), c.fields);
        // Getters must not normalise the stored text, even for a malformed one.
        EXPECT_EQ(rec.getValueString(), c.text) << "a read leaves the stored text alone";
        c.rewrite(rec);
        // For stored texts this is the given text again; for malformed ones it is the canonical
        // form.
        EXPECT_EQ(rec.getValueString(), c.printed);
    }
}

TEST_P(StoredText, ReadsAndWritesBackTheSameText)
{
    readAndRewrite(GetParam());
}

TEST_P(StoredText, FieldsConstructorWritesTheText)
{
    const Case& c = GetParam();
    // Cases without a maker have no fields constructor to check.
    if (!c.fromFields)
        return;
    Record r = c.fromFields();
    EXPECT_EQ(r->getValueString(), c.text);
    // The fields constructors take no id, so each record starts at id 0.
    EXPECT_EQ(r->getPropId(), 0u);
    EXPECT_EQ(c.show(*r), c.fields);
}

TEST_P(MalformedText, ReadsAsFarAsItGoes)
{
    readAndRewrite(GetParam());
}

// gtest accepts only letters, digits and underscores in parameter names, and each label must be
// unique.
std::string caseName(const ::testing::TestParamInfo<Case>& info) { return info.param.label; }

INSTANTIATE_TEST_SUITE_P(AllRecords, StoredText, ::testing::ValuesIn(kStoredTexts), caseName);
INSTANTIATE_TEST_SUITE_P(AllRecords, MalformedText, ::testing::ValuesIn(kMalformedTexts), caseName);

// ---------------------------------------------------------------- members follow the text

TEST(CompoundRecords, EveryAccessorReadsTheCurrentText)
{
    // Getters parse the value text at each call rather than a copy taken at construction, so
    // replacing the text through the base setter changes what getOptions returns.
    SybaseProperty r("db", "1 2 3 4 5 6 7 8 9 o 10 0");
    EXPECT_EQ(r.getOptions(), 4);
    // Qualified so that the text setter of the base class runs, not the SybaseProperty setValue
    // that hides it.
    r.ApplProperty::setValue("1 2 3 40 5 6 7 8 9 o 10 0");
    EXPECT_EQ(r.getOptions(), 40);
}

TEST(CompoundRecords, SetterChangesOneComponentOnly)
{
    SybaseProperty r("db", "1 2 3 4 5 6 7 8 9 o 10 6");
    // Options2 is the fifth component, and only that component changes.
    r.setOptions2(99);
    EXPECT_EQ(r.getValueString(), "1 2 3 4 99 6 7 8 9 o 10 6");
    // The setter sets bit zero of the flags word: 6 becomes 7.
    r.setContentAutoDiscovered();  // other bits of the flags word stay
    EXPECT_EQ(r.getValueString(), "1 2 3 4 99 6 7 8 9 o 10 7");

    SybaseProperty one("db", "5");
    // A one-component text is first completed with zeros and the empty owner "`", then the
    // creation time is placed third.
    one.setCreationTime(7);
    EXPECT_EQ(one.getValueString(), "5 0 7 0 0 0 0 0 0 ` 0 0");

    CloudConnectorProperty cloud("acct", 134, "0 1 2 dom admin+1x", 0);
    // The escaped admin name "admin+1x" is written back exactly as it was read.
    cloud.setProvider(9);
    EXPECT_EQ(cloud.getValueString(), "0 1 9 dom admin+1x");
}

// One setter applied to a stored text: the whole text is written again in its
// canonical form.
struct SetterCase {
    std::string label;
    int type;
    std::string text;
    std::function<void(ApplProperty&)> set;
    std::string written;
};

// Wraps a setter on R as one on the base record; the cast holds because each case builds its
// record from the type code of R.
template <class R>
SetterCase setter(std::string label, int type, std::string text, std::function<void(R&)> set, std::string written)
{
    return {std::move(label), type, std::move(text), [set](ApplProperty& p) { set(static_cast<R&>(p)); },
            std::move(written)};
}

TEST(CompoundRecords, SetterRewritesTheWholeText)
{
    // Each text is first completed or normalised, as in the malformed cases: "7:8" becomes
    // "7:8:0:0", a missing MySQL flags word becomes "1 " after setContentAutoDiscovered, and "Win
    // esx 1 1" gets "nothing" for the emptied guest. The Sybase owner "nothing" is written as the
    // bare word, and the DAG database server is written without escapes.
    const SetterCase cases[] = {
        setter<LotusNotesDocProperty>("NotesDocUnparsedFlags", 101, "a b c d 1 abc e f",
                                      [](auto& r) { r.setContentAutoDiscovered(); }, "a b c d 1 1 e f"),
        setter<LotusNotesDBProperty>("NotesDbBackedUp", 102, "Team+1Db 7:8 nothing 0 0",
                                     [](auto& r) { r.setDBbackedUp(true); }, "Team+1Db 7:8:0:0 nothing 1 0"),
        setter<ExchangeMBoxProperty>("MailboxConfigured", 111, "a b c", [](auto& r) { r.setConfigured(true); },
                                     "a b c nothing 1 nothing nothing 0"),
        setter<ExchangeDBProperty>("ExchangeDbForceFull", 112, "Main+1store 0 /data/priv1.edb /logs 1",
                                   [](auto& r) { r.setForceFullOnNextBackup(true); },
                                   "Main+1store 1 /data/priv1.edb /logs 1"),
        setter<SharePointDBProperty>("SharePointDbAutoDiscovered", 113, "WSS 1 /sp/content+1db.mdf nothing 0",
                                     [](auto& r) { r.setContentAutoDiscovered(); },
                                     "WSS 1 /sp/content+1db.mdf nothing 1"),
        setter<SharePointV2DBProperty>("SharePointV2DbDataType", 115, "nothing 0 /sp/db.mdf /sp/db.ldf 0",
                                       [](auto& r) { r.setDataType("Content DB"); },
                                       "Content+1DB 0 /sp/db.mdf /sp/db.ldf 0"),
        setter<SybaseProperty>("SybaseOwnerNothingWord", 116, "", [](auto& r) { r.setOwner("nothing"); },
                               "0 0 0 0 0 0 0 0 0 nothing 0 0"),
        setter<SybaseProperty>("SybaseOwnerEscapes", 116, "", [](auto& r) { r.setOwner("db owner+1"); },
                               "0 0 0 0 0 0 0 0 0 db+1owner+21 0 0"),
        setter<SybaseIQProperty>("SybaseIqSize", 123, "3 /p", [](auto& r) { r.setDBSize(9); }, "3 /p ` 9"),
        setter<MSSQLFFGProperty>("SqlFileType", 119, "1 2 0 0", [](auto& r) { r.setFileType(true); }, "1 2 1 0"),
        setter<MySqlProperty>("MySqlAutoDiscovered", 120, "4096 1000", [](auto& r) { r.setContentAutoDiscovered(); },
                              "4096 1000 1 "),
        setter<PostgreSqlProperty>("PostgreSqlCreation", 122, "4096 1000", [](auto& r) { r.setCreationTime(5); },
                                   "4096 5 "),
        setter<VirtualServerProperty>("VirtualServerEmptyGuest", 121, "Win esx 1 1", [](auto& r) { r.setGuestOS(""); },
                                      "nothing esx 1 1"),
        setter<DAGDBProperty>("DagDbServerWithBlank", 126, "", [](auto& r) { r.setAssociatedServer("a b+1"); },
                              "a b+1"),
        setter<CloudConnectorProperty>("CloudConnectorAdmin", 135, "1 0 3 corp nothing",
                                       [](auto& r) { r.setAdminUserName("dom admin"); }, "1 0 3 corp dom+1admin"),
    };
    for (const SetterCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Built through the builder, so the record has the class of its type code, which the cast
        // in set relies on.
        Record r(buildCompoundProperty("prop", c.type, c.text, 0));
        ASSERT_NE(r.get(), nullptr);
        c.set(*r);
        EXPECT_EQ(r->getValueString(), c.written);
    }
}

// A text attribute holding a NUL byte is written whole: the record's value
// holds the byte, so that every property write refuses the record instead of
// storing the attribute cut at the NUL.
struct TextSetterCase {
    std::string label;
    int type;
    std::function<void(ApplProperty&, const std::string&)> set;
};

// Takes a member pointer, so one table covers every text setter of every record.
template <class R>
TextSetterCase textSetter(std::string label, int type, void (R::*set)(const std::string&))
{
    return {std::move(label), type, [set](ApplProperty& p, const std::string& v) { (static_cast<R&>(p).*set)(v); }};
}

TEST(CompoundRecords, ATextAttributeHoldingANulByteIsWrittenWhole)
{
    using Doc = LotusNotesDocProperty;
    using NotesDb = LotusNotesDBProperty;
    using MBox = ExchangeMBoxProperty;
    using ExDb = ExchangeDBProperty;
    using SpDb = SharePointDBProperty;
    using SpV2 = SharePointV2DBProperty;
    const TextSetterCase cases[] = {
        textSetter<Doc>("NotesDocTitle", 101, &Doc::setDatabaseTitle),
        textSetter<Doc>("NotesDocView", 101, &Doc::setPreferredView),
        textSetter<Doc>("NotesDocPath", 101, &Doc::setRelativePath),
        textSetter<Doc>("NotesDocLinks", 101, &Doc::setLinks),
        textSetter<Doc>("NotesDocReplica", 101, &Doc::setReplicaId),
        textSetter<Doc>("NotesDocCanonical", 101, &Doc::setCanonicalName),
        textSetter<NotesDb>("NotesDbTitle", 102, &NotesDb::setDatabaseTitle),
        textSetter<NotesDb>("NotesDbLinks", 102, &NotesDb::setLinks),
        textSetter<MBox>("MailboxName", 111, &MBox::setMailBoxName),
        textSetter<MBox>("MailboxUser", 111, &MBox::setUserName),
        textSetter<MBox>("MailboxContainer", 111, &MBox::setContainer),
        textSetter<MBox>("MailboxDisplayName", 111, &MBox::setDisplayName),
        textSetter<MBox>("MailboxStore", 111, &MBox::setStoreName),
        textSetter<MBox>("MailboxGuid", 111, &MBox::setMailboxGUID),
        textSetter<ExDb>("ExchangeDbDescription", 112, &ExDb::setDescription),
        textSetter<ExDb>("ExchangeDbPath", 112, &ExDb::setDatabasePath),
        textSetter<ExDb>("ExchangeDbLogPath", 112, &ExDb::setLogPath),
        textSetter<SpDb>("SharePointDbPrefix", 113, &SpDb::setPrefix),
        textSetter<SpDb>("SharePointDbPath", 113, &SpDb::setDatabasePath),
        textSetter<SpDb>("SharePointDbLogPath", 113, &SpDb::setLogPath),
        textSetter<SpV2>("SharePointV2DataType", 115, &SpV2::setDataType),
        textSetter<SpV2>("SharePointV2Path", 115, &SpV2::setDatabasePath),
        textSetter<SpV2>("SharePointV2LogPath", 115, &SpV2::setLogPath),
        textSetter<SybaseProperty>("SybaseOwner", 116, &SybaseProperty::setOwner),
        textSetter<SybaseIQProperty>("SybaseIqPath", 123, &SybaseIQProperty::setPath),
        textSetter<SybaseIQProperty>("SybaseIqSegment", 123, &SybaseIQProperty::setSegmentType),
        textSetter<VirtualServerProperty>("VirtualServerGuest", 121, &VirtualServerProperty::setGuestOS),
        textSetter<VirtualServerProperty>("VirtualServerEsx", 121, &VirtualServerProperty::setESXserverName),
        textSetter<DAGDBProperty>("DagDbServer", 126, &DAGDBProperty::setAssociatedServer),
        textSetter<CloudConnectorProperty>("CloudConnectorDomain", 135, &CloudConnectorProperty::setDomainName),
        textSetter<CloudConnectorProperty>("CloudConnectorAdmin", 135, &CloudConnectorProperty::setAdminUserName),
    };
    // The length is given, since a NUL in the literal would otherwise end the string at "ab".
    const std::string withNul("ab\0cd", 5);
    for (const TextSetterCase& c : cases) {
        SCOPED_TRACE(c.label);
        Record r(buildCompoundProperty("prop", c.type, "", 0));
        ASSERT_NE(r.get(), nullptr);
        c.set(*r, withNul);
        // The five bytes hold no blank or plus, so their encoded form is the same bytes, and a
        // text cut at the NUL would lack "cd".
        EXPECT_NE(r->getValueString().find(withNul), std::string::npos) << "the attribute was cut";
    }
}

TEST(CompoundRecords, OnlyBitZeroMeansAutoDiscovered)
{
    // 2 has bit zero clear and 3 has it set; the rest of the word does not count.
    EXPECT_FALSE(MSSQLDBProperty("db", "1 2").isContentAutoDiscovered());
    EXPECT_TRUE(MSSQLDBProperty("db", "1 3").isContentAutoDiscovered());
}

TEST(CompoundRecords, MissingNumberKeepsItsFormerValueExceptInTheVirtualServerRecord)
{
    MySqlProperty mysql("db", "4096 1000 1 ");
    EXPECT_TRUE(mysql.isContentAutoDiscovered());
    // "5 6" has no flags component, so the flag keeps the value read from the former text, while
    // the size follows the new one.
    mysql.ApplProperty::setValue("5 6");
    EXPECT_TRUE(mysql.isContentAutoDiscovered());
    EXPECT_EQ(mysql.getDatabaseSize(), 5);

    VirtualServerProperty vm("guid", 121, "a b 1 1", 0);
    EXPECT_TRUE(vm.isContentAutoDiscovered());
    // Here a missing or non-numeric flags component reads false instead of keeping the former
    // value.
    vm.ApplProperty::setValue("a b 1");
    EXPECT_FALSE(vm.isContentAutoDiscovered());
    vm.ApplProperty::setValue("a b 1 1");
    EXPECT_TRUE(vm.isContentAutoDiscovered());
    vm.ApplProperty::setValue("a b 1 x");
    EXPECT_FALSE(vm.isContentAutoDiscovered());
}

TEST(CompoundRecords, NameGettersAndTextsDerivedFromNameOrValue)
{
    // These getters read the record's name, not its value text.
    EXPECT_STREQ(VirtualServerProperty("vm-guid", 121, "", 0).getVMguid(), "vm-guid");
    EXPECT_STREQ(ExchangeDBProperty("First SG", 0, "").getStoreName(), "First SG");
    EXPECT_EQ(SybaseIQProperty("space", "").getDataSpaceName(), "space");

    // The DAG database name is cut before the four characters "0x12" in the name text; a real byte
    // 0x12 cuts nothing.
    EXPECT_EQ(DAGDBProperty("DB10x12SRV", 0, "").getDBName(), "DB1");
    EXPECT_EQ(DAGDBProperty(std::string("DB1\x12SRV"), 0, "").getDBName(), "DB1\x12SRV");

    // The account user is the value text before "::"; without "::" the whole value is returned,
    // even a stored text.
    EXPECT_EQ(CloudConnectorProperty("acct", 134, "alice::more", 0).getEnterpriseAccountUser(), "alice");
    EXPECT_EQ(CloudConnectorProperty("acct", 134, "1 0 3 corp bob", 0).getEnterpriseAccountUser(), "1 0 3 corp bob");
}

TEST(CompoundRecords, FlagSettersOnlySetTrue)
{
    // The no-argument setters can only set a flag to 1; to clear it, setvalues or a fields
    // constructor must be used.
    DAGMemberServerProperty dag("srv", true, false);
    EXPECT_EQ(dag.getValueString(), "1 0");
    dag.setExchDBPlxInstalled();
    EXPECT_EQ(dag.getValueString(), "1 1");

    CloudConnectorProperty cloud(134, "acct", false, false, 2, "d", "a");
    cloud.setEnterpriseBackupSet();
    EXPECT_EQ(cloud.getValueString(), "0 1 2 d a");
}

TEST(CompoundRecords, SetValueWritesTheTextAndLeavesTheMembers)
{
    // setValue takes the fields and writes the encoded text: the blank becomes "+1" and the empty
    // log path becomes "nothing".
    ExchangeDBProperty r("s", 0, "");
    r.setValue("Main store", true, "/d", "", 1);
    EXPECT_EQ(r.getValueString(), "Main+1store 1 /d nothing 1");
    SharePointDocProperty doc("d", 0, "");
    doc.setValue(6);
    EXPECT_EQ(doc.getValueString(), "6");
    std::string text;
    // Negative parts keep their sign and parts are joined with colons in argument order.
    LotusNotesDBProperty::encodeDBIID(dbiid(-1, 0, 20, 3), text);
    EXPECT_EQ(text, "-1:0:20:3");
}

TEST(CompoundRecords, NotesCopiesDropTheIdOthersKeepIt)
{
    // The copy keeps value and pathname but not the id, which reads 0 after a copy of a record
    // with id 9.
    LotusNotesDocProperty doc("p", 101, "a b c d 1 1 e f");
    doc.setPropId(9);
    LotusNotesDocProperty docCopy(doc);
    EXPECT_EQ(docCopy.getPropId(), 0u);
    EXPECT_STREQ(docCopy.getValue(), "a b c d 1 1 e f");
    EXPECT_STREQ(docCopy.getPathname(), "p");

    LotusNotesDBProperty db("p", 102, "t 1:2:3:4 l 0 0");
    db.setPropId(9);
    EXPECT_EQ(LotusNotesDBProperty(db).getPropId(), 0u);

    // The two literals are split so that "b" is not read as a further hex digit of the escape.
    SymbolicLinkProperty link("entry", std::string("a\x15" "b"));
    link.setPropId(12);
    SymbolicLinkProperty linkCopy(link);
    // Unlike the Notes records, a symbolic-link copy keeps its id.
    EXPECT_EQ(linkCopy.getPropId(), 12u);
    SymbolicLinkProperty::List items;
    linkCopy.GetValue(items);
    EXPECT_EQ(items, (SymbolicLinkProperty::List{"a", "b"}));
}

// ---------------------------------------------------------------- Oracle RAC

using Numbers = OracleRACDBProperty::List;

// Entries are joined with "+", and each entry holds one number from each list, separated by
// blanks. The empty text has no entries, and numbers up to the largest unsigned long survive both
// directions.
TEST(OracleRACRecord, EntriesInBothDirections)
{
    struct Row {
        std::string text;
        Numbers first, second, third;
    } rows[] = {
        {"", {}, {}, {}},
        {"1 2 3", {1}, {2}, {3}},
        {"1 2 3+4 5 6", {1, 4}, {2, 5}, {3, 6}},
        {"18446744073709551615 0 7", {~0UL}, {0}, {7}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        OracleRACDBProperty fromText("rac", row.text);
        Numbers a{99}, b{99}, c{99};  // GetValue replaces what the lists held
        fromText.GetValue(a, b, c);
        EXPECT_EQ(a, row.first);
        EXPECT_EQ(b, row.second);
        EXPECT_EQ(c, row.third);
        EXPECT_EQ(OracleRACDBProperty("rac", row.first, row.second, row.third).getValueString(), row.text);
    }
}

TEST(OracleRACRecord, MalformedEntriesReadAsZeros)
{
    struct Row {
        std::string text;
        Numbers first, second, third;
    } rows[] = {
        {"+", {0, 0}, {0, 0}, {0, 0}},
        {"7", {7}, {0}, {0}},
        {"1 2 3 4", {1}, {2}, {3}},
        {"nothing x 5+", {0, 0}, {0, 0}, {5, 0}},
        {"1  3", {1}, {0}, {3}},
        {"1+1+2", {1, 1, 2}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        OracleRACDBProperty r("rac", row.text);
        Numbers a, b, c;
        // Read twice into the same lists: GetValue replaces their contents, so the second read
        // gives the same lists.
        r.GetValue(a, b, c);
        r.GetValue(a, b, c);
        EXPECT_EQ(a, row.first);
        EXPECT_EQ(b, row.second);
        EXPECT_EQ(c, row.third);
    }
}

TEST(OracleRACRecord, ListsOfUnequalLengthWriteOneEntryPerFirstElement)
{
    // Shorter second or third lists: the missing numbers are left empty and read back as 0.
    OracleRACDBProperty shortTail("rac", {1, 4}, {2}, {});
    // Each entry is "first second third"; a missing second or third number leaves its place empty,
    // giving "1 2 " and then "4  " after the "+".
    EXPECT_EQ(shortTail.getValueString(), "1 2 +4  ");
    Numbers a, b, c;
    shortTail.GetValue(a, b, c);
    EXPECT_EQ(a, (Numbers{1, 4}));
    EXPECT_EQ(b, (Numbers{2, 0}));
    EXPECT_EQ(c, (Numbers{0, 0}));

    OracleRACDBProperty shortFirst("rac", {1}, {2, 5}, {3, 6});
    // The first list sets the number of entries, so the extra numbers in the other lists are not
    // written.
    EXPECT_EQ(shortFirst.getValueString(), "1 2 3");
}

// ---------------------------------------------------------------- symbolic link

using Items = SymbolicLinkProperty::List;

TEST(SymbolicLinkRecord, ItemsInBothDirections)
{
    // Items are joined by byte 0x15, with no escaping: blanks, plus, backquote and the word
    // "nothing" pass through as is. A leading empty item is not written, an item holding the
    // separator reads back as two, and the empty text reads as no items.
    const std::string sep = "\x15";
    struct Row {
        Items written;
        std::string text;
        Items read;
    } rows[] = {
        {{}, "", {}},
        {{"a", "b"}, "a" + sep + "b", {"a", "b"}},
        {{"", "b"}, "b", {"b"}},
        {{""}, "", {}},
        {{"a", "", "b"}, "a" + sep + sep + "b", {"a", "", "b"}},
        {{"a", ""}, "a" + sep, {"a", ""}},
        {{"x" + sep + "y"}, "x" + sep + "y", {"x", "y"}},
        {{"nothing", "a b+1 `c"}, "nothing" + sep + "a b+1 `c", {"nothing", "a b+1 `c"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        SymbolicLinkProperty r("entry", row.written);
        EXPECT_EQ(r.getValueString(), row.text);
        EXPECT_EQ(r.getType(), 124);
        // The read replaces the "old" item rather than appending to it.
        Items items{"old"};
        SymbolicLinkProperty(std::string("entry"), row.text).GetValue(items);
        EXPECT_EQ(items, row.read);
    }
}

TEST(SymbolicLinkRecord, SetAssociationsReplacesTheItems)
{
    SymbolicLinkProperty r("entry", std::string("a"));
    // The former item "a" is gone: the text holds only the new items.
    r.setAssociations({"x", "y"});
    EXPECT_EQ(r.getValueString(), "x\x15y");
    Items items;
    r.GetValue(items);
    // A second read gives the same items, so GetValue does not append.
    r.GetValue(items);
    EXPECT_EQ(items, (Items{"x", "y"}));
}

}  // namespace
