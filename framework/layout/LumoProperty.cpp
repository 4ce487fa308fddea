/*
 * Implements copying and checked value access for the description records. Optional attributes
 * live behind owning pointers, so each assignment copies what is present and clears what the
 * source lacks. The longer constructors delegate to shorter ones, which puts the data type in
 * place before SetValue tests it.
 */
#include "framework/layout/LumoProperty.h"

namespace Kalvex {

namespace Lumo {
// Namespace-scope constants have internal linkage by default; the extern declarations in the
// included header are what make these visible to other sources.
const char* const kEnumNameBool = "bool";
const char* const kEnumNameFrame = "frame";
const char* const kEnumNameHorizontal = "horizontal";
const char* const kEnumNamePlacement = "placement";
const char* const kEnumNameVertical = "vertical";
} // namespace Lumo

// Copies the shared description through the virtual accessors, including the id, which a list
// replaces when it adds the record.
CLumoProperty& CLumoProperty::operator=(const CLumoProperty& other)
{
    if (this == &other)
        return *this;
    SetId(other.GetId());
    // Absent and empty names are different states. SetName with null would store an empty string,
    // so a missing name has to be removed explicitly.
    if (const std::string* name = other.GetName())
        SetName(name->c_str());
    else
        DestroyName();
    if (const Lumo::DataType* type = other.GetDataType())
        SetDataType(*type);
    else
        DestroyDataType();
    SetEnumName(other.GetEnumName().c_str());
    return *this;
}

namespace {

// Deep copy that keeps null as null, so an attribute left unset in the source is also unset in the
// copy.
template <typename T>
std::unique_ptr<T> CopyOf(const std::unique_ptr<T>& from)
{
    return from ? std::make_unique<T>(*from) : nullptr;
}

} // namespace

CLumoVariableProperty::CLumoVariableProperty(const char* name, Lumo::DataType type, const char* enumName,
                                             const char* value)
    : CLumoVariableProperty(name, type, enumName)
{
    // The delegated constructor has already stored the type, so any type but kDataTypeString makes
    // this throw. A null value is stored as empty text.
    SetValue(value);
}

CLumoVariableProperty::CLumoVariableProperty(const char* name, Lumo::DataType type, const char* enumName,
                                             const char* value, bool required)
    : CLumoVariableProperty(name, type, enumName, value)
{
    SetRequiredFlag(required);
}

CLumoVariableProperty::CLumoVariableProperty(const char* name, Lumo::DataType type, const char* enumName,
                                             const char* value, bool required, bool repeated)
    : CLumoVariableProperty(name, type, enumName, value, required)
{
    SetRepeatedFlag(repeated);
}

// Chosen for a literal 0, while nullptr selects the text version. Types other than kDataTypeLong
// and kDataTypeVariable throw.
CLumoVariableProperty::CLumoVariableProperty(const char* name, Lumo::DataType type, const char* enumName, int value)
    : CLumoVariableProperty(name, type, enumName)
{
    SetValue(value);
}

CLumoVariableProperty::CLumoVariableProperty(const char* name, Lumo::DataType type, const char* enumName, int value,
                                             bool required)
    : CLumoVariableProperty(name, type, enumName, value)
{
    SetRequiredFlag(required);
}

CLumoVariableProperty::CLumoVariableProperty(const char* name, Lumo::DataType type, const char* enumName, int value,
                                             bool required, bool repeated)
    : CLumoVariableProperty(name, type, enumName, value, required)
{
    SetRepeatedFlag(repeated);
}

// Takes over only the id, name, type and enumeration; the value and both flags of this record stay
// as they were.
CLumoVariableProperty& CLumoVariableProperty::operator=(const CLumoProperty& other)
{
    CLumoProperty::operator=(other);
    return *this;
}

CLumoVariableProperty& CLumoVariableProperty::operator=(const CLumoVariableProperty& other)
{
    if (this == &other)
        return *this;
    CLumoProperty::operator=(other);
    // Copied member by member rather than through SetValue, so its type checks do not apply and
    // unset members stay unset.
    number_ = CopyOf(other.number_);
    text_ = CopyOf(other.text_);
    required_ = CopyOf(other.required_);
    repeated_ = CopyOf(other.repeated_);
    return *this;
}

const std::string* CLumoVariableProperty::GetValueAsString() const
{
    const Lumo::DataType* type = GetDataType();
    // Stricter than SetValue, which also takes text for a record that has no type yet. With the
    // right type but no value the result is null.
    if (!type || *type != Lumo::kDataTypeString)
        throw std::invalid_argument("The record holds no text value.");
    return text_.get();
}

const int* CLumoVariableProperty::GetValueAsLong() const
{
    const Lumo::DataType* type = GetDataType();
    if (!type || (*type != Lumo::kDataTypeLong && *type != Lumo::kDataTypeVariable))
        throw std::invalid_argument("The record holds no number value.");
    return number_.get();
}

void CLumoVariableProperty::SetValue(const char* text)
{
    const Lumo::DataType* type = GetDataType();
    if (type && *type != Lumo::kDataTypeString)
        throw std::invalid_argument("A text value needs a text record.");
    // Runs after the type check, so a rejected call leaves the old value intact. It clears both
    // kinds, so at most one of number_ and text_ is set.
    DestroyValue();
    text_ = std::make_unique<std::string>(text ? text : "");
}

void CLumoVariableProperty::SetValue(int number)
{
    const Lumo::DataType* type = GetDataType();
    // Unlike text, a number is refused while the record has no type.
    if (!type || (*type != Lumo::kDataTypeLong && *type != Lumo::kDataTypeVariable))
        throw std::invalid_argument("A number value needs a number record.");
    DestroyValue();
    number_ = std::make_unique<int>(number);
}

CLumoFunctionProperty& CLumoFunctionProperty::operator=(const CLumoFunctionProperty& other)
{
    if (this == &other)
        return *this;
    CLumoProperty::operator=(other);
    procedure_ = CopyOf(other.procedure_);
    // The parameter list is duplicated record by record, so the two functions share nothing
    // afterwards.
    parameters_ = CopyOf(other.parameters_);
    return *this;
}

CLumoViewTypeProperty& CLumoViewTypeProperty::operator=(const CLumoViewTypeProperty& other)
{
    if (this == &other)
        return *this;
    CLumoProperty::operator=(other);
    parameters_ = CopyOf(other.parameters_);
    return *this;
}

} // namespace Kalvex
