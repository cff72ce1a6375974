// The changing commands of the group "MEP Commands": routes laid along polylines and elements
// placed at points (each request one undo step), routes changed and connected (each change an
// undo step of its own, through the library's undoable scope).

#include "Vexal/Commands/MEPCommands.hpp"

#include "ACAPI/UndoableScope.hpp"
#include "Vexal/Commands/MEP/CommandBodies.hpp"
#include "Vexal/Framework/CommandSchemas.hpp"
#include "Vexal/Framework/HostLookups.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/UndoSteps.hpp"

#include <functional>

namespace {

using ACAPI::MEP::UniqueID;
using MEPCommandBodies::AddOnGuid;

// These texts name the stage that failed, while the code sent with them in most answers is the
// host's own. A refused default and a refused placement of a route therefore read differently,
// even when both carry the same code.
constexpr const char* kDefaultFailure = "Failed to create the routing element default.";
constexpr const char* kPlaceRouteFailure = "Failed to place the routing element.";
// Covers making the default as well as placing it, because PlaceFrom folds both failures into one
// result before CreateElement sees them.
constexpr const char* kPlaceElementFailure = "Failed to place the MEP element.";
constexpr const char* kModifyFailure = "Failed to modify the routing element.";
constexpr const char* kConnectFailure = "Failed to connect the elements.";

// The MEP system an item's "mepSystemId" names, by its index: -1 when no MEP system has that
// identifier, which the host refuses.
API_AttributeIndex MEPSystemOfItem(const GS::ObjectState& item)
{
    // Callers test for the member with Contains first, so an item without "mepSystemId" keeps the
    // system it has and never gets as far as this lookup.
    return GetAttributeIndexFromGuid(API_MEPSystemID, GetGuidFromField(item, "mepSystemId"));
}

// The cross section members an item gives: only those readable as their kind count.
struct CrossSectionRequest {
    // An empty optional means "leave this member alone", which a plain number could not express,
    // since 0.0 is a value the request may carry.
    std::optional<double> width;
    std::optional<double> height;
    std::optional<GS::UniString> shapeWord;

    // Reads once what both the creating and the modifying path need, so that the two agree on
    // which members count as given.
    explicit CrossSectionRequest(const GS::ObjectState& item)
    {
        // One scratch variable serves both reads. It is copied into a member only after a
        // successful Get, so a width of 0.3 cannot leak into a height that is missing.
        double number = 0.0;
        if (item.Get("crossSectionWidth", number))
            width = number;
        if (item.Get("crossSectionHeight", number))
            height = number;
        GS::UniString word;
        if (item.Get("crossSectionShape", word))
            shapeWord = word;
    }
    // Tells whether there is a reason to open a modifier at all. It looks at the word and not at
    // the parsed shape, so a word that does not parse still counts as given although Shape() then
    // yields nothing to set.
    bool Given() const { return width || height || shapeWord; }
    // A shape that is no word is left as it is.
    std::optional<ACAPI::MEP::ConnectorShape> Shape() const { return shapeWord ? ParseMEPConnectorShape(*shapeWord) : std::nullopt; }
};

// The item's request list; the whole request is refused when it is missing, no list or holds
// anything but objects.
bool ReadItems(const GS::ObjectState& parameters, const char* listName, GS::Array<GS::ObjectState>& items, GS::ObjectState& refusal)
{
    // On true the refusal stays untouched, and on false the items must not be used. Both list
    // runners return the refusal as the whole answer, without the list member a normal answer has.
    if (parameters.Get(listName, items))
        return true;
    refusal = CreateErrorResponse(APIERR_BADPARS, GS::UniString("Invalid or missing '") + listName + "' parameter.");
    return false;
}

// Runs the creation of each item inside the one undo step; when the host refuses the step, each
// item answers the refusal.
GS::ObjectState CreateEachItem(const GS::ObjectState& parameters, const char* listName, const char* title, const char* failure,
                               const std::function<GS::ObjectState(const GS::ObjectState&)>& create)
{
    // The list is read before the undo step is opened, so a malformed request leaves no empty step
    // behind.
    GS::Array<GS::ObjectState> items;
    GS::ObjectState refusal;
    if (!ReadItems(parameters, listName, items, refusal))
        return refusal;
    GS::Array<GS::ObjectState> results;
    // The step surrounds the whole loop, so undoing once takes back each element of the request.
    // An item that fails pushes its error and the loop goes on: with three items of which the
    // second is refused, the first and third are still placed, and the results keep the order of
    // the items.
    RunItemsInUndoStep(
        GS::UniString(title), items.GetSize(), results,
        [&] {
            for (const GS::ObjectState& item : items)
                results.Push(create(item));
        },
        [failure](UIndex, GSErrCode code) { return CreateErrorResponse(code, failure); });
    return GS::ObjectState("elements", results);
}

// The defaults of a route of the domain with the item's cross section and MEP system; every
// setter and finishing call is checked, so that a refused value places nothing.
ACAPI::Result<ACAPI::MEP::RoutingElementDefault> RouteDefaultOfItem(const GS::ObjectState& item, ACAPI::MEP::Domain domain)
{
    using Default = ACAPI::MEP::RoutingElementDefault;
    // The work goes from the inside out: take the segment default out of the route default, change
    // it, hand it back, then set the MEP system. Place is reached only with a default whose every
    // step succeeded.
    ACAPI::Result<Default> routeDefault = Default::Create(AddOnGuid(), domain);
    if (routeDefault.IsErr())
        return routeDefault;
    const ACAPI::Result<ACAPI::MEP::RoutingSegmentDefault> segmentDefault = routeDefault.Unwrap().GetRoutingSegmentDefault();
    // The error is wrapped anew because the two results hold different value types; its kind
    // survives and reaches the caller's answer.
    if (segmentDefault.IsErr())
        return ACAPI::Result<Default>::Err(segmentDefault.UnwrapErr());
    // Holds the first refusal. Later steps test it before they run, so the error reported is the
    // one that stopped the work and not one that followed from it.
    std::optional<ACAPI::Error> refused;
    const auto failed = [&refused](const ACAPI::Result<void>& result) {
        if (result.IsErr() && !refused)
            refused = result.UnwrapErr();
        return refused.has_value();
    };

    // Unlike ModifyRoute, which leaves the setters' answers unread, this path records each one
    // through the lambda above.
    const CrossSectionRequest crossSection(item);
    // The start value of -1 doubles as "not given". A missing id sets nothing, an id of 0 is set
    // like any other, and a negative id is passed over by the test for 0 or more below.
    Int32 referenceId = -1;
    const bool referenceGiven = item.Get("crossSectionReferenceId", referenceId);
    // Without a cross section member the segment default keeps what the host gave it, and no
    // modifier is opened.
    if (crossSection.Given() || referenceGiven) {
        // The modifier lives only in this block, so it is finished and gone before the segment
        // default is handed to the route default.
        ACAPI::MEP::RoutingSegmentDefault::Modifier modifier(segmentDefault.Unwrap());
        // No look at the earlier refusals is needed here, as this is the first setter; from the
        // width on, each step runs only while nothing has been refused.
        if (const std::optional<ACAPI::MEP::ConnectorShape> shape = crossSection.Shape())
            failed(modifier.SetCrossSectionShape(*shape));
        if (crossSection.width && !refused)
            failed(modifier.SetCrossSectionWidth(*crossSection.width));
        if (crossSection.height && !refused)
            failed(modifier.SetCrossSectionHeight(*crossSection.height));
        if (referenceId >= 0 && !refused)
            failed(modifier.SetCrossSectionReferenceId(referenceId));
        // Setters alone do not complete the change. The finishing call does, and it is skipped
        // after a refusal because the default is then thrown away.
        if (!refused)
            failed(modifier.FinishModification());
    }
    if (!refused) {
        Default::Modifier modifier(routeDefault.Unwrap());
        // The segment default came from a separate call, so its changes count for the route only
        // once it is set back. This also runs when no cross section was given, and then returns
        // the default as it was received.
        failed(modifier.SetRoutingSegmentDefault(segmentDefault.Unwrap()));
        if (item.Contains("mepSystemId") && !refused)
            failed(modifier.SetMEPSystem(MEPSystemOfItem(item)));
        if (!refused)
            failed(modifier.FinishModification());
    }
    // The refusal wins over the default, which by now may be half changed and must not reach
    // Place.
    if (refused)
        return ACAPI::Result<Default>::Err(*refused);
    return routeDefault;
}

// Answers one item with either the id of the placed route or an error object. Input checks come
// before any host object is made, so bad input costs the item its own answer and nothing else.
GS::ObjectState CreateRoute(const GS::ObjectState& item)
{
    GS::UniString domainWord;
    // The answer of Get can be dropped because the parse that follows judges whatever word is
    // there, and a word without a domain ends the item.
    static_cast<void>(item.Get("domain", domainWord));
    const std::optional<ACAPI::MEP::Domain> domain = ParseMEPDomain(domainWord);
    if (!domain)
        return CreateErrorResponse(APIERR_BADPARS, "Invalid 'domain' parameter.");
    GS::Array<GS::ObjectState> coordinates;
    // A polyline needs a start and an end: two coordinates give one stretch, three give two. The
    // size is looked at only when the list could be read.
    if (!item.Get("nodeCoordinates", coordinates) || coordinates.GetSize() < 2)
        return CreateErrorResponse(APIERR_BADPARS, "The 'nodeCoordinates' parameter must contain at least 2 coordinates.");
    const ACAPI::Result<ACAPI::MEP::RoutingElementDefault> routeDefault = RouteDefaultOfItem(item, *domain);
    if (routeDefault.IsErr())
        return CreateErrorResponse(routeDefault.UnwrapErr().kind, kDefaultFailure);
    // The coordinates are converted one by one in their given order, which is the course of the
    // route, and then handed over as the standard vector that Place takes. The last two arguments
    // are left empty.
    const ACAPI::Result<UniqueID> placed =
        routeDefault.Unwrap().Place(coordinates.Transform(Get3DCoordinateFromObjectState).AsStdVector(), {}, {});
    if (placed.IsErr())
        return CreateErrorResponse(placed.UnwrapErr().kind, kPlaceRouteFailure);
    return CreateIdObjectState("elementId", placed.Unwrap().GetGuid());
}

// Gives the fallback when the member is missing or cannot be read as an object, so callers need no
// test of their own for optional vectors.
API_Coord3D CoordinateOr(const GS::ObjectState& item, const char* member, const API_Coord3D& fallback)
{
    GS::ObjectState given;
    return item.Get(member, given) ? Get3DCoordinateFromObjectState(given) : fallback;
}

// Checks one item, fills in the optional vectors and leaves the choice of element class to
// PlaceMEPElement. The checks run in a fixed order, so an item lacking both position and domain is
// told about the position.
GS::ObjectState CreateElement(const GS::ObjectState& item)
{
    GS::UniString type;
    static_cast<void>(item.Get("type", type));
    // Tested on its own because CoordinateOr would otherwise put an element without a position
    // silently at the origin.
    if (!item.Contains("position"))
        return CreateErrorResponse(APIERR_BADPARS, "Missing 'position' parameter.");
    GS::UniString domainWord;
    static_cast<void>(item.Get("domain", domainWord));
    const std::optional<ACAPI::MEP::Domain> domain = ParseMEPDomain(domainWord);
    // Equipment is the one type made without a domain. "Terminal" with no domain is refused here,
    // while "Equipment" with no domain passes.
    if (type != GS::UniString("Equipment") && !domain)
        return CreateErrorResponse(APIERR_BADPARS, "The 'domain' parameter is required for this element type.");
    // Each vector falls back on its own. An item giving only the direction (0, 0, 1) is placed
    // with that direction and the rotation (0, 1, 0). These fallbacks are also stated in the input
    // schema and must change together with it.
    const ACAPI::MEP::Orientation orientation{CoordinateOr(item, "orientationDirection", API_Coord3D{1.0, 0.0, 0.0}),
                                              CoordinateOr(item, "orientationRotation", API_Coord3D{0.0, 1.0, 0.0})};
    // The fallback to Ventilation is reached only by equipment without a domain, and
    // PlaceMEPElement ignores the domain for equipment. It fills the parameter and does not
    // influence what is placed.
    const ACAPI::Result<UniqueID> placed =
        PlaceMEPElement(type, domain.value_or(ACAPI::MEP::Domain::Ventilation), CoordinateOr(item, "position", API_Coord3D{0.0, 0.0, 0.0}),
                        orientation);
    if (placed.IsErr())
        return CreateErrorResponse(placed.UnwrapErr().kind, kPlaceElementFailure);
    return CreateIdObjectState("elementId", placed.Unwrap().GetGuid());
}

// A template because the default classes are separate types that share the same form of Place. A
// failed creation is passed on as a failed placement, so callers have a single result to check.
template <typename Default>
ACAPI::Result<UniqueID> PlaceFrom(const ACAPI::Result<Default>& made, const API_Coord3D& position, const ACAPI::MEP::Orientation& orientation)
{
    if (made.IsErr())
        return ACAPI::Result<UniqueID>::Err(made.UnwrapErr());
    return made.Unwrap().Place(position, orientation);
}

// Each change its own undo step. A setter the host refuses makes the finishing call fail, so its
// scope fails; the setters' own answers need not be looked at.
GS::ObjectState ModifyRoute(const GS::ObjectState& item)
{
    if (!item.Contains("elementId"))
        return CreateFailedExecutionResult(APIERR_BADPARS, "Missing 'elementId' parameter.");
    // The route is fetched once and serves all three kinds of change below. Without it none of
    // them can start, so this failure ends the item at once.
    const ACAPI::Result<ACAPI::MEP::RoutingElement> route =
        ACAPI::MEP::RoutingElement::Get(UniqueID(GetGuidFromField(item, "elementId"), AddOnGuid()));
    if (route.IsErr())
        return CreateFailedExecutionResult(route.UnwrapErr().kind, "Failed to get the routing element.");

    // Gathers the outcome of independent changes. One failure turns the answer of the item into an
    // error but does not stop the changes that remain.
    bool success = true;
    if (item.Contains("mepSystemId")) {
        const API_AttributeIndex mepSystem = MEPSystemOfItem(item);
        // Plain assignment is enough here, since nothing before it can have cleared the flag; the
        // later changes have to combine with it.
        success = ACAPI::ExecuteUndoableScope(GS::UniString("Modify MEP System of Routing Element"), route.Unwrap(),
                                              [mepSystem](ACAPI::MEP::RoutingElement::Modifier& modifier) {
                                                  static_cast<void>(modifier.SetMEPSystem(mepSystem));
                                              })
                      .IsOk();
    }

    const CrossSectionRequest crossSection(item);
    if (crossSection.Given()) {
        // Parsed once outside the loop, as the same shape goes to every segment.
        const std::optional<ACAPI::MEP::ConnectorShape> shape = crossSection.Shape();
        // The cross section belongs to the segments and not to the route, so one request becomes
        // one undo step per segment. A route of three segments whose second cannot be fetched gets
        // the first and third changed and still answers with a failure.
        for (const UniqueID& segmentId : route.Unwrap().GetRoutingSegmentIds()) {
            const ACAPI::Result<ACAPI::MEP::RoutingSegment> segment = ACAPI::MEP::RoutingSegment::Get(segmentId);
            if (segment.IsErr()) {
                success = false;
                continue;
            }
            const ACAPI::Result<void> changed = ACAPI::ExecuteUndoableScope(
                GS::UniString("Modify Cross Section of Routing Segment"), segment.Unwrap(), [&](ACAPI::MEP::RoutingSegment::Modifier& modifier) {
                    // Only the members given are set, so a request with just a width keeps the
                    // height and shape of each segment.
                    if (shape)
                        static_cast<void>(modifier.SetCrossSectionShape(*shape));
                    if (crossSection.width)
                        static_cast<void>(modifier.SetCrossSectionWidth(*crossSection.width));
                    if (crossSection.height)
                        static_cast<void>(modifier.SetCrossSectionHeight(*crossSection.height));
                });
            // The scope has already run when this line is reached, so an earlier failure does not
            // keep this segment from being changed. Putting the scope call itself behind the &&
            // would skip it.
            success = success && changed.IsOk();
        }
    }

    GS::Array<GS::ObjectState> positions;
    // Without a readable list the nodes stay where they are.
    if (item.Get("nodePositions", positions)) {
        const std::vector<UniqueID> nodes = route.Unwrap().GetRoutingNodeIds();
        // Positions are matched to nodes purely by index, so the counts must agree before the
        // first node moves: a route of four nodes takes exactly four positions, and one that
        // should stay put needs its present position repeated.
        if (positions.GetSize() != nodes.size())
            return CreateFailedExecutionResult(APIERR_BADPARS, "The size of 'nodePositions' must match the number of nodes of the route.");
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const ACAPI::Result<ACAPI::MEP::RoutingNode> node = ACAPI::MEP::RoutingNode::Get(nodes[i]);
            if (node.IsErr()) {
                success = false;
                continue;
            }
            // The cast bridges two index types, the vector's size_t and the array's UIndex. The
            // size check above keeps the index within both.
            const API_Coord3D position = Get3DCoordinateFromObjectState(positions[static_cast<UIndex>(i)]);
            const ACAPI::Result<void> moved = ACAPI::ExecuteUndoableScope(
                GS::UniString("Modify Position of Routing Node"), node.Unwrap(),
                [&position](ACAPI::MEP::RoutingNode::Modifier& modifier) { static_cast<void>(modifier.SetPosition(position)); });
            success = success && moved.IsOk();
        }
    }
    // Several changes may have failed for different reasons, so the answer carries the general
    // code and not that of one of them.
    return success ? CreateSuccessfulExecutionResult() : CreateFailedExecutionResult(APIERR_GENERAL, kModifyFailure);
}

// Connects the route to one other element and reports what the host did to the routes on the way.
// The result exists only inside the undoable scope, so it is carried out through optionals
// captured by reference.
GS::ObjectState ConnectRoute(const GS::ObjectState& item)
{
    if (!item.Contains("routingElementId") || !item.Contains("connectToId"))
        return CreateErrorResponse(APIERR_BADPARS, "Missing 'routingElementId' or 'connectToId' parameter.");
    const API_Guid addOnGuid = AddOnGuid();
    const ACAPI::Result<ACAPI::MEP::RoutingElement> route =
        ACAPI::MEP::RoutingElement::Get(UniqueID(GetGuidFromField(item, "routingElementId"), addOnGuid));
    if (route.IsErr())
        return CreateErrorResponse(route.UnwrapErr().kind, "Failed to get the routing element.");
    const UniqueID connectTo(GetGuidFromField(item, "connectToId"), addOnGuid);
    std::optional<ACAPI::MEP::RouteConnectionResult> connection;
    std::optional<ACAPI::Error> refused;
    const ACAPI::Result<void> scope = ACAPI::ExecuteUndoableScope(
        GS::UniString("Connect MEP Elements"), route.Unwrap(), [&](ACAPI::MEP::RoutingElement::Modifier& modifier) {
            // The scope's own result tells only whether the step went through, so both the
            // connection and the reason of a refusal are kept here for use after it.
            ACAPI::Result<ACAPI::MEP::RouteConnectionResult> connected = modifier.ConnectLogically(connectTo);
            if (connected.IsOk())
                connection = connected.Unwrap();
            else
                refused = connected.UnwrapErr();
        });
    // The refusal of the connection is looked at before the scope's error because it names the
    // actual cause. The scope comes next, so a connection found in a step that failed is not
    // reported as made.
    if (refused)
        return CreateErrorResponse(refused->kind, kConnectFailure);
    if (scope.IsErr())
        return CreateErrorResponse(scope.UnwrapErr().kind, kConnectFailure);
    // Guards the dereferences below: reading an empty optional would be undefined behaviour.
    if (!connection)
        return CreateErrorResponse(APIERR_GENERAL, kConnectFailure);
    // Each member is added only when the host reports such an id. A connection that deleted, split
    // and branched nothing answers with an empty object, which means success.
    GS::ObjectState entry;
    if (const std::optional<UniqueID> deleted = connection->GetDeletedRoutingElementId())
        entry.Add("deletedRoutingElementId", GS::ObjectState("guid", APIGuidToString(deleted->GetGuid())));
    if (const std::optional<UniqueID> split = connection->GetSplitRoutingElementId())
        entry.Add("splitRoutingElementId", GS::ObjectState("guid", APIGuidToString(split->GetGuid())));
    if (const std::optional<UniqueID> branch = connection->GetCreatedBranchId())
        entry.Add("createdBranchId", GS::ObjectState("guid", APIGuidToString(branch->GetGuid())));
    return entry;
}

// One answer per item of the list, in order, under the answer's name.
GS::ObjectState AnswerEachItem(const GS::ObjectState& parameters, const char* listName, const char* answerName,
                               const std::function<GS::ObjectState(const GS::ObjectState&)>& answer)
{
    // The counterpart of CreateEachItem without an undo step around the list, since ModifyRoute
    // and ConnectRoute open their own scopes. Wrap nothing around it without looking at those
    // first.
    GS::Array<GS::ObjectState> items;
    GS::ObjectState refusal;
    if (!ReadItems(parameters, listName, items, refusal))
        return refusal;
    // Transform calls the answer function once per item and keeps the order, so entry i of the
    // answer belongs to item i of the request, failures included.
    return GS::ObjectState(answerName, items.Transform(answer));
}

// A fragment of a schema member, with no comma at its end, so it has to come last within its
// member. The domain words are read back through ParseMEPDomain, and a new word has to be known in
// both places.
constexpr const char* kDomainWords = R"("enum": [
                        "Ventilation",
                        "Piping",
                        "CableCarrier"
                    ])";
// The same kind of fragment for the shapes, whose words are read through ParseMEPConnectorShape.
constexpr const char* kShapeWords = R"("enum": [
                        "Rectangular",
                        "Circular",
                        "Oval",
                        "UShape"
                    ])";

// {"listName": [items]}, the list required; each item closed, with its own required members.
GS::UniString ItemListSchema(const char* listName, const char* description, const GS::UniString& properties, const char* required)
{
    // The texts are pasted in as they are, with no escaping: properties must be valid members
    // without a comma after the last, and required a list of quoted names. As the items are
    // closed, a member newly read by a command must also be added to its properties.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        ")") + listName + R"(": {
            "type": "array",
            "description": ")" + description + R"(",
            "items": {
                "type": "object",
                "properties": {)" + properties + R"(
                },
                "additionalProperties": false,
                "required": [)" + required + R"(]
            }
        }
    },
    "additionalProperties": false,
    "required": [
        ")" + listName + R"("
    ]
})";
}

// The members of the cross section, each with its description.
GS::UniString CrossSectionProperties(const char* widthText, const char* heightText, const char* shapeText)
{
    // Ends with a comma, unlike the enum fragments, so another member has to follow it; both
    // callers do so, one with the reference id and the other with the node positions. Using it
    // last would break the JSON.
    return GS::UniString(R"(
                    "crossSectionWidth": {
                        "type": "number",
                        "description": ")") + widthText + R"("
                    },
                    "crossSectionHeight": {
                        "type": "number",
                        "description": ")" + heightText + R"("
                    },
                    "crossSectionShape": {
                        "type": "string",
                        "description": ")" + shapeText + R"(",
                        )" + kShapeWords + R"(
                    },)";
}

}  // namespace

// Stands outside the unnamed namespace and so can be called from other source files. It makes the
// default of the class the type names and places it at once, without an undo step of its own;
// CreateElement runs within the one opened by CreateEachItem.
ACAPI::Result<UniqueID> PlaceMEPElement(const GS::UniString& type, ACAPI::MEP::Domain domain, const API_Coord3D& position,
                                        const ACAPI::MEP::Orientation& orientation)
{
    const API_Guid addOnGuid = AddOnGuid();
    if (type == GS::UniString("Terminal"))
        return PlaceFrom(ACAPI::MEP::TerminalDefault::Create(addOnGuid, domain), position, orientation);
    if (type == GS::UniString("Accessory"))
        return PlaceFrom(ACAPI::MEP::AccessoryDefault::Create(addOnGuid, domain), position, orientation);
    if (type == GS::UniString("Fitting"))
        return PlaceFrom(ACAPI::MEP::FittingDefault::Create(addOnGuid, domain), position, orientation);
    // Equipment is the remaining case and not a tested one, so a new type needs its own branch
    // above this line. The domain is not used here.
    return PlaceFrom(ACAPI::MEP::EquipmentDefault::Create(addOnGuid), position, orientation);
}

namespace MEPCommandBodies {

// The failure text is used only when the undo step itself is refused; otherwise CreateRoute words
// the errors of its items. The title is what the step is opened under.
GS::ObjectState CreateMEPRoutingElements(const GS::ObjectState& parameters)
{
    return CreateEachItem(parameters, "routingElementsData", "Create MEP Routing Elements", kPlaceRouteFailure, CreateRoute);
}

GS::ObjectState CreateMEPElements(const GS::ObjectState& parameters)
{
    return CreateEachItem(parameters, "elementsData", "Create MEP Elements", kPlaceElementFailure, CreateElement);
}

// Each item answers an execution result and not an id, as the routes exist already and the caller
// knows them.
GS::ObjectState ModifyMEPRoutingElements(const GS::ObjectState& parameters)
{
    return AnswerEachItem(parameters, "routingElementsData", "executionResults", ModifyRoute);
}

GS::ObjectState ConnectMEPElements(const GS::ObjectState& parameters)
{
    return AnswerEachItem(parameters, "connectionsData", "connectionResults", ConnectRoute);
}

}  // namespace MEPCommandBodies

// The schemas of these commands point to shared types such as "#/Coordinate3D" without defining
// them, which is why the base is told that the common schema is in use.
CreateMEPRoutingElementsCommand::CreateMEPRoutingElementsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String CreateMEPRoutingElementsCommand::GetCommandName() const
{
    return "CreateMEPRoutingElements";
}

GS::Optional<GS::UniString> CreateMEPRoutingElementsCommand::GetInputSchema() const
{
    // The minimum of two coordinates and the required members repeat checks made in CreateRoute;
    // change them together. The cross section members sit between two literals because their
    // fragment brings its own closing comma.
    return ItemListSchema("routingElementsData", "Array of data to create MEP routing elements.", GS::UniString(R"(
                    "domain": {
                        "type": "string",
                        )") + kDomainWords + R"(
                    },
                    "nodeCoordinates": {
                        "type": "array",
                        "description": "The corner points of the route polyline.",
                        "items": {
                            "$ref": "#/Coordinate3D"
                        },
                        "minItems": 2
                    },)" + CrossSectionProperties("Optional cross section width applied to all segments.",
                                                  "Optional cross section height applied to all segments.",
                                                  "Optional cross section shape applied to all segments.") +
                                                                                                          R"(
                    "crossSectionReferenceId": {
                        "type": "integer",
                        "description": "Optional cross section reference id of the segment preference table (used for circular cross sections)."
                    },
                    "mepSystemId": {
                        "$ref": "#/AttributeId",
                        "description": "Optional MEP system attribute."
                    })",
                          R"(
                    "domain",
                    "nodeCoordinates"
                )");
}

GS::Optional<GS::UniString> CreateMEPRoutingElementsCommand::GetDocumentedResponseSchema() const
{
    // The error alternative stands for a request refused as a whole, while the errors of single
    // items appear inside the list. The member name has to match the one CreateEachItem answers
    // under.
    return OrErrorSchema(OneMemberSchema("elements", "ElementIdsOrErrors"));
}

CreateMEPElementsCommand::CreateMEPElementsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String CreateMEPElementsCommand::GetCommandName() const
{
    return "CreateMEPElements";
}

GS::Optional<GS::UniString> CreateMEPElementsCommand::GetInputSchema() const
{
    // The domain is not among the required members because a plain list cannot make it depend on
    // the type. Its description states the rule and CreateElement enforces it.
    return ItemListSchema("elementsData", "Array of data to create MEP elements.", GS::UniString(R"(
                    "type": {
                        "type": "string",
                        "enum": [
                            "Terminal",
                            "Accessory",
                            "Equipment",
                            "Fitting"
                        ]
                    },
                    "domain": {
                        "type": "string",
                        "description": "The MEP domain of the element. Required for all types except Equipment.",
                        )") + kDomainWords + R"(
                    },
                    "position": {
                        "$ref": "#/Coordinate3D"
                    },
                    "orientationDirection": {
                        "$ref": "#/Coordinate3D",
                        "description": "Optional direction vector of the orientation. Defaults to (1, 0, 0)."
                    },
                    "orientationRotation": {
                        "$ref": "#/Coordinate3D",
                        "description": "Optional rotation vector of the orientation. Defaults to (0, 1, 0)."
                    })",
                          R"(
                    "type",
                    "position"
                )");
}

GS::Optional<GS::UniString> CreateMEPElementsCommand::GetDocumentedResponseSchema() const
{
    return OrErrorSchema(OneMemberSchema("elements", "ElementIdsOrErrors"));
}

ModifyMEPRoutingElementsCommand::ModifyMEPRoutingElementsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String ModifyMEPRoutingElementsCommand::GetCommandName() const
{
    return "ModifyMEPRoutingElements";
}

GS::Optional<GS::UniString> ModifyMEPRoutingElementsCommand::GetInputSchema() const
{
    // Only the id is required, since ModifyRoute treats each other member as optional. An item
    // with nothing but the id changes nothing and answers success once the route is found.
    return ItemListSchema("routingElementsData", "Array of data to modify MEP routing elements. Only provided fields are changed.",
                          GS::UniString(R"(
                    "elementId": {
                        "$ref": "#/ElementId"
                    },
                    "mepSystemId": {
                        "$ref": "#/AttributeId"
                    },)") + CrossSectionProperties("New cross section width applied to all segments.",
                                                    "New cross section height applied to all segments.",
                                                    "New cross section shape applied to all segments.") +
                              R"(
                    "nodePositions": {
                        "type": "array",
                        "description": "New positions of the routing nodes. The size must match the number of nodes of the route.",
                        "items": {
                            "$ref": "#/Coordinate3D"
                        }
                    })",
                          R"(
                    "elementId"
                )");
}

GS::Optional<GS::UniString> ModifyMEPRoutingElementsCommand::GetDocumentedResponseSchema() const
{
    return OrErrorSchema(OneMemberSchema("executionResults", "ExecutionResults"));
}

ConnectMEPElementsCommand::ConnectMEPElementsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String ConnectMEPElementsCommand::GetCommandName() const
{
    return "ConnectMEPElements";
}

GS::Optional<GS::UniString> ConnectMEPElementsCommand::GetInputSchema() const
{
    // The two ids are not interchangeable: the first must be a routing element, as ConnectRoute
    // fetches it as one and modifies it, while the second is only handed to the host as the
    // target.
    return ItemListSchema("connectionsData", "Array of connections to create.", GS::UniString(R"(
                    "routingElementId": {
                        "$ref": "#/ElementId",
                        "description": "The routing element to connect."
                    },
                    "connectToId": {
                        "$ref": "#/ElementId",
                        "description": "The MEP element or routing element to connect to."
                    })"),
                          R"(
                    "routingElementId",
                    "connectToId"
                )");
}

GS::Optional<GS::UniString> ConnectMEPElementsCommand::GetDocumentedResponseSchema() const
{
    // The member name repeats the one ConnectMEPElements passes to AnswerEachItem, and the two
    // must stay equal for the documented answer to hold.
    return OrErrorSchema(OneMemberSchema("connectionResults", "MEPConnectionResultsOrErrors"));
}
