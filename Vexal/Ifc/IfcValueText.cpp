/*
 * Renders IFC property values as display text, from two sources: the classic API_IFCProperty
 * records and the IFCAPI objects. IfcPropertyValueText and IfcPropertyValueToString are the
 * respective entry points; each picks a form by the kind of property and reduces it to single
 * values. Both paths share the number conversion, JoinWithSeparator, BoundedText and TableText, so
 * a change to one of these shows in both. A value that is absent or cannot be rendered becomes an
 * empty text, not an error.
 */
#include "Vexal/Ifc/IfcValueText.hpp"

#include "Vexal/Ifc/IfcValueTexts.hpp"

#include "GSRoot/ValueToString.hpp"

#include <algorithm>
#include <span>

namespace {

// The size of the buffer numbers are written into.
constexpr USize kNumberBufferLength = 256;

// Serves both integers and doubles; a conversion that fails, for instance for want of room, yields
// an empty text.
template <typename Number>
GS::UniString NumberToString(Number value)
{
    GS::uchar_t buffer[kNumberBufferLength];
    if (GS::valuetostr(value, buffer, kNumberBufferLength) != NoError)
        return GS::UniString();
    return GS::UniString(buffer);
}

GS::UniString BoundedText(const GS::UniString& lower, const GS::UniString& upper)
{
    // Empty only when both bounds are. A single bound keeps the dots, which show the open side: "1
    // ... " has no upper bound.
    if (lower.IsEmpty() && upper.IsEmpty())
        return GS::UniString();
    return lower + " ... " + upper;
}

// Column may be a vector or a span; only size and indexing are used. Each row reads "defining:
// defined". Columns of unequal length cannot be paired, so they give an empty text instead of a
// partial table.
template <typename Column, typename ToText>
GS::UniString TableText(const Column& defining, const Column& defined, ToText toText)
{
    if (defining.size() != defined.size())
        return GS::UniString();
    std::vector<GS::UniString> rows;
    rows.reserve(defining.size());
    for (std::size_t i = 0; i < defining.size(); ++i)
        rows.push_back(toText(defining[i]) + ": " + toText(defined[i]));
    return JoinWithSeparator(rows, ValueSeparator);
}

// Classic records.
GS::UniString RecordValueText(const API_IFCPropertyValue& value)
{
    // Checked first, so that the type and content of an absent value are not looked at.
    if (value.absent)
        return GS::UniString();
    switch (value.primitiveType) {
        case API_IFCPropertyIntegerValue: return IntegerToString(value.intValue);
        case API_IFCPropertyRealValue: return DoubleToString(value.doubleValue);
        case API_IFCPropertyBooleanValue: return value.boolValue ? TrueText : FalseText;
        case API_IFCPropertyLogicalValue:
            // The record's codes are 0 unknown, 1 false, 2 true. IfcValueToString meets a
            // different numbering, so the two switches cannot be merged.
            switch (value.logicalValue) {
                case 0: return UnknownText;
                case 1: return FalseText;
                case 2: return TrueText;
                default: return GS::UniString();
            }
        case API_IFCPropertyStringValue: return IfcRecordText(value.stringValue);
        default: return GS::UniString();
    }
}

// The used entries of a value list of the record.
std::span<const API_IFCPropertyValue> RecordValues(const API_IFCPropertyValue* values, Int32 count)
{
    // The count comes from the record and is held to the array's bounds: a negative one gives an
    // empty span instead of turning into a huge size, and one above API_IFCPropertyMaxValues is
    // cut to it.
    return {values, static_cast<std::size_t>(std::clamp(count, 0, API_IFCPropertyMaxValues))};
}

GS::UniString RecordValueListText(const API_IFCPropertyValue* values, Int32 count)
{
    std::vector<GS::UniString> texts;
    for (const API_IFCPropertyValue& value : RecordValues(values, count))
        texts.push_back(RecordValueText(value));
    return JoinWithSeparator(texts, ValueSeparator);
}

}  // namespace

GS::UniString IfcRecordText(const API_UniCharBuffer256& buffer)
{
    std::u16string text;
    // Stops at the first zero or at the end of the array, so a completely filled buffer without
    // terminator is read no further than its last unit.
    for (std::size_t i = 0; i < std::size(buffer) && buffer[i] != 0; ++i)
        text.push_back(buffer[i]);
    return GS::UniString(std::move(text));
}

GS::UniString IntegerToString(Int64 value)
{
    return NumberToString(value);
}

GS::UniString DoubleToString(double value)
{
    return NumberToString(value);
}

GS::UniString JoinWithSeparator(const std::vector<GS::UniString>& texts, const GS::UniString& separator)
{
    GS::UniString joined;
    for (const GS::UniString& text : texts) {
        // The separator depends on the text gathered so far, not on the position. Empty texts at
        // the front leave no trace, later ones do: "", "a", "", "b" joined with ", " gives "a, ,
        // b".
        if (!joined.IsEmpty())
            joined += separator;
        joined += text;
    }
    return joined;
}

GS::UniString IfcValueToString(const IFCAPI::Value& value)
{
    GS::UniString text;
    const auto& content = value.GetAnyValue();
    // A value without content gives an empty text.
    if (!content.has_value())
        return text;
    std::visit(
        [&text](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            // The alternatives are told apart by exact type, so a bool is not taken for an
            // integer.
            if constexpr (std::is_same_v<V, bool>) {
                text += v ? TrueText : FalseText;
            } else if constexpr (std::is_same_v<V, IFCAPI::IfcLogical>) {
                // Codes here are 0 true, 1 unknown, 2 false, unlike those of the classic record.
                switch (static_cast<Int32>(v)) {
                    case 0: text += TrueText; break;
                    case 1: text += UnknownText; break;
                    case 2: text += FalseText; break;
                    default: break;
                }
            } else if constexpr (std::is_same_v<V, Int64>) {
                text += IntegerToString(v);
            } else if constexpr (std::is_same_v<V, double>) {
                text += DoubleToString(v);
            } else {
                // Takes the remaining alternatives, which must be types that can be appended to a
                // UniString; one that cannot stops the build here.
                text += v;
            }
        },
        *content);
    return text;
}

// Keeps one text per value, empty ones included, and leaves their treatment to JoinWithSeparator.
GS::UniString IfcValueListToString(const std::vector<IFCAPI::Value>& values, const GS::UniString& separator)
{
    std::vector<GS::UniString> texts;
    texts.reserve(values.size());
    for (const IFCAPI::Value& value : values)
        texts.push_back(IfcValueToString(value));
    return JoinWithSeparator(texts, separator);
}

GS::UniString IfcBoundedValueToString(const IFCAPI::PropertyBoundedValue& bounded)
{
    const GS::UniString lower = IfcValueToString(bounded.GetLowerBoundValue());
    const GS::UniString upper = IfcValueToString(bounded.GetUpperBoundValue());
    const GS::UniString setPoint = IfcValueToString(bounded.GetSetPointValue());
    GS::UniString text = BoundedText(lower, upper);
    // The set point follows the range, as in "1 ... 5", separator, "3". Without bounds it stands
    // alone, with no separator before it.
    if (!setPoint.IsEmpty()) {
        if (!text.IsEmpty())
            text += ValueSeparator;
        text += setPoint;
    }
    return text;
}

GS::UniString IfcTableValueToString(const IFCAPI::PropertyTableValue& table)
{
    // The lambda is needed because a template parameter takes the conversion as a callable object.
    return TableText(table.GetDefiningValues(), table.GetDefinedValues(), [](const IFCAPI::Value& v) { return IfcValueToString(v); });
}

GS::UniString IfcPropertyValueToString(const IFCAPI::Property& property)
{
    // The visitor tests four property types by name and treats what is left as a table, so a
    // further alternative needs its own branch ahead of the last one.
    return std::visit(
        [](const auto& typed) -> GS::UniString {
            using T = std::decay_t<decltype(typed)>;
            if constexpr (std::is_same_v<T, IFCAPI::PropertySingleValue>)
                return IfcValueToString(typed.GetNominalValue());
            else if constexpr (std::is_same_v<T, IFCAPI::PropertyListValue>)
                return IfcValueListToString(typed.GetListValues(), ValueSeparator);
            else if constexpr (std::is_same_v<T, IFCAPI::PropertyBoundedValue>)
                return IfcBoundedValueToString(typed);
            else if constexpr (std::is_same_v<T, IFCAPI::PropertyEnumeratedValue>)
                return IfcValueListToString(typed.GetEnumerationValues(), ValueSeparator);
            else
                return IfcTableValueToString(typed);
        },
        property.GetTyped());
}

GS::UniString IfcPropertyValueText(const API_IFCProperty& property)
{
    // Lists and enumerations share one form, since both keep their entries in values. Unlike
    // IfcBoundedValueToString, the bounded form here consists of the two bounds alone.
    switch (property.kind) {
        case API_IFCPropertySingleValueKind: return RecordValueText(property.nominalValue);
        case API_IFCPropertyListValueKind:
        case API_IFCPropertyEnumeratedValueKind: return RecordValueListText(property.values, property.valueCount);
        case API_IFCPropertyBoundedValueKind:
            return BoundedText(RecordValueText(property.lowerBoundValue), RecordValueText(property.upperBoundValue));
        default:
            // Reached for a table and for any kind not named above. Here values is the defining
            // column and definedValues the defined one; both counts are clamped before TableText
            // compares the lengths.
            return TableText(RecordValues(property.values, property.valueCount),
                             RecordValues(property.definedValues, property.definedValueCount),
                             [](const API_IFCPropertyValue& v) { return RecordValueText(v); });
    }
}
