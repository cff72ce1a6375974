// The group "IFC Commands": what every build shares of the IFC identifier, type and property
// commands (names, schemas, the per-element frame). Their bodies differ by build: through the
// object-style accessor in Ifc/Identifiers.PerVersion.cpp, through the classic operations of Archicad
// 27 in Ifc/Identifiers_AC27.cpp.

#include "Vexal/Commands/IfcCommands.hpp"

#include "Vexal/Commands/Ifc/Identifiers.hpp"
#include "Vexal/Framework/CommandSchemas.hpp"
#include "Vexal/Framework/HostLookups.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"

namespace IfcCommandSteps {

// A missing list and an unreadable one both end as no identifiers, so GetElementsByIFCIds answers
// them with an empty "elementsByIFCIds" list and not with an error.
GS::Array<GS::UniString> ReadIfcIds(const GS::ObjectState& parameters)
{
    GS::Array<GS::UniString> ids;
    // Clearing drops whatever a failed read may have left in the array, so callers loop over
    // nothing.
    if (!parameters.Get("ifcIds", ids))
        ids.Clear();
    return ids;
}

// Bad items become error entries in place, so entry i of the response belongs to item i of the
// input. With three items of which the second lacks "elementId", the list holds an answer, an
// error item and an answer. Callers match by position, because an error item made here does not
// name its element.
GS::ObjectState AnswerEachElement(const GS::ObjectState& parameters, const char* listName, const ElementAnswer& answer)
{
    GS::Array<GS::ObjectState> items;
    if (!parameters.Get("elements", items))
        items.Clear();
    GS::ObjectState response;
    // The list is added before the loop, so the response carries listName even when there are no
    // items.
    const auto addEntry = response.AddList<GS::ObjectState>(listName);
    for (const GS::ObjectState& item : items) {
        GS::ObjectState elementId;
        if (!item.Get("elementId", elementId)) {
            addEntry(CreateErrorResponse(APIERR_BADPARS, GS::UniString("elementId is missing")));
            continue;
        }
        const API_Guid element = GetGuidFromObjectState(elementId);
        API_Elem_Head header;
        ZeroFill(header);
        // This look-up is the check that the element exists, and it fills the header the answer
        // gets. The accessor build makes its IFC object from that header, so answer must not run
        // when the look-up fails.
        if (!GetElementHeaderByGuid(element, header)) {
            addEntry(CreateErrorResponse(APIERR_BADPARS, GS::UniString("The given element was not found")));
            continue;
        }
        // An error returned by answer is stored like any other entry and does not stop the loop.
        addEntry(answer(element, header));
    }
    return response;
}

}  // namespace IfcCommandSteps

GetElementsByIFCIdsCommand::GetElementsByIFCIdsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetElementsByIFCIdsCommand::GetCommandName() const
{
    return "GetElementsByIFCIds";
}

GS::Optional<GS::UniString> GetElementsByIFCIdsCommand::GetInputSchema() const
{
    // An empty "ifcIds" list passes this schema and gives an empty answer.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "ifcIds": {
            "type": "array",
            "description": "A list of IFC identifiers to get the corresponding elements for.",
            "items": {
                "type": "string"
            }
        }
    },
    "additionalProperties": false,
    "required": [
        "ifcIds"
    ]
})");
}

GS::Optional<GS::UniString> GetElementsByIFCIdsCommand::GetDocumentedResponseSchema() const
{
    // The first name must stay equal to the list key that Execute writes, in both builds, or the
    // documented answer no longer fits the real one.
    return OneMemberSchema("elementsByIFCIds", "ElementsByIFCIds");
}

GetIFCIdsOfElementsCommand::GetIFCIdsOfElementsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetIFCIdsOfElementsCommand::GetCommandName() const
{
    return "GetIFCIdsOfElements";
}

GS::Optional<GS::UniString> GetIFCIdsOfElementsCommand::GetInputSchema() const
{
    // "elements" is the key AnswerEachElement reads for all three element commands.
    return OneMemberSchema("elements", "Elements");
}

GS::Optional<GS::UniString> GetIFCIdsOfElementsCommand::GetDocumentedResponseSchema() const
{
    // Errors are documented per list item, because the frame puts them inside the list and not in
    // place of the whole response.
    return OneMemberSchema("elementIFCIds", "ElementIFCIdsOrErrors");
}

GetIFCTypeOfElementsCommand::GetIFCTypeOfElementsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetIFCTypeOfElementsCommand::GetCommandName() const
{
    return "GetIFCTypeOfElements";
}

GS::Optional<GS::UniString> GetIFCTypeOfElementsCommand::GetInputSchema() const
{
    return OneMemberSchema("elements", "Elements");
}

GS::Optional<GS::UniString> GetIFCTypeOfElementsCommand::GetDocumentedResponseSchema() const
{
    return OneMemberSchema("elementIFCTypes", "ElementIFCTypesOrErrors");
}

GetIFCPropertiesOfElementsCommand::GetIFCPropertiesOfElementsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetIFCPropertiesOfElementsCommand::GetCommandName() const
{
    return "GetIFCPropertiesOfElements";
}

GS::Optional<GS::UniString> GetIFCPropertiesOfElementsCommand::GetInputSchema() const
{
    return OneMemberSchema("elements", "Elements");
}

GS::Optional<GS::UniString> GetIFCPropertiesOfElementsCommand::GetDocumentedResponseSchema() const
{
    return OneMemberSchema("elementIFCProperties", "ElementIFCPropertiesOrErrors");
}
