// The texts of a client, client-group or Korvel record beside its names: a
// write sends the whole record, and a reader that stops at a NUL byte would
// see another text than the one stored. A write whose record holds such a
// text is refused with YK_INVALID_DATA and "Invalid data." on the object
// before an interface object is fetched; the same write with an ordinary
// text reaches the back end.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "AppMgr/Client.h"
#include "AppMgr/ClientGroup.h"
#include "AppMgr/Korvel.h"
#include "ScriptableBackend.h"

namespace {

void* const kCtx = reinterpret_cast<void*>(0x7e);

// What a write answered and what it left on its object.
struct Outcome {
    int answer = -1;
    int stored = -1;
    std::string text;
};

template <class E>
Outcome outcomeOf(E& entity, int answer)
{
    return {answer, entity.getErrorCode(), entity.getErrorString()};
}

struct Case {
    const char* what;
    // Puts the text into a fresh object's record and runs the write.
    std::function<Outcome(const std::string& text)> write;
};

const Case kCases[] = {
    {"client description, create", [](const std::string& t) {
         YKClient c(9UL);
         c.setClientDescription(t);
         return outcomeOf(c, c.create(kCtx));
     }},
    {"client install directory, modify", [](const std::string& t) {
         YKClient c(9UL);
         c.setInstallDirectory(t, 4);
         return outcomeOf(c, c.modify(kCtx));
     }},
    {"client ZS host name, update", [](const std::string& t) {
         YKClient c(9UL);
         c.setZSHostname(t);
         return outcomeOf(c, c.update(kCtx));
     }},
    {"client job result directory, create", [](const std::string& t) {
         YKClient c(9UL);
         c.setjobResultDirectory(t);
         return outcomeOf(c, c.create(kCtx));
     }},
    {"client-group description, create", [](const std::string& t) {
         YKClientGroup g(3, "group");
         g.setDescription(t);
         return outcomeOf(g, g.create(kCtx));
     }},
    {"client-group description, update", [](const std::string& t) {
         YKClientGroup g(8UL);
         g.setDescription(t);
         return outcomeOf(g, g.update(kCtx));
     }},
    {"Korvel user name, update", [](const std::string& t) {
         YKKorvel k(4UL);
         k.setUserName(t);
         return outcomeOf(k, k.update(kCtx));
     }},
    {"Korvel user password, modify", [](const std::string& t) {
         YKKorvel k(4UL);
         k.setUserPassword(t);
         return outcomeOf(k, k.modify(kCtx));
     }},
    {"Korvel SMTP server, create", [](const std::string& t) {
         YKKorvel k(std::string("korvel"));
         k.setSMTPServerName(t);
         return outcomeOf(k, k.create(kCtx));
     }},
};

class RecordTextsTest : public tb::BackendTest {};

TEST_F(RecordTextsTest, ARecordTextHoldingANulByteRefusesTheWholeWrite)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        backend().reset();
        backend().install();
        const Outcome sent = c.write("text-one");
        EXPECT_EQ(sent.answer, 0);
        EXPECT_EQ(backend().calls().size(), 1u) << "an ordinary text is sent";

        backend().reset();
        backend().install();
        const Outcome refused = c.write(std::string("text\0one", 8));
        EXPECT_EQ(refused.answer, YK_INVALID_DATA);
        EXPECT_EQ(refused.stored, YK_INVALID_DATA);
        EXPECT_EQ(refused.text, "Invalid data.");
        EXPECT_TRUE(backend().calls().empty()) << "a call reached the back end";
        EXPECT_EQ(backend().created(), 0) << "an interface object was fetched";
    }
}

}  // namespace
