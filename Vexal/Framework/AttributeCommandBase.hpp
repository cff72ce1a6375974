#pragma once

// What the commands of the group "Attribute Commands" share: the create-or-overwrite framework
// (CreateAttributesCommandBase and the attribute overwrite rule, whose steps the Create
// commands with an Execute of their own use one by one), and the frame of the Get commands with
// their "fields" filter. The commands call the host's attribute operations directly, outside
// any undo step.

#include "Vexal/Framework/CommandBase.hpp"
#include "Vexal/Framework/ScopeExitAction.hpp"

#include "GSRoot/Array.hpp"
#include "GSRoot/ObjectState.hpp"
#include "Records/Attributes.hpp"

#include <functional>

// The attribute overwrite rule, for one request item:
//   LookUpAttributeOfItem: a fresh record of the type named by the item's "name" and, only with
//     overwriteExisting, identified by its "attributeId" and non-negative "index"; true when the
//     host has such an attribute, the record then holding it.
//   found without overwriteExisting: CreateAttributeExistsError, nothing changes;
//   otherwise UseItemName (the lookup wrote the found name through the name pointer), the type's
//     fill, then StoreAttribute creates or modifies;
//   the definitions are released whatever happened (ReleaseDefinitionsOnExit).
bool LookUpAttributeOfItem(const GS::ObjectState& item, API_AttrTypeID type, bool overwriteExisting, API_Attribute& attribute,
                           GS::UniString& name);
void UseItemName(const GS::ObjectState& item, API_Attribute& attribute, GS::UniString& name);
// {"attributeId": {"guid"}} of the created or modified attribute, or the error entry ("Failed to
// create." / "Failed to modify." with the host's code).
GS::ObjectState StoreAttribute(bool exists, API_Attribute& attribute, API_AttributeDef& definitions);
// {"error": {"code": 0x8106012D, "message": "Already exists."}}
GS::ObjectState CreateAttributeExistsError();
[[nodiscard]] ScopeExitAction ReleaseDefinitionsOnExit(API_AttributeDef& definitions);

// Fills a record (and its definitions) from one item; what it puts into the definitions is
// theirs from then on.
using AttributeFiller = std::function<void(const GS::ObjectState& item, API_Attribute& attribute, API_AttributeDef& definitions)>;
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
    // are skipped.
    virtual void FillAttributeFromParameters(const GS::ObjectState& item, API_Attribute& attribute,
                                             API_AttributeDef& definitions) const = 0;

private:
    const GS::String commandName;
    const Int32 attributeTypeId;
    const GS::String inputArrayMember;
};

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

// The answer of a command that ran out of memory.
GS::ObjectState CreateOutOfMemoryResponse();

// {"red", "green", "blue"}
GS::ObjectState CreateRGBColorObjectState(const API_RGBColor& color);
// The text of a fixed UTF-16 buffer, up to its terminator (or its end when it has none).
GS::UniString GetUniCharBufferText(const API_UniCharBuffer256& buffer);
