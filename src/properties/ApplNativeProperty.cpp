// The plain property record: typed construction, readers and writers.
#include "AppMgr/ApplProperty.h"

#include "AppMgr/BasicConversion.h"

namespace {

// Renders a value as text through BasicConversion; each typed constructor and setter stores its
// value this way.
template <class T>
std::string textOf(T value)
{
    std::string text;
    BasicConversion::toString(value, text);
    return text;
}

// Parses text as T; v starts value-initialised, so a parse that leaves it unchanged yields 0 or
// false.
template <class T>
T readAs(const char* text)
{
    T v{};
    BasicConversion::fromString(v, text);
    return v;
}

}  // namespace

// Passes everything to ApplProperty unchanged, the given type code and id included.
ApplNativeProperty::ApplNativeProperty(const std::string& name, int type, const std::string& value, int propId)
    : ApplProperty(name, type, value, propId)
{
}

// A null value is stored as an empty string instead of being handed to std::string.
ApplNativeProperty::ApplNativeProperty(const std::string& name, int type, const char* value, int propId)
    : ApplProperty(name, type, value != nullptr ? std::string(value) : std::string(), propId)
{
}

// Typed constructors: own type code, id 0, the value as text.
#define YK_TYPED_CTOR(T, code)                                                                 \
    ApplNativeProperty::ApplNativeProperty(const std::string& name, int, T value, int)         \
        : ApplProperty(name, code, textOf(value), 0)                                           \
    {                                                                                          \
    }

// Each expansion fixes the type code by the C++ type of value and ignores the passed type and
// propId: constructing with a name, 99, an int and id 7 gives type APPMGR_PROP_INT and id 0.
YK_TYPED_CTOR(bool, APPMGR_PROP_BOOL)
YK_TYPED_CTOR(unsigned char, APPMGR_PROP_UCHAR)
YK_TYPED_CTOR(char, APPMGR_PROP_CHAR)
YK_TYPED_CTOR(short, APPMGR_PROP_SHORT)
YK_TYPED_CTOR(unsigned short, APPMGR_PROP_USHORT)
YK_TYPED_CTOR(int, APPMGR_PROP_INT)
YK_TYPED_CTOR(unsigned int, APPMGR_PROP_UINT)
YK_TYPED_CTOR(long, APPMGR_PROP_LONG)
YK_TYPED_CTOR(unsigned long, APPMGR_PROP_ULONG)
YK_TYPED_CTOR(float, APPMGR_PROP_FLOAT)
YK_TYPED_CTOR(double, APPMGR_PROP_DOUBLE)
#undef YK_TYPED_CTOR

ApplNativeProperty::~ApplNativeProperty() = default;

// Each reader parses the current value text on every call and does not check the stored type code,
// so getIntegerValue on a double property reads the same text as an int.
bool ApplNativeProperty::getBooleanValue() const { return readAs<bool>(getValue()); }
unsigned char ApplNativeProperty::getByteValue() const { return readAs<unsigned char>(getValue()); }
short ApplNativeProperty::getShortValue() const { return readAs<short>(getValue()); }
unsigned short ApplNativeProperty::getUshortValue() const { return readAs<unsigned short>(getValue()); }
int ApplNativeProperty::getIntegerValue() const { return readAs<int>(getValue()); }
unsigned int ApplNativeProperty::getUintegerValue() const { return readAs<unsigned int>(getValue()); }
long ApplNativeProperty::getLongValue() const { return readAs<long>(getValue()); }
unsigned long ApplNativeProperty::getUlongValue() const { return readAs<unsigned long>(getValue()); }
float ApplNativeProperty::getFloatValue() const { return readAs<float>(getValue()); }
double ApplNativeProperty::getDoubleValue() const { return readAs<double>(getValue()); }
// The 64-bit reader uses the same parse with unsigned long long as the target, so its text is read
// directly as that type.
unsigned long long ApplNativeProperty::getYKUint64Value() const { return readAs<unsigned long long>(getValue()); }

// Setters replace only the value text; the name, type code and id stay, so setValue(2.5) on an
// APPMGR_PROP_INT record keeps the int type code.
void ApplNativeProperty::setValue(bool value) { ApplProperty::setValue(textOf(value)); }
void ApplNativeProperty::setValue(unsigned char value) { ApplProperty::setValue(textOf(value)); }
void ApplNativeProperty::setValue(short value) { ApplProperty::setValue(textOf(value)); }
void ApplNativeProperty::setValue(unsigned short value) { ApplProperty::setValue(textOf(value)); }
void ApplNativeProperty::setValue(int value) { ApplProperty::setValue(textOf(value)); }
void ApplNativeProperty::setValue(unsigned int value) { ApplProperty::setValue(textOf(value)); }
void ApplNativeProperty::setValue(long value) { ApplProperty::setValue(textOf(value)); }
void ApplNativeProperty::setValue(unsigned long value) { ApplProperty::setValue(textOf(value)); }
void ApplNativeProperty::setValue(float value) { ApplProperty::setValue(textOf(value)); }
void ApplNativeProperty::setValue(double value) { ApplProperty::setValue(textOf(value)); }
void ApplNativeProperty::setValue(unsigned long long value) { ApplProperty::setValue(textOf(value)); }
