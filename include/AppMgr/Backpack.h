// Backpack: the subclient object of a database agent, the base of the
// database-agent subclient classes (AppMgr/DerivedBackpacks.h).
//
// A backpack is a Subclient and adds nothing but its type: no member, no
// virtual operation (it overrides only the destructor). Constructing one
// reads nothing; its property cache loads all properties of the subclient on
// the first read.
#pragma once

#include <string>

#include "AppMgr/Subclient.h"

// For the product's other components; nothing in this library reads them.
// The stored name of the command-line subclient property, and its default.
extern const std::string YK_PROP_COMMAND_LINE_SUBCLIENT;
extern const bool YK_PROP_DEFAULT_COMMAND_LINE_SUBCLIENT;

class Backpack : public Subclient {
public:
    explicit Backpack(unsigned long subclientId);
    ~Backpack() override;
};
