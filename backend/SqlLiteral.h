// Whether a text is one of the back end's own string literals. The store
// keeps its prepared statements by the address of their SQL text, which is
// only sound for texts that live, unchanged, as long as the back end is
// loaded: a text built at run time would take a new statement on every call
// and leave its key pointing at freed memory.
#pragma once

namespace ykbackend {

// True when text lies in a read-only segment of the back end's own loaded
// object (where the compiler places its string literals); false for texts
// on the heap, on a stack or in writable data.
bool isOwnLiteral(const char* text);

}  // namespace ykbackend
