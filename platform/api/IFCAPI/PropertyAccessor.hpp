/*
 * Turns the host's flat property records into typed C++ values. PropertyAccessor fetches the
 * records for one object, Property::FromRecord picks one of five shapes by the record's kind, and
 * the Detail helpers convert the primitives and text buffers inside it. The finished properties
 * hold their own values, because the fetched records live only until the read returns. The
 * accessor caches nothing, so each request asks the host again.
 */
#pragma once

// The IFC properties of an IFC object (namespace IFCAPI, Archicad 28 on): the preview properties
// (every property an IFC export would write for the element) and the local ones (those kept on
// the element itself), each typed by its kind, each value typed by its primitive.

#include "IFCAPI/ObjectAccessor.hpp"

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace IFCAPI {

// An IFC LOGICAL, by these numbers.
enum class IfcLogical : Int32 { True = 0, Unknown = 1, False = 2 };

// One IFC value; a value left out has no content.
class Value {
public:
    using Any = std::variant<bool, IfcLogical, Int64, double, GS::UniString>;

    Value() = default;
    explicit Value(Any value) : value_(std::move(value)) {}

    // Test the optional before reading it, then ask the variant which alternative it holds;
    // std::get with the wrong type throws.
    const std::optional<Any>& GetAnyValue() const { return value_; }

private:
    // An empty optional keeps a value left out apart from a real false, 0 or empty text.
    std::optional<Any> value_;
};

class PropertySingleValue {
public:
    explicit PropertySingleValue(Value nominal) : nominal_(std::move(nominal)) {}
    const Value& GetNominalValue() const { return nominal_; }

private:
    Value nominal_;
};

class PropertyListValue {
public:
    explicit PropertyListValue(std::vector<Value> values) : values_(std::move(values)) {}
    const std::vector<Value>& GetListValues() const { return values_; }

private:
    std::vector<Value> values_;
};

// Each of the three parts can be without content on its own, so an open-ended range shows up as an
// empty bound, not as 0.
class PropertyBoundedValue {
public:
    PropertyBoundedValue(Value lower, Value upper, Value setPoint)
        : lower_(std::move(lower)), upper_(std::move(upper)), setPoint_(std::move(setPoint))
    {
    }
    const Value& GetLowerBoundValue() const { return lower_; }
    const Value& GetUpperBoundValue() const { return upper_; }
    const Value& GetSetPointValue() const { return setPoint_; }

private:
    Value lower_;
    Value upper_;
    Value setPoint_;
};

class PropertyEnumeratedValue {
public:
    explicit PropertyEnumeratedValue(std::vector<Value> values) : values_(std::move(values)) {}
    const std::vector<Value>& GetEnumerationValues() const { return values_; }

private:
    std::vector<Value> values_;
};

// Defining and defined values pair up by position. Their counts come from separate record fields,
// so the two lists can differ in length; check both before indexing.
class PropertyTableValue {
public:
    PropertyTableValue(std::vector<Value> defining, std::vector<Value> defined)
        : defining_(std::move(defining)), defined_(std::move(defined))
    {
    }
    const std::vector<Value>& GetDefiningValues() const { return defining_; }
    const std::vector<Value>& GetDefinedValues() const { return defined_; }

private:
    std::vector<Value> defining_;
    std::vector<Value> defined_;
};

namespace Detail {

// Reads up to the first zero unit or the buffer's end, whichever comes first, so a completely
// filled buffer needs no terminator.
inline GS::UniString BufferText(const API_UniCharBuffer256& buffer)
{
    std::u16string text;
    for (std::size_t i = 0; i < std::size(buffer) && buffer[i] != 0; ++i)
        text.push_back(buffer[i]);
    return GS::UniString(std::move(text));
}

// The record's logical counts 0 unknown, 1 false, 2 true; anything else is no value.
inline Value ValueOf(const API_IFCPropertyValue& record)
{
    // Tested first, so the type and content fields of an absent value are never interpreted.
    if (record.absent)
        return Value();
    switch (record.primitiveType) {
        // Naming the alternative fixes the stored type, instead of leaving the variant to choose
        // among bool, Int64 and double by conversion.
        case API_IFCPropertyIntegerValue: return Value(Value::Any(std::in_place_type<Int64>, record.intValue));
        case API_IFCPropertyRealValue: return Value(Value::Any(std::in_place_type<double>, record.doubleValue));
        case API_IFCPropertyBooleanValue: return Value(Value::Any(std::in_place_type<bool>, record.boolValue));
        case API_IFCPropertyLogicalValue:
            // The host's numbers differ from IfcLogical's, so a plain cast would be wrong: the
            // host's 0 means unknown, but IfcLogical 0 is True.
            switch (record.logicalValue) {
                case 0: return Value(Value::Any(IfcLogical::Unknown));
                case 1: return Value(Value::Any(IfcLogical::False));
                case 2: return Value(Value::Any(IfcLogical::True));
                default: return Value();
            }
        case API_IFCPropertyStringValue: return Value(Value::Any(BufferText(record.stringValue)));
        default: return Value();
    }
}

// Entries without content stay in the result as empty values, so positions match the host's array.
inline std::vector<Value> ValuesOf(const API_IFCPropertyValue* records, Int32 count)
{
    std::vector<Value> values;
    // Clamps the count before the cast and the loop: -1 becomes 0 instead of a huge unsigned size,
    // and anything above API_IFCPropertyMaxValues stops at that limit.
    const Int32 used = count < 0 ? 0 : (count > API_IFCPropertyMaxValues ? API_IFCPropertyMaxValues : count);
    values.reserve(static_cast<std::size_t>(used));
    for (Int32 i = 0; i < used; ++i)
        values.push_back(ValueOf(records[i]));
    return values;
}

}  // namespace Detail

class Property {
public:
    using Typed = std::variant<PropertySingleValue, PropertyListValue, PropertyBoundedValue, PropertyEnumeratedValue, PropertyTableValue>;

    Property(GS::UniString propertySetName, GS::UniString name, Typed typed)
        : propertySetName_(std::move(propertySetName)), name_(std::move(name)), typed_(std::move(typed))
    {
    }

    // The getters return references into this Property, so they are valid only as long as it
    // lives.
    const GS::UniString& GetName() const { return name_; }
    const GS::UniString& GetPropertySetName() const { return propertySetName_; }
    const Typed& GetTyped() const { return typed_; }

    // A property of the host's record; a kind the record does not name is read as a single
    // value without content.
    static Property FromRecord(const API_IFCProperty& record)
    {
        return Property(Detail::BufferText(record.propertySetName), Detail::BufferText(record.propertyName), TypedOf(record));
    }

private:
    static Typed TypedOf(const API_IFCProperty& record)
    {
        // Lists, enumerations and a table's defining values share the fields values and
        // valueCount; only the kind tells them apart.
        switch (record.kind) {
            case API_IFCPropertySingleValueKind: return PropertySingleValue(Detail::ValueOf(record.nominalValue));
            case API_IFCPropertyListValueKind: return PropertyListValue(Detail::ValuesOf(record.values, record.valueCount));
            case API_IFCPropertyBoundedValueKind:
                return PropertyBoundedValue(Detail::ValueOf(record.lowerBoundValue), Detail::ValueOf(record.upperBoundValue),
                                            Detail::ValueOf(record.setPointValue));
            case API_IFCPropertyEnumeratedValueKind:
                return PropertyEnumeratedValue(Detail::ValuesOf(record.values, record.valueCount));
            case API_IFCPropertyTableValueKind:
                return PropertyTableValue(Detail::ValuesOf(record.values, record.valueCount),
                                          Detail::ValuesOf(record.definedValues, record.definedValueCount));
            // Keeps the property with its names, so the result still has one entry per host
            // record.
            default: return PropertySingleValue(Value());
        }
    }

    GS::UniString propertySetName_;
    GS::UniString name_;
    Typed typed_;
};

class PropertyAccessor {
public:
    // Copies the identity record, so the accessor does not depend on the ObjectID's lifetime.
    explicit PropertyAccessor(const ObjectID& object) : object_(object.record_) {}

    ACAPI::Result<std::vector<Property>> GetPreviewProperties() const { return Read(false); }
    ACAPI::Result<std::vector<Property>> GetLocalProperties() const { return Read(true); }

private:
    ACAPI::Result<std::vector<Property>> Read(bool localOnly) const
    {
        using Answer = ACAPI::Result<std::vector<Property>>;
        GS::Array<API_IFCProperty> records;
        // A host lacking the operation ends here too, with APIERR_NOTOFFERED. Success with no
        // records is not an error and gives an empty vector.
        if (const GSErrCode err = HostIfcObjectPropertiesGet(&object_, localOnly, &records); err != NoError)
            return Answer::Err(ACAPI::Error{err, GS::UniString("The IFC properties could not be read.")});
        std::vector<Property> properties;
        properties.reserve(records.GetSize());
        for (const API_IFCProperty& record : records)
            properties.push_back(Property::FromRecord(record));
        return Answer::Ok(std::move(properties));
    }

    API_IFCObjectID object_;
};

}  // namespace IFCAPI
