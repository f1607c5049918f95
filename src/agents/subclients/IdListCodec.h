// The id list kept in one text property: unsigned ids as "%lu" text joined by
// single blanks (no blank before the first id or after the last; the empty
// list is the empty text).
#pragma once

#include <list>
#include <string>

namespace subclients {

// The stored text of `ids`, in list order.
std::string encodeIdList(const std::list<unsigned long>& ids);

// Appends the ids of `text` to `ids`, in their order; the list is not emptied
// first. A part that does not begin with a number (an empty part between two
// blanks or at either end, or text some other writer stored) yields no id.
void decodeIdList(const std::string& text, std::list<unsigned long>& ids);

}  // namespace subclients
