#pragma once

// What the host works out about zones: the elements that bound each zone, and the update that
// recalculates every zone.

#include "Records/Zones.hpp"

#include <vector>

namespace HostModel {

struct Element;
struct Project;

// The boundaries of a zone, one per zone edge and wall that runs along it on the zone's story
// (within the wall's thickness of the edge, overlapping it): the part of the edge the wall
// covers, from the zone's bottom to its top, as one four-edge polygon. The boundary is internal
// when another zone of the story runs along the same stretch of the wall on its other side.
std::vector<API_ZoneBoundaryRecord> ZoneBoundariesOf(const Project& project, const Element& zone);

// Recalculates every zone: a zone's stamp moves to the middle of its outline unless it keeps
// its position. The zones keep no trimming, so undoing it changes nothing.
void UpdateZones(Project& project, const API_ZoneUpdatePars& pars);

}  // namespace HostModel
