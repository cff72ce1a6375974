// The group "Property Commands": property values of elements and attributes, read as the texts
// the host shows and written from texts the host parses.

#include "Vexal/Commands/PropertyCommands.hpp"

#include "HostOperations.hpp"
#include "Vexal/Framework/CommandSchemas.hpp"
#include "Vexal/Framework/HostLookups.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/UndoSteps.hpp"
#include "Vexal/Properties/PropertyConversionUtils.hpp"
#include "Vexal/Properties/PropertyValueFormat.hpp"

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Builds the nesting {"propertyValue": {"value": text}}. AcceptItem unwraps the same two levels,
// so the "propertyValue" of a read answer can go unchanged into an item of a write request.
GS::ObjectState PropertyValueEntry(const GS::UniString& text)
{
    GS::ObjectState value;
    value.Add("value", text);
    GS::ObjectState entry;
    entry.Add("propertyValue", value);
    return entry;
}

// Both readers ask this before they format a record: a record can arrive without an error and
// still carry no value, and such a one is answered as APIERR_BADPROPERTY.
bool HasValue(const API_Property& property)
{
    return property.status == API_Property_HasValue;
}

// Wraps the list of one owner. When an element's read fails as a whole, an error object stands in
// the place of this one, so the presence of "propertyValues" tells the two apart.
GS::ObjectState PropertyValuesEntry(const GS::Array<GS::ObjectState>& values)
{
    GS::ObjectState entry;
    entry.Add("propertyValues", values);
    return entry;
}

// ---- reading

GS::Array<GS::ObjectState> PropertyValuesOfElement(const API_Guid& element, const GS::Array<GS::ObjectState>& properties,
                                                   const GS::Array<API_Guid>& definitions, GSErrCode& readError)
{
    // One host call covers all definitions of the element. The records are then looked up by guid,
    // so the answer follows the order of the given properties and not that of the records:
    // properties A, B, A with records B, A give the three entries A, B, A.
    GS::Array<API_Property> records;
    // On failure the returned list is empty, as it also is for an empty property list, so the
    // caller has to look at readError before it uses the list.
    readError = HostElementPropertyValuesGetByGuid(&element, &definitions, &records);
    GS::Array<GS::ObjectState> values;
    if (readError != NoError)
        return values;
    // The host may answer a definition twice: its first record counts.
    std::map<API_Guid, const API_Property*> recordOf;
    // The map keeps pointers into records, so that array must stay unchanged until the loop below
    // is done. An emplace on a known guid leaves the older entry in place.
    for (const API_Property& record : records)
        recordOf.emplace(record.definition.guid, &record);
    // Each pass pushes exactly one entry, a value or an error, so entry i of the answer belongs to
    // property i. A new exit from this loop has to push one too.
    for (const GS::ObjectState& item : properties) {
        GS::ObjectState propertyId;
        if (!item.Get("propertyId", propertyId)) {
            values.Push(CreateErrorResponse(APIERR_BADPARS, "The 'propertyId' field is missing"));
            continue;
        }
        // A null guid was not among the definitions asked for, so such a property normally finds
        // no record and ends in the branch below.
        const auto found = recordOf.find(GetGuidFromObjectState(propertyId));
        if (found == recordOf.end()) {
            values.Push(CreateErrorResponse(APIERR_BADPROPERTY, "Property not found or invalid"));
            continue;
        }
        if (!HasValue(*found->second)) {
            values.Push(CreateErrorResponse(APIERR_BADPROPERTY, "Not available or not evaluated property"));
            continue;
        }
        GS::UniString text;
        // A text that cannot be formed costs only this entry; the remaining properties of the
        // element are still answered.
        if (const GSErrCode err = FormatPropertyValue(*found->second, text); err != NoError) {
            values.Push(CreateErrorResponse(err, "Failed to get property value as string"));
            continue;
        }
        values.Push(PropertyValueEntry(text));
    }
    return values;
}

// Reads a single property with its own host call. Unlike with elements, where one refused read
// replaces the whole list, a refusal here fills just one entry: three properties of which one is
// refused still give three entries.
GS::ObjectState PropertyValueOfAttribute(const API_Attr_Head& header, const GS::ObjectState& item)
{
    GS::ObjectState propertyId;
    if (!item.Get("propertyId", propertyId))
        return CreateErrorResponse(APIERR_BADPARS, "propertyId is missing");
    const API_Guid definition = GetGuidFromObjectState(propertyId);
    // The braces zero the record's plain fields, so no field holds leftover data if the host does
    // not fill it.
    API_Property property{};
    if (const GSErrCode err = HostAttributePropertyValueGet(&header, &definition, &property); err != NoError)
        return CreateErrorResponse(err, "Failed to get property value");
    if (!HasValue(property))
        return CreateErrorResponse(APIERR_BADPROPERTY, "Not available or not evaluated property");
    // Attribute values are shown as the host shows them, a user-undefined one included.
    GS::UniString text;
    if (const GSErrCode err = HostPropertyValueToString(&property, &text); err != NoError)
        return CreateErrorResponse(err, "Failed to get property value as string");
    return PropertyValueEntry(text);
}

// ---- writing

// Writes one record, read for its owner, back to that owner.
using PropertyWriter = std::function<GSErrCode(const API_Property&)>;
// Reads the owner's records of the definitions and answers how to write them back.
using OwnerReader = std::function<GSErrCode(const API_Guid& owner, const GS::Array<API_Guid>& definitions,
                                            GS::Array<API_Property>& records, PropertyWriter& write)>;

// Holds what differs between elements and attributes in a write request; the rest of the writing
// code is shared. The instances below are initialised by position, and seven neighbouring members
// have the same type, so a swapped pair of texts would still compile. Change the member order only
// together with kElements and kAttributes.
struct OwnerKind {
    const char* itemsMember;
    const char* ownerMember;
    const char* ownerMissing;
    // Answered for the second and later items that name the same owner and property.
    const char* repeated;
    // Goes to each accepted item of an owner whose records could not be read.
    const char* readFailure;
    // Shared by a failed parse, a failed write and a refused undo step; the error code beside it
    // is what tells them apart.
    const char* writeFailure;
    const char* undoTitle;
    // Has to set the writer as well as fill the records, since WriteOwner calls the writer for the
    // records it gets.
    OwnerReader read;
};

using OwnerProperty = std::pair<API_Guid, API_Guid>;

// The working tables of one write request: AcceptItem fills them, WriteOwner answers from them.
// For the items (E1,P1), (E1,P2), (E1,P1), (E2,P1), owners becomes E1 with P1 and P2, then E2 with
// P1. The slots are 0, 1 and 3, and results[2] already holds the error for the repeated pair.
struct Request {
    std::vector<std::pair<API_Guid, GS::Array<API_Guid>>> owners;  // in order of first appearance
    // Index into owners. An index stays right while that vector grows, where a pointer or
    // reference to an entry could be left dangling.
    std::map<API_Guid, std::size_t> ownerPosition;
    std::map<OwnerProperty, GS::UniString> texts;  // the first item of a pair
    // Index into results for each accepted pair. It has the same keys as texts; a rejected item
    // that repeats a pair adds no key of its own.
    std::map<OwnerProperty, UIndex> slots;
    std::vector<std::optional<GS::ObjectState>> results;  // empty: accepted, not answered yet
};

// All rejections made before the host is asked share the code APIERR_BADPARS, so the message alone
// names the reason.
GS::ObjectState FailedParameter(const char* message)
{
    return CreateFailedExecutionResult(APIERR_BADPARS, GS::UniString(message));
}

// Answers the item at once when it is rejected; otherwise enters it in the request's tables.
void AcceptItem(const OwnerKind& kind, const GS::ObjectState& item, Request& request)
{
    // Each path through this function appends exactly one result, which keeps results[i] the
    // answer to item i. The checks run in order, so an item that lacks several members is answered
    // for the first one only.
    GS::ObjectState ownerId, propertyId, propertyValue;
    GS::UniString text;
    if (!item.Get(kind.ownerMember, ownerId)) {
        request.results.emplace_back(FailedParameter(kind.ownerMissing));
        return;
    }
    if (!item.Get("propertyId", propertyId)) {
        request.results.emplace_back(FailedParameter("propertyId is missing"));
        return;
    }
    if (!item.Get("propertyValue", propertyValue)) {
        request.results.emplace_back(FailedParameter("propertyValue is missing"));
        return;
    }
    if (!propertyValue.Get("value", text)) {
        request.results.emplace_back(FailedParameter("value is missing from propertyValue"));
        return;
    }
    // The guids are taken only once all members are present, so an incomplete item never claims
    // its pair and a later complete item for that pair can still be accepted.
    const API_Guid owner = GetGuidFromObjectState(ownerId);
    const API_Guid definition = GetGuidFromObjectState(propertyId);
    const OwnerProperty pair{owner, definition};
    // The first item of a pair is the one written; a later one is answered on its own.
    if (request.slots.contains(pair)) {
        request.results.emplace_back(FailedParameter(kind.repeated));
        return;
    }
    // The size before the append is the index the new owner is about to get: the first owner gets
    // 0, the second 1. For a known owner the emplace changes nothing and position points at the
    // index stored earlier.
    const auto [position, isNew] = request.ownerPosition.emplace(owner, request.owners.size());
    if (isNew)
        request.owners.emplace_back(owner, GS::Array<API_Guid>());
    // Grouping by owner lets WriteOwner fetch the records of all these definitions with one read,
    // even when the items of an owner are scattered over the request.
    request.owners[position->second].second.Push(definition);
    request.texts.emplace(pair, text);
    // Must come before the placeholder is appended, because the current size is the index that
    // placeholder will have. With two results already present the slot is 2.
    request.slots.emplace(pair, static_cast<UIndex>(request.results.size()));
    request.results.emplace_back(std::nullopt);
}

// Takes the record by value because the parse stores its outcome in it, while the caller's copy
// sits in an array it is walking as const. A text that does not parse is never written.
GS::ObjectState ParseAndWrite(const OwnerKind& kind, const GS::UniString& text, API_Property record,
                              const PropertyConversionUtils& conversionUtils, const PropertyWriter& write)
{
    GSErrCode err = HostPropertyValueFromString(&text, &conversionUtils, &record);
    if (err == NoError)
        err = write(record);
    if (err != NoError)
        return CreateFailedExecutionResult(err, GS::UniString(kind.writeFailure));
    return CreateSuccessfulExecutionResult();
}

// One read per owner, then one parse and write per property; a failure stays with its item.
void WriteOwner(const OwnerKind& kind, const API_Guid& owner, const GS::Array<API_Guid>& definitions,
                const PropertyConversionUtils& conversionUtils, Request& request)
{
    GS::Array<API_Property> records;
    PropertyWriter write;
    // The reader fills both the records and the writer, so neither may be used before this call;
    // after a failed read the loop over the records is skipped altogether.
    const GSErrCode readError = kind.read(owner, definitions, records, write);
    if (readError == NoError) {
        for (const API_Property& record : records) {
            // Matching by guid makes the order of the host's records irrelevant. The owner is part
            // of the key because different owners may be given the same definition.
            const auto slot = request.slots.find({owner, record.definition.guid});
            // A record the owner did not ask for, or one for a pair already answered.
            if (slot == request.slots.end() || request.results[slot->second].has_value())
                continue;
            // Filling the slot, with success or failure alike, also marks the pair as done, so a
            // second record of the same definition is not written again.
            request.results[slot->second] = ParseAndWrite(kind, request.texts.at(slot->first), record, conversionUtils, write);
        }
    }
    // The pairs the host answered no record for.
    for (const API_Guid& definition : definitions) {
        // The lookup cannot fail: AcceptItem adds a definition to an owner's list and its slot
        // together.
        std::optional<GS::ObjectState>& result = request.results[request.slots.at({owner, definition})];
        if (result.has_value())
            continue;
        // Two cases end here. If the read failed, all pairs of this owner get its code. If it
        // succeeded, only the definitions without a record do: with P1 and P2 asked for and a
        // record for P1 alone, P2 is the one answered as not found.
        result = readError != NoError ? CreateFailedExecutionResult(readError, GS::UniString(kind.readFailure))
                                      : CreateFailedExecutionResult(APIERR_BADPROPERTY, "Property not found or invalid");
    }
}

// Works in three phases: sort the items into the tables, write owner by owner inside one undo
// step, then flatten the results in request order. Sorting comes first, so malformed and repeated
// items are settled before the host is asked for anything.
GS::ObjectState SetPropertyValues(const OwnerKind& kind, const GS::ObjectState& parameters)
{
    Request request;
    for (const GS::ObjectState& item : GetObjectListFromField(parameters, kind.itemsMember))
        AcceptItem(kind, item, request);

    // One object for the whole request, lent to every parse.
    const PropertyConversionUtils conversionUtils;
    // The body returns nothing, so a failed item neither stops the other items nor shows in
    // stepError; it is recorded in the results alone. The step is requested even if no item was
    // accepted, and the loop then has no owner to visit.
    const GSErrCode stepError = RunUndoStep(GS::UniString(kind.undoTitle), [&] {
        for (const auto& [owner, definitions] : request.owners)
            WriteOwner(kind, owner, definitions, conversionUtils, request);
    });
    // A refused step keeps nothing: every accepted item answers the host's refusal.
    if (stepError != NoError)
        for (const auto& [pair, slot] : request.slots)
            request.results[slot] = CreateFailedExecutionResult(stepError, GS::UniString(kind.writeFailure));

    // WriteOwner answers each pair it is given, so the fallback below serves only an accepted item
    // that was never reached. It keeps the answer at one entry per item and avoids reading an
    // empty optional.
    GS::Array<GS::ObjectState> results;
    for (std::optional<GS::ObjectState>& result : request.results)
        results.Push(result.has_value() ? std::move(*result) : CreateFailedExecutionResult(APIERR_GENERAL, GS::UniString(kind.writeFailure)));
    GS::ObjectState answer;
    answer.Add("executionResults", results);
    return answer;
}

// The values follow the member order of OwnerKind.
const OwnerKind kElements{
    "elementPropertyValues",
    "elementId",
    "elementId is missing",
    "propertyId is repeated for the same elementId",
    "Failed to get property values for element",
    "Failed to set property value for element",
    "SetPropertyValuesOfElementsCommand",
    [](const API_Guid& element, const GS::Array<API_Guid>& definitions, GS::Array<API_Property>& records, PropertyWriter& write) {
        // The writer outlives this call, so it holds its own copy of the guid instead of a
        // reference to the parameter.
        write = [element](const API_Property& record) { return HostElementPropertyValueSet(&element, &record); };
        return HostElementPropertyValuesGetByGuid(&element, &definitions, &records);
    },
};

// Same layout as kElements. The difference lies in the reader, which has to turn the guid into an
// attribute header first, as the host's attribute calls take a header.
const OwnerKind kAttributes{
    "attributePropertyValues",
    "attributeId",
    "attributeId is missing",
    "propertyId is repeated for the same attributeId",
    "Failed to get property values for attribute",
    "Failed to set property value for attribute",
    "SetPropertyValuesOfAttributesCommand",
    [](const API_Guid& attribute, const GS::Array<API_Guid>& definitions, GS::Array<API_Property>& records, PropertyWriter& write) {
        // Looked up once per attribute and reused for the read and for each later write.
        const API_Attr_Head header = GetAttributeHeaderByGuid(attribute);
        // The header is a local of this reader, which has returned by the time the writer runs;
        // capturing it by reference would leave the writer with a dangling one.
        write = [header](const API_Property& record) { return HostAttributePropertyValueSet(&header, &record); };
        return HostAttributePropertyValuesGet(&header, &definitions, &records);
    },
};

// Splices two names into a fixed object schema. With "elements" and "Elements" the object has a
// member "elements" that refers to "#/Elements", next to "properties". The owners' name goes in
// twice, once as a member and once in "required", and both members are mandatory.
GS::UniString OwnersAndPropertiesSchema(const char* ownersMember, const char* ownersDefinition)
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        ")") + ownersMember + R"(": {
            "$ref": "#/)" + ownersDefinition + R"("
        },
        "properties": {
            "$ref": "#/PropertyIds"
        }
    },
    "additionalProperties": false,
    "required": [
        ")" + ownersMember + R"(",
        "properties"
    ]
})";
}

}  // namespace

// ---- GetPropertyValuesOfElements

GetPropertyValuesOfElementsCommand::GetPropertyValuesOfElementsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetPropertyValuesOfElementsCommand::GetCommandName() const
{
    return "GetPropertyValuesOfElements";
}

GS::Optional<GS::UniString> GetPropertyValuesOfElementsCommand::GetInputSchema() const
{
    return OwnersAndPropertiesSchema("elements", "Elements");
}

// The member name has to stay the same as the one Execute adds to its answer.
GS::Optional<GS::UniString> GetPropertyValuesOfElementsCommand::GetDocumentedResponseSchema() const
{
    return OneMemberSchema("propertyValuesForElements", "PropertyValuesOrErrorArray",
                           "List of property value lists. The order of the outer list is that of the given elements. The order of "
                           "the inner lists are that of the given properties.");
}

// Collects the definitions once and reuses them for each element. The full property list travels
// along with them, because the answer needs an entry for the unusable items too.
GS::ObjectState GetPropertyValuesOfElementsCommand::Execute(const GS::ObjectState& parameters,
                                                            GS::ProcessControl& /*processControl*/) const
{
    const GS::Array<GS::ObjectState> properties = GetObjectListFromField(parameters, "properties");
    GS::Array<API_Guid> definitions;
    for (const GS::ObjectState& item : properties) {
        GS::ObjectState propertyId;
        // Skipped only for the host call. The item stays in properties, where
        // PropertyValuesOfElement answers it in its place: three properties, the second without an
        // id, ask for two definitions but give three entries per element.
        if (!item.Get("propertyId", propertyId))
            continue;
        if (const API_Guid definition = GetGuidFromObjectState(propertyId); definition != APINULLGuid)
            definitions.Push(definition);
    }
    const GS::Array<GS::ObjectState> entries = AnswerEachIdentifiedItem(
        GetObjectListFromField(parameters, "elements"), "elementId", CreateErrorResponse(APIERR_BADPARS, "elementId is missing"),
        [&](const API_Guid& element, const GS::ObjectState&) {
            // Separate from the returned list, so that a refused element becomes one error object
            // instead of an empty list, which would read as an element asked for no properties.
            GSErrCode readError = NoError;
            GS::Array<GS::ObjectState> values = PropertyValuesOfElement(element, properties, definitions, readError);
            if (readError != NoError)
                return CreateErrorResponse(readError, "Failed to get property values for element");
            return PropertyValuesEntry(values);
        });
    GS::ObjectState answer;
    answer.Add("propertyValuesForElements", entries);
    return answer;
}

// ---- SetPropertyValuesOfElements

SetPropertyValuesOfElementsCommand::SetPropertyValuesOfElementsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String SetPropertyValuesOfElementsCommand::GetCommandName() const
{
    return "SetPropertyValuesOfElements";
}

GS::Optional<GS::UniString> SetPropertyValuesOfElementsCommand::GetInputSchema() const
{
    return OneMemberSchema("elementPropertyValues", "ElementPropertyValues");
}

GS::Optional<GS::UniString> SetPropertyValuesOfElementsCommand::GetDocumentedResponseSchema() const
{
    return OneMemberSchema("executionResults", "ExecutionResults");
}

// Shares the path of the attribute command; kElements supplies the member names, messages and host
// calls.
GS::ObjectState SetPropertyValuesOfElementsCommand::Execute(const GS::ObjectState& parameters,
                                                            GS::ProcessControl& /*processControl*/) const
{
    return SetPropertyValues(kElements, parameters);
}

// ---- GetPropertyValuesOfAttributes

GetPropertyValuesOfAttributesCommand::GetPropertyValuesOfAttributesCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetPropertyValuesOfAttributesCommand::GetCommandName() const
{
    return "GetPropertyValuesOfAttributes";
}

GS::Optional<GS::UniString> GetPropertyValuesOfAttributesCommand::GetInputSchema() const
{
    return OwnersAndPropertiesSchema("attributeIds", "AttributeIds");
}

GS::Optional<GS::UniString> GetPropertyValuesOfAttributesCommand::GetDocumentedResponseSchema() const
{
    return OneMemberSchema("propertyValuesForAttributes", "PropertyValuesOrErrorArray",
                           "List of property value lists. The order of the outer list is that of the given attributes. The order of "
                           "the inner lists are that of the given properties.");
}

// Needs no list of definitions, since the values are read one by one; a property without an id is
// answered by PropertyValueOfAttribute.
GS::ObjectState GetPropertyValuesOfAttributesCommand::Execute(const GS::ObjectState& parameters,
                                                              GS::ProcessControl& /*processControl*/) const
{
    const GS::Array<GS::ObjectState> properties = GetObjectListFromField(parameters, "properties");
    const GS::Array<GS::ObjectState> entries = AnswerEachIdentifiedItem(
        GetObjectListFromField(parameters, "attributeIds"), "attributeId", CreateErrorResponse(APIERR_BADPARS, "attributeId is missing"),
        [&](const API_Guid& attribute, const GS::ObjectState&) {
            // Fetched before the loop, so an attribute with ten properties costs one header lookup
            // and not ten.
            const API_Attr_Head header = GetAttributeHeaderByGuid(attribute);
            GS::Array<GS::ObjectState> values;
            for (const GS::ObjectState& item : properties)
                values.Push(PropertyValueOfAttribute(header, item));
            return PropertyValuesEntry(values);
        });
    GS::ObjectState answer;
    answer.Add("propertyValuesForAttributes", entries);
    return answer;
}

// ---- SetPropertyValuesOfAttributes

SetPropertyValuesOfAttributesCommand::SetPropertyValuesOfAttributesCommand() : CommandBase(kUsesCommonSchema) {}

GS::String SetPropertyValuesOfAttributesCommand::GetCommandName() const
{
    return "SetPropertyValuesOfAttributes";
}

GS::Optional<GS::UniString> SetPropertyValuesOfAttributesCommand::GetInputSchema() const
{
    return OneMemberSchema("attributePropertyValues", "AttributePropertyValues");
}

GS::Optional<GS::UniString> SetPropertyValuesOfAttributesCommand::GetDocumentedResponseSchema() const
{
    return OneMemberSchema("executionResults", "ExecutionResults");
}

// An attribute named in several items is read once, and its writes share one header, whatever the
// order of those items.
GS::ObjectState SetPropertyValuesOfAttributesCommand::Execute(const GS::ObjectState& parameters,
                                                              GS::ProcessControl& /*processControl*/) const
{
    return SetPropertyValues(kAttributes, parameters);
}
