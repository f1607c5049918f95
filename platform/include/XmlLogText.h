// The view of a message text that a log may show: the text as the message
// parser reads it, written again with the values of secret fields, elements
// and attributes replaced by a mask, and cut at a size.
#ifndef YK_XMLLOGTEXT_H
#define YK_XMLLOGTEXT_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace ykxml {

struct LogViewRules {
    // A field (an <int>, <str>, <msg>, <list> or <strlist> element) whose
    // tag, read as the parser reads it, names a secret: its content is masked.
    bool (*secretField)(std::uint32_t fieldTag);
    // An element below the root or an attribute whose name names a secret:
    // its content or value is masked.
    bool (*secretName)(const char* name);
    const char* mask;
    // Bytes the view may hold; what is past them is only counted.
    std::size_t maxBytes;
};

// 0 with view set, and leftOut the bytes of the view cut off past
// rules.maxBytes; or the status the message parser gives the text (the view
// is then empty: a text the XML parse refuses is never shown; the encoding
// of a text is not checked here).  Comments,
// processing instructions and the XML declaration are left out; references
// are written resolved and escaped again, but for byte references (to
// U+DC80..U+DCFF, see QMMessageBase.h), which are written as references.
// The view reads back as itself: a blank text beside child elements (which a
// reader drops when it stands raw) is left out, however it came; CDATA is
// written as escaped text; an element that holds nothing is written empty.
// Never keeps a whole copy of data.
int messageLogView(const char* data, std::size_t size, const LogViewRules& rules, std::string& view,
                   std::size_t& leftOut);

} // namespace ykxml

#endif
