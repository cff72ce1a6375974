#pragma once

// What a Drawing element draws: its content (the elements drawn into it, in its own
// coordinates) placed on its database by the drawing's position, anchor, scale and angle, as a
// stream of drawing primitives.

#include "Records/Primitives.hpp"
#include "model/Elements.hpp"

#include <optional>
#include <vector>

namespace HostModel {

struct DrawingPrimitive {
    API_PrimElement record;
    std::vector<API_Coord> coords;  // polygons: from index 1, entry 0 holds no vertex
    std::vector<Int32> ringEnds;    // polygons: from index 1, entry 0 is 0
    std::optional<API_PrimHatch> hatch;  // a hatch border's begin
};

// The fill index the host draws as a solid fill.
inline constexpr API_AttributeIndex kSolidFillIndex = 1;

// The primitives in the order the host draws them: by the content's draw index, then in the
// order of the content. A hatch gives its border's begin, its polygon (and, for a pattern, a
// pattern line), and its border's end; a text and a picture one primitive each.
std::vector<DrawingPrimitive> DecomposeDrawing(const Element& drawing);

// The box of what the drawing draws (polygon vertices, picture corners, text positions), on its
// database; none when it draws nothing.
std::optional<API_Box> DrawingContentBox(const Element& drawing);

}  // namespace HostModel
