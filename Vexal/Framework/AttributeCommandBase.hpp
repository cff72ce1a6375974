#pragma once

// What the commands of the group "Attribute Commands" share: the create-or-overwrite framework
// (CreateAttributesCommandBase and the attribute overwrite rule, whose steps the Create
// commands with an Execute of their own use one by one), and the frame of the Get commands with
// their "fields" filter. The commands call the host's attribute operations directly, outside
// any undo step.

#include "Vexal/Framework/CommandBase.hpp"
#include "Vexal/Framework/ScopeExitAction.hpp"

#include "GSRoot/Array.hpp"
#include "GSRoot/MemoryHandles.hpp"
#include "GSRoot/ObjectState.hpp"
#include "Records/Attributes.hpp"

#include <algorithm>
#include <functional>
#include <initializer_list>

// The attribute overwrite rule, for one request item:
//   LookUpAttributeOfItem: a fresh record of the type named by the item's "name" and, only with
//     overwriteExisting, identified by its "attributeId" and non-negative "index"; true when the
//     host has such an attribute, the record then holding it.
//   found without overwriteExisting: CreateAttributeExistsError, nothing changes;
//   otherwise UseItemName (the lookup wrote the found name through the name pointer), the type's
//     fill, then StoreAttribute creates or modifies; a fill that could not read what an
//     overwritten attribute keeps fails the item instead (CreateUnreadableDefinitionsError), so
//     that nothing is written over what could not be read;
//   the definitions are released whatever happened (ReleaseDefinitionsOnExit).
bool LookUpAttributeOfItem(const GS::ObjectState& item, API_AttrTypeID type, bool overwriteExisting, API_Attribute& attribute,
                           GS::UniString& name);
void UseItemName(const GS::ObjectState& item, API_Attribute& attribute, GS::UniString& name);
// {"attributeId": {"guid"}} of the created or modified attribute, or the error entry ("Failed to
// create." / "Failed to modify." with the host's code).
GS::ObjectState StoreAttribute(bool exists, API_Attribute& attribute, API_AttributeDef& definitions);
// {"error": {"code": 0x8106012D, "message": "Already exists."}}
GS::ObjectState CreateAttributeExistsError();
// {"error": {"code": <the read's code>, "message": "Failed to modify."}}: the item overwrites an
// attribute whose definitions could not be read.
GS::ObjectState CreateUnreadableDefinitionsError(GSErrCode readError);
[[nodiscard]] ScopeExitAction ReleaseDefinitionsOnExit(API_AttributeDef& definitions);

// The same steps for the types whose content lives in the extended definitions (fills,
// composites, pen tables, profiles), with the failure words of the command.
struct AttributeStoreFailures {
    const char* create = "Failed to create.";
    const char* modify = "Failed to modify.";
};
GS::ObjectState StoreAttributeWithExtDefs(bool exists, API_Attribute& attribute, API_AttributeDefExt& definitions,
                                          const AttributeStoreFailures& failures = {});
[[nodiscard]] ScopeExitAction ReleaseExtDefinitionsOnExit(API_AttributeDefExt& definitions);

// Fills a record (and its definitions) from one item; what it puts into the definitions is
// theirs from then on. Answers NoError, or the code of a failed read of the overwritten
// attribute's definitions.
using AttributeFiller = std::function<GSErrCode(const GS::ObjectState& item, API_Attribute& attribute, API_AttributeDef& definitions)>;
// The whole rule for one item.
GS::ObjectState CreateOrOverwriteAttribute(const GS::ObjectState& item, API_AttrTypeID type, bool overwriteExisting,
                                           const AttributeFiller& fill);
// The items of the list member as objects, one per item (an item that is not an object reads as
// an empty one); none when the member is missing or not a list.
GS::Array<GS::ObjectState> GetRequestItems(const GS::ObjectState& parameters, const GS::String& listMember);

// Base of the Create commands that follow the rule as it stands: their Execute is the rule over
// the items of the input array member, answered as {"attributeIds": [...]}.
class CreateAttributesCommandBase : public CommandBase {
public:
    CreateAttributesCommandBase(const GS::String& commandName, Int32 attributeTypeId, const GS::String& inputArrayMember);

    GS::String GetCommandName() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;

    // Writes into the record (and its definitions) what the item gives; runs after the lookup,
    // so an existing attribute's record holds its current values. Members that cannot be used
    // are skipped. Answers NoError, or the host's code when the definitions of the attribute
    // being overwritten, which the fill starts from, cannot be read.
    virtual GSErrCode FillAttributeFromParameters(const GS::ObjectState& item, API_Attribute& attribute,
                                                  API_AttributeDef& definitions) const = 0;

private:
    const GS::String commandName;
    const Int32 attributeTypeId;
    const GS::String inputArrayMember;
};

// The input schema of a Get command: the required "attributeIds" and the optional "fields",
// each one of the members named (fieldsNote, when given, adds to its description).
GS::UniString CreateGetAttributesInputSchema(std::initializer_list<const char*> members, const char* fieldsNote = nullptr);
// The documented response of a command answering one list: {listName: [itemDefinition, ...]},
// required, nothing else.
GS::UniString CreateAttributeListResponseSchema(const char* listName, const char* itemDefinition, const char* description = nullptr);
// {"attributeIds": "#/AttributeIdsOrErrors"}: what every Create command answers.
GS::UniString CreateAttributeIdsResponseSchema();

// The overwrite rule for the types whose content lives in the extended definitions (fills,
// composites, pen tables, profiles), over the items of the list member: for each item a fresh
// record and extended definitions record, the lookup, existsError for an attribute found
// without overwriteExisting, the item's name, then body, which fills the record and the
// definitions (everything it puts there is theirs) and answers the entry, usually through
// StoreAttributeWithExtDefs. The definitions are released whatever happened. Answered as
// {"attributeIds": [...]}.
using ExtendedAttributeBody =
    std::function<GS::ObjectState(const GS::ObjectState& item, bool exists, API_Attribute& attribute, API_AttributeDefExt& definitions)>;
GS::ObjectState CreateOrOverwriteExtendedAttributes(const GS::ObjectState& parameters, const GS::String& listMember, API_AttrTypeID type,
                                                    const GS::ObjectState& existsError, const ExtendedAttributeBody& body);

// The "fields" filter of the Get commands: restricted only when "fields" is a list of texts;
// then an optional member is written when its exact name is in the list.
class AttributeFieldFilter {
public:
    explicit AttributeFieldFilter(const GS::ObjectState& parameters);
    bool Wants(const char* member) const;

private:
    bool restricted = false;
    GS::Array<GS::UniString> names;
};

// The header's fixed 8-bit name, read in the host's default character code.
GS::UniString GetAttributeHeaderName(const API_Attr_Head& header);
// {"attributeId": {"guid"}, "index", "name"}: how every Get entry begins.
GS::ObjectState CreateAttributeHeadObjectState(const API_Attr_Head& header);

// The Get commands' frame: for each item of "attributeIds", a zeroed record of the type with
// the item's identifier (prepare may point the record at texts the host fills), read from the
// host; the entry is the head and what addMembers writes, or the error entry "Failed to
// retrieve attribute.". Answered as {listName: [...]}.
using AttributeMemberWriter = std::function<void(const API_Attribute& attribute, const AttributeFieldFilter& fields, GS::ObjectState& entry)>;
using AttributeRecordPreparer = std::function<void(API_Attribute& attribute)>;
GS::ObjectState GetAttributesOfType(const GS::ObjectState& parameters, API_AttrTypeID type, const GS::String& listName,
                                    const AttributeMemberWriter& addMembers, const AttributeRecordPreparer& prepare = {});

// A new zero-filled handle of count records in place of the old one, which is released; false
// (the old one kept) when there is no memory for it.
bool ReplaceWithNewHandle(GSHandle& handle, USize count, GSSize recordSize);

// The records a handle holds, but never more than the record says there are (0 for a negative
// count).
template <typename Item>
USize CountOfItems(GSConstHandle handle, Int64 statedCount)
{
    const Int64 held = static_cast<Int64>(BMGetHandleSize(handle)) / static_cast<Int64>(sizeof(Item));
    return static_cast<USize>(std::clamp<Int64>(statedCount, 0, held));
}

// "index" of a request item: an integer, or the text of one, as the Create schemas declare it.
bool GetAttributeIndexFromItem(const GS::ObjectState& item, Int32& index);

// The answer of a command that ran out of memory.
GS::ObjectState CreateOutOfMemoryResponse();

// {"red", "green", "blue"}
GS::ObjectState CreateRGBColorObjectState(const API_RGBColor& color);
// The text of a fixed UTF-16 buffer, up to its terminator (or its end when it has none).
GS::UniString GetUniCharBufferText(const API_UniCharBuffer256& buffer);
