// Peak memory of parsing the costliest message texts the limits let through.
// Each parse runs in a child process of its own, so that the peak resident
// size (getrusage) belongs to that one parse and to nothing else.
#include "QMMessageBase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define YK_MEMORY_IS_INSTRUMENTED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define YK_MEMORY_IS_INSTRUMENTED 1
#endif
#endif

namespace {

constexpr int kFamily = 30;
constexpr int kType = 4242;

long long peakResidentBytes()
{
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<long long>(usage.ru_maxrss) * 1024;
}

struct Measure {
    int status = -1;
    std::size_t size = 0;
    long long peak = 0;  // growth of the peak resident size: the text and its parse
};

// Builds a text in a child process and parses it there.
Measure measureInChild(const std::function<std::string()>& makeText)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        // Start from what the child holds now, not from what the test
        // program held before (freed heap and its high-water mark).
        ::malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        const long long base = peakResidentBytes();
        Measure result;
        {
            const std::string xml = makeText();
            QMMessageBase message(kFamily, kType);
            result.status = message.unserialize(xml);
            result.size = xml.size();
        }
        result.peak = peakResidentBytes() - base;
        ssize_t written = ::write(fds[1], &result, sizeof result);
        ::_exit(written == static_cast<ssize_t>(sizeof result) ? 0 : 1);
    }
    ::close(fds[1]);
    Measure result;
    ssize_t got = pid > 0 ? ::read(fds[0], &result, sizeof result) : -1;
    ::close(fds[0]);
    int wstatus = 0;
    if (pid > 0)
        ::waitpid(pid, &wstatus, 0);
    if (got != static_cast<ssize_t>(sizeof result) || !WIFEXITED(wstatus) || WEXITSTATUS(wstatus) != 0)
        return {};
    return result;
}

// A text of exactly the size limit: `items` items after `open` (the item
// maker appends item i), then the rest filled with one text field, as text
// costs the most memory per byte.
std::string fullText(const char* open, std::size_t items, const std::function<void(std::string&, std::size_t)>& item,
                     const char* close)
{
    const std::string fillOpen = "<str tag=\"4000000000\">", fillClose = "</str>", end = "</QMMessage>";
    std::string xml;
    xml.reserve(QMMessageBase::kMaxXmlBytes);
    xml += "<QMMessage>";
    xml += open;
    for (std::size_t i = 0; i < items; ++i)
        item(xml, i);
    xml += close;
    const std::size_t tail = fillOpen.size() + fillClose.size() + end.size();
    if (xml.size() + tail <= QMMessageBase::kMaxXmlBytes) {
        const std::size_t fill = QMMessageBase::kMaxXmlBytes - xml.size() - tail;
        xml += fillOpen;
        xml.append(fill, 'a');
        xml += fillClose;
    }
    xml += end;
    return xml;
}

TEST(XmlMessageMemory, PeakOfTheCostliestShapesStaysUnderEightTimesTheSize)
{
#ifdef YK_MEMORY_IS_INSTRUMENTED
    GTEST_SKIP() << "memory figures are meaningless under a sanitizer";
#endif
    const auto emptyText = [](std::string& xml, std::size_t) { xml += "<str/>"; };
    const auto field = [](std::string& xml, std::size_t i) {
        xml += "<str tag=\"";
        xml += std::to_string(i + 1);
        xml += "\"/>";
    };
    struct Shape {
        const char* what;
        const char* open;
        std::size_t items;
        std::function<void(std::string&, std::size_t)> item;
        const char* close;
        int status;
    };
    // The list of small texts of the first shape stops at the node limit;
    // fields are what costs the most memory per node.  Nodes: the root 1,
    // the filling text field 3, a field 2 (element and tag).
    const Shape shapes[] = {
        {"the size limit filled with a list of empty texts", "<strlist tag=\"1\">",
         (QMMessageBase::kMaxXmlBytes - 100) / 6, emptyText, "</strlist>", QM_ERR_TOO_MANY_NODES},
        {"fields at the node limit", "", (QMMessageBase::kMaxXmlNodes - 4) / 2, field, "", 0},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        const Measure m = measureInChild([&] { return fullText(shape.open, shape.items, shape.item, shape.close); });
        ASSERT_GT(m.size, 0u) << "the child failed";
        EXPECT_EQ(m.status, shape.status);
        EXPECT_EQ(m.size, QMMessageBase::kMaxXmlBytes);
        const double ratio = static_cast<double>(m.peak) / static_cast<double>(m.size);
        std::printf("%s: %.1f MiB, peak %.0f MB (%.2f times the size)\n", shape.what, m.size / 1048576.0,
                    m.peak / 1e6, ratio);
        EXPECT_LT(ratio, 8.0);
    }
}

} // namespace
