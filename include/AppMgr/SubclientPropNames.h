// Names under which subclient properties are stored, and a few other fixed
// texts of the subclient level (special subclient names, command kinds).
//
// The literal of a constant, not its identifier, is the key the back end
// stores and the property cache compares (without regard to case). The
// exported constants are declared here and defined once in the library; the
// unit-local ones exist only inside the units that use them. The complete
// tables, unit-local rows included, can be walked through
// ykSubclientPropNameTable and ykDerivedSubclientPropNameTable.
#pragma once

#include <cstddef>
#include <string>

// The exported names, one extern declaration per row of
// AppMgr/names/SubclientPropNamesExported.def.
#define YK_PROPNAME_EXPORTED(id, literal) extern const std::string id;
#include "AppMgr/names/SubclientPropNamesExported.def"

// One row of a property-name table.
struct YkPropNameRow {
    enum Scope : char {
        Shared = 's',    // shared definition, a copy in every unit that uses it
        Exported = 'e',  // one definition with external linkage
        Unit = 'u',      // the defining unit's own copy
        Member = 'm',    // static member of an agent-specific class
    };
    const char* owner;       // class of a Member row, else ""
    const char* identifier;  // the constant's name
    const char* literal;     // the stored name
    size_t length;           // bytes of the stored name
    Scope scope;
    // The constant as built in the library (null for Member rows, whose
    // class defines them).
    const std::string* constant;
};

// The subclient names, in build order (shared definitions first).
const YkPropNameRow* ykSubclientPropNameTable(size_t& count);
