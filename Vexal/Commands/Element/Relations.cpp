// Element relations and hierarchy, of the group "Element Commands": the type-specific relations
// of elements, the elements an owner hosts, the parts of hierarchical elements, and the section
// elements of section-type databases.

#include "Vexal/Commands/ElementCommands.hpp"

#include "HostOperations.hpp"
#include "Vexal/Framework/CommandSchemas.hpp"
#include "Vexal/Framework/DatabaseExecution.hpp"
#include "Vexal/Framework/HostLookups.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/MemoPolygons.hpp"
#include "Vexal/Framework/NameTables.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/ScopeExitAction.hpp"

#include <optional>

#include "GSRoot/MemoryHandles.hpp"

#include <algorithm>

namespace {

// The records a host block holds, never more than its size allows, whatever count comes with it.
template <typename T>
UInt32 RecordsIn(T* const* handle, Int64 announced = -1)
{
    // A null handle counts as an empty block, so callers may pass a handle the host never filled
    // and need no check of their own.
    if (handle == nullptr)
        return 0;
    // The size in bytes divided by the record size, rounded down, so a partial record at the end
    // is not counted: 50 bytes of 16-byte records hold 3.
    const Int64 held = static_cast<Int64>(BMGetHandleSize(reinterpret_cast<GSConstHandle>(handle))) / static_cast<Int64>(sizeof(T));
    // A negative count means that none was announced, and the block's size alone decides.
    // Otherwise the smaller number wins: with 3 records held, an announced 5 gives 3 and an
    // announced 2 gives 2. The outer max keeps a negative number out of the unsigned cast.
    return static_cast<UInt32>(std::max<Int64>(0, announced < 0 ? held : std::min(held, announced)));
}

GS::ObjectState ConnectionItem(const API_ConnectionGuidItem& item)
{
    GS::ObjectState connection = CreateIdObjectState("elementId", item.guid);
    connection.Add("connectedWithBeginPoint", item.conWithBeg);
    return connection;
}

// A template because the two callers hold their records in different containers: walls bring a
// std::vector, beams a GS::Array. Anything that can be walked by a range loop over
// API_ConnectionGuidItem fits.
template <typename Items>
GS::Array<GS::ObjectState> ConnectionItems(const Items& items)
{
    GS::Array<GS::ObjectState> list;
    for (const API_ConnectionGuidItem& item : items)
        list.Push(ConnectionItem(item));
    return list;
}

// The five lists of a wall's connections, from its memory blocks and their counts.
GS::ObjectState WallConnections(const API_WallRelation& relation)
{
    // The count beside each handle goes through RecordsIn, so a count larger than the block cannot
    // lead the copy past its end.
    auto list = [](API_ConnectionGuidItem** handle, Int32 count) {
        const UInt32 records = RecordsIn(handle, count);
        // The handle is dereferenced only when there are records. For a null or empty block both
        // pointers are null, which makes an empty vector and so an empty list in the answer.
        return ConnectionItems(std::vector<API_ConnectionGuidItem>(records > 0 ? *handle : nullptr, records > 0 ? *handle + records : nullptr));
    };
    // The member names are the same five that BeamConnections uses, so walls and beams are
    // answered in one form; a name changed here has to change there too.
    GS::ObjectState connections;
    connections.Add("connectedToBeginPoint", list(relation.conBeg, relation.nConBeg));
    connections.Add("connectedToEndPoint", list(relation.conEnd, relation.nConEnd));
    connections.Add("connectedWithReferenceLineToEndPoints", list(relation.conRefToEnds, relation.nConRefToEnds));
    connections.Add("connectedToReferenceLine", list(relation.conRef, relation.nConRef));
    connections.Add("crossingReferenceLine", list(relation.conX, relation.nConX));
    return connections;
}

// The five lists of a beam's or beam segment's connections, from its arrays.
GS::ObjectState BeamConnections(const API_BeamRelation& relation)
{
    // A null array stands for no connections and becomes an empty list, so a reader finds the same
    // five members for each beam.
    auto list = [](const GS::Array<API_ConnectionGuidItem>* items) {
        return items != nullptr ? ConnectionItems(*items) : GS::Array<GS::ObjectState>();
    };
    GS::ObjectState connections;
    connections.Add("connectedToBeginPoint", list(relation.conBeg));
    connections.Add("connectedToEndPoint", list(relation.conEnd));
    connections.Add("connectedWithReferenceLineToEndPoints", list(relation.conRefToEnds));
    connections.Add("connectedToReferenceLine", list(relation.conRef));
    connections.Add("crossingReferenceLine", list(relation.conX));
    return connections;
}

// Lists the stretches of a zone's boundary that belong to one kind of element, each with the
// element and the two distances from the record. The template serves three record types, whose
// common fields are guid, tBeg and tEnd.
template <typename Part>
GS::Array<GS::ObjectState> BoundaryParts(Part** handle, Int32 count, bool withRoomEdge)
{
    GS::Array<GS::ObjectState> parts;
    // A null handle gives 0 here, so the loop below does not run and the handle is not
    // dereferenced.
    const UInt32 records = RecordsIn(handle, count);
    for (UInt32 i = 0; i < records; ++i) {
        const Part& part = (*handle)[i];
        GS::ObjectState item = CreateIdObjectState("elementId", part.guid);
        // The compile-time test lets a record type without a roomEdge field use this template as
        // well. For types that have the field, the caller's flag still decides at run time whether
        // the index is written.
        if constexpr (requires(const Part& p) { p.roomEdge; })
            if (withRoomEdge)
                item.Add("roomEdgeIndex", part.roomEdge);
        item.Add("begDistance", part.tBeg);
        item.Add("endDistance", part.tEnd);
        parts.Push(item);
    }
    return parts;
}

GS::ObjectState ZoneRelations(const API_RoomRelation& relation)
{
    GS::Array<GS::ObjectState> byType;
    // The map may be null, in which case elementsGroupedByType is answered as an empty list
    // instead of being left out.
    if (relation.elementsGroupedByType != nullptr)
        for (const auto& [type, guids] : *relation.elementsGroupedByType) {
            GS::ObjectState group("elementType", GetElementTypeName(type));
            group.Add("elements", CreateElementIdList(guids));
            byType.Push(group);
        }
    GS::ObjectState zone;
    zone.Add("elementsGroupedByType", byType);
    zone.Add("wallParts", BoundaryParts(relation.wallPart, relation.nWallPart, true));
    // Beam parts carry no zone edge.
    zone.Add("beamParts", BoundaryParts(relation.beamPart, relation.nBeamPart, false));
    zone.Add("curtainWallSegmentParts", BoundaryParts(relation.cwSegmentPart, relation.nCWSegmentPart, true));
    return zone;
}

// Shared by every case of RelationsOfElement, so the answers differ in the error code only.
const char* const kRelationFailure = "Failed to get the relations of the element.";

// Each supported type has its own relation record, so the switch picks the record, has the host
// fill it, and turns it into an object with one member named after the kind. The answer is built
// completely before a case returns, because the scope exit actions then release the blocks it was
// read from. The otherType filter goes to the host unchanged.
GS::ObjectState RelationsOfElement(const API_Guid& guid, API_ElemTypeID type, const API_ElemType& otherType)
{
    switch (type) {
        case API_WallID: {
            API_WallRelation relation;
            ZeroFill(relation);
            // Set up before the host is asked, so blocks are released after a failed call too. The
            // record has to be zeroed first, or the disposal would meet random pointers after such
            // a failure.
            const ScopeExitAction dispose([&relation] { HostWallRelationDispose(&relation); });
            if (const GSErrCode err = HostElementRelationsGet(&guid, &otherType, &relation, 0); err != NoError)
                return CreateErrorResponse(err, kRelationFailure);
            return GS::ObjectState("wallConnections", WallConnections(relation));
        }
        case API_BeamID:
        case API_BeamSegmentID: {
            API_BeamRelation relation;
            ZeroFill(relation);
            // Beams and beam segments share the record type but not the disposal function or the
            // answer's member name, so this flag picks both.
            const bool segment = type == API_BeamSegmentID;
            const ScopeExitAction dispose([&relation, segment] {
                if (segment)
                    HostBeamSegmentRelationDispose(&relation);
                else
                    HostBeamRelationDispose(&relation);
            });
            if (const GSErrCode err = HostElementRelationsGet(&guid, &otherType, &relation, 0); err != NoError)
                return CreateErrorResponse(err, kRelationFailure);
            return GS::ObjectState(segment ? "beamSegmentConnections" : "beamConnections", BeamConnections(relation));
        }
        case API_WindowID:
        case API_DoorID:
        case API_CurtainWallPanelID:
        case API_SkylightID: {
            // Four types share this record. Only its two room identifiers are read, and they lie
            // in the record itself, so no disposal is set up.
            API_OpeningRelation relation;
            ZeroFill(relation);
            if (const GSErrCode err = HostElementRelationsGet(&guid, &otherType, &relation, 0); err != NoError)
                return CreateErrorResponse(err, kRelationFailure);
            GS::ObjectState rooms;
            // A side without a room has the null identifier and is left out, so an opening with no
            // room on either side is answered with an empty openingRelations object.
            if (relation.fromRoom != APINULLGuid)
                rooms.Add("fromRoom", GS::ObjectState("guid", APIGuidToString(relation.fromRoom)));
            if (relation.toRoom != APINULLGuid)
                rooms.Add("toRoom", GS::ObjectState("guid", APIGuidToString(relation.toRoom)));
            return GS::ObjectState("openingRelations", rooms);
        }
        case API_RoofID:
        case API_ShellID: {
            API_RoofRelation relation;
            if (const GSErrCode err = HostElementRelationsGet(&guid, &otherType, &relation, 0); err != NoError)
                return CreateErrorResponse(err, kRelationFailure);
            GS::ObjectState connected;
            connected.Add("connectedRooms", CreateElementIdList(relation.rooms));
            return GS::ObjectState("roofOrShellRelations", connected);
        }
        case API_ZoneID: {
            API_RoomRelation relation;
            ZeroFill(relation);
            // The part handles and the map of grouped elements belong to the record, and
            // ZoneRelations copies what it needs into the answer before this disposal runs.
            const ScopeExitAction dispose([&relation] { HostZoneRelationDispose(&relation); });
            if (const GSErrCode err = HostElementRelationsGet(&guid, &otherType, &relation, 0); err != NoError)
                return CreateErrorResponse(err, kRelationFailure);
            return GS::ObjectState("zoneRelations", ZoneRelations(relation));
        }
        default:
            // The message repeats the case labels above as text, so a type added to the switch has
            // to be added here as well.
            return CreateErrorResponse(APIERR_BADPARS, "Element type '" + GetElementTypeName(type) +
                                                           "' is not supported. Supported types: Wall, Beam, BeamSegment, Zone, "
                                                           "CurtainWallPanel, Skylight, Window, Door, Roof, Shell.");
    }
}

// The identifiers of one block of part records, each record beginning with the part's head.
template <typename Record>
void AddSubelementIdsToObjectState(GS::ObjectState& subelements, const char* member, Record* const* records)
{
    // No count comes with these blocks, so the number of records follows from the block's size
    // alone.
    const UInt32 count = RecordsIn(records);
    if (count == 0)
        return;
    GS::Array<GS::ObjectState> list;
    // Only head.guid is read from a record, so any record type with such a head can be passed. The
    // handle is known to be filled here, since a null one gave 0 above.
    for (UInt32 i = 0; i < count; ++i)
        list.Push(CreateIdObjectState("elementId", (*records)[i].head.guid));
    subelements.Add(member, list);
}

// The identifiers of every kind of part the element's memo holds, the kinds without any left out.
GS::ObjectState SubelementsOf(const API_Guid& guid)
{
    // Zeroed, because a kind of part the host does not fill has to read as a null handle;
    // AddSubelementIdsToObjectState then skips it. The disposal below relies on the same zeros if
    // the load fails.
    API_ElementMemo memo;
    ZeroFill(memo);
    const ScopeExitAction dispose([&memo] { HostElementMemoDispose(&memo); });
    if (const GSErrCode err = HostElementMemoGet(&guid, &memo, kAllMemoParts); err != NoError)
        return CreateErrorResponse(err, "Failed to get the subelements");
    GS::ObjectState subelements;
// Each entry of the included list expands to one call, with the memo's field name used both to
// reach the block and, as text, as the member name. The other three arguments are not needed here.
// The response schema is built from the same list, so a new entry shows up in both.
#define SUB_ELEMENT_KIND(member, type, Record, mask) AddSubelementIdsToObjectState(subelements, #member, memo.member);
#include "Records/SubElementKinds.def"
#undef SUB_ELEMENT_KIND
    return subelements;
}

// The section elements of the current database, each with its model element.
GSErrCode ListSectionElements(GS::Array<GS::ObjectState>& sectionElements)
{
    API_ElemType type;
    ZeroFill(type);
    // Set after ZeroFill, which would otherwise wipe the type the list is limited to.
    type.typeID = API_SectElemID;
    GS::Array<API_Guid> listed;
    if (const GSErrCode err = HostElementList(&type, &listed, 0, &APINULLGuid); err != NoError)
        return err;
    for (const API_Guid& guid : listed) {
        API_Element element;
        ZeroFill(element);
        // The identifier in the header tells the host which element to load, so it has to be set
        // after the zeroing and before the call.
        element.header.guid = guid;
        // An element that cannot be loaded is passed over, so one bad entry does not cost the rest
        // of the list. A failure of the listing itself, above, does end the function.
        if (HostElementGet(&element, 0) != NoError)
            continue;
        const API_Guid owner = element.sectElem.parentGuid;
        GS::ObjectState item = CreateIdObjectState("sectionElementId", guid);
        item.Add("ownerElementId", GS::ObjectState("guid", APIGuidToString(owner)));
        API_Elem_Head ownerHead;
        // The owner's identifier is given in any case, but its type only if its header can be
        // read. The response schema matches this: ownerElementType is not among the required
        // members.
        if (GetElementHeaderByGuid(owner, ownerHead))
            item.Add("ownerElementType", GetElementTypeName(ownerHead.typeID));
        sectionElements.Push(item);
    }
    return NoError;
}

}  // namespace

GetRelationsOfElementsCommand::GetRelationsOfElementsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetRelationsOfElementsCommand::GetCommandName() const
{
    return "GetRelationsOfElements";
}

GS::Optional<GS::UniString> GetRelationsOfElementsCommand::GetInputSchema() const
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "elements": {
            "$ref": "#/Elements"
        },
        "otherElementType": {
            "$ref": "#/ElementType",
            "description": "Optional filter: only relations to elements of this type are returned."
        }
    },
    "additionalProperties": false,
    "required": [
        "elements"
    ]
})");
}

GS::Optional<GS::UniString> GetRelationsOfElementsCommand::GetDocumentedResponseSchema() const
{
    // Two levels of errors are described: OrErrorSchema covers a request refused as a whole, while
    // the list's item type covers a single element that failed.
    return OrErrorSchema(
        OneRequiredMemberSchema("relations", ListSchema("ElementRelationsOrError", "Type-specific relations of each element, aligned with the input.")));
}

GS::ObjectState GetRelationsOfElementsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    const GS::Array<GS::ObjectState> items = GetObjectListFromField(parameters, "elements");
    API_ElemType otherType;
    // The filter type is settled before any element is looked at, so an invalid one is answered
    // with a single error and not once per element.
    if (std::optional<GS::ObjectState> invalid = ReadElementTypeMember(parameters, "otherElementType", otherType))
        return std::move(*invalid);
    GS::ObjectState response;
    // One answer per item: relations, or an error for a missing elementId, an element not found or
    // an unsupported type. A bad element therefore does not stop the others.
    response.Add("relations",
                 AnswerEachIdentifiedItem(items, "elementId", CreateErrorResponse(APIERR_BADPARS, "elementId is missing"),
                                          [&otherType](const API_Guid& guid, const GS::ObjectState&) {
                                              // The caller gives identifiers only, so the header
                                              // is read first to learn the type that
                                              // RelationsOfElement switches on.
                                              API_Elem_Head header;
                                              if (!GetElementHeaderByGuid(guid, header))
                                                  return CreateErrorResponse(APIERR_NOTFOUND, "Failed to find the element.");
                                              return RelationsOfElement(guid, header.typeID, otherType);
                                          }));
    return response;
}

GetConnectedElementsCommand::GetConnectedElementsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetConnectedElementsCommand::GetCommandName() const
{
    return "GetConnectedElements";
}

GS::Optional<GS::UniString> GetConnectedElementsCommand::GetInputSchema() const
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "elements": {
            "$ref": "#/Elements",
            "description": "The owner (host) elements whose connected elements are collected, e.g. Walls, Curtain Walls, Stairs or Railings."
        },
        "connectedElementType": {
            "$ref": "#/ElementType",
            "description": "The type of the connected elements to collect, e.g. Window or Door for a Wall owner, or a subelement type of a Curtain Wall, Stair or Railing owner."
        }
    },
    "additionalProperties": false,
    "required": [
        "elements",
        "connectedElementType"
    ]
})");
}

GS::Optional<GS::UniString> GetConnectedElementsCommand::GetDocumentedResponseSchema() const
{
    return DefinitionSchema("ConnectedElementsOrError");
}

GS::ObjectState GetConnectedElementsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    const GS::Array<GS::ObjectState> owners = GetObjectListFromField(parameters, "elements");
    API_ElemType type;
    // The host needs the type for every owner, so an invalid one ends the request before the first
    // owner is asked.
    if (std::optional<GS::ObjectState> invalid = ReadElementTypeMember(parameters, "connectedElementType", type))
        return std::move(*invalid);
    // An owner the host refuses (one it does not know) fails the whole request: an empty list in
    // its place would pass the failure off as an owner without connected elements, and the answer
    // holds nothing but lists of elements or a single error object.
    std::optional<GSErrCode> refusal;
    // The callback shares refusal by reference, which is how a failure inside the loop reaches the
    // check after it. With three owners and the second one refused, the third is not sent to the
    // host, and the lists gathered so far are dropped.
    GS::Array<GS::ObjectState> answers =
        AnswerEachIdentifiedItem(owners, "elementId", CreateErrorResponse(APIERR_BADPARS, "elementId of owner element is missing"),
                                 [&type, &refusal](const API_Guid& owner, const GS::ObjectState&) {
                                     GS::ObjectState item;
                                     // Once a refusal is stored, the remaining owners get an empty
                                     // item without a host call. This also keeps the first error
                                     // code from being replaced by a later one.
                                     if (refusal.has_value())
                                         return item;
                                     GS::Array<API_Guid> hosted;
                                     if (const GSErrCode err = HostConnectedElementsGet(&owner, &type, &hosted, 0, &APINULLGuid); err != NoError) {
                                         refusal = err;
                                         return item;
                                     }
                                     item.Add("elements", CreateElementIdList(hosted));
                                     return item;
                                 });
    // Has to be checked before the answers are used, because after a refusal they contain empty
    // items without an "elements" member.
    if (refusal.has_value())
        return CreateErrorResponse(*refusal, "Failed to get the connected elements.");
    GS::ObjectState response;
    response.Add("connectedElements", std::move(answers));
    return response;
}

GetSubelementsOfHierarchicalElementsCommand::GetSubelementsOfHierarchicalElementsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetSubelementsOfHierarchicalElementsCommand::GetCommandName() const
{
    return "GetSubelementsOfHierarchicalElements";
}

GS::Optional<GS::UniString> GetSubelementsOfHierarchicalElementsCommand::GetInputSchema() const
{
    return OneMemberSchema("elements", "Elements");
}

GS::Optional<GS::UniString> GetSubelementsOfHierarchicalElementsCommand::GetDocumentedResponseSchema() const
{
    GS::UniString members;
// Builds one property per entry of the included list. The comma goes in front of each entry except
// the first, which finds members still empty, so the text joins up without a comma at its end.
#define SUB_ELEMENT_KIND(member, type, Record, mask) \
    members += GS::UniString(members.IsEmpty() ? "" : ",") + "\n                        \"" #member "\": {\"$ref\": \"#/Elements\"}";
#include "Records/SubElementKinds.def"
#undef SUB_ELEMENT_KIND
    // The properties object allows no further members, so every name that SubelementsOf can write
    // has to be listed. The shared list of kinds sees to that.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "subelements": {
            "type": "array",
            "items": {
                "oneOf": [
                    {
                        "type": "object",
                        "description": "Subelements grouped by type.",
                        "properties": {)") +
           members + R"(
                        },
                        "additionalProperties": false
                    },
                    {
                        "$ref": "#/ErrorItem"
                    }
                ]
            }
        }
    },
    "additionalProperties": false,
    "required": [
        "subelements"
    ]
})";
}

GS::ObjectState GetSubelementsOfHierarchicalElementsCommand::Execute(const GS::ObjectState& parameters,
                                                                     GS::ProcessControl& /*processControl*/) const
{
    const GS::Array<GS::ObjectState> items = GetObjectListFromField(parameters, "elements");
    GS::ObjectState response;
    // A memo that cannot be read gives an error item in that element's place, which is the second
    // form the response schema allows in the array.
    response.Add("subelements", AnswerEachIdentifiedItem(items, "elementId",
                                                         CreateErrorResponse(APIERR_BADPARS, "elementId of hierarchicalElement is missing"),
                                                         [](const API_Guid& guid, const GS::ObjectState&) { return SubelementsOf(guid); }));
    return response;
}

GetSectionElementsCommand::GetSectionElementsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetSectionElementsCommand::GetCommandName() const
{
    return "GetSectionElements";
}

GS::Optional<GS::UniString> GetSectionElementsCommand::GetInputSchema() const
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "databases": {
            "$ref": "#/Databases",
            "description": "The section, elevation or interior elevation databases to list the section elements of. If omitted, the current database is used."
        }
    },
    "additionalProperties": false
})");
}

GS::Optional<GS::UniString> GetSectionElementsCommand::GetDocumentedResponseSchema() const
{
    // Only sectionElements is required, so a reader must not count on executionResultForDatabases
    // being there.
    return OrErrorSchema(R"({
    "type": "object",
    "properties": {
        "sectionElements": {
            "type": "array",
            "description": "The elements drawn in the given databases, each with the owner element it was generated from.",
            "items": {
                "type": "object",
                "properties": {
                    "sectionElementId": {
                        "$ref": "#/ElementId"
                    },
                    "ownerElementId": {
                        "$ref": "#/ElementId"
                    },
                    "ownerElementType": {
                        "$ref": "#/ElementType"
                    }
                },
                "additionalProperties": false,
                "required": [
                    "sectionElementId",
                    "ownerElementId"
                ]
            }
        },
        "executionResultForDatabases": {
            "$ref": "#/ExecutionResults"
        }
    },
    "additionalProperties": false,
    "required": [
        "sectionElements"
    ]
})");
}

GS::ObjectState GetSectionElementsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // ListSectionElements is handed over as the step to run per database. It reads the current
    // database only, so picking the databases, and falling back to the current one when none are
    // named, happens around it.
    return ListInRequestedDatabases(parameters, "sectionElements", ListSectionElements,
                                    "Failed to list the section elements of the current database.");
}
