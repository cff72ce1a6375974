// The reading commands of the group "MEP Commands": MEP elements by kind and domain, the details
// of routes, the ports of elements, the distribution systems and the segment preference tables.
// What the library cannot read is answered as the error, never left out: the whole answer of a
// listing, the entry of an element.

#include "Vexal/Commands/MEPCommands.hpp"

#include "HostOperations.hpp"
#include "Vexal/Commands/MEP/CommandBodies.hpp"
#include "Vexal/Framework/CommandSchemas.hpp"
#include "Vexal/Framework/HostLookups.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"

#include <functional>

namespace {

using ACAPI::MEP::UniqueID;
using MEPCommandBodies::AddOnGuid;

// The library's own code and text, where an answer shows what exactly could not be read.
GS::ObjectState LibraryErrorResponse(const ACAPI::Error& error)
{
    // The library's kind becomes the error code and its text the message, both unchanged. This is
    // used where a segment, node or port of an element fails, since a fixed sentence about the
    // element would hide which kind of read went wrong.
    return CreateErrorResponse(error.kind, error.text);
}

// One entry per item of "elements", each from the item's element; the whole request is refused
// when "elements" is missing, no list or holds anything but objects.
GS::ObjectState AnswerEachElement(const GS::ObjectState& parameters, const char* answerName,
                                  const std::function<GS::ObjectState(const UniqueID&)>& entryOf)
{
    GS::Array<GS::ObjectState> items;
    // An empty list passes this test: the loop below then adds no entry, and the answer is not an
    // error.
    if (!parameters.Get("elements", items))
        return CreateErrorResponse(APIERR_BADPARS, "Invalid or missing 'elements' parameter.");
    // Asked once before the loop, because every identifier of the request carries the same add-on
    // identifier. If it is the null one, the request still runs and the failures show up in the
    // single entries.
    const API_Guid addOnGuid = AddOnGuid();
    GS::ObjectState response;
    // addEntry writes into the list held by response, so response has to stay in place until the
    // loop is done.
    const auto addEntry = response.AddList<GS::ObjectState>(answerName);
    // Entries keep the order and number of the items, and a successful entry does not repeat the
    // identifier it was asked for, so a caller matches them by position. Three items of which the
    // second cannot be read give an entry, an error, an entry. Skipping a failed item would shift
    // all entries behind it.
    for (const GS::ObjectState& item : items)
        addEntry(entryOf(UniqueID(GetGuidFromField(item, "elementId"), addOnGuid)));
    return response;
}

// Reads the route, then its segments, then its nodes, and puts the entry together only when all of
// them were read. One failure replaces the whole entry: a route with three segments and four nodes
// whose last node cannot be read is answered by that node's error alone, without the segments
// already collected.
GS::ObjectState RoutingElementEntry(const UniqueID& id)
{
    const ACAPI::Result<ACAPI::MEP::RoutingElement> read = ACAPI::MEP::RoutingElement::Get(id);
    if (read.IsErr())
        return CreateErrorResponse(read.UnwrapErr().kind, "Failed to get the routing element.");
    // Unwrap is reached only after IsErr has been ruled out, an order every Result in these
    // commands keeps. The named Result also stays alive for as long as route is used.
    const ACAPI::MEP::RoutingElement& route = read.Unwrap();
    GS::Array<GS::ObjectState> segments;
    for (const UniqueID& segmentId : route.GetRoutingSegmentIds()) {
        // The route hands out only identifiers, so the cross section of each segment needs a read
        // of its own, which can fail although the route itself was read.
        const ACAPI::Result<ACAPI::MEP::RoutingSegment> segment = ACAPI::MEP::RoutingSegment::Get(segmentId);
        if (segment.IsErr())
            return LibraryErrorResponse(segment.UnwrapErr());
        GS::ObjectState item = CreateIdObjectState("elementId", segmentId.GetGuid());
        item.Add("crossSectionWidth", segment.Unwrap().GetCrossSectionWidth());
        item.Add("crossSectionHeight", segment.Unwrap().GetCrossSectionHeight());
        // A shape that the word table does not hold is written as "Unknown" and does not fail the
        // entry.
        item.Add("crossSectionShape", GetMEPConnectorShapeName(segment.Unwrap().GetCrossSectionShape()));
        segments.Push(std::move(item));
    }
    GS::Array<GS::ObjectState> nodes;
    for (const UniqueID& nodeId : route.GetRoutingNodeIds()) {
        // Nodes follow the same pattern as segments: one read per identifier, and the first
        // failure ends the entry.
        const ACAPI::Result<ACAPI::MEP::RoutingNode> node = ACAPI::MEP::RoutingNode::Get(nodeId);
        if (node.IsErr())
            return LibraryErrorResponse(node.UnwrapErr());
        GS::ObjectState item = CreateIdObjectState("elementId", nodeId.GetGuid());
        item.Add("position", Create3DCoordinateObjectState(node.Unwrap().GetPosition()));
        nodes.Push(std::move(item));
    }
    GS::ObjectState entry;
    entry.Add("domain", GetMEPDomainName(route.GetDomain()));
    entry.Add("mepSystemId", CreateMEPSystemIdObjectState(route.GetMEPSystem()));
    // The points are copied into a GS::Array because the conversion uses that class's Transform.
    // Each point becomes one coordinate object, in the order of the route.
    entry.Add("polyline", GS::Array<API_Coord3D>(route.GetPolyLine()).Transform(Create3DCoordinateObjectState));
    entry.Add("segments", segments);
    entry.Add("nodes", nodes);
    return entry;
}

// Lists the ports of one element with their geometry, system and connections. As with a route, a
// single unreadable port turns the whole entry into an error, so a list that arrives is complete.
GS::ObjectState PortsEntry(const UniqueID& id)
{
    // Element::Get is the general read, not bound to routes as RoutingElement::Get is, so this
    // command also serves elements such as equipment or fittings.
    const ACAPI::Result<ACAPI::MEP::Element> read = ACAPI::MEP::Element::Get(id);
    if (read.IsErr())
        return CreateErrorResponse(read.UnwrapErr().kind, "Failed to get the MEP element.");
    // An element without ports is answered with an empty list, not with an error.
    GS::Array<GS::ObjectState> ports;
    for (const UniqueID& portId : read.Unwrap().GetPortIDs()) {
        const ACAPI::Result<ACAPI::MEP::Port> got = ACAPI::MEP::Port::Get(portId);
        if (got.IsErr())
            return LibraryErrorResponse(got.UnwrapErr());
        const ACAPI::MEP::Port& port = got.Unwrap();
        // The port's identifier is plain text here, as is connectedPortId below, whereas
        // connectedElementId is an object with a "guid" member. Callers depend on this difference,
        // so both forms must stay as they are.
        GS::ObjectState item("portId", APIGuidToString(portId.GetGuid()));
        item.Add("name", port.GetName());
        item.Add("position", Create3DCoordinateObjectState(port.GetPosition()));
        // Only the direction is taken out of the port's orientation.
        item.Add("direction", Create3DCoordinateObjectState(port.GetOrientation().direction));
        item.Add("shape", GetMEPConnectorShapeName(port.GetShape()));
        item.Add("width", port.GetWidth());
        item.Add("height", port.GetHeight());
        item.Add("domain", GetMEPDomainName(port.GetDomain()));
        item.Add("mepSystemId", CreateMEPSystemIdObjectState(port.GetMEPSystem()));
        item.Add("isPhysicallyConnected", port.IsPhysicallyConnected());
        // The two connection members are left out when the library gives no value, never written
        // as empty text or null. Each is tested on its own, so a reader has to check for each
        // separately and cannot take one as proof of the other.
        if (const std::optional<UniqueID> connectedPort = port.GetConnectedPortId())
            item.Add("connectedPortId", APIGuidToString(connectedPort->GetGuid()));
        if (const std::optional<UniqueID> connectedElement = port.GetConnectedMEPElementId())
            item.Add("connectedElementId", GS::ObjectState("guid", APIGuidToString(connectedElement->GetGuid())));
        ports.Push(std::move(item));
    }
    return GS::ObjectState("ports", ports);
}

// The circular cross sections of one domain's tables, each table as {"guid", "rows"}; a row
// whose description cannot be read goes without one.
template <typename Container, typename Table>
GS::ObjectState PreferenceTables(const char* containerFailure, const char* tableFailure)
{
    // The container is reached through the add-on's identifier alone; no element or table has to
    // be named by the caller. Both template arguments come as a pair from GetMEPPreferenceTables
    // and must belong to the same domain.
    const ACAPI::Result<Container> container = Container::Get(AddOnGuid());
    // Here the answer carries the general error code, with the library's text behind the caller's
    // prefix. The failures of a table or a row further down pass on the library's own code
    // instead.
    if (container.IsErr())
        return CreateErrorResponse(APIERR_GENERAL, GS::UniString(containerFailure) + container.UnwrapErr().text);
    GS::Array<GS::ObjectState> tables;
    for (const UniqueID& tableId : container.Unwrap().GetPreferenceTables()) {
        const ACAPI::Result<Table> table = Table::Get(tableId);
        if (table.IsErr())
            return CreateErrorResponse(table.UnwrapErr().kind, GS::UniString(tableFailure) + table.UnwrapErr().text);
        GS::Array<GS::ObjectState> rows;
        // Rows are counted from zero: a table of three rows is asked for rows 0, 1 and 2. A table
        // of size zero is still answered, with an empty "rows" list.
        for (UIndex row = 0; row < table.Unwrap().GetSize(); ++row) {
            const ACAPI::Result<double> diameter = table.Unwrap().GetDiameter(row);
            const ACAPI::Result<Int32> referenceId = table.Unwrap().GetReferenceId(row);
            // Both values are required in a row, so the lack of either ends the whole command, and
            // tables already collected are dropped with it.
            if (diameter.IsErr() || referenceId.IsErr()) {
                // UnwrapErr may be called only on a Result that failed, hence the choice. When
                // both failed, the error of the diameter is the one reported.
                const ACAPI::Error& error = diameter.IsErr() ? diameter.UnwrapErr() : referenceId.UnwrapErr();
                return CreateErrorResponse(error.kind, GS::UniString(tableFailure) + error.text);
            }
            GS::ObjectState item("referenceId", referenceId.Unwrap(), "diameter", diameter.Unwrap());
            // The description is the one value whose failure is tolerated, which is why the
            // response schema does not list it among the required members of a row.
            if (const ACAPI::Result<GS::UniString> description = table.Unwrap().GetDescription(row); description.IsOk())
                item.Add("description", description.Unwrap());
            rows.Push(std::move(item));
        }
        tables.Push(GS::ObjectState("guid", APIGuidToString(tableId.GetGuid()), "rows", rows));
    }
    return GS::ObjectState("tables", tables);
}

// The words offered for the "elementTypes" filter, written as ready JSON with quotes and commas
// but no comma at the end, because the text is pasted between the brackets of an enum. They must
// equal the words of the kind tests in Words.cpp: a word found only here could be asked for but
// would match no element, and one found only there could not be asked for under the schema.
const char* const kElementTypeWords = R"("RoutingElement",
                        "RigidSegment",
                        "Elbow",
                        "Transition",
                        "Branch",
                        "Terminal",
                        "Accessory",
                        "Equipment",
                        "Fitting",
                        "FlexibleSegment",
                        "TakeOff")";

}  // namespace

namespace MEPCommandBodies {

// Lists the external elements of the host and narrows them down in turn: those whose header can be
// read, those with an MEP kind, then those that pass both filters. Only a failure of the listing
// itself is an error; an element that drops out later leaves no trace in the answer.
GS::ObjectState GetMEPElements(const GS::ObjectState& parameters)
{
    // An absent or unreadable filter filters nothing.
    GS::Array<GS::UniString> types;
    // An empty list counts as no filter too, so "domains": [] gives the same elements as leaving
    // "domains" out.
    GS::Array<GS::UniString> domains;
    static_cast<void>(parameters.Get("elementTypes", types));
    static_cast<void>(parameters.Get("domains", domains));
    // The type asks for external elements with a null class identifier, so the list is not
    // narrowed to MEP classes. That is why each element is asked for its MEP kind below.
    const API_ElemType type{API_ExternalElemID, 0, APINULLGuid};
    GS::Array<API_Guid> listed;
    if (const GSErrCode err = HostElementList(&type, &listed, 0, &APINULLGuid); err != NoError)
        return CreateErrorResponse(err, "Failed to list the MEP elements.");
    GS::ObjectState response;
    const auto addElement = response.AddList<GS::ObjectState>("elements");
    for (const API_Guid& guid : listed) {
        API_Elem_Head header;
        // The contents of the header are not used; only whether it can be read decides if the
        // element goes on.
        if (!GetElementHeaderByGuid(guid, header))
            continue;
        // An empty kind means that none of the library's kind tests holds, so the element is taken
        // as no MEP element and left out.
        const GS::UniString kind = GetMEPElementTypeName(guid);
        if (kind.IsEmpty())
            continue;
        // Unlike the kind, an empty domain does not exclude the element: it is written as empty
        // text as long as no domain filter is given.
        const GS::UniString domain = GetMEPDomainOfElement(guid);
        // An element has to pass both filters, while within one filter any of its words will do.
        // With types "Elbow" and "Branch" and domain "Piping", a piping elbow stays and a
        // ventilation elbow goes. An element of no domain, such as equipment, goes as soon as a
        // domain is asked for.
        if ((!types.IsEmpty() && !types.Contains(kind)) || (!domains.IsEmpty() && !domains.Contains(domain)))
            continue;
        GS::ObjectState element = CreateIdObjectState("elementId", guid);
        element.Add("type", kind);
        element.Add("domain", domain);
        addElement(std::move(element));
    }
    return response;
}

GS::ObjectState GetMEPRoutingElements(const GS::ObjectState& parameters)
{
    // The list check and the entry per item are shared with the ports command; only the answer's
    // name and the entry function differ.
    return AnswerEachElement(parameters, "routingElements", RoutingElementEntry);
}

GS::ObjectState GetMEPPorts(const GS::ObjectState& parameters)
{
    return AnswerEachElement(parameters, "elementPorts", PortsEntry);
}

// Answers each system with its domain, its MEP system where known, and its elements. The three
// reads differ in weight: without the elements the whole command fails, without the domain the
// system is called "Unknown", and without the category "mepSystemId" is left out.
GS::ObjectState GetMEPDistributionSystems()
{
    const API_Guid addOnGuid = AddOnGuid();
    // The graph is created anew for each request and nothing of it is kept between calls.
    const ACAPI::Result<ACAPI::MEP::DistributionSystemsGraph> graph = ACAPI::MEP::DistributionSystemsGraph::Create(addOnGuid);
    if (graph.IsErr())
        return CreateErrorResponse(graph.UnwrapErr().kind, "Failed to create the distribution systems graph.");
    GS::Array<GS::ObjectState> systems;
    for (const ACAPI::MEP::DistributionSystem& system : graph.Unwrap().GetSystems()) {
        const ACAPI::Result<std::vector<UniqueID>> elements = system.GetElements();
        if (elements.IsErr())
            return CreateErrorResponse(elements.UnwrapErr().kind, "Failed to get the elements of a distribution system.");
        const ACAPI::Result<ACAPI::MEP::Domain> domain = system.GetMEPDomain();
        // "Unknown" can come from a failed read or from a domain value that the word table does
        // not hold; the answer does not tell the two apart.
        GS::ObjectState item("domain", domain.IsOk() ? GetMEPDomainName(domain.Unwrap()) : GS::UniString("Unknown"));
        if (const ACAPI::Result<API_AttributeIndex> category = system.GetSystemCategory(); category.IsOk())
            item.Add("mepSystemId", CreateMEPSystemIdObjectState(category.Unwrap()));
        // addElement writes into item, so every element has to be added before item is moved into
        // systems below.
        const auto addElement = item.AddList<GS::ObjectState>("elements");
        for (const UniqueID& element : elements.Unwrap())
            addElement(CreateIdObjectState("elementId", element.GetGuid()));
        systems.Push(std::move(item));
    }
    return GS::ObjectState("distributionSystems", systems);
}

GS::ObjectState GetMEPPreferenceTables(const GS::ObjectState& parameters)
{
    GS::UniString word;
    // When "domain" is missing, word stays empty. That is no domain word, so the request is
    // refused below just like one with a misspelt domain.
    static_cast<void>(parameters.Get("domain", word));
    const std::optional<ACAPI::MEP::Domain> domain = ParseMEPDomain(word);
    // "CableCarrier" is a valid domain word elsewhere, but no preference tables are read for it
    // here, so it is refused with "Invalid MEP domain: CableCarrier". The test for a value has to
    // come first, because the second half reads the optional.
    if (!domain.has_value() || *domain == ACAPI::MEP::Domain::CableCarrier)
        return CreateErrorResponse(APIERR_BADPARS, GS::UniString("Invalid MEP domain: ") + word);
    if (*domain == ACAPI::MEP::Domain::Piping)
        return PreferenceTables<ACAPI::MEP::PipeSegmentPreferenceTableContainer, ACAPI::MEP::PipeSegmentPreferenceTable>(
            "Failed to get the pipe segment preference table container: ", "Failed to get a pipe segment preference table: ");
    // Ventilation is the only domain that can arrive here: the parser knows three, and the other
    // two have been dealt with above. A domain added to the word table would end up here as well
    // unless it gets a branch of its own.
    return PreferenceTables<ACAPI::MEP::DuctSegmentPreferenceTableContainer, ACAPI::MEP::DuctCircularSegmentPreferenceTable>(
        "Failed to get the duct segment preference table container: ", "Failed to get a duct segment preference table: ");
}

}  // namespace MEPCommandBodies

// The common schema is needed because the response refers to "#/ElementId", which is not defined
// in the text below.
GetMEPElementsCommand::GetMEPElementsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetMEPElementsCommand::GetCommandName() const
{
    return "GetMEPElements";
}

GS::Optional<GS::UniString> GetMEPElementsCommand::GetInputSchema() const
{
    // The schema is joined from two raw strings with the type words between them, and only the
    // joined text is valid JSON. No member is required, so an empty object is a valid request and
    // lists all MEP elements.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "elementTypes": {
            "type": "array",
            "description": "Optional filter for the MEP element types.",
            "items": {
                "type": "string",
                "enum": [
                        )") + kElementTypeWords + R"(
                ]
            }
        },
        "domains": {
            "type": "array",
            "description": "Optional filter for the MEP domains.",
            "items": {
                "type": "string",
                "enum": [
                    "Ventilation",
                    "Piping",
                    "CableCarrier"
                ]
            }
        }
    },
    "additionalProperties": false,
    "required": []
})";
}

GS::Optional<GS::UniString> GetMEPElementsCommand::GetDocumentedResponseSchema() const
{
    // Extra members are forbidden and all three are required, so a member added to or removed from
    // the answer in GetMEPElements has to be changed here too.
    return OrErrorSchema(OneRequiredMemberSchema("elements", R"({
            "type": "array",
            "description": "The MEP elements.",
            "items": {
                "type": "object",
                "properties": {
                    "elementId": {
                        "$ref": "#/ElementId"
                    },
                    "type": {
                        "type": "string",
                        "description": "The type of the MEP element."
                    },
                    "domain": {
                        "type": "string",
                        "description": "The MEP domain of the element. Empty for domain-independent elements (e.g. Equipment)."
                    }
                },
                "additionalProperties": false,
                "required": [
                    "elementId",
                    "type",
                    "domain"
                ]
            }
        })"));
}

GetMEPRoutingElementsCommand::GetMEPRoutingElementsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetMEPRoutingElementsCommand::GetCommandName() const
{
    return "GetMEPRoutingElements";
}

GS::Optional<GS::UniString> GetMEPRoutingElementsCommand::GetInputSchema() const
{
    return OneMemberSchema("elements", "Elements");
}

GS::Optional<GS::UniString> GetMEPRoutingElementsCommand::GetDocumentedResponseSchema() const
{
    // Errors can occur at two levels: an entry of the list may be an error for its own element,
    // and OrErrorSchema adds the case where the whole request is refused.
    return OrErrorSchema(OneMemberSchema("routingElements", "MEPRoutingElementDetailsOrErrors"));
}

GetMEPPortsCommand::GetMEPPortsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetMEPPortsCommand::GetCommandName() const
{
    return "GetMEPPorts";
}

GS::Optional<GS::UniString> GetMEPPortsCommand::GetInputSchema() const
{
    return OneMemberSchema("elements", "Elements");
}

GS::Optional<GS::UniString> GetMEPPortsCommand::GetDocumentedResponseSchema() const
{
    // As with the routing elements, one element's error stands inside the list and a refused
    // request stands in place of it.
    return OrErrorSchema(OneMemberSchema("elementPorts", "MEPElementPortsOrErrors"));
}

GetMEPDistributionSystemsCommand::GetMEPDistributionSystemsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetMEPDistributionSystemsCommand::GetCommandName() const
{
    return "GetMEPDistributionSystems";
}

GS::Optional<GS::UniString> GetMEPDistributionSystemsCommand::GetDocumentedResponseSchema() const
{
    // "mepSystemId" is described but not required, because the body leaves it out when the
    // system's category cannot be read. "domain" can be required since it falls back to "Unknown".
    return OrErrorSchema(OneRequiredMemberSchema("distributionSystems", R"({
            "type": "array",
            "description": "The distribution systems of the project.",
            "items": {
                "type": "object",
                "properties": {
                    "domain": {
                        "type": "string",
                        "description": "The MEP domain of the distribution system."
                    },
                    "mepSystemId": {
                        "$ref": "#/AttributeId",
                        "description": "The MEP system attribute of the distribution system."
                    },
                    "elements": {
                        "$ref": "#/Elements"
                    }
                },
                "additionalProperties": false,
                "required": [
                    "domain",
                    "elements"
                ]
            }
        })"));
}

// Neither schema of this command contains a "$ref", so it can do without the common definitions.
// Adding a reference to one of them would require the other constructor argument.
GetMEPPreferenceTablesCommand::GetMEPPreferenceTablesCommand() : CommandBase(kWithoutCommonSchema) {}

GS::String GetMEPPreferenceTablesCommand::GetCommandName() const
{
    return "GetMEPPreferenceTables";
}

GS::Optional<GS::UniString> GetMEPPreferenceTablesCommand::GetInputSchema() const
{
    // The enum leaves out "CableCarrier" in line with the body, which refuses that word on its own
    // account as well.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "domain": {
            "type": "string",
            "description": "The MEP domain of the segment preference tables.",
            "enum": [
                "Piping",
                "Ventilation"
            ]
        }
    },
    "additionalProperties": false,
    "required": [
        "domain"
    ]
})");
}

// Without the common definitions, the error answer is spelt out in place.
GS::Optional<GS::UniString> GetMEPPreferenceTablesCommand::GetDocumentedResponseSchema() const
{
    // Each branch requires its one member and forbids others, so an answer matches exactly one of
    // them: either all tables of the domain or an error, never some tables along with an error.
    return GS::UniString(R"({
    "oneOf": [
        {
            "type": "object",
            "properties": {
                "tables": {
                    "type": "array",
                    "description": "The circular segment preference tables of the domain.",
                    "items": {
                        "type": "object",
                        "properties": {
                            "guid": {
                                "type": "string",
                                "description": "The identifier of the table."
                            },
                            "rows": {
                                "type": "array",
                                "description": "The rows of the table.",
                                "items": {
                                    "type": "object",
                                    "properties": {
                                        "referenceId": {
                                            "type": "integer"
                                        },
                                        "diameter": {
                                            "type": "number"
                                        },
                                        "description": {
                                            "type": "string"
                                        }
                                    },
                                    "additionalProperties": false,
                                    "required": [
                                        "referenceId",
                                        "diameter"
                                    ]
                                }
                            }
                        },
                        "additionalProperties": false,
                        "required": [
                            "guid",
                            "rows"
                        ]
                    }
                }
            },
            "additionalProperties": false,
            "required": [
                "tables"
            ]
        },
        {
            "type": "object",
            "properties": {
                "error": {
                    "type": "object",
                    "properties": {
                        "code": {
                            "type": "integer"
                        },
                        "message": {
                            "type": "string"
                        }
                    },
                    "additionalProperties": false,
                    "required": [
                        "code",
                        "message"
                    ]
                }
            },
            "additionalProperties": false,
            "required": [
                "error"
            ]
        }
    ]
})");
}
