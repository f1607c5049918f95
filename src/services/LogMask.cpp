#include "services/LogMask.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string_view>

namespace ykservice {

namespace {

constexpr std::uint32_t kSecretTags[] = {
#define YK_SECRET_FIELD_TAG(tag) tag,
#include "services/SecretFieldTags.def"
#undef YK_SECRET_FIELD_TAG
};

bool isSecretName(std::string_view name)
{
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* word : {"password", "passwd", "pwd", "secret", "token"})
        if (lower.find(word) != std::string::npos) return true;
    return lower.size() >= 3 && lower.compare(lower.size() - 3, 3, "key") == 0;
}

bool isSecretTag(std::string_view value)
{
    if (value.empty() || value.size() > 10) return false;
    std::uint64_t tag = 0;
    for (char c : value) {
        if (c < '0' || c > '9') return false;
        tag = tag * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return std::find(std::begin(kSecretTags), std::end(kSecretTags), tag) != std::end(kSecretTags);
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool endsName(char c) { return isSpace(c) || c == '/' || c == '>' || c == '='; }

class Masker {
public:
    explicit Masker(const std::string& xml) : in_(xml) { out_.reserve(xml.size()); }

    std::string run()
    {
        while (at_ < in_.size()) {
            const std::size_t lt = in_.find('<', at_);
            if (lt == std::string::npos) break;
            out_.append(in_, at_, lt - at_);
            at_ = lt;
            if (startsWith(at_, "<!--")) copyThrough("-->");
            else if (startsWith(at_, "<![CDATA[")) copyThrough("]]>");
            else if (startsWith(at_, "<?")) copyThrough("?>");
            else if (startsWith(at_, "</") || startsWith(at_, "<!")) copyThrough(">");
            else startTag();
        }
        if (at_ < in_.size()) out_.append(in_, at_, std::string::npos);
        return std::move(out_);
    }

private:
    bool startsWith(std::size_t at, std::string_view what) const
    {
        return in_.compare(at, what.size(), what.data(), what.size()) == 0;
    }
    // Copies up to and including the end mark (the rest when there is none).
    void copyThrough(std::string_view mark)
    {
        const std::size_t end = in_.find(mark.data(), at_ + 1, mark.size());
        const std::size_t stop = end == std::string::npos ? in_.size() : end + mark.size();
        out_.append(in_, at_, stop - at_);
        at_ = stop;
    }
    std::size_t nameEnd(std::size_t from) const
    {
        while (from < in_.size() && !endsName(in_[from])) ++from;
        return from;
    }

    void startTag()
    {
        const std::size_t nameStart = at_ + 1;
        const std::size_t nameStop = nameEnd(nameStart);
        const std::string_view name(in_.data() + nameStart, nameStop - nameStart);
        bool secret = isSecretName(name);
        out_.append(in_, at_, nameStop - at_);
        at_ = nameStop;
        while (at_ < in_.size()) {
            const char c = in_[at_];
            if (c == '>') {
                out_ += c;
                ++at_;
                if (secret) maskContent(name);
                return;
            }
            if (c == '/' && at_ + 1 < in_.size() && in_[at_ + 1] == '>') {
                out_.append("/>");
                at_ += 2;
                return;
            }
            if (isSpace(c) || c == '/') {
                out_ += c;
                ++at_;
                continue;
            }
            secret = attribute() || secret;
        }
    }

    // Copies one attribute, masking a secret value; true when it marks the
    // element as secret (a secret field tag).
    bool attribute()
    {
        const std::size_t nameStart = at_;
        std::size_t stop = nameEnd(at_ + 1);
        if (stop == at_) stop = at_ + 1;
        const std::string_view name(in_.data() + nameStart, stop - nameStart);
        out_.append(in_, at_, stop - at_);
        at_ = stop;
        while (at_ < in_.size() && isSpace(in_[at_])) out_ += in_[at_++];
        if (at_ >= in_.size() || in_[at_] != '=') return false;
        out_ += in_[at_++];
        while (at_ < in_.size() && isSpace(in_[at_])) out_ += in_[at_++];
        if (at_ >= in_.size() || (in_[at_] != '"' && in_[at_] != '\'')) return false;
        const char quote = in_[at_];
        const std::size_t valueStart = at_ + 1;
        std::size_t valueStop = in_.find(quote, valueStart);
        const bool closed = valueStop != std::string::npos;
        if (!closed) valueStop = in_.size();
        const std::string_view value(in_.data() + valueStart, valueStop - valueStart);
        out_ += quote;
        if (isSecretName(name)) out_ += kMaskedXmlValue;
        else out_.append(value.data(), value.size());
        if (closed) out_ += quote;
        at_ = closed ? valueStop + 1 : valueStop;
        return name == "tag" && isSecretTag(value);
    }

    // Replaces the content up to the element's own end tag (at_ is after the
    // start tag; the end tag itself is copied by the main loop).
    void maskContent(std::string_view name)
    {
        int depth = 1;
        std::size_t at = at_;
        while (at < in_.size()) {
            const std::size_t lt = in_.find('<', at);
            if (lt == std::string::npos) break;
            const auto skipPast = [&](std::string_view mark) {
                const std::size_t end = in_.find(mark.data(), lt + 1, mark.size());
                return end == std::string::npos ? in_.size() : end + mark.size();
            };
            if (startsWith(lt, "<!--")) {
                at = skipPast("-->");
            } else if (startsWith(lt, "<![CDATA[")) {
                at = skipPast("]]>");
            } else if (startsWith(lt, "</") && nameEnd(lt + 2) - (lt + 2) == name.size() &&
                       startsWith(lt + 2, name)) {
                if (--depth == 0) {
                    out_ += kMaskedXmlValue;
                    at_ = lt;
                    return;
                }
                at = lt + 2;
            } else if (nameEnd(lt + 1) - (lt + 1) == name.size() && startsWith(lt + 1, name)) {
                const std::size_t gt = in_.find('>', lt);
                if (gt == std::string::npos) break;
                if (in_[gt - 1] != '/') ++depth;
                at = gt + 1;
            } else {
                at = lt + 1;
            }
        }
        out_ += kMaskedXmlValue;
        at_ = in_.size();
    }

    const std::string& in_;
    std::size_t at_ = 0;
    std::string out_;
};

}  // namespace

std::string maskSecretXml(const std::string& xml) { return Masker(xml).run(); }

}  // namespace ykservice
