#pragma once

// The pictures the host draws for add-ons: an element's preview and a zone's room, each a
// filled outline on the background colour.

#include "Records/Previews.hpp"
#include "Records/Zones.hpp"

namespace HostModel {

struct Element;
struct Project;

// The longest side of a picture the host draws.
inline constexpr UInt32 kMaxPictureSide = 8192;

// The element's outline seen from above (2D), from the front (section) or from a corner (3D),
// fitted into the picture; false when the element has nothing to draw or the picture has no
// memory for its pixels.
bool DrawElementPreview(const Project& project, const Element& element, API_PreviewViewKind kind, NewDisplay::NativeImage& image);

// The zone's outline at the view's scale (96 pixels an inch on paper), centred, on the
// background colour; false when the zone has no outline or the picture no memory for its pixels.
// The picture holds nothing but the zone, so the clip polygon's offset from it changes nothing.
bool DrawRoomImage(const Element& zone, const API_RoomImagePars& pars, NewDisplay::NativeImage& image);

}  // namespace HostModel
