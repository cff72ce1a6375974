// Running out of memory while a drawing's primitives are collected: what was gathered is kept and
// the host's decomposition is never stopped by the collector.

#include "AddOnWithHost.hpp"
#include "AllocationLimit.hpp"

#include "Src/Commands/GetDrawingPrimitivesCommand.hpp"

#include "JSONConversion/JSONConversion.hpp"
#include "JSONConversion/NlohmannBridge.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

class DrawingPrimitivesMemoryTest : public AddOnWithHostTest {
protected:
    HostModel::Element& Drawing(const char* name)
    {
        for (HostModel::Element& element : host->project.elements.AllForChange())
            if (element.record.header.typeID == API_DrawingID && std::string(element.record.drawing.name) == name)
                return element;
        throw std::runtime_error("no such drawing");
    }

    std::string LayoutGuid() const
    {
        for (const HostModel::Database& database : host->project.databases)
            if (database.referenceId == "A-101")
                return APIGuid2GSGuid(database.guid).ToString().ToStdString();
        return {};
    }

    nlohmann::json Primitives(const HostModel::Element& drawing)
    {
        const std::string request = R"({"layoutDatabaseId": {"guid": ")" + LayoutGuid() + R"("}, "drawing": ")" +
                                    APIGuid2GSGuid(drawing.record.header.guid).ToString().ToStdString() + R"("})";
        GS::ObjectState parameters;
        EXPECT_TRUE(JSON::ParseObjectState(request, parameters));
        GS::ProcessControl processControl;
        return JSON::ToPlainJson(Ombravo::GetDrawingPrimitivesCommand().Execute(parameters, processControl));
    }
};

TEST_F(DrawingPrimitivesMemoryTest, APolygonThatCannotBeKeptIsLeftOutAndTheRestStillCounted)
{
    // One hatch of the drawing gets an outline of many points, away from the others: its
    // polygon's answer needs far more memory than anything else of the request.
    HostModel::Element& drawing = Drawing("Shadows 09:00");
    constexpr int kPoints = 20000;
    nlohmann::ordered_json coords = nlohmann::ordered_json::array();
    for (int i = 0; i <= kPoints; ++i) {
        const double angle = 2 * std::numbers::pi * (i % kPoints) / kPoints;
        coords.push_back({60 + 5 * std::cos(angle), 40 + 5 * std::sin(angle)});
    }
    drawing.memo.drawingContent[0]["memo"] = {{"coords", coords}, {"ringEnds", {kPoints + 1}}};

    const nlohmann::json whole = Primitives(drawing);
    ASSERT_EQ(whole["code"], 0);
    const std::size_t refusedBefore = ScopedAllocationLimit::Refusals();
    nlohmann::json starved;
    {
        // Four times the polygon's coordinates: above every buffer the host and the command fill
        // with them, below the answer's list of their numbers.
        ScopedAllocationLimit limit(4 * static_cast<std::size_t>(kPoints) * sizeof(API_Coord));
        starved = Primitives(drawing);
    }
    ASSERT_GT(ScopedAllocationLimit::Refusals(), refusedBefore) << "the large polygon did not run out of memory";

    EXPECT_EQ(starved["success"], true);
    EXPECT_EQ(starved["code"], 0) << "the collector never stops the decomposition";
    EXPECT_EQ(starved["counts"], whole["counts"]);
    EXPECT_EQ(starved["polygonsSeen"], whole["polygonsSeen"]);
    // Every polygon but the one that could not be kept, in drawing order.
    nlohmann::json kept = nlohmann::json::array();
    for (const nlohmann::json& polygon : whole["polygons"])
        if (polygon["xy"].size() != 2 * (kPoints + 1))
            kept.push_back(polygon);
    ASSERT_EQ(kept.size() + 1, whole["polygons"].size());
    EXPECT_EQ(starved["polygons"], kept);
    // The box covers the answered polygons only.
    double xMin = 1e300, yMin = 1e300, xMax = -1e300, yMax = -1e300;
    for (const nlohmann::json& polygon : kept) {
        for (std::size_t i = 0; i + 1 < polygon["xy"].size(); i += 2) {
            xMin = std::min(xMin, polygon["xy"][i].get<double>());
            xMax = std::max(xMax, polygon["xy"][i].get<double>());
            yMin = std::min(yMin, polygon["xy"][i + 1].get<double>());
            yMax = std::max(yMax, polygon["xy"][i + 1].get<double>());
        }
    }
    EXPECT_EQ(starved["box"], (nlohmann::json{{"xMin", xMin}, {"yMin", yMin}, {"xMax", xMax}, {"yMax", yMax}}));
}

}  // namespace
