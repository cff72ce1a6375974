#pragma once

// Morph bodies: a JSON body description (vertices, faces with holes, wire edges) built into a
// host body in an element memo, a box body, the morph's settings read into its record and
// change mask, and a morph's settings and body written back as JSON.

#include "GSRoot/ObjectState.hpp"
#include "GSRoot/UniString.hpp"
#include "Records/Elements.hpp"
#include "Records/Model3D.hpp"

#include <map>
#include <utility>

// One host edge per unordered pair of host vertex indices, while one body is built.
using MorphEdgeMap = std::map<std::pair<Int32, Int32>, Int32>;

// The host edge of the pair, made from the smaller to the larger index the first time the pair
// is asked for; negated when the pair runs from the larger to the smaller. False with the
// host's code when the host refuses the edge.
bool AddMorphEdgeOnce(API_BodyBuilder body, Int32 first, Int32 second, MorphEdgeMap& edges, Int32& edge, GSErrCode& err);

// True when the memo's body and face surface slots now hold the described body; false with the
// message and its code otherwise: 0x81060068 for a description that cannot be built, the
// host's own code when the host refuses an edge.
bool BuildMorphBodyFromGeometry(const GS::ObjectState& description, API_ElementMemo& memo, GS::UniString& error, GSErrCode& code);

// A box from (0, 0, 0) to (x, y, z) whose six faces carry the surface.
bool BuildCuboidMorphMemo(double x, double y, double z, API_AttributeIndex surface, API_ElementMemo& memo);

// The settings the item gives, into the morph record and (when given) the mask; changes counts
// one per setting group given. False with the message at the first invalid one.
bool ParseMorphDetails(const GS::ObjectState& item, API_MorphType& morph, API_MorphType* mask, Int32& changes, GS::UniString& error);

// The morph's settings and "body" (its vertices, faces, wire edges and edge overrides).
void AddMorphBodyFromMemo(const API_Element& morph, GS::ObjectState& details);
