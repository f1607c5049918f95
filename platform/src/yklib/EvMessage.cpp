// Event messages: the container, the catalogue texts and information events.
#include "EvDebug.h"
#include "EvMessageContainer.h"
#include "EventCatalogue.h"
#include "YkForkGuard.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

EvMessageContainer& EvMessageContainer::operator<<(int value)
{
    const std::int32_t v = value;
    m_arguments.AddArgument(&v, ArgumentInfo::kInt32);
    return *this;
}

EvMessageContainer& EvMessageContainer::operator<<(std::int64_t value)
{
    m_arguments.AddArgument(&value, ArgumentInfo::kInt64);
    return *this;
}

// With clear false, the arguments already streamed in stay attached to the new id; with true they
// are dropped.
void EvMessageContainer::SetMessageID(int messageId, bool clear)
{
    m_messageId = messageId;
    if (clear) m_arguments.Clear();
}

namespace {

// Guards the map that catalogue() returns, and is registered with YkForkGuard under the
// kEventCatalogue rank.
std::mutex g_catalogueLock;
YkForkGuard g_catalogueLockAcrossFork(ykfork::kEventCatalogue, g_catalogueLock);
// The map is a function-local static, so it is built at first use and does not depend on the order
// in which globals are initialized.
std::map<int, std::string>& catalogue()
{
    static std::map<int, std::string> texts;
    return texts;
}
// Null until setInfoEventSink stores a callback; InfoEvent loads it atomically on each call, so
// another thread may swap it.
std::atomic<EvEvent::InfoEventSink> g_sink{nullptr};

// Texts no one has set at run time; %1 .. %9 stand for the arguments.
struct BuiltIn {
    unsigned int messageId;
    const char* text;
};
// expand looks here only when no run-time text exists for the id.
const BuiltIn kBuiltIn[] = {
    {0x07000125u,
     "File activity anomaly detected: %1activity seen. Modified files [%2], deleted files [%3], renamed files [%4], "
     "created files [%5]. Details: %6"},
    // Default mailbox quota warnings of the mail archiving agents.
    {0x1C000159u, "Your mailbox is approaching its size limit"},
    {0x1C00015Au,
     "Your mailbox is approaching the size limit set for it. Archive or delete items you no longer need to keep "
     "your mailbox below its limit."},
    {0x1C00015Bu, "Your mailbox is over its size limit"},
    {0x1C00015Cu,
     "Your mailbox has exceeded the size limit set for it. Archive or delete items to bring your mailbox back "
     "below its limit."},
};

// Each argument becomes text through std::to_string before expansion. Without any catalogue text,
// the id is printed in hex followed by the values: id 0x2A with arguments 5 and 7 gives "Event
// message 0x2a 5, 7".
std::string messageText(const EvMessageContainer& message)
{
    const ArgumentInfo& args = message.Arguments();
    std::vector<std::string> values;
    for (std::size_t i = 0; i < args.Count(); ++i) values.push_back(std::to_string(args.ValueAt(i)));
    std::string out;
    if (evcatalogue::expand(static_cast<unsigned int>(message.GetMessageID()), values, out)) return out;
    char head[48];
    std::snprintf(head, sizeof head, "Event message 0x%x", static_cast<unsigned>(message.GetMessageID()));
    out = head;
    for (std::size_t i = 0; i < values.size(); ++i) out += (i ? ", " : " ") + values[i];
    return out;
}

}  // namespace

// The text goes to the debug log with the event number, then to the sink if one is set, which gets
// the message itself; flags is ignored and the result is always 0.
int EvEvent::InfoEvent(const EvMessageContainer& message, long long eventNumber, int /*flags*/)
{
    EvDebug log;
    log.Debug("EVENT", "%lld %s", eventNumber, messageText(message).c_str());
    if (InfoEventSink sink = g_sink.load()) sink(message, eventNumber);
    return 0;
}

// Returns the bytes written, not counting the terminator; a null buffer or a zero size writes
// nothing and returns 0.
int EvEvent::evPrintf(const EvMessageContainer& message, char* buffer, std::size_t size, int /*flags*/)
{
    if (!buffer || size == 0) return 0;
    return evcatalogue::copyTerminated(messageText(message), buffer, size);
}

// An empty text erases the run-time entry, so the built-in text for that id, if any, applies
// again.
void EvEvent::setMessageText(int messageId, const std::string& text)
{
    std::lock_guard<std::mutex> lock(g_catalogueLock);
    if (text.empty())
        catalogue().erase(messageId);
    else
        catalogue()[messageId] = text;
}

void EvEvent::setInfoEventSink(InfoEventSink sink) { g_sink.store(sink); }

// The format is copied out under the lock, so substitution runs unlocked. %1..%9 map to
// args[0..8], a missing argument yields nothing, and a % before anything else stays literal:
// "a%2b" with one argument gives "ab", and "%10" reads as %1 followed by "0".
bool evcatalogue::expand(unsigned int messageId, const std::vector<std::string>& args, std::string& text)
{
    std::string format;
    {
        std::lock_guard<std::mutex> lock(g_catalogueLock);
        auto it = catalogue().find(static_cast<int>(messageId));
        if (it != catalogue().end()) format = it->second;
    }
    if (format.empty())
        for (const BuiltIn& entry : kBuiltIn)
            if (entry.messageId == messageId) format = entry.text;
    if (format.empty()) return false;
    text.clear();
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '%' && i + 1 < format.size() && format[i + 1] >= '1' && format[i + 1] <= '9') {
            const std::size_t n = static_cast<std::size_t>(format[i + 1] - '1');
            if (n < args.size()) text += args[n];
            ++i;
        } else {
            text += c;
        }
    }
    return true;
}

// For "hello" and size 4, n is 3 and the buffer gets "hel" plus a terminator; size must be
// non-zero, since size - 1 is used.
int evcatalogue::copyTerminated(const std::string& text, char* buffer, std::size_t size)
{
    const std::size_t n = text.size() < size ? text.size() : size - 1;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

unsigned long EvEvent::getLocaleId()
{
    // The event log of this platform writes English texts only.
    return kEnglishLocaleId;
}

// The raw catalogue text of a message (no arguments substituted), or null
// when the catalogue has none. Looked up by name through the library loader;
// the locale is accepted and every text is the English one. The text lives
// until the calling thread's next call.
extern "C" const char* EvGetTextRaw(unsigned int messageId, int /*localeId*/)
{
    // Each thread has its own buffer, so the pointer stays valid until that thread calls again;
    // with no arguments, every %1..%9 disappears from the text.
    thread_local std::string text;
    if (!evcatalogue::expand(messageId, {}, text)) return nullptr;
    return text.c_str();
}
