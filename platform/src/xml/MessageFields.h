// Inner layout of QMMessageBase, shared by the field operations and the codec.
#ifndef YK_XML_MESSAGEFIELDS_H
#define YK_XML_MESSAGEFIELDS_H

#include "QMMessageBase.h"

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

enum class FieldKind : std::size_t { Int = 0, Text = 1, Message = 2, MessageList = 3, TextList = 4 };

struct MessageField {
    int index = 0;
    int position = 0;
    // Set by a writer (or a parse).  A sub-message or list also counts as set
    // once it holds something, see MessageField::hasValue.
    bool marked = false;
    // Alternatives in FieldKind order.
    std::variant<std::int64_t, std::string, QMMessageBase, std::vector<QMMessageBase>, std::vector<std::string>>
        value;

    FieldKind kind() const { return static_cast<FieldKind>(value.index()); }
    bool hasValue() const;
};

// Fields by field tag; std::map keeps references to values stable while
// other fields come and go.
using FieldMap = std::map<std::uint32_t, MessageField>;

struct QMMessageBase::Fields {
    FieldMap byTag;
};

#endif
