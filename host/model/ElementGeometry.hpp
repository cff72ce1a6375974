#pragma once

// The solids of the elements: what each element type contributes to the 3D model.

#include "model/Model3D.hpp"

#include "Records/Common.hpp"
#include "Records/Elements.hpp"

#include <unordered_map>
#include <utility>
#include <vector>

namespace HostModel {

struct Element;
struct ElementMemo;
struct Project;

// The windows and doors of each wall, found once for a whole model.
using OpeningsByWall = std::unordered_map<API_Guid, std::vector<const Element*>>;
OpeningsByWall CollectOpeningsByWall(const Project& project);
// The same for the walls one element's bodies depend on (its own, or the wall it stands in),
// found through the walls' hosted elements rather than a walk over the whole project.
OpeningsByWall CollectOpeningsNear(const Project& project, const Element& element);

// The bodies of one element (none for 2D elements and elements without a shape).
std::vector<Body3D> BodiesOfElement(const Project& project, const OpeningsByWall& openingsByWall, const Element& element);

// The memo polygon as open rings (closing points dropped, arcs divided into short chords).
std::vector<std::vector<API_Coord>> RingsOfMemo(const ElementMemo& memo);

double StoryLevel(const Project& project, Int16 storyIndex);

// How far across a wall (to the left of its reference line, from begC towards endC) its
// reference side face and its opposite side face lie.
std::pair<double, double> WallFaceOffsets(const API_WallType& wall);
// Whether a window or door whose centre lies at location along the wall's reference line, from
// its begin point, stands in the wall: the centre within the line's length in plan, so that some
// of its width cuts the wall.
bool OpeningCentreOnWall(const API_WallType& wall, double location);
// How far up its profile an opening's anchor stands, as a share of the profile's height: all of
// it for the top row of anchors (0 to 2), half for the middle row (3 to 5), none for the bottom.
double OpeningAnchorShare(Int32 anchor);
// Where an opening's profile starts in the model: the frame's origin, or, with vertical placement
// mode 1 or 2, that origin moved in height so that the anchor stands at its altitude.
API_Coord3D OpeningProfileOrigin(const Project& project, const API_OpeningType& opening);

}  // namespace HostModel
