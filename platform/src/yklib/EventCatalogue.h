// The event catalogue shared by the event writers of this log.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace evcatalogue {

// The message id's text with %1 .. %9 replaced by args (an argument that is
// not there reads as nothing); false when the catalogue has no text for it.
// Texts set at run time come before the built-in ones.
bool expand(unsigned int messageId, const std::vector<std::string>& args, std::string& text);

// text into buffer, cut to size - 1 bytes and always terminated; the length
// written. buffer must be non-null and size non-zero.
int copyTerminated(const std::string& text, char* buffer, std::size_t size);

}  // namespace evcatalogue
