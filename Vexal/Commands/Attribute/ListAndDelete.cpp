// The group "Attribute Commands": listing attributes of a type and deleting attributes. The
// families' own commands are in Attribute/<Family>.cpp.

#include "Vexal/Commands/AttributeCommands.hpp"

#include "HostOperations.hpp"
#include "IO/Location.hpp"
#include "Vexal/Framework/AttributeReferences.hpp"
#include "Vexal/Framework/CommandSchemas.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/ScopeExitAction.hpp"

#include <new>

namespace {

// Lists the attributes of one type and deletes attributes given by type and reference. Both
// commands turn the type name into a number with GetAttributeTypeFromName and treat
// API_ZombieAttrID as an unknown name, for which the text built here is the error message. They
// differ in how far a failure reaches: the listing answers with a single error, while the deletion
// records a failure for the item concerned and goes on with the next.
GS::UniString InvalidAttributeTypeMessage(const GS::UniString& typeName)
{
    return GS::UniString("Invalid attributeType '") + typeName + "'.";
}

}  // namespace

GetAttributesByTypeCommand::GetAttributesByTypeCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetAttributesByTypeCommand::GetCommandName() const
{
    return "GetAttributesByType";
}

GS::Optional<GS::UniString> GetAttributesByTypeCommand::GetInputSchema() const
{
    return OneMemberSchema("attributeType", "AttributeType");
}

GS::Optional<GS::UniString> GetAttributesByTypeCommand::GetDocumentedResponseSchema() const
{
    return GS::UniString(R"({
    "$ref": "#/AttributeHeadersOrError"
})");
}

// Checks the type before asking the host, then copies only the header of each record into the
// answer. A failed step gives an error response in place of the list.
GS::ObjectState GetAttributesByTypeCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    GS::UniString typeName;
    parameters.Get("attributeType", typeName);
    const API_AttrTypeID type = GetAttributeTypeFromName(typeName);
    if (type == API_ZombieAttrID)
        return CreateErrorResponse(APIERR_BADPARS, InvalidAttributeTypeMessage(typeName));

    // Has to be declared before the guard below. Locals are destroyed in reverse order, so the
    // guard still finds the array alive when it walks through it.
    GS::Array<API_Attribute> attributes;
    // A surface's texture location is handed over with its record.
    const ScopeExitAction deleteTextureLocations([&attributes, type] {
        // API_Attribute is a union, so the texture pointer means something only in a surface
        // record. For another type the same bytes belong to other fields, and deleting them as a
        // pointer would corrupt memory.
        if (type != API_MaterialID)
            return;
        for (API_Attribute& attribute : attributes) {
            // A surface without a texture location has a null pointer here, for which delete does
            // nothing.
            delete attribute.material.texture.fileLoc;
            attribute.material.texture.fileLoc = nullptr;
        }
    });
    // A listing the host could not make is no empty list.
    if (const GSErrCode err = HostAttributeList(type, &attributes); err != NoError)
        return CreateErrorResponse(err, GS::UniString("Failed to retrieve attributes."));
    // Building the list allocates for each attribute, so a long listing may run out of memory. The
    // unfinished answer is then dropped for an error response, and the guard frees the texture
    // locations on this path too.
    try {
        GS::ObjectState answer;
        const auto addAttribute = answer.AddList<GS::ObjectState>("attributes");
        for (const API_Attribute& attribute : attributes)
            addAttribute(CreateAttributeHeadObjectState(attribute.header));
        return answer;
    } catch (const std::bad_alloc&) {
        return CreateOutOfMemoryResponse();
    }
}

DeleteAttributesCommand::DeleteAttributesCommand() : CommandBase(kUsesCommonSchema) {}

GS::String DeleteAttributesCommand::GetCommandName() const
{
    return "DeleteAttributes";
}

GS::Optional<GS::UniString> DeleteAttributesCommand::GetInputSchema() const
{
    // Both members are required because a reference is resolved within a type:
    // GetAttributeIndexFromObjectState needs the type number to find the index.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "attributesToDelete": {
            "type": "array",
            "description": "The attributes to delete.",
            "items": {
                "type": "object",
                "properties": {
                    "attributeType": {
                        "$ref": "#/AttributeType"
                    },
                    "attributeId": {
                        "$ref": "#/AttributeIdArrayItem"
                    }
                },
                "additionalProperties": false,
                "required": [
                    "attributeType",
                    "attributeId"
                ]
            }
        }
    },
    "additionalProperties": false,
    "required": [
        "attributesToDelete"
    ]
})");
}

GS::Optional<GS::UniString> DeleteAttributesCommand::GetDocumentedResponseSchema() const
{
    return OneMemberSchema("executionResults", "ExecutionResults");
}

// Each pass through the loop adds exactly one result, so results line up with the request by
// position. With three items of which the second has an unknown type, the second result is the
// failure and the third item is still processed. Deletions already made are not undone by a later
// failure.
GS::ObjectState DeleteAttributesCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    GS::ObjectState answer;
    const auto addResult = answer.AddList<GS::ObjectState>("executionResults");
    for (const GS::ObjectState& item : GetRequestItems(parameters, "attributesToDelete")) {
        GS::UniString typeName;
        item.Get("attributeType", typeName);
        const API_AttrTypeID type = GetAttributeTypeFromName(typeName);
        if (type == API_ZombieAttrID) {
            addResult(CreateFailedExecutionResult(APIERR_BADPARS, InvalidAttributeTypeMessage(typeName)));
            continue;
        }
        // The item's "attributeId" is itself a reference: {"attributeId": {"guid"}}.
        GS::ObjectState reference;
        item.Get("attributeId", reference);
        API_AttributeIndex index = 0;
        // The index is used only if this succeeds; otherwise it would still be the initial 0.
        if (!GetAttributeIndexFromObjectState(reference, type, index)) {
            addResult(CreateFailedExecutionResult(APIERR_NOTFOUND, GS::UniString("Attribute not found.")));
            continue;
        }
        // Type and index identify the attribute to the host. The rest of the header is zeroed so
        // that no indeterminate values are passed along.
        API_Attr_Head header;
        ZeroFill(header);
        header.typeID = type;
        header.index = index;
        if (const GSErrCode err = HostAttributeDelete(&header); err != NoError) {
            addResult(CreateFailedExecutionResult(err, GS::UniString("Failed to delete.")));
            continue;
        }
        addResult(CreateSuccessfulExecutionResult());
    }
    return answer;
}
