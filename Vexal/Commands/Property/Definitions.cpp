// The group "Property Commands": property groups and definitions listed, custom ones created and
// deleted, and the expressions of expression-based definitions changed.

#include "Vexal/Commands/PropertyCommands.hpp"

#include "HostOperations.hpp"
#include "Vexal/Framework/CommandSchemas.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/UndoSteps.hpp"
#include "Vexal/Properties/PropertyValueTypes.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// The refusal for commands that answer identifiers: an error object stands where the identifier
// would have been. FailedParameter below carries the same code as a failed execution result, for
// commands that answer executionResults. Swapping the two would put an entry of the wrong form
// into the answer's list.
GS::ObjectState BadParameter(const GS::UniString& message)
{
    return CreateErrorResponse(APIERR_BADPARS, message);
}

GS::ObjectState FailedParameter(const char* message)
{
    return CreateFailedExecutionResult(APIERR_BADPARS, GS::UniString(message));
}

// A text member that is present and not empty.
bool ReadNonEmptyText(const GS::ObjectState& object, const char* member, GS::UniString& text)
{
    // A missing member and an empty one both give false and callers cannot tell them apart, hence
    // messages such as "name is missing or empty".
    return object.Get(member, text) && !text.IsEmpty();
}

// The items of a list member; none when it is missing or not a list.
const std::vector<GS::ObjectStateValue>& ListItems(const GS::ObjectState& object, const char* member)
{
    // A static empty list, so that a reference can be returned even when there is nothing to refer
    // to. In the other case the reference belongs to the object passed in, which has to outlive
    // its use.
    static const std::vector<GS::ObjectStateValue> none;
    const GS::ObjectStateValue* list = object.GetValue(member);
    return list != nullptr && list->GetType() == GS::ObjectStateValue::Type::Array ? list->GetItems() : none;
}

// The object member of an item that is an object; none otherwise.
std::optional<GS::ObjectState> ObjectMember(const GS::ObjectStateValue& item, const char* member)
{
    GS::ObjectState found;
    // The type is tested before GetObject is called, so a number or a text among the items ends as
    // none instead of being taken for an object.
    if (item.GetType() != GS::ObjectStateValue::Type::Object || !item.GetObject().Get(member, found))
        return std::nullopt;
    return found;
}

// Runs the handler on every item, in order, inside one undo step titled with the command's name.
// When the host refuses the step nothing of it stays, and every item answers failure(code).
GS::Array<GS::ObjectState> RunEachItemInUndoStep(const char* commandName, const GS::Array<GS::ObjectState>& items,
                                                 const std::function<GS::ObjectState(const GS::ObjectState&)>& handle,
                                                 const std::function<GS::ObjectState(GSErrCode)>& failure)
{
    GS::Array<GS::ObjectState> results;
    // Answers are pushed in item order, so answer i belongs to item i. The work returns nothing to
    // the undo step: an item that fails leaves only its own error and the loop goes on. With three
    // items and a bad second one there are three answers, the second an error, and the third item
    // is still handled.
    RunItemsInUndoStep(
        GS::UniString(commandName), items.GetSize(), results,
        [&] {
            for (const GS::ObjectState& item : items)
                results.Push(handle(item));
        },
        [&](UIndex, GSErrCode code) { return failure(code); });
    return results;
}

// ---- listing

GS::ObjectState PropertyDetails(const API_PropertyDefinition& definition, const GS::UniString& groupName)
{
    GS::ObjectState details = CreateIdObjectState("propertyId", definition.guid);
    details.Add("propertyType", GetPropertyDefinitionTypeName(definition.definitionType));
    // The name is handed in by the caller, since the definition refers to its group by GUID.
    details.Add("propertyGroupName", groupName);
    details.Add("propertyName", definition.name);
    details.Add("propertyCollectionType", GetPropertyCollectionTypeName(definition.collectionType));
    details.Add("propertyValueType", GetPropertyValueTypeName(definition.valueType));
    details.Add("propertyMeasureType", GetPropertyMeasureTypeName(definition.measureType));
    details.Add("propertyIsEditable", definition.canValueBeEditable);
    details.Add("isExpressionBased", definition.defaultValue.hasExpression);
    // The member "expressions" is left out for other definitions rather than sent empty, so a
    // reader of the answer has to look at "isExpressionBased" first.
    if (definition.defaultValue.hasExpression)
        details.Add("expressions", definition.defaultValue.propertyExpressions);
    return details;
}

// ---- groups

GS::ObjectState CreatePropertyGroup(const GS::ObjectState& item)
{
    GS::ObjectState details;
    if (!item.Get("propertyGroup", details))
        return BadParameter("propertyGroup is missing");
    // Value-initialised, so that what is not set below starts as zero or empty. The GUID is among
    // these: it is not set here, and the one returned at the end comes from the host's create
    // call.
    API_PropertyGroup group{};
    group.groupType = API_PropertyCustomGroupType;
    if (!ReadNonEmptyText(details, "name", group.name))
        return BadParameter("name is missing or empty");
    // The outcome of this read is not looked at, because a group may be created without a
    // description.
    details.Get("description", group.description);
    if (const GSErrCode err = HostPropertyGroupCreate(&group); err != NoError)
        return CreateErrorResponse(err, "failed to create the property group");
    return CreateIdObjectState("propertyGroupId", group.guid);
}

// Deletes what the item's identifier member names: a group or a definition.
GS::ObjectState DeleteIdentified(const GS::ObjectState& item, const char* idMember, const char* missing, const char* failed,
                                 const std::function<GSErrCode(const API_Guid&)>& remove)
{
    // The delete handlers for groups and definitions differ only in the member, the two messages
    // and the host call, which they pass in. Whether the identifier names something that exists is
    // not tested here: the host's code decides, and it is passed on in the item's result.
    GS::ObjectState id;
    if (!item.Get(idMember, id))
        return FailedParameter(missing);
    if (const GSErrCode err = remove(GetGuidFromObjectState(id)); err != NoError)
        return CreateFailedExecutionResult(err, GS::UniString(failed));
    return CreateSuccessfulExecutionResult();
}

GS::ObjectState DeletePropertyGroup(const GS::ObjectState& item)
{
    // The lambda turns the reference that DeleteIdentified hands over into the pointer the host
    // operation takes.
    return DeleteIdentified(item, "propertyGroupId", "propertyGroupId is missing", "failed to delete property group",
                            [](const API_Guid& group) { return HostPropertyGroupDelete(&group); });
}

GS::ObjectState DeletePropertyDefinition(const GS::ObjectState& item)
{
    return DeleteIdentified(item, "propertyId", "propertyId is missing", "failed to delete property",
                            [](const API_Guid& definition) { return HostPropertyDefinitionDelete(&definition); });
}

// ---- definitions

// The key of the first enumeration value whose non-localized text (for the field
// "nonLocalizedValue") or display text (for any other field) is the text; the null GUID for none.
API_Guid FindEnumValueId(const GS::UniString& field, const GS::UniString& text, const GS::Array<API_SingleEnumerationVariant>& values)
{
    // Take one value with display text "Red" and non-localized text "RED". The field
    // "nonLocalizedValue" with "RED" finds its key, and so does "displayValue" with "Red";
    // "nonLocalizedValue" with "Red" gives the null GUID. When two values share a text, the
    // earlier one wins.
    const bool byNonLocalized = field == GS::UniString("nonLocalizedValue");
    for (const API_SingleEnumerationVariant& value : values) {
        // The non-localized text is optional, so its presence is tested before it is read; a value
        // without one cannot be found through that field.
        const bool matches = byNonLocalized ? value.nonLocalizedValue.has_value() && *value.nonLocalizedValue == text
                                            : value.displayVariant.uniStringValue == text;
        if (matches)
            return value.keyVariant.guidValue;
    }
    return APINULLGuid;
}

// The first group of the host's list with exactly that name; the null GUID for none (also when the
// list cannot be read).
API_Guid FindGroupByName(const GS::UniString& name)
{
    GS::Array<API_PropertyGroup> groups;
    HostPropertyGroupList(&groups);
    for (const API_PropertyGroup& group : groups)
        if (group.name == name)
            return group.guid;
    return APINULLGuid;
}

API_Guid GroupOfDefinition(const GS::ObjectState& group)
{
    // An identifier takes precedence over a name: once "propertyGroupId" can be read, "name" is
    // not looked at, even if the identifier turns out to be the null GUID. The null GUID is also
    // the answer when neither member is usable, and ReadPropertyDefinition turns it into a
    // refusal.
    GS::ObjectState groupId;
    if (group.Get("propertyGroupId", groupId))
        return GetGuidFromObjectState(groupId);
    GS::UniString name;
    if (ReadNonEmptyText(group, "name", name))
        return FindGroupByName(name);
    return APINULLGuid;
}

void ReadAvailability(const GS::ObjectState& details, GS::Array<API_Guid>& availability)
{
    // An item without a readable "classificationItemId" is passed over without an error, and a
    // missing list leaves the availability empty. Repeated identifiers are kept as given.
    for (const GS::ObjectStateValue& item : ListItems(details, "availability"))
        if (const std::optional<GS::ObjectState> itemId = ObjectMember(item, "classificationItemId"))
            availability.Push(GetGuidFromObjectState(*itemId));
}

void ReadPossibleEnumValues(const GS::ObjectState& details, API_PropertyDefinition& definition)
{
    // Each item wraps its texts in an object, as in {"enumValue": {"displayValue": "Red"}}. An
    // item without that object or without a display text is skipped, so the definition can end up
    // with fewer values than the request lists.
    for (const GS::ObjectStateValue& item : ListItems(details, "possibleEnumValues")) {
        const std::optional<GS::ObjectState> enumValue = ObjectMember(item, "enumValue");
        GS::UniString displayValue;
        if (!enumValue.has_value() || !enumValue->Get("displayValue", displayValue))
            continue;
        // The reference points into the array, so it is used only within this round, before the
        // next PushNew can move the elements.
        API_SingleEnumerationVariant& value = definition.possibleEnumValues.PushNew();
        value.keyVariant.type = API_PropertyGuidValueType;
        // The key is made here and not left to the host, because a default value that picks an
        // enumeration value has to refer to its key before the definition is created.
        value.keyVariant.guidValue = GSGuid2APIGuid(GS::Guid::Generate());
        // Copies the definition's value type, which therefore has to be set before this function
        // is called.
        value.displayVariant.type = definition.valueType;
        value.displayVariant.uniStringValue = displayValue;
        GS::UniString nonLocalized;
        // Without this member the optional stays empty, which FindEnumValueId reads as no match
        // and not as an empty text.
        if (enumValue->Get("nonLocalizedValue", nonLocalized))
            value.nonLocalizedValue = nonLocalized;
    }
}

// "value" as one variant of the definition's value type; what is missing or unreadable stays zero.
void ReadSingleDefaultValue(const GS::ObjectState& basic, API_Variant& variant)
{
    // The variant's type decides which field is filled, so the caller must have set it;
    // ReadPropertyDefinition does so from the type table before it reads the default value.
    switch (variant.type) {
        case API_PropertyIntegerValueType: basic.Get("value", variant.intValue); break;
        case API_PropertyRealValueType: basic.Get("value", variant.doubleValue); break;
        case API_PropertyStringValueType: basic.Get("value", variant.uniStringValue); break;
        case API_PropertyBooleanValueType: basic.Get("value", variant.boolValue); break;
        case API_PropertyGuidValueType: {
            // A GUID travels as text and is converted after reading; the other types are read
            // straight into their field.
            GS::UniString text;
            if (basic.Get("value", text))
                variant.guidValue = APIGuidFromString(text);
            break;
        }
        case API_PropertyUndefinedValueType: break;
    }
}

// Reads the whole list as values of T and appends one variant per value, in order. The store
// function picks the variant field that goes with T, so the loop is written once for the four
// types that can be listed. When the read fails, nothing is appended.
template <typename T, typename Store>
void PushListValues(const GS::ObjectState& basic, API_VariantType type, GS::Array<API_Variant>& list, Store store)
{
    GS::Array<T> values;
    if (!basic.Get("value", values))
        return;
    for (const T& value : values) {
        API_Variant& variant = list.PushNew();
        // The type has to go with the stored value, as it tells which field of the variant counts.
        variant.type = type;
        store(variant, value);
    }
}

// "value" as a list of the definition's value type; a GUID list reads nothing.
void ReadListDefaultValue(const GS::ObjectState& basic, API_VariantType type, GS::Array<API_Variant>& list)
{
    switch (type) {
        case API_PropertyIntegerValueType:
            PushListValues<Int32>(basic, type, list, [](API_Variant& v, Int32 value) { v.intValue = value; });
            break;
        case API_PropertyRealValueType:
            PushListValues<double>(basic, type, list, [](API_Variant& v, double value) { v.doubleValue = value; });
            break;
        case API_PropertyStringValueType:
            PushListValues<GS::UniString>(basic, type, list, [](API_Variant& v, const GS::UniString& value) { v.uniStringValue = value; });
            break;
        case API_PropertyBooleanValueType:
            PushListValues<bool>(basic, type, list, [](API_Variant& v, bool value) { v.boolValue = value; });
            break;
        case API_PropertyGuidValueType:
        case API_PropertyUndefinedValueType: break;
    }
}

// Here "value" is an object whose "type" names the member that holds the text. For {"type":
// "displayValue", "displayValue": "Red"} the field is "displayValue", the text is "Red", and the
// search runs over the display texts. Returning nullopt means success; an object is the refusal to
// send back.
std::optional<GS::ObjectState> ReadSingleChoiceDefaultValue(const GS::ObjectState& basic, API_PropertyDefinition& definition)
{
    GS::ObjectState value;
    if (!basic.Get("value", value))
        return BadParameter("defaultValue/basicDefaultValue/value is missing");
    GS::UniString field;
    if (!ReadNonEmptyText(value, "type", field))
        return BadParameter("defaultValue/basicDefaultValue/value/type is missing or empty");
    GS::UniString text;
    value.Get(field.ToString(), text);
    API_Variant& variant = definition.defaultValue.basicValue.singleVariant;
    // Replaces the value type that ReadPropertyDefinition put into this variant: a chosen
    // enumeration value is stored as the GUID of its key, not as its text.
    variant.type = API_PropertyGuidValueType;
    // No value of that text leaves the null key: the host is given it as it is.
    variant.guidValue = FindEnumValueId(field, text, definition.possibleEnumValues);
    return std::nullopt;
}

std::optional<GS::ObjectState> ReadMultipleChoiceDefaultValue(const GS::ObjectState& basic, API_PropertyDefinition& definition)
{
    // Stricter than the single choice above: an empty list is refused, and so is an entry whose
    // text matches no enumeration value.
    const std::vector<GS::ObjectStateValue>& items = ListItems(basic, "value");
    if (items.empty())
        return BadParameter("defaultValue/basicDefaultValue/value is missing or empty");
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Built before the checks so that each message can point at the entry. The index counts
        // from zero, so the second entry is reported as
        // "defaultValue/basicDefaultValue/value[1]/enumValueId".
        const GS::UniString at = GS::UniString("defaultValue/basicDefaultValue/value[") + std::to_string(i).c_str() + "]/enumValueId";
        const std::optional<GS::ObjectState> enumValueId = ObjectMember(items[i], "enumValueId");
        if (!enumValueId.has_value())
            return BadParameter(at + " is missing or empty");
        GS::UniString field;
        if (!ReadNonEmptyText(*enumValueId, "type", field))
            return BadParameter(at + "/type is missing or empty");
        GS::UniString text;
        enumValueId->Get(field.ToString(), text);
        const API_Guid key = FindEnumValueId(field, text, definition.possibleEnumValues);
        // For a second entry of type "displayValue" whose text is unknown, the message ends in
        // "value[1]/enumValueId/displayValue is missing or invalid". Entries pushed before it stay
        // in the definition, but CreatePropertyDefinition gives that definition up on a refusal,
        // so they do not reach the host.
        if (key == APINULLGuid)
            return BadParameter(at + "/" + field + " is missing or invalid");
        API_Variant& variant = definition.defaultValue.basicValue.listVariant.PushNew();
        variant.type = API_PropertyGuidValueType;
        variant.guidValue = key;
    }
    return std::nullopt;
}

// The default value; an error object when it cannot be read.
std::optional<GS::ObjectState> ReadDefaultValue(const GS::ObjectState& details, API_PropertyDefinition& definition)
{
    API_PropertyDefaultValue& defaultValue = definition.defaultValue;
    GS::ObjectState given;
    // A definition without a default value is accepted and gets the null status; it is not an
    // error.
    if (!details.Get("defaultValue", given)) {
        defaultValue.basicValue.variantStatus = API_VariantStatusNull;
        return std::nullopt;
    }
    GS::Array<GS::UniString> expressions;
    // Expressions win over a basic value when both are given, and the basic value is then not even
    // checked. An empty expression list counts as none and falls through to "basicDefaultValue".
    if (given.Get("expressions", expressions) && !expressions.IsEmpty()) {
        defaultValue.propertyExpressions = expressions;
        // This flag is what marks the definition as expression-based: the listing reports it, and
        // UpdatePropertyDefinition refuses definitions without it.
        defaultValue.hasExpression = true;
        defaultValue.basicValue.variantStatus = API_VariantStatusNormal;
        return std::nullopt;
    }
    GS::ObjectState basic;
    if (!given.Get("basicDefaultValue", basic))
        return BadParameter("both defaultValue/basicDefaultValue and defaultValue/expressions are missing or empty");
    GS::UniString status;
    if (!ReadNonEmptyText(basic, "status", status))
        return BadParameter("defaultValue/basicDefaultValue/status is missing or empty");
    if (status == GS::UniString("userUndefined")) {
        defaultValue.basicValue.variantStatus = API_VariantStatusUserUndefined;
        return std::nullopt;
    }
    // Any word other than "userUndefined" and "normal" ends here as the null status, without an
    // error and without a look at "type" or "value".
    if (status != GS::UniString("normal")) {
        defaultValue.basicValue.variantStatus = API_VariantStatusNull;
        return std::nullopt;
    }
    defaultValue.basicValue.variantStatus = API_VariantStatusNormal;
    GS::UniString typeWord;
    if (!ReadNonEmptyText(basic, "type", typeWord))
        return BadParameter("defaultValue/basicDefaultValue/type is missing or empty");
    // This is the type word inside the basic default value, looked up apart from the definition's
    // own word but in the same table.
    const std::optional<PropertyDataType> type = PropertyValueTypeTable.Find(typeWord);
    if (!type.has_value())
        return BadParameter(GS::UniString("invalid type '") + typeWord + "'");
    // The word says how "value" is read; the variants keep the definition's value type.
    switch (type->collectionType) {
        case API_PropertySingleCollectionType: ReadSingleDefaultValue(basic, defaultValue.basicValue.singleVariant); break;
        case API_PropertyListCollectionType: ReadListDefaultValue(basic, definition.valueType, defaultValue.basicValue.listVariant); break;
        // The two choice readers look texts up in the definition's possible values, so these have
        // to be read beforehand. Their refusal is passed on as it is, whereas the plain readers
        // above report none.
        case API_PropertySingleChoiceEnumerationCollectionType: return ReadSingleChoiceDefaultValue(basic, definition);
        case API_PropertyMultipleChoiceEnumerationCollectionType: return ReadMultipleChoiceDefaultValue(basic, definition);
        case API_PropertyUndefinedCollectionType: break;
    }
    return std::nullopt;
}

// The definition an item asks for; an error object when the item does not give one.
std::optional<GS::ObjectState> ReadPropertyDefinition(const GS::ObjectState& item, API_PropertyDefinition& definition)
{
    // Fills the definition from the request and stops at the first thing that is wrong, so an item
    // with several faults reports one of them. The only call to the host on the way is the listing
    // of groups, made when the group is given by name.
    GS::ObjectState details;
    if (!item.Get("propertyDefinition", details))
        return BadParameter("property is missing");
    GS::ObjectState group;
    if (!details.Get("group", group))
        return BadParameter("group is missing");
    definition.definitionType = API_PropertyCustomDefinitionType;
    definition.groupGuid = GroupOfDefinition(group);
    if (definition.groupGuid == APINULLGuid)
        return BadParameter("both group/name and group/propertyGroupId are missing or invalid");
    if (!ReadNonEmptyText(details, "name", definition.name))
        return BadParameter("name is missing or empty");
    details.Get("description", definition.description);
    GS::UniString typeWord;
    if (!ReadNonEmptyText(details, "type", typeWord))
        return BadParameter("type is missing or empty");
    const std::optional<PropertyDataType> type = PropertyValueTypeTable.Find(typeWord);
    if (!type.has_value())
        return BadParameter(GS::UniString("invalid type '") + typeWord + "'");
    // Collection, value and measure type come from one table row, so they fit each other. They are
    // set before the enumeration values and the default value are read, because both of those
    // depend on the value type.
    definition.collectionType = type->collectionType;
    definition.valueType = type->valueType;
    definition.measureType = type->measureType;
    // ReadSingleDefaultValue switches on this type; without it the default value would be read as
    // whatever type zero stands for.
    definition.defaultValue.basicValue.singleVariant.type = type->valueType;
    ReadAvailability(details, definition.availability);
    // Has to run before ReadDefaultValue: a default that picks "Red" is resolved to the key
    // generated here, and with the order reversed the list would still be empty and no text would
    // match.
    ReadPossibleEnumValues(details, definition);
    if (std::optional<GS::ObjectState> refusal = ReadDefaultValue(details, definition))
        return refusal;
    // Set first, so that a request without "isEditable" gives a definition whose values cannot be
    // edited.
    definition.canValueBeEditable = false;
    details.Get("isEditable", definition.canValueBeEditable);
    return std::nullopt;
}

GS::ObjectState CreatePropertyDefinition(const GS::ObjectState& item)
{
    // Starts from an all-empty definition, because the readers fill in only what the request gives
    // and append to its lists.
    API_PropertyDefinition definition{};
    // A refusal is returned before the host is called, so a badly formed item creates nothing. It
    // is moved out of the optional to spare a copy.
    if (std::optional<GS::ObjectState> refusal = ReadPropertyDefinition(item, definition))
        return std::move(*refusal);
    if (const GSErrCode err = HostPropertyDefinitionCreate(&definition); err != NoError)
        return CreateErrorResponse(err, "failed to create the property");
    // The GUID was not set while reading the item; it is the one the host's create call left in
    // the definition.
    return CreateIdObjectState("propertyId", definition.guid);
}

GS::ObjectState UpdatePropertyDefinition(const GS::ObjectState& item)
{
    GS::ObjectState propertyId;
    if (!item.Get("propertyId", propertyId))
        return FailedParameter("propertyId is missing");
    // The current definition is loaded, its expressions are replaced and the whole is written
    // back. Handing over a fresh definition with only the GUID and expressions would present name,
    // group and type to the host as empty.
    API_PropertyDefinition definition{};
    definition.guid = GetGuidFromObjectState(propertyId);
    // Any host error here is answered as "property not found" with the bad parameter code; the
    // host's own code is not passed on.
    if (HostPropertyDefinitionGet(&definition) != NoError)
        return FailedParameter("property not found");
    // Tested before the new expressions are read, so this command cannot turn a definition with a
    // plain default value into an expression-based one.
    if (!definition.defaultValue.hasExpression)
        return FailedParameter("property is not expression-based");
    // Expressions that cannot be read are refused rather than written over the definition's.
    GS::Array<GS::UniString> expressions;
    if (!item.Get("expressions", expressions))
        return FailedParameter("expressions is missing or invalid");
    definition.defaultValue.propertyExpressions = expressions;
    if (const GSErrCode err = HostPropertyDefinitionChange(&definition); err != NoError)
        return CreateFailedExecutionResult(err, "failed to update property definition");
    return CreateSuccessfulExecutionResult();
}

GS::ObjectState ExecutionResultsOfEach(const char* commandName, const GS::ObjectState& parameters, const char* listMember,
                                       const char* hostFailure, const std::function<GS::ObjectState(const GS::ObjectState&)>& handle)
{
    // Used by the commands that delete or update. The answer has one execution result per item,
    // whether the handler refused it or the host did.
    return GS::ObjectState("executionResults",
                           RunEachItemInUndoStep(commandName, GetObjectListFromField(parameters, listMember), handle, [hostFailure](GSErrCode code) {
                               // Reached when the undo step itself is refused; each item then gets
                               // this same result, in place of what its handler answered.
                               return CreateFailedExecutionResult(code, GS::UniString(hostFailure));
                           }));
}

GS::ObjectState IdentifiersOfEach(const char* commandName, const GS::ObjectState& parameters, const char* listMember,
                                  const char* answerMember, const char* hostFailure,
                                  const std::function<GS::ObjectState(const GS::ObjectState&)>& handle)
{
    // Used by the commands that create. The list can mix identifiers and error objects, and
    // positions are kept, so a caller matches entry i to item i and has to check each entry for an
    // error.
    return GS::ObjectState(answerMember,
                           RunEachItemInUndoStep(commandName, GetObjectListFromField(parameters, listMember), handle, [hostFailure](GSErrCode code) {
                               return CreateErrorResponse(code, GS::UniString(hostFailure));
                           }));
}

}  // namespace

// ---- GetAllProperties

GetAllPropertiesCommand::GetAllPropertiesCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetAllPropertiesCommand::GetCommandName() const
{
    return "GetAllProperties";
}

GS::Optional<GS::UniString> GetAllPropertiesCommand::GetDocumentedResponseSchema() const
{
    // The schema named here has to describe the members that the function PropertyDetails adds; a
    // member added there needs its entry in the schema too.
    return OneRequiredMemberSchema("properties", ListSchema("PropertyDetails", "A list of property identifiers."));
}

GS::ObjectState GetAllPropertiesCommand::Execute(const GS::ObjectState& /*parameters*/, GS::ProcessControl& /*processControl*/) const
{
    // Goes group by group because each entry needs its group's name. Nothing is changed, so no
    // undo step is opened. With no groups the answer is an empty list, not an error.
    GS::Array<API_PropertyGroup> groups;
    if (const GSErrCode err = HostPropertyGroupList(&groups); err != NoError)
        return CreateErrorResponse(err, "failed to list the property groups");
    GS::Array<GS::ObjectState> properties;
    for (const API_PropertyGroup& group : groups) {
        GS::Array<API_PropertyDefinition> definitions;
        // One group that cannot be read ends the command: the answer is the error alone, and the
        // entries gathered from earlier groups are dropped.
        if (const GSErrCode err = HostPropertyGroupDefinitionsGet(&group.guid, &definitions); err != NoError)
            return CreateErrorResponse(err, GS::UniString("failed to list the property definitions of the group '") + group.name + "'");
        for (const API_PropertyDefinition& definition : definitions)
            properties.Push(PropertyDetails(definition, group.name));
    }
    return GS::ObjectState("properties", properties);
}

// ---- CreatePropertyGroups

CreatePropertyGroupsCommand::CreatePropertyGroupsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String CreatePropertyGroupsCommand::GetCommandName() const
{
    return "CreatePropertyGroups";
}

GS::Optional<GS::UniString> CreatePropertyGroupsCommand::GetInputSchema() const
{
    // The wrapper holds one required list, the same member name that Execute passes on; the two
    // texts are separate and have to be changed together.
    return OneRequiredMemberSchema("propertyGroups", ListSchema("PropertyGroupArrayItem", "The parameters of the new property groups."));
}

GS::Optional<GS::UniString> CreatePropertyGroupsCommand::GetDocumentedResponseSchema() const
{
    return OneRequiredMemberSchema("propertyGroupIds",
                                   ListSchema("PropertyGroupIdArrayItem", "The identifiers of the created property groups."));
}

GS::ObjectState CreatePropertyGroupsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // The first argument titles the undo step and repeats the text of GetCommandName, so a rename
    // has to change both.
    return IdentifiersOfEach("CreatePropertyGroups", parameters, "propertyGroups", "propertyGroupIds",
                             "failed to create the property group", CreatePropertyGroup);
}

// ---- DeletePropertyGroups

DeletePropertyGroupsCommand::DeletePropertyGroupsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String DeletePropertyGroupsCommand::GetCommandName() const
{
    return "DeletePropertyGroups";
}

GS::Optional<GS::UniString> DeletePropertyGroupsCommand::GetInputSchema() const
{
    // The member and the item form are those that CreatePropertyGroups answers with, so its list
    // can be sent back here. An error entry left in that list has no "propertyGroupId" and gets a
    // failed result of its own.
    return OneRequiredMemberSchema("propertyGroupIds", ListSchema("PropertyGroupIdArrayItem", "The identifiers of property groups to delete."));
}

GS::Optional<GS::UniString> DeletePropertyGroupsCommand::GetDocumentedResponseSchema() const
{
    return OneMemberSchema("executionResults", "ExecutionResults");
}

GS::ObjectState DeletePropertyGroupsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    return ExecutionResultsOfEach("DeletePropertyGroups", parameters, "propertyGroupIds", "failed to delete property group",
                                  DeletePropertyGroup);
}

// ---- CreatePropertyDefinitions

CreatePropertyDefinitionsCommand::CreatePropertyDefinitionsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String CreatePropertyDefinitionsCommand::GetCommandName() const
{
    return "CreatePropertyDefinitions";
}

GS::Optional<GS::UniString> CreatePropertyDefinitionsCommand::GetInputSchema() const
{
    return OneRequiredMemberSchema("propertyDefinitions", ListSchema("PropertyDefinitionArrayItem", "The parameters of the new properties."));
}

GS::Optional<GS::UniString> CreatePropertyDefinitionsCommand::GetDocumentedResponseSchema() const
{
    // The schema's name allows for errors among the identifiers, which is what IdentifiersOfEach
    // produces when an item is refused.
    return OneMemberSchema("propertyIds", "PropertyIdOrErrorArray");
}

GS::ObjectState CreatePropertyDefinitionsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // A group named by an item has to exist already, as the handler looks groups up and creates
    // none. New groups therefore need a CreatePropertyGroups call first.
    return IdentifiersOfEach("CreatePropertyDefinitions", parameters, "propertyDefinitions", "propertyIds", "failed to create the property",
                             CreatePropertyDefinition);
}

// ---- DeletePropertyDefinitions

DeletePropertyDefinitionsCommand::DeletePropertyDefinitionsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String DeletePropertyDefinitionsCommand::GetCommandName() const
{
    return "DeletePropertyDefinitions";
}

GS::Optional<GS::UniString> DeletePropertyDefinitionsCommand::GetInputSchema() const
{
    return OneRequiredMemberSchema("propertyIds", ListSchema("PropertyIdArrayItem", "The identifiers of properties to delete."));
}

GS::Optional<GS::UniString> DeletePropertyDefinitionsCommand::GetDocumentedResponseSchema() const
{
    return OneMemberSchema("executionResults", "ExecutionResults");
}

GS::ObjectState DeletePropertyDefinitionsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // An identifier listed twice is handed to the host twice, and each occurrence gets its own
    // result.
    return ExecutionResultsOfEach("DeletePropertyDefinitions", parameters, "propertyIds", "failed to delete property", DeletePropertyDefinition);
}

// ---- UpdatePropertyDefinitions

UpdatePropertyDefinitionsCommand::UpdatePropertyDefinitionsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String UpdatePropertyDefinitionsCommand::GetCommandName() const
{
    return "UpdatePropertyDefinitions";
}

GS::Optional<GS::UniString> UpdatePropertyDefinitionsCommand::GetInputSchema() const
{
    // Written out here because the item form belongs to this command alone. The reference to
    // PropertyId points into the common schema, which the constructor asks for. Additional members
    // are ruled out, so a name or a group cannot be passed in the belief that it would be changed.
    // The raw string ends at the first closing parenthesis followed by a quote, so no text inside
    // may contain that pair.
    return OneRequiredMemberSchema("propertyDefinitions", R"({
            "type": "array",
            "description": "The list of expression-based property definitions to update.",
            "items": {
                "type": "object",
                "properties": {
                    "propertyId": {
                        "$ref": "#/PropertyId"
                    },
                    "expressions": {
                        "type": "array",
                        "description": "The new expression strings for the property.",
                        "items": {
                            "type": "string"
                        },
                        "minItems": 1
                    }
                },
                "additionalProperties": false,
                "required": [
                    "propertyId",
                    "expressions"
                ]
            }
        })");
}

GS::Optional<GS::UniString> UpdatePropertyDefinitionsCommand::GetDocumentedResponseSchema() const
{
    return OneMemberSchema("executionResults", "ExecutionResults");
}

GS::ObjectState UpdatePropertyDefinitionsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // The updates share one undo step, so a single undo takes back the new expressions of all
    // definitions in the request.
    return ExecutionResultsOfEach("UpdatePropertyDefinitions", parameters, "propertyDefinitions", "failed to update property definition",
                                  UpdatePropertyDefinition);
}
