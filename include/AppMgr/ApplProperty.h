// Property records: one named value held as text, with its type code and the
// back end's id of the stored property.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

// Property type codes. The value of a record is always text; the code says how
// that text is written and read.
enum PROPERTY_ENUM : int {
    APPMGR_PROP_STRING = 1,
    APPMGR_PROP_BOOL = 2,
    APPMGR_PROP_UCHAR = 3,
    APPMGR_PROP_CHAR = 4,
    APPMGR_PROP_SHORT = 5,
    APPMGR_PROP_USHORT = 6,
    APPMGR_PROP_INT = 7,
    APPMGR_PROP_UINT = 8,
    APPMGR_PROP_LONG = 9,
    APPMGR_PROP_ULONG = 10,
    APPMGR_PROP_FLOAT = 11,
    APPMGR_PROP_DOUBLE = 12,
    APPMGR_PROP_RESERVED_13 = 13,
    APPMGR_PROP_UINT64 = 14,
    APPMGR_PROP_INT64 = 15,  // also carries signed values written with "%lld"

    // Compound records: several typed fields packed into one value text.
    APPMGR_PROP_LOTUS_NOTES_DOC = 101,
    APPMGR_PROP_LOTUS_NOTES_DB = 102,
    APPMGR_PROP_EXCHANGE_MBOX = 111,
    APPMGR_PROP_EXCHANGE_DB = 112,
    APPMGR_PROP_SHAREPOINT_DB = 113,
    APPMGR_PROP_SHAREPOINT_DOC = 114,
    APPMGR_PROP_SHAREPOINT_V2_DB = 115,
    APPMGR_PROP_SYBASE = 116,
    APPMGR_PROP_ORACLE_RAC_DB = 117,
    APPMGR_PROP_MSSQL_DB = 118,
    APPMGR_PROP_MSSQL_FFG = 119,
    APPMGR_PROP_MYSQL = 120,
    APPMGR_PROP_VIRTUAL_SERVER = 121,
    APPMGR_PROP_POSTGRESQL = 122,
    APPMGR_PROP_SYBASE_IQ = 123,
    APPMGR_PROP_SYMBOLIC_LINK = 124,
    APPMGR_PROP_DAG_MEMBER_SERVER = 125,
    APPMGR_PROP_DAG_DB = 126,

    // Texts whose form the property that uses the code defines.
    APPMGR_PROP_BMR_RESPONSE_FILE = 127,
    APPMGR_PROP_VS_CONTENT_METADATA = 128,
    APPMGR_PROP_RESERVED_129 = 129,
    APPMGR_PROP_CLOUD_CONNECTOR = 134,
    APPMGR_PROP_CLOUD_CONNECTOR_2 = 135,
    APPMGR_PROP_PST_INGESTION = 136,
    APPMGR_PROP_O365_USER = 137,

    // Plain text records (also the pair-field codes of file replication).
    APPMGR_PROP_TEXT_10000 = 10000,
    APPMGR_PROP_TEXT_10001 = 10001,
    APPMGR_PROP_TEXT_10002 = 10002,
    APPMGR_PROP_TEXT_10007 = 10007,
    APPMGR_PROP_TEXT_10008 = 10008,
    APPMGR_PROP_TEXT_10009 = 10009,
    APPMGR_PROP_TEXT_10010 = 10010,
    APPMGR_PROP_TEXT_10011 = 10011,
    APPMGR_PROP_TEXT_10012 = 10012,
};

// True for the codes whose records are plain ApplNativeProperty records.
bool isPlainPropertyType(int type);
// True for the codes whose records are compound record classes.
bool isCompoundPropertyType(int type);

// Shared texts: default of an absent text property, and the stored texts of a
// true and a false flag.
extern const std::string YK_DEFAULT_STR_PROP_VALUE;     // ""
extern const std::string YK_APPMGR_PROP_TRUE_STR_VAL;   // "1"
extern const std::string YK_APPMGR_PROP_FALSE_STR_VAL;  // "0"

// One named property value. Name and value are kept as given, NUL bytes
// included (getName and getValue show them up to the first NUL). Neither can
// be stored with a NUL byte: every write and removal of the library refuses a
// record whose name or value holds one with YK_INVALID_DATA before anything
// reaches the back end, and a multi-record write refuses as a whole.
//
// A record is a plain record: back ends built on their own read it through a
// pointer, so its layout is fixed (64-bit id, 64-bit type code, name, value,
// in this order) and it has no virtual operation. The record classes that
// derive from it add none either, so a record is never deleted through this
// class: PropertyBuilder::destroy (which PropertiesList uses) destroys it as
// the class of its type code.
class ApplProperty {
public:
    // The type code and the id are taken as signed ints and widened with their
    // sign (an id of -1 reads back as the largest 64-bit value).
    ApplProperty(const std::string& name, int type, const std::string& value, int propId);
    ApplProperty(const ApplProperty& other);
    ApplProperty& operator=(const ApplProperty& other);
    ~ApplProperty();

    const char* getName() const { return name_.c_str(); }
    const char* getValue() const { return value_.c_str(); }
    const std::string& getNameString() const { return name_; }
    const std::string& getValueString() const { return value_; }
    long getType() const { return type_; }
    unsigned long long getPropId() const { return propId_; }
    void setPropId(unsigned long long id) { propId_ = id; }

    // Replace the value text only; name, type code and id stay.
    void setValue(const std::string& value);
    void setValue(const char* value);
    void setValue(const ApplProperty& other);

    // "%d"; 0 when the text does not begin with a number.
    int getIntegerValue() const;
    // False for "", a text beginning with '0', or exactly "false".
    bool getBooleanValue() const;

private:
    friend class PropertyBuilder;  // refills records in place

    unsigned long long propId_;
    long type_;
    std::string name_;
    std::string value_;
};

// The plain record. Typed constructors fix the type code of their value type
// (ignoring the given code and id; the id becomes 0) and store the value as
// text; the text constructors keep code and id as given.
class ApplNativeProperty : public ApplProperty {
public:
    ApplNativeProperty(const std::string& name, int type, const std::string& value, int propId);
    ApplNativeProperty(const std::string& name, int type, const char* value, int propId);
    ApplNativeProperty(const std::string& name, int type, bool value, int propId);
    ApplNativeProperty(const std::string& name, int type, unsigned char value, int propId);
    ApplNativeProperty(const std::string& name, int type, char value, int propId);
    ApplNativeProperty(const std::string& name, int type, short value, int propId);
    ApplNativeProperty(const std::string& name, int type, unsigned short value, int propId);
    ApplNativeProperty(const std::string& name, int type, int value, int propId);
    ApplNativeProperty(const std::string& name, int type, unsigned int value, int propId);
    ApplNativeProperty(const std::string& name, int type, long value, int propId);
    ApplNativeProperty(const std::string& name, int type, unsigned long value, int propId);
    ApplNativeProperty(const std::string& name, int type, float value, int propId);
    ApplNativeProperty(const std::string& name, int type, double value, int propId);
    ApplNativeProperty(const ApplNativeProperty& other) = default;
    ApplNativeProperty& operator=(const ApplNativeProperty& other) = default;
    ~ApplNativeProperty();

    // Typed readers. A text that does not begin with a number of the reader's
    // format reads as 0 (0.0, false).
    const char* getStringValue() const { return getValue(); }
    bool getBooleanValue() const;
    unsigned char getByteValue() const;
    short getShortValue() const;
    unsigned short getUshortValue() const;
    int getIntegerValue() const;
    unsigned int getUintegerValue() const;
    long getLongValue() const;
    unsigned long getUlongValue() const;
    float getFloatValue() const;
    double getDoubleValue() const;
    unsigned long long getYKUint64Value() const;

    // Typed writers: replace the value text; the type code is left unchanged.
    using ApplProperty::setValue;
    void setValue(bool value);
    void setValue(unsigned char value);
    void setValue(short value);
    void setValue(unsigned short value);
    void setValue(int value);
    void setValue(unsigned int value);
    void setValue(long value);
    void setValue(unsigned long value);
    void setValue(float value);
    void setValue(double value);
    void setValue(unsigned long long value);
};

// The record layout that back ends rely on.
static_assert(!std::is_polymorphic<ApplProperty>::value && !std::is_polymorphic<ApplNativeProperty>::value,
              "property records have no virtual operation");
static_assert(std::is_standard_layout<ApplProperty>::value &&
                  sizeof(ApplProperty) == 2 * sizeof(std::uint64_t) + 2 * sizeof(std::string),
              "a property record is id, type code, name and value, in this order, and nothing else");
static_assert(sizeof(ApplNativeProperty) == sizeof(ApplProperty), "the plain record adds no field");
