/*
 * Draws small flat pictures of elements and of rooms straight into an image's pixels. Both
 * drawings gather rings in metres, turn them into pixel rings with ToPixels, clear the image to a
 * background and fill the rings in one colour. An element is drawn as the convex hull of its
 * projected points, scaled to fit; a room is drawn with its own rings at the scale asked for. Both
 * give false before touching a pixel when there is nothing to draw or no pixels to be had.
 */
#include "model/PreviewImages.hpp"

#include "model/ElementBodies.hpp"
#include "model/ElementGeometry.hpp"
#include "model/Project.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace HostModel {

namespace {

using Ring = std::vector<API_Coord>;
using Colour = std::array<UInt8, 3>;

constexpr Colour kElementColour = {70, 110, 160};
constexpr Colour kRoomColour = {120, 170, 120};
// 96 pixels to an inch of 0.0254 metres, about 3779.5 pixels for each metre of paper.
constexpr double kPixelsPerMetreOnPaper = 96.0 / 0.0254;

void Clear(NewDisplay::NativeImage& image, UInt8* pixels, const Colour& colour)
{
    // Takes four bytes for each pixel and rows that follow one another without a gap, as Fill
    // does. The fourth byte is set only here, so an image must be cleared before it is filled.
    const std::size_t count = static_cast<std::size_t>(image.GetWidth()) * image.GetHeight();
    for (std::size_t i = 0; i < count; ++i) {
        std::copy(colour.begin(), colour.end(), pixels + i * 4);
        pixels[i * 4 + 3] = 0xFF;
    }
}

// Fills the rings (pixel coordinates, y down) even-odd, row by row through the pixel centres.
void Fill(NewDisplay::NativeImage& image, UInt8* pixels, const std::vector<Ring>& rings, const Colour& colour)
{
    const Int32 width = static_cast<Int32>(image.GetWidth());
    const Int32 height = static_cast<Int32>(image.GetHeight());
    std::vector<double> crossings;
    for (Int32 row = 0; row < height; ++row) {
        const double y = row + 0.5;
        crossings.clear();
        for (const Ring& ring : rings) {
            for (std::size_t i = 0; i < ring.size(); ++i) {
                const API_Coord& a = ring[i];
                const API_Coord& b = ring[(i + 1) % ring.size()];
                // One end counts when it lies on the line and the other does not, so a corner
                // shared by two edges is not counted twice. Level edges never pass the test, which
                // keeps the division below from dividing by zero.
                if ((a.y <= y) != (b.y <= y))
                    crossings.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
            }
        }
        std::sort(crossings.begin(), crossings.end());
        // Fills the pixels whose centres lie between a pair of crossings: 2.3 and 5.5 give pixels
        // 2 to 5. A pair between two centres, such as 2.6 and 3.4, gives 3 to 2 and is skipped.
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // Clamped before the conversion, so that any scale stays inside the row.
            const double from = std::max(0.0, std::ceil(crossings[i] - 0.5));
            const double to = std::min(width - 1.0, std::floor(crossings[i + 1] - 0.5));
            if (!(from <= to))
                continue;
            for (Int32 x = static_cast<Int32>(from); x <= static_cast<Int32>(to); ++x)
                std::copy(colour.begin(), colour.end(), pixels + (static_cast<std::size_t>(row) * width + x) * 4);
        }
    }
}

// The convex hull of the points, anticlockwise (Andrew's monotone chain).
Ring ConvexHull(Ring points)
{
    // The chain needs the points from left to right, with ties settled by y.
    std::sort(points.begin(), points.end(), [](const API_Coord& a, const API_Coord& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (points.size() < 3)
        return points;
    auto turn = [](const API_Coord& o, const API_Coord& a, const API_Coord& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    Ring hull(points.size() * 2);
    std::size_t k = 0;
    for (const API_Coord& p : points) {
        // Dropping turns of zero as well removes repeated points and points along a straight side.
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], p) <= 0)
            --k;
        hull[k++] = p;
    }
    // Runs back for the upper side. `lower` keeps the loop from taking away points of the finished
    // lower side.
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && turn(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    // The last point is the first one again and is dropped. Points all on one line leave two, too
    // few for DrawElementPreview to draw.
    hull.resize(k - 1);
    return hull;
}

API_Coord Project2D(const API_Coord3D& p, API_PreviewViewKind kind)
{
    switch (kind) {
        case APIPreview_2D: return {p.x, p.y};
        case APIPreview_Section: return {p.x, p.z};
        default: {
            // From the south-west corner, 30 degrees up.
            const double c = std::cos(3.14159265358979323846 / 6);
            // One metre along x goes to (0.866, 0.5) and one along y to (-0.866, 0.5), while
            // height is added straight up.
            return {(p.x - p.y) * c, (p.x + p.y) * 0.5 + p.z};
        }
    }
}

API_Box BoundsOf(const std::vector<Ring>& rings)
{
    // Starts inside out, so that the first point sets all four sides; without points it stays that
    // way.
    API_Box box{1e300, 1e300, -1e300, -1e300};
    for (const Ring& ring : rings)
        for (const API_Coord& p : ring) {
            box.xMin = std::min(box.xMin, p.x);
            box.yMin = std::min(box.yMin, p.y);
            box.xMax = std::max(box.xMax, p.x);
            box.yMax = std::max(box.yMax, p.y);
        }
    return box;
}

// Model rings into pixel rings: centred, at pixelsPerMetre, y turned down.
std::vector<Ring> ToPixels(const std::vector<Ring>& rings, double pixelsPerMetre, const NewDisplay::NativeImage& image)
{
    // One box for all rings together, so that holes keep their place within the outline.
    const API_Box bounds = BoundsOf(rings);
    const double cx = (bounds.xMin + bounds.xMax) / 2;
    const double cy = (bounds.yMin + bounds.yMax) / 2;
    std::vector<Ring> pixelRings;
    for (const Ring& ring : rings) {
        Ring& out = pixelRings.emplace_back();
        for (const API_Coord& p : ring)
            out.push_back({image.GetWidth() / 2.0 + (p.x - cx) * pixelsPerMetre, image.GetHeight() / 2.0 - (p.y - cy) * pixelsPerMetre});
    }
    return pixelRings;
}

// The scale at which the rings fill 80 per cent of the picture.
double FittingScale(const std::vector<Ring>& rings, const NewDisplay::NativeImage& image)
{
    const API_Box bounds = BoundsOf(rings);
    // The lower limit avoids dividing by zero. The larger extent is set against the shorter side
    // of the picture, so the shape fits either way: 4 by 2 metres in 200 by 100 pixels gives 20
    // pixels a metre, or 80 by 40 pixels.
    const double extent = std::max({bounds.xMax - bounds.xMin, bounds.yMax - bounds.yMin, 1e-6});
    return 0.8 * std::min(image.GetWidth(), image.GetHeight()) / extent;
}

}  // namespace

bool DrawElementPreview(const Project& project, const Element& element, API_PreviewViewKind kind, NewDisplay::NativeImage& image)
{
    Ring points;
    // Vertices are read from 1, as entry 0 is a placeholder that would otherwise pull the outline
    // towards a false point.
    for (const Body3D& body : BodiesOfElement(project, CollectOpeningsNear(project, element), element))
        for (std::size_t i = 1; i < body.vertices.size(); ++i)
            points.push_back(Project2D(ModelPoint(body, body.vertices[i]), kind));
    // An element without a solid shows its outline seen from above, whatever the view.
    if (points.empty())
        for (const Ring& ring : RingsOfMemo(element.memo))
            points.insert(points.end(), ring.begin(), ring.end());
    // One hull goes round all bodies together, so gaps, notches and openings are filled in.
    const Ring hull = ConvexHull(points);
    if (hull.size() < 3)
        return false;
    UInt8* pixels = image.GetPixelsForRendering();
    if (pixels == nullptr)
        return false;
    Clear(image, pixels, {255, 255, 255});
    const std::vector<Ring> rings = {hull};
    Fill(image, pixels, ToPixels(rings, FittingScale(rings, image), image), kElementColour);
    return true;
}

bool DrawRoomImage(const Element& zone, const API_RoomImagePars& pars, NewDisplay::NativeImage& image)
{
    const std::vector<Ring> rings = RingsOfMemo(zone.memo);
    if (rings.empty())
        return false;
    UInt8* pixels = image.GetPixelsForRendering();
    if (pixels == nullptr)
        return false;
    // Clamped first, so a fraction outside 0 to 1 cannot wrap round in a byte; 0.5 becomes 128.
    auto channel = [](double fraction) { return static_cast<UInt8>(std::lround(std::clamp(fraction, 0.0, 1.0) * 255)); };
    const API_RGBColor& bg = pars.backgroundColor;
    Clear(image, pixels, {channel(bg.f_red), channel(bg.f_green), channel(bg.f_blue)});
    // Not fitted to the picture: at a scale of 0.01, a room 5 metres wide takes about 189 pixels,
    // and whatever lies beyond the edges is cut off by Fill.
    Fill(image, pixels, ToPixels(rings, pars.scale * kPixelsPerMetreOnPaper, image), kRoomColour);
    return true;
}

}  // namespace HostModel
