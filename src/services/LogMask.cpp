#include "services/LogMask.h"

#include <algorithm>

namespace ykservice {

namespace {

// Field tags of text fields that carry passwords: the password of a
// Common::UserPassword.
constexpr const char* kSecretTags[] = {"9026203"};

constexpr const char kMask[] = "******";

bool secretTag(const std::string& xml, std::size_t from, std::size_t to)
{
    for (const char* tag : kSecretTags) {
        const std::string attr = std::string("tag=\"") + tag + "\"";
        const std::size_t at = xml.find(attr, from);
        // The attribute must start a word of the start tag.
        if (at != std::string::npos && at + attr.size() <= to && (xml[at - 1] == ' ' || xml[at - 1] == '\t'))
            return true;
    }
    return false;
}

}  // namespace

std::string maskSecrets(const std::string& xml)
{
    std::string out;
    out.reserve(xml.size());
    std::size_t done = 0;
    for (std::size_t at = xml.find("<str"); at != std::string::npos; at = xml.find("<str", at + 1)) {
        const char next = at + 4 < xml.size() ? xml[at + 4] : '\0';
        if (next != ' ' && next != '\t' && next != '>') continue;
        const std::size_t close = xml.find('>', at);
        if (close == std::string::npos) break;
        if (xml[close - 1] == '/' || !secretTag(xml, at, close)) continue;
        // A value cut short is masked to the end of the text.
        const std::size_t end = std::min(xml.find("</str>", close), xml.size());
        out.append(xml, done, close + 1 - done);
        out += kMask;
        done = end;
        if (end == xml.size()) break;
        at = end;
    }
    out.append(xml, done, std::string::npos);
    return out;
}

}  // namespace ykservice
