#pragma once

// The element solids of the 3D model seen from outside: their boxes in model coordinates and
// the collisions between them.

#include "model/Model3D.hpp"

#include "Records/Collisions.hpp"

#include <optional>
#include <utility>
#include <vector>

namespace HostModel {

struct Element;
struct Project;

// A body's vertex in model coordinates (its transformation applied).
API_Coord3D ModelPoint(const Body3D& body, const API_Coord3D& local);
// The box round the body's own vertices, before its transformation.
API_Box3D LocalBoxOf(const Body3D& body);
// The box round the element's bodies in model coordinates; none for an element without a body.
std::optional<API_Box3D> ModelBoxOfElement(const Project& project, const Element& element);

// The pairs of an element of group1 and another element of group2 whose bodies collide, in the
// order of group1, then of group2. Two bodies collide when the boxes round them overlap in a
// volume above the volume tolerance, or, with the surface check, touch on an area above the
// surface tolerance. The elements have no clearance zones. An identifier that names no element
// answers false.
bool DetectCollisions(const Project& project, const std::vector<API_Guid>& group1, const std::vector<API_Guid>& group2,
                      const API_CollisionDetectionSettings& settings, std::vector<std::pair<API_CollisionElem, API_CollisionElem>>& pairs);

}  // namespace HostModel
