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
// not parse are skipped with it.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ykstore {

struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;
};

class Store {
public:
    const std::string* find(const std::string& section, const std::string& key) const;
    void set(const std::string& section, const std::string& key, const std::string& value);
    bool remove(const std::string& section, const std::string& key);
    const std::vector<Section>& sections() const { return sections_; }

    static Store parse(const std::string& text);
    std::string serialize() const;

private:
    Section* findSection(const std::string& name);
    const Section* findSection(const std::string& name) const;
    std::vector<Section> sections_;
};

// Path of the store of a focus: "<YK_HOME>/Registry/<focus>.reg"; empty
// when YK_HOME is unset or empty.
std::string storePath(const std::string& focus);

// The parsed store (cached by file identity and modification time), or null
// when it is missing or unreadable; err receives the errno value then.
std::shared_ptr<const Store> load(const std::string& path, int& err);

// Read-modify-write under the process-wide store lock and an flock on
// "<path>.lock". fn returns true when it changed the store; the new content is
// written to a temporary file and renamed into place. Returns 0 or an errno
// value.
int update(const std::string& path, const std::function<bool(Store&)>& fn);

bool equalNoCase(const std::string& a, const std::string& b);
// mkdir -p; true when the directory exists afterwards.
bool makeDirs(const std::string& dir);

}  // namespace ykstore
