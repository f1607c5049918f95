// Internal interface of the local configuration store (not installed).
//
// File format: UTF-8 text, one entry per line.
//   [Section name]
//   key=value
// Blank lines and lines starting with '#' or ';' are ignored. Section and
// key names match without regard to ASCII case. Characters that would break
// the line structure are written as "\xHH" (control characters, '\\', and
// additionally ']' in section names, '=' in keys, leading/trailing blanks of
// values). Lines that do not parse are skipped; keys under a header that does
// not parse are skipped with it. A rewrite keeps such lines, and comments,
// as they were, in their places (a header that does not parse even with
// nothing under it): a damaged line stays for repair instead of vanishing
// with the next write, and the store read again is as damaged as before. A
// header met again heads a section of its own, written back in its place;
// the keys under every header of one name answer as one section. A repeated
// key is dropped (the first line answers).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ykstore {

struct Section {
    std::string name;  // the header line as read when opaque
    std::vector<std::pair<std::string, std::string>> entries;
    // Lines kept as read (comments, lines that did not parse), each with the
    // number of entries before it.
    std::vector<std::pair<std::size_t, std::string>> kept;
    // Lines under a header that did not parse (or before the first header):
    // never found by name, written back as they were.
    bool opaque = false;
};

class Store {
public:
    const std::string* find(const std::string& section, const std::string& key) const;
    void set(const std::string& section, const std::string& key, const std::string& value);
    bool remove(const std::string& section, const std::string& key);
    const std::vector<Section>& sections() const { return sections_; }
    // True when every line parsed: no line was skipped other than blank
    // lines and comments.
    bool clean() const { return clean_; }
    // Calls fn with every text of the store (section names, keys, values,
    // kept lines) until it answers true; true then.
    bool anyText(const std::function<bool(const std::string&)>& fn) const;

    static Store parse(const std::string& text);
    std::string serialize() const;

private:
    // The first section of that name (a name may head several sections).
    Section* findSection(const std::string& name);
    // The section and index of the first entry of key under any header of
    // section; null when there is none.
    std::pair<const Section*, size_t> findEntry(const std::string& section, const std::string& key) const;
    std::vector<Section> sections_;
    bool clean_ = true;
};

// Path of the store of a focus: "<YK_HOME>/Registry/<focus>.reg"; empty
// when YK_HOME is unset or empty.
std::string storePath(const std::string& focus);

// The parsed store (cached by file identity and modification time), or null
// when it is missing or unreadable; err receives the errno value then.
std::shared_ptr<const Store> load(const std::string& path, int& err);

// Read-modify-write under the process-wide store lock and an flock on
// "<path>.lock". fn returns true when it changed the store; the new content is
// written to a temporary file "<path>.tmp.XXXXXX" (mode 0600) and renamed
// into place. Temporary files of writers that died mid-write are removed.
// Returns 0 or an errno value.
int update(const std::string& path, const std::function<bool(Store&)>& fn);

bool equalNoCase(const std::string& a, const std::string& b);
// mkdir -p; true when the directory exists afterwards.
bool makeDirs(const std::string& dir);

}  // namespace ykstore
