#pragma once

// How elements hang together, as the project keeps it (the host does not work it out from the
// geometry): the connections of walls, beams and beam segments, what bounds each zone, the
// zones on the two sides of openings, and the zones roofs and shells bound.

#include "Records/Elements.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

namespace HostModel {

struct Connection {
    API_Guid element{};
    bool withBeginPoint = false;  // the other element touches with its begin point, else its end point
};

struct EndpointConnections {
    std::vector<Connection> toBeginPoint;
    std::vector<Connection> toEndPoint;
    std::vector<Connection> withReferenceLineToEndPoints;
    std::vector<Connection> toReferenceLine;
    std::vector<Connection> crossingReferenceLine;
};

// A stretch of a wall, beam or curtain wall segment along a zone's edge, measured along the
// element from its begin point; roomEdge is the zone polygon's edge beside it.
struct BoundaryPart {
    API_Guid element{};
    Int32 roomEdge = 0;
    double begDistance = 0.0;
    double endDistance = 0.0;
};

struct ZoneRelation {
    std::vector<API_Guid> related;  // the zone's related elements, any type
    std::vector<BoundaryPart> wallParts;
    std::vector<BoundaryPart> beamParts;
    std::vector<BoundaryPart> curtainWallSegmentParts;
};

struct OpeningRooms {
    API_Guid fromRoom{};
    API_Guid toRoom{};
};

struct ElementRelations {
    std::map<API_Guid, EndpointConnections> connections;  // walls, beams, beam segments
    std::map<API_Guid, ZoneRelation> zones;
    std::map<API_Guid, OpeningRooms> openingRooms;  // windows, doors, curtain wall panels, skylights
    std::map<API_Guid, std::vector<API_Guid>> boundedRooms;  // roofs and shells

    // Removed elements lose their relations, and others lose their relations to them.
    void Forget(const std::unordered_set<API_Guid>& removed);
    void Clear();
};

// The project file's "relations". Reading checks that every element named is of a type that
// has such a relation; what names an element the project does not have (typeOf answers 0) is
// dropped, as it would be had the element been deleted.
bool ElementRelationsFromJson(const nlohmann::ordered_json& document, const std::function<API_ElemTypeID(const API_Guid&)>& typeOf,
                              ElementRelations& relations, std::string& error);
void ElementRelationsToJson(const ElementRelations& relations, nlohmann::ordered_json& document);

}  // namespace HostModel
