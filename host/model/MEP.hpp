#pragma once

// The MEP model of the open project. An MEP element is an element of type 150 that carries what
// the MEP interface tells of it: its kind and domain; for a route, its MEP system and its nodes,
// one segment between each two, and a port at each end; for the other kinds, where it stands and
// its ports. The project keeps the defaults of each domain and the segment preference tables.
// Connections are kept on both ports and hold only while both name each other, so an element
// that goes (deleted, or taken back by an undo step) leaves no connection behind.

#include "Records/MEP.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace HostModel {

struct Element;
struct Project;

struct MEPCrossSection {
    Int32 shape = API_MEPRectangular;
    double width = 0.0;
    double height = 0.0;
    Int32 referenceId = -1;  // a row of the domain's preference tables, -1 for none
};

struct MEPNode {
    API_Guid guid{};
    API_Coord3D position{};
};

struct MEPSegment {
    API_Guid guid{};
    MEPCrossSection crossSection;
};

// A port of a placed element holds where it is and what it takes; a route's two ports (start,
// end) hold only their identifiers and connections, the rest follows the route's ends.
struct MEPPort {
    API_Guid guid{};
    std::string name;
    API_Coord3D position{};
    API_Coord3D direction{};
    MEPCrossSection crossSection;
    Int32 domain = API_MEPNoDomain;
    API_AttributeIndex mepSystem = -1;
    API_Guid connectedPort{};
    API_Guid connectedElement{};
};

struct MEPElement {
    Int32 kind = API_MEPNoKind;
    Int32 domain = API_MEPNoDomain;
    API_AttributeIndex mepSystem = -1;  // of a route
    API_Coord3D position{};             // of the other kinds
    API_MEPOrientation orientation{};
    std::vector<MEPNode> nodes;
    std::vector<MEPSegment> segments;
    std::vector<MEPPort> ports;

    bool IsRoute() const { return kind == API_MEPRoutingElementKind; }
};

struct MEPDomainDefaults {
    MEPCrossSection segment;
    API_AttributeIndex mepSystem = -1;
};

struct MEPPreferenceRow {
    Int32 referenceId = 0;
    double diameter = 0.0;
    std::optional<std::string> description;
};

struct MEPPreferenceTable {
    API_Guid guid{};
    Int32 domain = API_MEPPiping;
    std::vector<MEPPreferenceRow> rows;
};

struct MEPSettings {
    MEPSettings();
    std::array<MEPDomainDefaults, 3> defaults;  // by domain
    std::vector<MEPPreferenceTable> preferenceTables;
};

// What the host keeps for the add-ons between their calls (not part of the project): the
// defaults they made, and the values each modification has staged so far.
struct MEPDefaultObject {
    API_Guid addOn{};
    Int32 kind = API_MEPRoutingElementDefault;
    Int32 domain = API_MEPNoDomain;
    MEPCrossSection segment;
    API_AttributeIndex mepSystem = -1;
};

struct MEPStagedModification {
    std::vector<std::pair<Int32, API_MEPParameterValue>> values;
    GSErrCode refusal = NoError;
    std::string refusalText;
};

struct MEPSession {
    std::map<API_Guid, MEPDefaultObject> defaults;
    std::map<API_Guid, MEPStagedModification> staged;
};

// The wire's words: kinds ("RoutingElement" ... "TakeOff"), domains ("Ventilation", "Piping",
// "CableCarrier") and shapes ("Rectangular", "Circular", "Oval", "UShape"). Parsing answers
// nothing for any other word.
const char* MEPKindName(Int32 kind);
std::optional<Int32> MEPKindFromName(const std::string& name);
const char* MEPDomainName(Int32 domain);
std::optional<Int32> MEPDomainFromName(const std::string& name);
const char* MEPShapeName(Int32 shape);
std::optional<Int32> MEPShapeFromName(const std::string& name);

// The project file forms: an element's "mep" member, and the project's "mep" section (defaults
// by domain, preference tables). Reading says what is wrong; identifiers missing from a route's
// nodes, segments and ports, and from ports, are made new.
nlohmann::ordered_json MEPElementToJson(const MEPElement& element);
bool MEPElementFromJson(const nlohmann::ordered_json& document, MEPElement& element, std::string& error);
nlohmann::ordered_json MEPSettingsToJson(const MEPSettings& settings);
bool MEPSettingsFromJson(const nlohmann::ordered_json& document, MEPSettings& settings, std::string& error);
// The identifiers of every node, segment and port are unique in the project, and none is an
// element's; says which is not.
bool MEPIdentifiersAreUnique(const Project& project, std::string& error);

// The MEP element with that identifier in the model; null for any other.
const Element* FindMEPElement(const Project& project, const API_Guid& guid);
Element* FindMEPElementForChange(Project& project, const API_Guid& guid);
// Where a part with that identifier is kept: its element and its place in the element's list.
struct MEPPartPlace {
    const Element* element = nullptr;
    std::size_t index = 0;
};
MEPPartPlace FindMEPSegment(const Project& project, const API_Guid& guid);
MEPPartPlace FindMEPNode(const Project& project, const API_Guid& guid);
MEPPartPlace FindMEPPort(const Project& project, const API_Guid& guid);

// A port as it is now, its connections only while they hold.
API_MEPPortInfo MEPPortInfo(const Project& project, const Element& owner, std::size_t port);
std::string MEPPortName(const Element& owner, std::size_t port);

// The connected networks of MEP elements that hold a route, in the order of their first
// elements: each named by its first route, its elements in project order.
struct MEPNetwork {
    API_Guid firstRoute{};
    std::vector<API_Guid> elements;
};
std::vector<MEPNetwork> MEPNetworks(const Project& project);

// A host refusal: the code and why, in the interface's words.
struct MEPRefusal {
    GSErrCode code = NoError;
    std::string why;
    bool Refused() const { return code != NoError; }
};

// The new elements, kept in the model on the current story; each answers its identifier.
MEPRefusal PlaceMEPRoute(Project& project, const MEPDefaultObject& defaults, const std::vector<API_Coord3D>& polyline,
                         const std::vector<API_MEPSegmentCrossSection>& crossSections, const API_Guid* requested, API_Guid& placed);
MEPRefusal PlaceMEPElement(Project& project, const MEPDefaultObject& defaults, const API_Coord3D& position,
                           const API_MEPOrientation& orientation, const API_Guid* requested, API_Guid& placed);
// Connects the route to another MEP element by the rules of HostMEPRoutingElementConnect.
MEPRefusal ConnectMEPRoute(Project& project, const API_Guid& route, const API_Guid& other, API_MEPRouteConnectionResult& result);

// Whether a value may be set on an object of that kind (a default's kind, or the element kinds:
// a route, segment or node), and whether it is a value the host takes.
enum class MEPObjectKind { RoutingElementDefault, RoutingSegmentDefault, RoutingElement, RoutingSegment, RoutingNode };
MEPRefusal CheckMEPParameter(const Project& project, const MEPSession& session, MEPObjectKind object, Int32 domain, Int32 parameter,
                             const API_MEPParameterValue& value);

}  // namespace HostModel
