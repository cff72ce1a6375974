// Host operations of the MEP interface: reading MEP elements, their routes' segments and nodes,
// their ports, the distribution systems and the segment preference tables; the defaults the
// add-on places elements from; staged modifications; placing and connecting.

#include "Host.hpp"
#include "model/MEP.hpp"
#include "ops/HostOperationImplementations.hpp"

#include <cmath>

namespace HostImplementation {

using DevHost::TheHost;
using HostModel::MEPObjectKind;

namespace {

// Answers a refusal in one expression: writes the reason as UTF-8 text if the caller passed
// somewhere to put it, and hands the code back for the return statement. A null errorText drops
// the text and leaves the code as it is.
GSErrCode Refuse(GS::UniString* errorText, GSErrCode code, const std::string& text)
{
    if (errorText != nullptr)
        *errorText = GS::UniString(text.c_str(), CC_UTF8);
    return code;
}

// Also carries success. The placing and connecting operations return whatever the model answered
// through here, so a result whose code is NoError comes back as NoError, and errorText is
// overwritten with its why text in that case too.
GSErrCode Refuse(GS::UniString* errorText, const HostModel::MEPRefusal& refusal)
{
    return Refuse(errorText, refusal.code, refusal.why);
}

// The null GUID counts as no add-on, just as a null pointer does. Nearly every operation below
// starts with this test, directly or through FindDefault and FindSystem.
bool NamesAddOn(const API_Guid* addOnGuid)
{
    return addOnGuid != nullptr && *addOnGuid != APINULLGuid;
}

// The MEP element, or why there is none: an element of another type is of the wrong kind.
GSErrCode FindElement(const HostModel::Project& project, const API_Guid* guid, const HostModel::Element*& element)
{
    element = guid != nullptr ? HostModel::FindMEPElement(project, *guid) : nullptr;
    if (element != nullptr)
        return NoError;
    // Tells two failures apart: a GUID that belongs to some other element of the project is of the
    // wrong type, while a null pointer, the null GUID or an unknown GUID is simply not found.
    return guid != nullptr && *guid != APINULLGuid && project.elements.Contains(*guid) ? APIERR_BADELEMENTTYPE : APIERR_NOTFOUND;
}

// Narrows FindElement to routes, so a terminal or another MEP element that is no route gets the
// same code as an element that is not MEP at all. The route pointer may already be set when the
// code is an error, so callers must test the code and not the pointer.
GSErrCode FindRoute(const HostModel::Project& project, const API_Guid* guid, const HostModel::Element*& route)
{
    if (const GSErrCode err = FindElement(project, guid, route); err != NoError)
        return err;
    return route->mep->IsRoute() ? NoError : APIERR_BADELEMENTTYPE;
}

// The distribution system as it is now: the network named by its first route.
GSErrCode FindSystem(const API_Guid* addOnGuid, const API_Guid* system, const void* answer, HostModel::MEPNetwork& found)
{
    // The answer pointer is tested for null and not otherwise used. Passing it here lets the
    // operations on distribution systems share one parameter check, whatever type they answer
    // with.
    if (!NamesAddOn(addOnGuid) || system == nullptr || answer == nullptr)
        return APIERR_BADPARS;
    // A system has no stored identifier of its own. It is found by the GUID of its first route, so
    // an identifier handed out earlier stops matching once another route comes first in that
    // network.
    for (HostModel::MEPNetwork& network : HostModel::MEPNetworks(TheHost().project))
        if (network.firstRoute == *system) {
            // The network is moved out of the list into the caller's object, so the caller may in
            // turn take its contents apart without touching the project.
            found = std::move(network);
            return NoError;
        }
    return APIERR_NOTFOUND;
}

// Both the GUID and the domain must match: the right table asked for under the wrong domain gives
// null, as does a null table pointer. The pointer leads into the project's own list, so it is good
// only while that list is unchanged.
const HostModel::MEPPreferenceTable* FindTable(const HostModel::Project& project, Int32 domain, const API_Guid* table)
{
    if (table == nullptr)
        return nullptr;
    for (const HostModel::MEPPreferenceTable& kept : project.mep.preferenceTables)
        if (kept.guid == *table && kept.domain == domain)
            return &kept;
    return nullptr;
}

// A default belongs to the add-on that made it. One held by another add-on is answered with null,
// exactly like one that does not exist, so callers cannot tell the two apart. The pointer leads
// into the session's map and must not be used after that default is erased.
const HostModel::MEPDefaultObject* FindDefault(const DevHost::Host& host, const API_Guid* addOnGuid, const API_Guid* defaultId)
{
    if (!NamesAddOn(addOnGuid) || defaultId == nullptr)
        return nullptr;
    const auto found = host.mepSession.defaults.find(*defaultId);
    return found != host.mepSession.defaults.end() && found->second.addOn == *addOnGuid ? &found->second : nullptr;
}

// What a modification changes: a default the add-on holds, or a route, segment or node.
struct ModifiedObject {
    MEPObjectKind kind = MEPObjectKind::RoutingElement;
    Int32 domain = API_MEPNoDomain;
    // Set for a route as well, to the route's own GUID, so that ApplyToElement can look up the
    // element the same way for all three kinds. It stays null for defaults.
    API_Guid owner{};  // the route of a segment or node
    // Position in the route's segments or nodes, depending on kind; 0 and without meaning for a
    // route or a default.
    std::size_t index = 0;
};

// Tries the add-on's defaults first, then routes, then segments and nodes. The found object is
// filled in only on success, and the answer holds positions rather than pointers, so it has to be
// worked out again after the project changes. HostMEPModificationEnd does so instead of relying on
// what HostMEPParameterSet found.
GSErrCode FindModified(const DevHost::Host& host, const API_Guid* addOnGuid, const API_Guid& object, ModifiedObject& found)
{
    if (const HostModel::MEPDefaultObject* defaults = FindDefault(host, addOnGuid, &object)) {
        // Only the two routing defaults can be modified. A default for a terminal, accessory,
        // fitting or equipment exists but is refused as a bad parameter.
        if (defaults->kind != API_MEPRoutingElementDefault && defaults->kind != API_MEPRoutingSegmentDefault)
            return APIERR_BADPARS;
        found.kind = defaults->kind == API_MEPRoutingElementDefault ? MEPObjectKind::RoutingElementDefault : MEPObjectKind::RoutingSegmentDefault;
        found.domain = defaults->domain;
        return NoError;
    }
    const HostModel::Project& project = host.project;
    if (const HostModel::Element* route = HostModel::FindMEPElement(project, object)) {
        if (!route->mep->IsRoute())
            return APIERR_BADELEMENTTYPE;
        found = ModifiedObject{MEPObjectKind::RoutingElement, route->mep->domain, object, 0};
        return NoError;
    }
    // Both lookups run before the loop starts, since the list is built first. The loop then takes
    // the first that found an element, so a segment would win over a node.
    for (const auto& [kind, place] : {std::make_pair(MEPObjectKind::RoutingSegment, HostModel::FindMEPSegment(project, object)),
                                      std::make_pair(MEPObjectKind::RoutingNode, HostModel::FindMEPNode(project, object))})
        if (place.element != nullptr) {
            found = ModifiedObject{kind, place.element->mep->domain, place.element->record.header.guid, place.index};
            return NoError;
        }
    return APIERR_NOTFOUND;
}

// Shape and reference identifier are read from the integer of the value, width and height from its
// number. A parameter that is not part of a cross-section changes nothing.
void SetOnCrossSection(HostModel::MEPCrossSection& section, Int32 parameter, const API_MEPParameterValue& value)
{
    switch (parameter) {
        case API_MEPCrossSectionShape: section.shape = value.integer; break;
        case API_MEPCrossSectionWidth: section.width = value.number; break;
        case API_MEPCrossSectionHeight: section.height = value.number; break;
        case API_MEPCrossSectionReferenceId: section.referenceId = value.integer; break;
        default: break;
    }
}

// Applies the staged values to a default; a segment default taken in must still be there.
GSErrCode ApplyToDefault(DevHost::Host& host, const API_Guid& object, const HostModel::MEPStagedModification& staged, GS::UniString* errorText)
{
    // Works on a copy that is written back only after the last value, so leaving early because of
    // a missing segment default keeps the stored default as it was.
    HostModel::MEPDefaultObject changed = host.mepSession.defaults.at(object);
    // Values are applied in the order they were staged, so the later of two values for one
    // parameter wins. A whole segment default staged after a width replaces that width, while a
    // width staged after it is kept.
    for (const auto& [parameter, value] : staged.values) {
        if (parameter == API_MEPSystem)
            changed.mepSystem = value.integer;
        else if (parameter == API_MEPSegmentDefault) {
            // The segment default is looked up when the modification ends, not when it was staged.
            // It therefore brings in the values it has by then, and it may have been released in
            // between.
            const auto segment = host.mepSession.defaults.find(value.guid);
            if (segment == host.mepSession.defaults.end())
                return Refuse(errorText, APIERR_NOTFOUND, "The segment default was released.");
            // Copies the cross-section and keeps no link, so the segment default can be changed or
            // released afterwards without affecting this default.
            changed.segment = segment->second.segment;
        } else
            SetOnCrossSection(changed.segment, parameter, value);
    }
    host.mepSession.defaults.at(object) = changed;
    return NoError;
}

// Applies the staged values to a route, one of its segments or one of its nodes, all or none.
GSErrCode ApplyToElement(DevHost::Host& host, const ModifiedObject& object, const HostModel::MEPStagedModification& staged,
                         GS::UniString* errorText)
{
    // The element must exist and be a route, which FindModified has established. All edits go to
    // this copy, and the project sees them only in the assignment at the end, after the node check
    // has passed.
    HostModel::MEPElement changed = *HostModel::FindMEPElement(host.project, object.owner)->mep;
    for (const auto& [parameter, value] : staged.values) {
        switch (object.kind) {
            // Each value staged for a route is taken as its system without looking at the
            // parameter, and each value for a node is taken as its position. What may be staged
            // for them is decided earlier, by the check in HostMEPParameterSet.
            case MEPObjectKind::RoutingElement: changed.mepSystem = value.integer; break;
            case MEPObjectKind::RoutingSegment: SetOnCrossSection(changed.segments[object.index].crossSection, parameter, value); break;
            default: changed.nodes[object.index].position = value.point; break;
        }
    }
    // Runs after all values are applied, so only the final position counts and a node may pass
    // through a refused place on the way. Changes of system or cross-section move no node and skip
    // the check.
    if (object.kind == MEPObjectKind::RoutingNode)
        for (std::size_t i = 1; i < changed.nodes.size(); ++i) {
            const API_Coord3D& a = changed.nodes[i - 1].position;
            const API_Coord3D& b = changed.nodes[i].position;
            // Two neighbours coincide when they differ by less than 0.001 on every axis. Nodes at
            // (0, 0, 0) and (0.0005, 0, 0) are refused; with 0.002 in x they are accepted, even if
            // y and z are equal.
            if (std::abs(a.x - b.x) < 0.001 && std::abs(a.y - b.y) < 0.001 && std::abs(a.z - b.z) < 0.001)
                return Refuse(errorText, APIERR_BADPARS, "The node would lie in one place with the node next to it.");
        }
    *HostModel::FindMEPElementForChange(host.project, object.owner)->mep = std::move(changed);
    return NoError;
}

}  // namespace

// Works for any MEP element, not just routes, and gives its kind and domain. Info is left
// untouched on failure.
GSErrCode HostMEPElementInfoGet(API_Token, const API_Guid* addOnGuid, const API_Guid* element, API_MEPElementInfo* info)
{
    if (!NamesAddOn(addOnGuid) || info == nullptr)
        return APIERR_BADPARS;
    const HostModel::Element* found = nullptr;
    if (const GSErrCode err = FindElement(TheHost().project, element, found); err != NoError)
        return err;
    *info = API_MEPElementInfo{found->mep->kind, found->mep->domain};
    return NoError;
}

GSErrCode HostMEPRoutingElementGet(API_Token, const API_Guid* addOnGuid, const API_Guid* element, API_MEPRoutingElementInfo* info,
                                   GS::Array<API_Coord3D>* polyline, GS::Array<API_Guid>* segments, GS::Array<API_Guid>* nodes)
{
    if (!NamesAddOn(addOnGuid) || info == nullptr || polyline == nullptr || segments == nullptr || nodes == nullptr)
        return APIERR_BADPARS;
    const HostModel::Element* route = nullptr;
    if (const GSErrCode err = FindRoute(TheHost().project, element, route); err != NoError)
        return err;
    const HostModel::MEPElement& mep = *route->mep;
    *info = API_MEPRoutingElementInfo{mep.domain, mep.mepSystem};
    // The lists are emptied only once the route is found, so a failed call leaves the caller's
    // lists as they were.
    polyline->Clear();
    nodes->Clear();
    segments->Clear();
    // Positions and node GUIDs are pushed together, so the same index in polyline and nodes means
    // the same node. The segments form a list of their own.
    for (const HostModel::MEPNode& node : mep.nodes) {
        polyline->Push(node.position);
        nodes->Push(node.guid);
    }
    for (const HostModel::MEPSegment& segment : mep.segments)
        segments->Push(segment.guid);
    return NoError;
}

// The segment is looked up across the project by its own GUID; the caller need not know the route,
// which comes back as the first field of the answer.
GSErrCode HostMEPRoutingSegmentGet(API_Token, const API_Guid* addOnGuid, const API_Guid* segment, API_MEPRoutingSegmentInfo* info)
{
    if (!NamesAddOn(addOnGuid) || segment == nullptr || info == nullptr)
        return APIERR_BADPARS;
    const HostModel::MEPPartPlace place = HostModel::FindMEPSegment(TheHost().project, *segment);
    // A null element in the place is the sign that nothing was found. The index has a meaning only
    // when the element is set.
    if (place.element == nullptr)
        return APIERR_NOTFOUND;
    const HostModel::MEPCrossSection& section = place.element->mep->segments[place.index].crossSection;
    *info = API_MEPRoutingSegmentInfo{place.element->record.header.guid, section.shape, section.width, section.height};
    return NoError;
}

GSErrCode HostMEPRoutingNodeGet(API_Token, const API_Guid* addOnGuid, const API_Guid* node, API_MEPRoutingNodeInfo* info)
{
    if (!NamesAddOn(addOnGuid) || node == nullptr || info == nullptr)
        return APIERR_BADPARS;
    // Same lookup as for a segment, but into the route's nodes. The position equals the polyline
    // point that HostMEPRoutingElementGet lists at this node's index.
    const HostModel::MEPPartPlace place = HostModel::FindMEPNode(TheHost().project, *node);
    if (place.element == nullptr)
        return APIERR_NOTFOUND;
    *info = API_MEPRoutingNodeInfo{place.element->record.header.guid, place.element->mep->nodes[place.index].position};
    return NoError;
}

// Lists the ports of routes and other MEP elements alike. An element without ports gives an empty
// list and NoError. The GUIDs are the ones HostMEPPortGet takes.
GSErrCode HostMEPElementPortsGet(API_Token, const API_Guid* addOnGuid, const API_Guid* element, GS::Array<API_Guid>* ports)
{
    if (!NamesAddOn(addOnGuid) || ports == nullptr)
        return APIERR_BADPARS;
    const HostModel::Element* found = nullptr;
    if (const GSErrCode err = FindElement(TheHost().project, element, found); err != NoError)
        return err;
    ports->Clear();
    for (const HostModel::MEPPort& port : found->mep->ports)
        ports->Push(port.guid);
    return NoError;
}

GSErrCode HostMEPPortGet(API_Token, const API_Guid* addOnGuid, const API_Guid* port, API_MEPPortInfo* info, GS::UniString* name)
{
    if (!NamesAddOn(addOnGuid) || port == nullptr || info == nullptr || name == nullptr)
        return APIERR_BADPARS;
    const HostModel::Project& project = TheHost().project;
    // The model works out both the information and the name from the owning element and the index
    // of the port in it, so both must come from this one place.
    const HostModel::MEPPartPlace place = HostModel::FindMEPPort(project, *port);
    if (place.element == nullptr)
        return APIERR_NOTFOUND;
    *info = HostModel::MEPPortInfo(project, *place.element, place.index);
    *name = GS::UniString(HostModel::MEPPortName(*place.element, place.index).c_str(), CC_UTF8);
    return NoError;
}

GSErrCode HostMEPDistributionSystemsGet(API_Token, const API_Guid* addOnGuid, GS::Array<API_Guid>* systems)
{
    if (!NamesAddOn(addOnGuid) || systems == nullptr)
        return APIERR_BADPARS;
    systems->Clear();
    // The identifiers given out are the GUIDs of the first routes, which is what FindSystem
    // compares against. A project without networks gives an empty list.
    for (const HostModel::MEPNetwork& network : HostModel::MEPNetworks(TheHost().project))
        systems->Push(network.firstRoute);
    return NoError;
}

// Answers a domain only if all routes of the network share it. A network with two piping routes
// gives piping; one piping and one ventilation route give APIERR_GENERAL, and domain stays
// unwritten.
GSErrCode HostMEPDistributionSystemDomainGet(API_Token, const API_Guid* addOnGuid, const API_Guid* system, Int32* domain)
{
    HostModel::MEPNetwork network;
    if (const GSErrCode err = FindSystem(addOnGuid, system, domain, network); err != NoError)
        return err;
    const HostModel::Project& project = TheHost().project;
    const Int32 first = HostModel::FindMEPElement(project, network.firstRoute)->mep->domain;
    for (const API_Guid& member : network.elements) {
        const HostModel::MEPElement& mep = *HostModel::FindMEPElement(project, member)->mep;
        // Elements that are not routes are passed over, so equipment in the network cannot make
        // the domains differ.
        if (mep.IsRoute() && mep.domain != first)
            return APIERR_GENERAL;
    }
    *domain = first;
    return NoError;
}

GSErrCode HostMEPDistributionSystemCategoryGet(API_Token, const API_Guid* addOnGuid, const API_Guid* system, API_AttributeIndex* mepSystem)
{
    HostModel::MEPNetwork network;
    if (const GSErrCode err = FindSystem(addOnGuid, system, mepSystem, network); err != NoError)
        return err;
    const HostModel::Project& project = TheHost().project;
    // The category is that of the first route alone; the other routes are not compared, unlike in
    // the domain query.
    const API_AttributeIndex index = HostModel::FindMEPElement(project, network.firstRoute)->mep->mepSystem;
    // A route can carry an index that names no system attribute. That is answered as not found, so
    // a successful call always gives an index that can be looked up.
    if (project.attributes.Find(API_MEPSystemID, index) == nullptr)
        return APIERR_NOTFOUND;
    *mepSystem = index;
    return NoError;
}

GSErrCode HostMEPDistributionSystemElementsGet(API_Token, const API_Guid* addOnGuid, const API_Guid* system, GS::Array<API_Guid>* elements)
{
    HostModel::MEPNetwork network;
    // The list is not cleared beforehand: on success it is replaced as a whole by the members of
    // the network, on failure it keeps what it held.
    if (const GSErrCode err = FindSystem(addOnGuid, system, elements, network); err != NoError)
        return err;
    *elements = GS::Array<API_Guid>(std::move(network.elements));
    return NoError;
}

GSErrCode HostMEPPreferenceTablesGet(API_Token, const API_Guid* addOnGuid, Int32 domain, GS::Array<API_Guid>* tables, GS::UniString* errorText)
{
    if (!NamesAddOn(addOnGuid) || tables == nullptr)
        return Refuse(errorText, APIERR_BADPARS, "No add-on identifier or no list was given.");
    // The domain is checked before the list is cleared. Without this test another domain would
    // look like a valid one that merely has no tables.
    if (domain != API_MEPPiping && domain != API_MEPVentilation)
        return Refuse(errorText, APIERR_BADPARS, "Only the piping and the ventilation domain have segment preference tables.");
    tables->Clear();
    for (const HostModel::MEPPreferenceTable& table : TheHost().project.mep.preferenceTables)
        if (table.domain == domain)
            tables->Push(table.guid);
    return NoError;
}

GSErrCode HostMEPPreferenceTableSizeGet(API_Token, const API_Guid* addOnGuid, Int32 domain, const API_Guid* table, USize* rows)
{
    if (!NamesAddOn(addOnGuid) || rows == nullptr)
        return APIERR_BADPARS;
    // A null table pointer reaches FindTable and comes back as not found, not as a bad parameter.
    const HostModel::MEPPreferenceTable* found = FindTable(TheHost().project, domain, table);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    *rows = static_cast<USize>(found->rows.size());
    return NoError;
}

GSErrCode HostMEPPreferenceTableRowGet(API_Token, const API_Guid* addOnGuid, Int32 domain, const API_Guid* table, UIndex row,
                                       API_MEPPreferenceTableRow* info, GS::UniString* description)
{
    if (!NamesAddOn(addOnGuid) || info == nullptr || description == nullptr)
        return APIERR_BADPARS;
    const HostModel::MEPPreferenceTable* found = FindTable(TheHost().project, domain, table);
    // Rows count from 0, so with 3 rows the indexes 0 to 2 are valid and 3 is not found. Since the
    // table is tested first, the row count is never read from a null pointer.
    if (found == nullptr || row >= found->rows.size())
        return APIERR_NOTFOUND;
    // A row may have no description. The text is then empty and the last field of the answer is
    // false, which tells it from a row whose description is present but empty.
    const HostModel::MEPPreferenceRow& kept = found->rows[row];
    *info = API_MEPPreferenceTableRow{kept.referenceId, kept.diameter, kept.description.has_value()};
    *description = GS::UniString(kept.description.value_or("").c_str(), CC_UTF8);
    return NoError;
}

// Makes a default in the session, not in the project, so no undo step is needed. It starts as a
// copy of what the project keeps for the domain, and later changes to it do not reach the
// project's defaults. The add-on is recorded as owner, which FindDefault checks on each later use.
GSErrCode HostMEPDefaultCreate(API_Token, const API_Guid* addOnGuid, Int32 kind, Int32 domain, API_Guid* defaultId, GS::UniString* errorText)
{
    if (!NamesAddOn(addOnGuid) || defaultId == nullptr)
        return Refuse(errorText, APIERR_BADPARS, "No add-on identifier was given.");
    DevHost::Host& host = TheHost();
    HostModel::MEPDefaultObject made;
    made.addOn = *addOnGuid;
    made.kind = kind;
    switch (kind) {
        case API_MEPRoutingElementDefault:
        case API_MEPTerminalDefault:
        case API_MEPAccessoryDefault:
        case API_MEPFittingDefault: {
            // Must stay ahead of the array access below: the domain is used directly as an index,
            // and a domain without a name is turned away here.
            if (HostModel::MEPDomainName(domain)[0] == '\0')
                return Refuse(errorText, APIERR_BADPARS, "The domain is none of the MEP domains.");
            const HostModel::MEPDomainDefaults& kept = host.project.mep.defaults[static_cast<std::size_t>(domain)];
            made.domain = domain;
            made.segment = kept.segment;
            made.mepSystem = kept.mepSystem;
            break;
        }
        // Equipment is made without a domain. The domain argument is not read, and the segment and
        // system keep their initial values.
        case API_MEPEquipmentDefault: break;
        default: return Refuse(errorText, APIERR_BADPARS, "No default of that kind can be made.");
    }
    *defaultId = GSGuid2APIGuid(GS::Guid::Generate());
    host.mepSession.defaults[*defaultId] = made;
    return NoError;
}

// Makes a new, separate default from the routing default, so two calls give two identifiers.
// Changing the segment default does not change the routing default; to take it over, stage it
// there as API_MEPSegmentDefault and end that modification.
GSErrCode HostMEPRoutingSegmentDefaultGet(API_Token, const API_Guid* addOnGuid, const API_Guid* routingElementDefault, API_Guid* segmentDefault)
{
    DevHost::Host& host = TheHost();
    const HostModel::MEPDefaultObject* routing = FindDefault(host, addOnGuid, routingElementDefault);
    if (segmentDefault == nullptr || routing == nullptr || routing->kind != API_MEPRoutingElementDefault)
        return APIERR_BADPARS;
    // A full copy, so owner and domain come along. The owner is needed for the add-on to find,
    // modify and release the new default itself.
    HostModel::MEPDefaultObject segment = *routing;
    segment.kind = API_MEPRoutingSegmentDefault;
    *segmentDefault = GSGuid2APIGuid(GS::Guid::Generate());
    host.mepSession.defaults[*segmentDefault] = segment;
    return NoError;
}

GSErrCode HostMEPDefaultRelease(API_Token, const API_Guid* addOnGuid, const API_Guid* defaultId)
{
    DevHost::Host& host = TheHost();
    if (FindDefault(host, addOnGuid, defaultId) == nullptr)
        return APIERR_NOTFOUND;
    host.mepSession.defaults.erase(*defaultId);
    // Values staged but not yet ended go with the default, so nothing remains in the session under
    // a released identifier.
    host.mepSession.staged.erase(*defaultId);
    return NoError;
}

// A refused value is staged as the refusal, so that the modification cannot end with the
// others alone.
GSErrCode HostMEPParameterSet(API_Token, const API_Guid* addOnGuid, const API_Guid* object, Int32 parameter, const API_MEPParameterValue* value,
                              GS::UniString* errorText)
{
    if (!NamesAddOn(addOnGuid) || object == nullptr || value == nullptr)
        return Refuse(errorText, APIERR_BADPARS, "No add-on identifier, object or value was given.");
    DevHost::Host& host = TheHost();
    ModifiedObject modified;
    if (const GSErrCode err = FindModified(host, addOnGuid, *object, modified); err != NoError)
        return Refuse(errorText, err, "There is no MEP object of that identifier to modify.");
    // Creates the entry on the first value. It is taken before the check because a refusal has to
    // be recorded in it as well.
    HostModel::MEPStagedModification& staged = host.mepSession.staged[*object];
    const HostModel::MEPRefusal refusal =
        HostModel::CheckMEPParameter(host.project, host.mepSession, modified.kind, modified.domain, parameter, *value);
    if (refusal.Refused()) {
        // Only the first refusal is kept, though each call reports its own. If a width is refused
        // and then a height, ending with apply gives the reason for the width.
        if (staged.refusal == NoError) {
            staged.refusal = refusal.code;
            staged.refusalText = refusal.why;
        }
        return Refuse(errorText, refusal);
    }
    staged.values.emplace_back(parameter, *value);
    return NoError;
}

// Closes what HostMEPParameterSet collected. The order of the tests matters: the staged entry is
// taken out first, then apply, the object, a recorded refusal and the undo step are looked at. A
// refusal is reported before the test for an empty list, since otherwise a modification whose
// single value was refused would end as a success.
GSErrCode HostMEPModificationEnd(API_Token, const API_Guid* addOnGuid, const API_Guid* object, bool apply, GS::UniString* errorText)
{
    if (!NamesAddOn(addOnGuid) || object == nullptr)
        return Refuse(errorText, APIERR_BADPARS, "No add-on identifier or object was given.");
    DevHost::Host& host = TheHost();
    HostModel::MEPStagedModification staged;
    if (const auto found = host.mepSession.staged.find(*object); found != host.mepSession.staged.end()) {
        staged = std::move(found->second);
        // Removed before anything can fail, so every end, applied or discarded or refused, leaves
        // nothing staged and the next modification of this object starts empty.
        host.mepSession.staged.erase(found);
    }
    // Discarding succeeds even if nothing was staged or the object no longer exists.
    if (!apply)
        return NoError;
    ModifiedObject modified;
    if (const GSErrCode err = FindModified(host, addOnGuid, *object, modified); err != NoError)
        return Refuse(errorText, err, "There is no MEP object of that identifier to modify.");
    if (staged.refusal != NoError)
        return Refuse(errorText, staged.refusal, staged.refusalText);
    // Defaults live in the session, so they are changed without an open undo step. Routes,
    // segments and nodes belong to the project and need one.
    if (modified.kind == MEPObjectKind::RoutingElementDefault || modified.kind == MEPObjectKind::RoutingSegmentDefault)
        return ApplyToDefault(host, *object, staged, errorText);
    // Ending with nothing staged is a success and does not require an undo step.
    if (staged.values.empty())
        return NoError;
    if (!host.undoStepOpen)
        return Refuse(errorText, APIERR_REFUSEDCMD, "MEP elements change only inside an undo step.");
    return ApplyToElement(host, modified, staged, errorText);
}

// Places a route from a routing element default. Ownership, kind and required pointers are tested
// together and share one text, so a default of the wrong kind is also reported as a missing
// parameter. The cross-sections and the requested GUID may be null.
GSErrCode HostMEPRoutingElementPlace(API_Token, const API_Guid* addOnGuid, const API_Guid* routingElementDefault,
                                     const GS::Array<API_Coord3D>* polyline, const GS::Array<API_MEPSegmentCrossSection>* crossSections,
                                     const API_Guid* requested, API_Guid* placed, GS::UniString* errorText)
{
    DevHost::Host& host = TheHost();
    const HostModel::MEPDefaultObject* defaults = FindDefault(host, addOnGuid, routingElementDefault);
    if (defaults == nullptr || defaults->kind != API_MEPRoutingElementDefault || polyline == nullptr || placed == nullptr)
        return Refuse(errorText, APIERR_BADPARS, "A parameter of the route placement is missing.");
    if (!host.undoStepOpen)
        return Refuse(errorText, APIERR_REFUSEDCMD, "Routes can only be placed inside an undo step.");
    // Stands in for cross-sections that were not given, so null and an empty list mean the same to
    // the model.
    const std::vector<API_MEPSegmentCrossSection> noCrossSections;
    return Refuse(errorText, HostModel::PlaceMEPRoute(host.project, *defaults, polyline->AsStdVector(),
                                                      crossSections != nullptr ? crossSections->AsStdVector() : noCrossSections, requested,
                                                      *placed));
}

GSErrCode HostMEPElementPlace(API_Token, const API_Guid* addOnGuid, const API_Guid* elementDefault, const API_Coord3D* position,
                              const API_MEPOrientation* orientation, const API_Guid* requested, API_Guid* placed, GS::UniString* errorText)
{
    DevHost::Host& host = TheHost();
    const HostModel::MEPDefaultObject* defaults = FindDefault(host, addOnGuid, elementDefault);
    // Takes the kinds HostMEPRoutingElementPlace does not: terminal, accessory, fitting and
    // equipment defaults. A routing default is refused here because a route needs a polyline
    // rather than a position and an orientation.
    if (defaults == nullptr || defaults->kind == API_MEPRoutingElementDefault || defaults->kind == API_MEPRoutingSegmentDefault ||
        position == nullptr || orientation == nullptr || placed == nullptr)
        return Refuse(errorText, APIERR_BADPARS, "A parameter of the element placement is missing.");
    if (!host.undoStepOpen)
        return Refuse(errorText, APIERR_REFUSEDCMD, "MEP elements can only be placed inside an undo step.");
    return Refuse(errorText, HostModel::PlaceMEPElement(host.project, *defaults, *position, *orientation, requested, *placed));
}

GSErrCode HostMEPRoutingElementConnect(API_Token, const API_Guid* addOnGuid, const API_Guid* routingElement, const API_Guid* other,
                                       API_MEPRouteConnectionResult* result, GS::UniString* errorText)
{
    if (!NamesAddOn(addOnGuid) || routingElement == nullptr || other == nullptr || result == nullptr)
        return Refuse(errorText, APIERR_BADPARS, "A parameter of the connection is missing.");
    DevHost::Host& host = TheHost();
    if (!host.undoStepOpen)
        return Refuse(errorText, APIERR_REFUSEDCMD, "Routes can only be connected inside an undo step.");
    // Neither GUID is looked up here; whether they name elements that can be connected is for the
    // model to answer, and its code and text are passed on unchanged.
    return Refuse(errorText, HostModel::ConnectMEPRoute(host.project, *routingElement, *other, *result));
}

}  // namespace HostImplementation
