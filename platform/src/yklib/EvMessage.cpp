// Event messages: the container, the catalogue texts and information events.
#include "EvDebug.h"
#include "EvMessageContainer.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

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

void EvMessageContainer::SetMessageID(int messageId, bool clear)
{
    m_messageId = messageId;
    if (clear) m_arguments.Clear();
}

namespace {

std::mutex g_catalogueLock;
std::map<int, std::string>& catalogue()
{
    static std::map<int, std::string> texts;
    return texts;
}
std::atomic<EvEvent::InfoEventSink> g_sink{nullptr};

std::string messageText(const EvMessageContainer& message)
{
    const ArgumentInfo& args = message.Arguments();
    std::string format;
    {
        std::lock_guard<std::mutex> lock(g_catalogueLock);
        auto it = catalogue().find(message.GetMessageID());
        if (it != catalogue().end()) format = it->second;
    }
    std::string out;
    if (format.empty()) {
        char head[48];
        std::snprintf(head, sizeof head, "Event message 0x%x", static_cast<unsigned>(message.GetMessageID()));
        out = head;
        for (std::size_t i = 0; i < args.Count(); ++i) out += (i ? ", " : " ") + std::to_string(args.ValueAt(i));
        return out;
    }
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '%' && i + 1 < format.size() && format[i + 1] >= '1' && format[i + 1] <= '9') {
            const std::size_t n = static_cast<std::size_t>(format[i + 1] - '1');
            if (n < args.Count()) out += std::to_string(args.ValueAt(n));
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

int EvEvent::InfoEvent(const EvMessageContainer& message, long long eventNumber, int /*flags*/)
{
    EvDebug log;
    log.Debug("EVENT", "%lld %s", eventNumber, messageText(message).c_str());
    if (InfoEventSink sink = g_sink.load()) sink(message, eventNumber);
    return 0;
}

int EvEvent::evPrintf(const EvMessageContainer& message, char* buffer, std::size_t size, int /*flags*/)
{
    if (!buffer || size == 0) return 0;
    const std::string text = messageText(message);
    const std::size_t n = text.size() < size ? text.size() : size - 1;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

void EvEvent::setMessageText(int messageId, const std::string& text)
{
    std::lock_guard<std::mutex> lock(g_catalogueLock);
    if (text.empty())
        catalogue().erase(messageId);
    else
        catalogue()[messageId] = text;
}

void EvEvent::setInfoEventSink(InfoEventSink sink) { g_sink.store(sink); }
