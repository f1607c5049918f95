// The common frame of the compound property records: a record whose value text
// packs several typed attributes, joined by one space, into one stored text.
//
// A record class names its attributes in a plain `Fields` structure and
// derives from CompoundRecord<Fields>. How the attributes map to the
// components of the value text (their order, how an empty text is written, the
// number of components read) is one table per record in the library; the frame
// reads and writes every record through that table. The value text is the only
// source of truth: every getter and setter first reads the whole text into the
// members, and every setter writes the whole text again.
#pragma once

#include <string>

#include "AppMgr/ApplProperty.h"

template <class F>
class CompoundRecord : public ApplProperty {
public:
    // Reads the value text into the members. Never fails: missing components
    // read as empty texts, false and unchanged numbers; extra ones are ignored.
    void initProperty();

protected:
    using Fields = F;

    CompoundRecord(const std::string& name, int type, const std::string& value, int propId)
        : ApplProperty(name, type, value, propId) {}

    // The value text that these attributes give.
    static std::string format(const F& fields);
    // Replaces the value text with the text of these attributes; members stay.
    void store(const F& fields);

    // Accessor recipes: read, then answer; read, change one member, write.
    template <class T>
    T get(T F::*member) { initProperty(); return fields_.*member; }
    const char* text(std::string F::*member) { initProperty(); return (fields_.*member).c_str(); }
    template <class T, class V>
    void assign(T F::*member, const V& value) { initProperty(); fields_.*member = value; store(fields_); }
    bool testBit0(int F::*flags) { return (get(flags) & 1) != 0; }
    void setBit0(int F::*flags) { initProperty(); fields_.*flags |= 1; store(fields_); }

    F fields_{};
};
