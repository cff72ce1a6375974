/*
 * Reads and writes IFC properties on elements, translating between the host's fixed-size records
 * and the command's objects. Reading answers with one entry per requested element, and writing
 * with one result per requested value, both in request order. A failure on one item becomes that
 * item's entry and the rest still go on. Writing makes single values only, as a real number or a
 * label, and runs all of them in one undo step. A third function answers with a refusal where the
 * host has no such storage.
 */
#include "Src/Commands/ElementIfcProperties.hpp"

#include "Src/OwnCommand/OwnReaders.hpp"
#include "Src/OwnCommand/OwnResults.hpp"

namespace Ombravo {

namespace {

// Stops at the first zero or at the end of the buffer, so a buffer filled to its last unit without
// a terminator is not read past its end.
GS::UniString BufferText(const API_UniCharBuffer256& buffer)
{
    std::u16string text;
    for (std::size_t i = 0; i < std::size(buffer) && buffer[i] != 0; ++i)
        text.push_back(buffer[i]);
    return GS::UniString(std::move(text));
}

// These words go into the reply's kind member. A kind that is not listed becomes "unknown" rather
// than an error.
const char* KindName(API_IFCPropertyKind kind)
{
    switch (kind) {
        case API_IFCPropertySingleValueKind: return "single";
        case API_IFCPropertyListValueKind: return "list";
        case API_IFCPropertyBoundedValueKind: return "bounded";
        case API_IFCPropertyEnumeratedValueKind: return "enumerated";
        case API_IFCPropertyTableValueKind: return "table";
        default: return "unknown";
    }
}

// The primitive type tells which field of the record is filled, so only that one is read. A type
// outside these five yields valueType without a value.
GS::ObjectState NominalValue(const API_IFCPropertyValue& value)
{
    GS::ObjectState answer("valueType", BufferText(value.valueType));
    switch (value.primitiveType) {
        case API_IFCPropertyIntegerValue: answer.Add("value", value.intValue); break;
        case API_IFCPropertyRealValue: answer.Add("value", value.doubleValue); break;
        case API_IFCPropertyBooleanValue: answer.Add("value", value.boolValue); break;
        // A logical value is reported as true only when it is stored as 2; any other number comes
        // out as false.
        case API_IFCPropertyLogicalValue: answer.Add("value", value.logicalValue == 2); break;
        case API_IFCPropertyStringValue: answer.Add("value", BufferText(value.stringValue)); break;
    }
    return answer;
}

GS::ObjectState PropertyToObject(const API_IFCProperty& property)
{
    GS::ObjectState answer("propertySet", BufferText(property.propertySetName), "name", BufferText(property.propertyName), "kind",
                           KindName(property.kind));
    // Only a single value has its content in nominalValue. Lists, bounded, enumerated and table
    // properties are named with their kind but without their values.
    if (property.kind == API_IFCPropertySingleValueKind)
        answer.Add("nominalValue", NominalValue(property.nominalValue));
    return answer;
}

// A missing or unreadable list comes back empty, so both callers then answer with success and no
// entries.
GS::Array<GS::ObjectState> ReadItems(const GS::ObjectState& parameters, const char* member)
{
    GS::Array<GS::ObjectState> items;
    if (!parameters.Get(member, items))
        items.Clear();
    return items;
}

// A record field holds 255 units: a longer text is not written cut short.
bool FitsBuffer(const GS::UniString& text)
{
    // The comparison is strict to leave room for the closing zero: 255 units fit into the 256, 256
    // do not.
    return text.GetLength() < std::size(API_UniCharBuffer256{});
}

// Writes one value and answers with its own success or error. Members that are missing stay empty
// strings and are passed on like that.
GS::ObjectState WriteOneProperty(const GS::ObjectState& item)
{
    GS::UniString guidText;
    GS::UniString propertySet;
    GS::UniString name;
    GS::UniString text;
    item.Get("guid", guidText);
    item.Get("propertySet", propertySet);
    item.Get("name", name);
    double number = 0.0;
    // A number wins: when it is there, text is not read at all. With neither, an empty label is
    // written.
    const bool isNumber = item.Get("number", number);
    if (!isNumber)
        item.Get("text", text);
    // Has to come before the copies below, which go into fixed buffers.
    if (!FitsBuffer(propertySet) || !FitsBuffer(name) || !FitsBuffer(text))
        return MakeErrorResult(GS::UniString("Failed to write the IFC property."), APIERR_BADPARS);

    API_IFCProperty property;
    ZeroFill(property);
    CopyToUniCharBuffer(propertySet, property.propertySetName);
    CopyToUniCharBuffer(name, property.propertyName);
    property.kind = API_IFCPropertySingleValueKind;
    // The IFC type name, the primitive type and the filled field must agree, because a reader such
    // as NominalValue picks the field by the primitive type.
    if (isNumber) {
        CopyToUniCharBuffer(GS::UniString("IfcReal"), property.nominalValue.valueType);
        property.nominalValue.primitiveType = API_IFCPropertyRealValue;
        property.nominalValue.doubleValue = number;
    } else {
        CopyToUniCharBuffer(GS::UniString("IfcLabel"), property.nominalValue.valueType);
        property.nominalValue.primitiveType = API_IFCPropertyStringValue;
        CopyToUniCharBuffer(text, property.nominalValue.stringValue);
    }
    const API_Guid element = APIGuidFromString(guidText);
    if (const GSErrCode err = HostElementIfcPropertySet(&element, &property); err != NoError)
        return MakeErrorResult(GS::UniString("Failed to write the IFC property."), err);
    return MakeSuccessResult();
}

}  // namespace

GS::ObjectState ReadElementIfcProperties(const GS::ObjectState& parameters)
{
    GS::ObjectState answer = MakeSuccessResult();
    // The list is attached to the answer first and filled through addEntry as the loop runs.
    const auto addEntry = answer.AddList<GS::ObjectState>("elements");
    for (const GS::ObjectState& item : ReadItems(parameters, "elements")) {
        GS::UniString guidText;
        item.Get("guid", guidText);
        const API_Guid element = APIGuidFromString(guidText);
        GS::Array<API_IFCProperty> properties;
        // The error takes the element's place in the list. With three elements and the second
        // unreadable, the reply has properties, error, properties, so positions still match the
        // request.
        if (const GSErrCode err = HostElementIfcPropertiesGet(&element, true, &properties); err != NoError) {
            addEntry(MakeErrorResult(GS::UniString("Failed to read the element's IFC properties."), err));
            continue;
        }
        GS::ObjectState entry;
        const auto addProperty = entry.AddList<GS::ObjectState>("properties");
        for (const API_IFCProperty& property : properties)
            addProperty(PropertyToObject(property));
        addEntry(entry);
    }
    return answer;
}

// Returns an error as a whole only if the undo step itself fails; refused values are found in
// results.
GS::ObjectState WriteElementIfcProperties(const GS::ObjectState& parameters)
{
    const GS::Array<GS::ObjectState> items = ReadItems(parameters, "values");
    GS::Array<GS::ObjectState> results;
    const GS::UniString title("Write IFC properties");
    // Always reports NoError, so one refused value does not fail the step for the others. Items
    // and results are captured by reference and are still alive, as the run ends before this
    // function returns.
    const API_UndoableCommandBody body = [&items, &results]() {
        for (const GS::ObjectState& item : items)
            results.Push(WriteOneProperty(item));
        return NoError;
    };
    if (const GSErrCode err = HostUndoableCommandRun(&title, &body); err != NoError)
        return MakeErrorResult(GS::UniString("Failed to write IFC properties in an undoable step."), err);
    GS::ObjectState answer = MakeSuccessResult();
    answer.Add("results", results);
    return answer;
}

// Answers in place of the two functions above and needs no request, since nothing in it could
// change the outcome.
GS::ObjectState RefuseElementIfcProperties()
{
    return MakeErrorResult(GS::UniString("Archicad 29 and later give an add-on no way to store an IFC property on an element."),
                           APIERR_NOTOFFERED);
}

}  // namespace Ombravo
