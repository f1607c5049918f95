// The property record.
#include "AppMgr/ApplProperty.h"

#include <cstring>

#include "AppMgr/BasicConversion.h"

const std::string YK_DEFAULT_STR_PROP_VALUE = "";
const std::string YK_APPMGR_PROP_TRUE_STR_VAL = "1";
const std::string YK_APPMGR_PROP_FALSE_STR_VAL = "0";

// Checks the type code against fixed ranges only; for example 12 and 10008 are plain, 16 and 10005
// are not.
bool isPlainPropertyType(int type)
{
    return (type >= 1 && type <= 15) || (type >= 127 && type <= 129) || type == 136 || type == 137 ||
           (type >= 10000 && type <= 10002) || (type >= 10007 && type <= 10012);
}

// Compound and plain codes do not overlap, so 128 is plain only and 120 is compound only.
bool isCompoundPropertyType(int type)
{
    return type == 101 || type == 102 || (type >= 111 && type <= 126) || type == 134 || type == 135;
}

// propId is sign-extended before it becomes unsigned, so an id of -1 is stored as
// 18446744073709551615.
ApplProperty::ApplProperty(const std::string& name, int type, const std::string& value, int propId)
    : propId_(static_cast<unsigned long long>(static_cast<long long>(propId))),
      type_(type),
      name_(name),
      value_(value)
{
}

ApplProperty::ApplProperty(const ApplProperty& other) = default;

ApplProperty& ApplProperty::operator=(const ApplProperty& other)
{
    if (this != &other) {
        propId_ = other.propId_;
        type_ = other.type_;
        name_ = other.name_;
        value_ = other.value_;
    }
    return *this;
}

ApplProperty::~ApplProperty() = default;

void ApplProperty::setValue(const std::string& value)
{
    value_ = value;
}

void ApplProperty::setValue(const char* value)
{
    value_ = value != nullptr ? value : "";
}

// Copies only the other record's value text; this record's name, type and id are kept.
void ApplProperty::setValue(const ApplProperty& other)
{
    if (this != &other)
        value_ = other.value_;
}

// Parses value_ on each call, starting from 0.
int ApplProperty::getIntegerValue() const
{
    int v = 0;
    BasicConversion::fromString(v, value_.c_str());
    return v;
}

bool ApplProperty::getBooleanValue() const
{
    bool v = false;
    BasicConversion::fromString(v, value_.c_str());
    return v;
}
