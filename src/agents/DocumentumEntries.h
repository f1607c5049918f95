// The entries of the Documentum content lists (the instance's full-text-index
// and storage-area lists, the document-repository subclient's lists): each
// entry is one text of three fields joined by single spaces, the id in
// decimal, then the name and the path encoded with (' ', '+') so that they
// hold no space of their own.
#pragma once

#include <string>
#include <vector>

class BackupContent;

namespace ykdocumentum {

// The entry of one id, name and path.
std::string encodeEntry(unsigned long id, std::string name, std::string path);

// Appends the entry of each position of ids to `add`, in order; names and
// paths are read at the same positions and their elements behind the last id
// are ignored. A names or paths list shorter than ids would leave entries
// without a name or path the caller never gave: then nothing is appended and
// false is returned.
bool encodeEntries(const std::vector<unsigned long>& ids, const std::vector<std::string>& names,
                   const std::vector<std::string>& paths, BackupContent& add);

// Appends the id, name and path of one stored entry. Missing fields read as
// empty texts, fields behind the third are ignored, and an id field that does
// not begin with a number reads as 0.
void decodeEntry(const std::string& entry, std::vector<unsigned long>& ids, std::vector<std::string>& names,
                 std::vector<std::string>& paths);

// decodeEntry of every entry of `entries`, in stored order; the vectors are
// not cleared first.
void decodeEntries(const BackupContent& entries, std::vector<unsigned long>& ids, std::vector<std::string>& names,
                   std::vector<std::string>& paths);

}  // namespace ykdocumentum
