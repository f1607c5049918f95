// Events of the event log: arguments, formatting into a bounded buffer,
// raising, and the name of the client the process runs on.
#include "EvDebug.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "PlatformTestHome.h"

namespace {

// Event id passed to evPrintf and CriticalEvent; its catalogue text has six placeholders, which
// the six arguments added in the tests fill.
constexpr unsigned int kAnomalyEvent = 0x07000125u;

// Each test gets its own TempHome, so the default debug file that logText reads and the store that
// getClientName consults lie in a fresh directory.
class EvEventTest : public ::testing::Test {
protected:
    std::string logText() const { return readFile(EvGetDefaultDebugFileInstance()->getFilePath()); }
    TempHome home;
};

TEST_F(EvEventTest, ArgumentsFillTheCatalogueTextInOrderAndAreConsumed)
{
    EvEvent ev("Anomaly::report");
    // The module and category given here reappear in the critical log line as "module [2] category
    // [0x1893D9D1]", as the later test checks.
    ASSERT_EQ(ev.initialize(2, 0x1893D9D1ul, 0, nullptr, ""), 0);
    ev << "Created " << -7 << 2147483647 << 0 << 1 << "https://cs/adminconsole";
    EXPECT_EQ(ev.argumentCount(), 6u);
    char text[1024];
    // Prefilling with 'x' makes a missing terminator visible: the std::string built from text
    // would then run on into the x bytes.
    std::memset(text, 'x', sizeof text);
    // evPrintf returns the number of characters written, not counting the terminator, so n must
    // equal expected.size().
    const int n = ev.evPrintf(kAnomalyEvent, text, sizeof text, 0);
    const std::string expected =
        "File activity anomaly detected: Created activity seen. Modified files [-7], deleted files [2147483647], "
        "renamed files [0], created files [1]. Details: https://cs/adminconsole";
    EXPECT_EQ(std::string(text), expected);
    EXPECT_EQ(n, static_cast<int>(expected.size()));
    // Formatting consumes the arguments, so the second evPrintf below sees none.
    EXPECT_EQ(ev.argumentCount(), 0u);
    // Without arguments the placeholders stay empty.
    ev.evPrintf(kAnomalyEvent, text, sizeof text, 0);
    EXPECT_EQ(std::string(text).find("[-7]"), std::string::npos);
}

TEST_F(EvEventTest, ArgumentKinds)
{
    EvEvent ev;
    const unsigned char littleEndian[4] = {0x78, 0x56, 0x34, 0x12};
    // An int argument is read from four raw bytes. Text arguments take their string, and a null
    // text counts as empty.
    EXPECT_EQ(ev.addArgument(littleEndian, EV_ARG_INT), 0);
    EXPECT_EQ(ev.addArgument("text", EV_ARG_TEXT), 0);
    EXPECT_EQ(ev.addArgument(nullptr, EV_ARG_TEXT), 0);  // reads ""
    // An unknown kind code (7) and a null int are refused with a nonzero status, and they add
    // nothing to the output below.
    EXPECT_NE(ev.addArgument("x", 7), 0);
    EXPECT_NE(ev.addArgument(nullptr, EV_ARG_INT), 0);
    char text[64];
    // The id has no catalogue entry, so it is printed as eight hex digits, followed by the
    // accepted arguments separated by spaces.
    ev.evPrintf(0x01020304u, text, sizeof text, 0);  // not in the catalogue
    EXPECT_EQ(std::string(text), "Event [0x01020304] 305419896 text ");
}

TEST_F(EvEventTest, FormattingStaysInsideTheBuffer)
{
    struct Case {
        std::size_t size;
        int result;
        const char* text;
    };
    // Worked: size 6 leaves room for five characters and the terminator, giving "Event" and result
    // 5. The result counts the characters actually written, not the 18 the full text would need.
    const Case cases[] = {
        {1, 0, ""},
        {6, 5, "Event"},
        {19, 18, "Event [0x00000009]"},
        {64, 18, "Event [0x00000009]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        EvEvent ev;
        char buffer[80];
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(ev.evPrintf(9, buffer, c.size, 0), c.result);
        EXPECT_EQ(std::string(buffer), c.text);
        // buffer[c.size] is the first byte outside the given size and must keep its 'x'.
        EXPECT_EQ(buffer[c.size], 'x');  // nothing written behind the buffer
    }
    EvEvent ev;
    // A null buffer or a zero size returns -1 before anything is written.
    EXPECT_EQ(ev.evPrintf(9, nullptr, 10, 0), -1);
    char one[1] = {'x'};
    EXPECT_EQ(ev.evPrintf(9, one, 0, 0), -1);
    EXPECT_EQ(one[0], 'x');
}

TEST_F(EvEventTest, ACriticalEventIsWrittenUnderTheEventsName)
{
    EvEvent ev("setFileActivityAnomaly");
    ev.initialize(2, 0x1893D9D1ul, 0, nullptr, "");
    ev << "Deleted " << 1 << 2 << 3 << 4 << "/adminconsole";
    // CriticalEvent returns 0 and, like evPrintf, leaves no arguments behind.
    EXPECT_EQ(ev.CriticalEvent(kAnomalyEvent, 0, 0), 0);
    EXPECT_EQ(ev.argumentCount(), 0u);
    const std::string log = logText();
    const std::size_t at = log.find("Critical event [0x07000125] module [2] category [0x1893D9D1]: "
                                    "File activity anomaly detected: Deleted activity seen.");
    ASSERT_NE(at, std::string::npos);
    // lineStart is the newline before the match, or 0 when the match is on the first line. head
    // spans from there to the message, and the level and the event's name must appear in it.
    const std::size_t lineStart = log.rfind('\n', at) == std::string::npos ? 0 : log.rfind('\n', at);
    const std::string head = log.substr(lineStart, at - lineStart);
    EXPECT_NE(head.find("CRITICAL"), std::string::npos);
    EXPECT_NE(head.find("setFileActivityAnomaly"), std::string::npos);
}

TEST_F(EvEventTest, TheClientNameComesFromTheStoreElseTheHost)
{
    char host[256] = {};
    // Passing size - 1 keeps the zero-filled last byte, so host stays terminated even if the name
    // is cut.
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    EXPECT_EQ(EvDebug::getClientName(), host);
    home.writeStore("[Base]\nsClientName=fs-client-3\n");
    // The second call sees the newly written store, so the name is not fixed by the first call.
    EXPECT_EQ(EvDebug::getClientName(), "fs-client-3");
}

}  // namespace
