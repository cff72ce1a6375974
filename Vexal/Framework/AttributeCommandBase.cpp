/*
 * Supplies the steps shared by commands that create, overwrite and read attributes through the
 * host. When writing, each item is looked up, refused if it exists and may not be overwritten,
 * given its name, filled by a callback and stored. When reading, each identifier is fetched and a
 * callback adds the members that the field filter wants. One item's failure becomes an error entry
 * in its place in the list, while running out of memory replaces the whole answer. Schema builders
 * produce the JSON descriptions that go with these requests and answers.
 */
#include "Vexal/Framework/AttributeCommandBase.hpp"

#include "HostOperations.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"

#include <charconv>
#include <cstring>
#include <new>
#include <string>

// Takes the index as a number or as text holding a number. Text that fails to parse leaves the
// caller's index as it was.
bool GetAttributeIndexFromItem(const GS::ObjectState& item, Int32& index)
{
    if (item.Get("index", index))
        return true;
    GS::String text;
    if (!item.Get("index", text))
        return false;
    const std::string digits = text.ToStdString();
    Int32 value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    // The whole text has to be the number: "12" gives 12, while "12a" stops early, " 12" does not
    // start with a digit and 99999999999 overflows Int32, so all three fail. "-3" parses, and the
    // caller has to check the sign.
    if (error != std::errc() || stop != end || digits.empty())
        return false;
    index = value;
    return true;
}

// Returns true when the host finds the attribute, and the record then holds its present values.
// The header keeps a pointer to name, so the caller owns that string and must keep it alive as
// long as the record is used.
bool LookUpAttributeOfItem(const GS::ObjectState& item, API_AttrTypeID type, bool overwriteExisting, API_Attribute& attribute,
                           GS::UniString& name)
{
    ZeroFill(attribute);
    attribute.header.typeID = type;
    if (item.Get("name", name))
        attribute.header.uniStringNamePtr = &name;
    // Identifier and index count only when overwriting. Otherwise the type and the name alone
    // decide whether the item clashes with an existing attribute.
    if (overwriteExisting) {
        attribute.header.guid = GetGuidFromField(item, "attributeId");
        Int32 index = 0;
        // A negative index is passed over, and the header keeps the zero from ZeroFill.
        if (GetAttributeIndexFromItem(item, index) && index >= 0)
            attribute.header.index = index;
    }
    return HostAttributeGet(&attribute) == NoError;
}

// Run after the lookup, which may have changed the name or its pointer. It puts the requested name
// back, so an attribute found by its identifier can be renamed. Without a name in the item the
// header stays as the lookup left it.
void UseItemName(const GS::ObjectState& item, API_Attribute& attribute, GS::UniString& name)
{
    if (item.Get("name", name))
        attribute.header.uniStringNamePtr = &name;
}

// The flag must come from the lookup on this same record, since it decides between modifying and
// creating.
GS::ObjectState StoreAttribute(bool exists, API_Attribute& attribute, API_AttributeDef& definitions)
{
    if (exists) {
        if (const GSErrCode err = HostAttributeModify(&attribute, &definitions); err != NoError)
            return CreateErrorResponse(err, GS::UniString("Failed to modify."));
    } else {
        if (const GSErrCode err = HostAttributeCreate(&attribute, &definitions); err != NoError)
            return CreateErrorResponse(err, GS::UniString("Failed to create."));
    }
    // Read after the host call, so that for a new attribute it is the identifier the call left in
    // the header.
    return CreateIdObjectState("attributeId", attribute.header.guid);
}

GS::ObjectState CreateAttributeExistsError()
{
    return CreateErrorResponse(APIERR_ATTREXIST, GS::UniString("Already exists."));
}

// Makes the same choice as StoreAttribute for extended definitions, with the failure texts
// supplied by the caller.
GS::ObjectState StoreAttributeWithExtDefs(bool exists, API_Attribute& attribute, API_AttributeDefExt& definitions,
                                          const AttributeStoreFailures& failures)
{
    if (exists) {
        if (const GSErrCode err = HostAttributeModifyWithExtDefs(&attribute, &definitions); err != NoError)
            return CreateErrorResponse(err, GS::UniString(failures.modify));
    } else {
        if (const GSErrCode err = HostAttributeCreateWithExtDefs(&attribute, &definitions); err != NoError)
            return CreateErrorResponse(err, GS::UniString(failures.create));
    }
    return CreateIdObjectState("attributeId", attribute.header.guid);
}

// The action holds a reference, so the definitions must be declared before it and outlive it.
// Disposal then happens on each way out of the scope, early returns and exceptions included.
ScopeExitAction ReleaseExtDefinitionsOnExit(API_AttributeDefExt& definitions)
{
    return ScopeExitAction([&definitions] { HostAttributeExtDefsDispose(&definitions); });
}

GS::ObjectState CreateUnreadableDefinitionsError(GSErrCode readError)
{
    return CreateErrorResponse(readError, GS::UniString("Failed to modify."));
}

// The counterpart for plain definitions, with the same demand on the order of declaration.
ScopeExitAction ReleaseDefinitionsOnExit(API_AttributeDef& definitions)
{
    return ScopeExitAction([&definitions] { HostAttributeDefsDispose(&definitions); });
}

GS::ObjectState CreateOrOverwriteAttribute(const GS::ObjectState& item, API_AttrTypeID type, bool overwriteExisting,
                                           const AttributeFiller& fill)
{
    API_Attribute attribute;
    API_AttributeDef definitions;
    // Zeroed before the release action exists, because the return for an existing attribute
    // disposes of definitions that nothing has filled yet.
    ZeroFill(definitions);
    const ScopeExitAction release = ReleaseDefinitionsOnExit(definitions);
    GS::UniString name;
    const bool exists = LookUpAttributeOfItem(item, type, overwriteExisting, attribute, name);
    if (exists && !overwriteExisting)
        return CreateAttributeExistsError();
    UseItemName(item, attribute, name);
    // The filler runs after the lookup, so when overwriting it starts from the stored record and
    // values it does not touch are kept. An error here returns before anything is written to the
    // host.
    if (const GSErrCode err = fill(item, attribute, definitions); err != NoError)
        return CreateUnreadableDefinitionsError(err);
    return StoreAttribute(exists, attribute, definitions);
}

// A missing member, or one that is not an array, gives an empty list and no error.
GS::Array<GS::ObjectState> GetRequestItems(const GS::ObjectState& parameters, const GS::String& listMember)
{
    GS::Array<GS::ObjectState> items;
    const GS::ObjectStateValue* list = parameters.GetValue(listMember);
    if (list == nullptr || list->GetType() != GS::ObjectStateValue::Type::Array)
        return items;
    items.EnsureCapacity(static_cast<USize>(list->GetItems().size()));
    // An entry that is not an object becomes an empty one and is not dropped, so that answers line
    // up with the request: an object, the number 5 and another object give three items, the second
    // empty.
    for (const GS::ObjectStateValue& value : list->GetItems())
        items.Push(value.GetType() == GS::ObjectStateValue::Type::Object ? value.GetObject() : GS::ObjectState());
    return items;
}

CreateAttributesCommandBase::CreateAttributesCommandBase(const GS::String& commandNameValue, Int32 attributeTypeIdValue,
                                                         const GS::String& inputArrayMemberValue)
    : CommandBase(kUsesCommonSchema), commandName(commandNameValue), attributeTypeId(attributeTypeIdValue), inputArrayMember(inputArrayMemberValue)
{
}

GS::String CreateAttributesCommandBase::GetCommandName() const
{
    return commandName;
}

GS::ObjectState CreateAttributesCommandBase::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    try {
        const GS::Array<GS::ObjectState> items = GetRequestItems(parameters, inputArrayMember);
        // Stays false when the request does not say, so existing attributes are refused by
        // default.
        bool overwriteExisting = false;
        parameters.Get("overwriteExisting", overwriteExisting);
        // Adapts the member function to the callback type. The lambda holds this, and is used only
        // while Execute runs.
        const AttributeFiller fill = [this](const GS::ObjectState& item, API_Attribute& attribute, API_AttributeDef& definitions) {
            return FillAttributeFromParameters(item, attribute, definitions);
        };
        GS::ObjectState answer;
        const auto addEntry = answer.AddList<GS::ObjectState>("attributeIds");
        for (const GS::ObjectState& item : items)
            addEntry(CreateOrOverwriteAttribute(item, static_cast<API_AttrTypeID>(attributeTypeId), overwriteExisting, fill));
        return answer;
    } catch (const std::bad_alloc&) {
        // Attributes stored before memory ran out stay in the host, although this answer does not
        // list them.
        return CreateOutOfMemoryResponse();
    }
}

GS::Optional<GS::UniString> CreateAttributesCommandBase::GetDocumentedResponseSchema() const
{
    return CreateAttributeIdsResponseSchema();
}

// The member names and the note are pasted into JSON text without escaping, so they must hold no
// bare quotes or backslashes.
GS::UniString CreateGetAttributesInputSchema(std::initializer_list<const char*> members, const char* fieldsNote)
{
    std::string names;
    // names is empty only before the first member, so the comma and line break go between entries
    // and never before the first or after the last.
    for (const char* member : members)
        names += std::string(names.empty() ? "" : ",\n") + "                    \"" + member + "\"";
    std::string description = "The members to answer besides attributeId, index and name; all of them when fields is not given.";
    if (fieldsNote != nullptr)
        description += std::string(" ") + fieldsNote;
    const std::string schema = R"({
    "type": "object",
    "properties": {
        "attributeIds": {
            "$ref": "#/AttributeIds"
        },
        "fields": {
            "type": "array",
            "description": ")" + description + R"(",
            "items": {
                "type": "string",
                "enum": [
)" + names + R"(
                ]
            }
        }
    },
    "additionalProperties": false,
    "required": [
        "attributeIds"
    ]
})";
    return GS::UniString(schema.c_str(), CC_UTF8);
}

// The list name is used twice, as the property and as the required member, which keeps the two
// equal. The arguments are pasted in unescaped, as above.
GS::UniString CreateAttributeListResponseSchema(const char* listName, const char* itemDefinition, const char* description)
{
    const std::string list = listName;
    // Without a description the whole line is left out, so the schema has no empty text.
    const std::string describe = description != nullptr ? std::string("\n            \"description\": \"") + description + "\"," : "";
    const std::string schema = R"({
    "type": "object",
    "properties": {
        ")" + list + R"(": {
            "type": "array",)" + describe + R"(
            "items": {
                "$ref": "#/)" + itemDefinition + R"("
            }
        }
    },
    "additionalProperties": false,
    "required": [
        ")" + list + R"("
    ]
})";
    return GS::UniString(schema.c_str(), CC_UTF8);
}

GS::UniString CreateAttributeIdsResponseSchema()
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "attributeIds": {
            "$ref": "#/AttributeIdsOrErrors"
        }
    },
    "additionalProperties": false,
    "required": [
        "attributeIds"
    ]
})");
}

// Here the body callback stores the attribute itself and returns the entry, which is why it is
// told whether the attribute exists. The caller also chooses the entry for a refused item.
GS::ObjectState CreateOrOverwriteExtendedAttributes(const GS::ObjectState& parameters, const GS::String& listMember, API_AttrTypeID type,
                                                    const GS::ObjectState& existsError, const ExtendedAttributeBody& body)
{
    try {
        bool overwriteExisting = false;
        parameters.Get("overwriteExisting", overwriteExisting);
        GS::ObjectState answer;
        const auto addEntry = answer.AddList<GS::ObjectState>("attributeIds");
        for (const GS::ObjectState& item : GetRequestItems(parameters, listMember)) {
            API_Attribute attribute;
            API_AttributeDefExt definitions;
            ZeroFill(definitions);
            // Declared inside the loop, so each item's definitions are released before the next
            // item starts, also when continue skips the rest.
            const ScopeExitAction release = ReleaseExtDefinitionsOnExit(definitions);
            GS::UniString name;
            const bool exists = LookUpAttributeOfItem(item, type, overwriteExisting, attribute, name);
            if (exists && !overwriteExisting) {
                addEntry(existsError);
                continue;
            }
            UseItemName(item, attribute, name);
            addEntry(body(item, exists, attribute, definitions));
        }
        return answer;
    } catch (const std::bad_alloc&) {
        return CreateOutOfMemoryResponse();
    }
}

AttributeFieldFilter::AttributeFieldFilter(const GS::ObjectState& parameters)
{
    // Records whether a list could be read at all, so that a request without "fields" gets every
    // member and not none.
    restricted = parameters.Get("fields", names);
}

// Names have to match exactly; one that matches no member simply has no effect.
bool AttributeFieldFilter::Wants(const char* member) const
{
    if (!restricted)
        return true;
    const GS::UniString wanted(member);
    for (const GS::UniString& name : names)
        if (name == wanted)
            return true;
    return false;
}

GS::UniString GetAttributeHeaderName(const API_Attr_Head& header)
{
    // The length is bounded by the buffer, so a name that fills it without a terminating zero is
    // not read past its end.
    return GS::UniString(header.name, static_cast<USize>(strnlen(header.name, sizeof header.name)), CC_Default);
}

// These three members are answered for every attribute found; the field filter is not asked about
// them.
GS::ObjectState CreateAttributeHeadObjectState(const API_Attr_Head& header)
{
    GS::ObjectState head = CreateIdObjectState("attributeId", header.guid);
    head.Add("index", header.index);
    head.Add("name", GetAttributeHeaderName(header));
    return head;
}

GS::ObjectState GetAttributesOfType(const GS::ObjectState& parameters, API_AttrTypeID type, const GS::String& listName,
                                    const AttributeMemberWriter& addMembers, const AttributeRecordPreparer& prepare)
{
    try {
        GS::Array<GS::ObjectState> items;
        parameters.Get("attributeIds", items);
        const AttributeFieldFilter fields(parameters);
        GS::ObjectState answer;
        const auto addEntry = answer.AddList<GS::ObjectState>(listName);
        for (const GS::ObjectState& item : items) {
            API_Attribute attribute;
            ZeroFill(attribute);
            attribute.header.typeID = type;
            attribute.header.guid = GetGuidFromField(item, "attributeId");
            // The preparer is optional. It runs once type and identifier are set but before the
            // fetch, so it can still change what the host call receives.
            if (prepare)
                prepare(attribute);
            if (const GSErrCode err = HostAttributeGet(&attribute); err != NoError) {
                addEntry(CreateErrorResponse(err, GS::UniString("Failed to retrieve attribute.")));
                // The error entry stands in for the attribute, and the remaining items are still
                // answered.
                continue;
            }
            GS::ObjectState entry = CreateAttributeHeadObjectState(attribute.header);
            addMembers(attribute, fields, entry);
            addEntry(entry);
        }
        return answer;
    } catch (const std::bad_alloc&) {
        return CreateOutOfMemoryResponse();
    }
}

// The new block is allocated before the old one is freed, so on failure the handle still owns its
// old data and the caller can dispose of it as usual. Three records of 16 bytes ask for 48 zeroed
// bytes.
bool ReplaceWithNewHandle(GSHandle& handle, USize count, GSSize recordSize)
{
    GSHandle replacement = BMAllocateHandle(static_cast<GSSize>(count) * recordSize, ALLOCATE_CLEAR, 0);
    if (replacement == nullptr)
        return false;
    BMKillHandle(&handle);
    handle = replacement;
    return true;
}

GS::ObjectState CreateOutOfMemoryResponse()
{
    return CreateErrorResponse(APIERR_MEMFULL, GS::UniString("Not enough memory to answer the request."));
}

GS::ObjectState CreateRGBColorObjectState(const API_RGBColor& color)
{
    return GS::ObjectState("red", color.f_red, "green", color.f_green, "blue", color.f_blue);
}

// Reads up to the first zero or the end of the buffer, so a full buffer without a terminator is
// taken whole. The letters "ab" followed by a zero give length 2.
GS::UniString GetUniCharBufferText(const API_UniCharBuffer256& buffer)
{
    std::size_t length = 0;
    while (length < std::size(buffer) && buffer[length] != 0)
        ++length;
    return GS::UniString(std::u16string(buffer, length));
}
