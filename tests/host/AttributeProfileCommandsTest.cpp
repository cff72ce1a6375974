// "CreateProfiles" against the sample project's profiles: copies of a source with changes to its
// skins, profiles of new skins alone, rewrites of existing profiles, each read back through
// "GetProfiles" and the host's model; and the refusals.

#include "AttributeCommandsSupport.hpp"

#include <cmath>
#include <numbers>
#include <string>

namespace HostTests {
namespace {

// Gives the profile tests two views of one profile: the JSON that "GetProfiles" answers, and the
// drawing stored in the host's model. Tests check facts the command reports through the first, and
// facts only the model holds, such as hatch flags, through the second.
class ProfileCommandsTest : public AttributeCommandsTest {
protected:
    // Returns the answer by value, so a result kept in a variable is a snapshot. The tests rely on
    // this to compare a profile before and after a rewrite.
    Json Profile(const std::string& name, const Json& fields = nullptr) { return GetOne("GetProfiles", "profiles", Ref(API_ProfileID, name), fields); }

    // Hands back a reference, not a copy. The tests therefore fetch it anew for each check instead
    // of holding it across a command that may rewrite the profile.
    const ProfileVectorImage& Drawing(const std::string& name) { return Existing(API_ProfileID, name).profileDrawing; }

    // Keeps the order given, which fixes the vertex numbering that arcs and edge overrides refer
    // to. Points({{0, 0}, {0.6, 0}}) becomes [{"x": 0, "y": 0}, {"x": 0.6, "y": 0}]. Starting from
    // Json::array() makes an empty list [] rather than null.
    static Json Points(std::initializer_list<std::pair<double, double>> points)
    {
        Json list = Json::array();
        for (const auto& [x, y] : points)
            list.push_back({{"x", x}, {"y", y}});
        return list;
    }
};

TEST_F(ProfileCommandsTest, ACopyOfASourceWithChangesToItsSkins)
{
    // Read before anything is created: it supplies the skin identifiers for the overrides and is
    // the reference for the final check that the source did not change.
    const Json source = Profile("Cornice");
    const std::string core = source["skins"][0]["skinId"];
    const std::string finish = source["skins"][1]["skinId"];
    const Json concrete = Ref(API_MaterialID, "Concrete");
    const Json hatch = Ref(API_FilltypeID, "Brick Hatch");
    const Json dashed = Ref(API_LinetypeID, "Dashed");
    // Two entries here miss on purpose and must not fail the request. Edge 6 is one past the core
    // skin's six records, numbered 0 to 5, and the last override names a skin the profile does not
    // have. "coluType" adds to the source's Wall and Beam; it does not replace them.
    const Json item = {
        {"name", "Cornice Copy"},
        {"sourceAttributeId", Ref(API_ProfileID, "Cornice")},
        {"coluType", true},
        {"skinOverrides",
         {{{"skinId", core}, {"surfaceId", concrete}, {"fillId", hatch}, {"contourPen", 7}, {"isCore", false}, {"cutEndLineTypeId", dashed},
           {"edgeOverrides", {{{"edgeIndex", 0}, {"pen", 9}, {"isVisibleLine", false}}, {{"edgeIndex", 6}, {"pen", 9}}}}},
          {{"skinId", finish}, {"buildingMaterialId", Ref(API_BuildingMaterialID, "Roof - Tiled")}, {"surfaceId", concrete}},
          {{"skinId", "01234567-89AB-CDEF-0123-456789ABCDEF"}, {"contourPen", 5}}}}};
    CreateOne("CreateProfiles", "profileDataArray", API_ProfileID, item);

    const Json copy = Profile("Cornice Copy");
    EXPECT_EQ(copy["useWith"], Json({"Wall", "Beam", "Column"})) << "the source's element types, and the item's";
    EXPECT_EQ(copy["profileModifiers"], source["profileModifiers"]) << "the source's parameters and their names";
    EXPECT_EQ(copy["width"], source["width"]);
    // Stops the test on a wrong count, since the lines below index into the list. It also shows
    // that the override for an unknown skin added no third one.
    ASSERT_EQ(copy["skins"].size(), 2u);
    const Json& changed = copy["skins"][0];
    EXPECT_EQ(changed["skinId"], core) << "a copied skin keeps its identifier";
    EXPECT_EQ(changed["surfaceId"], concrete);
    EXPECT_EQ(changed["fillId"], hatch);
    EXPECT_EQ(changed["contourPen"], 7);
    EXPECT_EQ(changed["isCore"], false);
    EXPECT_EQ(changed["cutEndLineTypeId"], dashed);
    EXPECT_EQ(changed["edges"][0]["pen"], 9) << "on an existing skin the first edge record can be changed";
    EXPECT_EQ(changed["edges"][0]["isVisibleLine"], false);
    EXPECT_EQ(changed["edges"].size(), 6u) << "an edge beyond the last record is ignored";
    // Masks out the hatch's other flags, so that the two checks below depend only on whether the
    // material or the surface is in force.
    const UInt32 bothFlags = HatchObject::BuildingMaterialGiven | HatchObject::SurfaceGiven;
    EXPECT_EQ(Drawing("Cornice Copy").GetConstHatchObjects().GetPtr(GS::Guid(core.c_str()))->GetHatchFlags() & bothFlags, HatchObject::SurfaceGiven);
    EXPECT_EQ(Drawing("Cornice Copy").GetConstHatchObjects().GetPtr(GS::Guid(finish.c_str()))->GetHatchFlags() & bothFlags, HatchObject::SurfaceGiven)
        << "a material and a surface: the surface, given after it, wins";
    EXPECT_EQ(Profile("Cornice"), source) << "the source stays as it was";
}

// The corners are given open, without a repeated last point, and each contour numbers its own from
// 0. The command turns them into one vertex list with a placeholder at position 0, so most of the
// checks below are about how positions shift from the one numbering to the other.
TEST_F(ProfileCommandsTest, AProfileOfNewSkinsAlone)
{
    // A rectangle whose right edge bulges, with a triangular hole; and a triangle.
    const Json rectangle = {
        {"contours",
         {{{"polygonCoordinates", Points({{0, 0}, {0.6, 0}, {0.6, 0.4}, {0, 0.4}})},
           {"polygonArcs", {{{"begIndex", 1}, {"endIndex", 2}, {"arcAngle", std::numbers::pi / 2}}}}},
          {{"polygonCoordinates", Points({{0.1, 0.1}, {0.3, 0.1}, {0.2, 0.3}})}}}},
        {"buildingMaterialId", Ref(API_BuildingMaterialID, "Concrete - Structural")},
        {"surfaceId", Ref(API_MaterialID, "Plaster")},
        {"isCore", true},
        {"edgeOverrides", {{{"edgeIndex", 0}, {"pen", 9}}, {{"edgeIndex", 2}, {"pen", 4}, {"buildingMaterialId", Ref(API_BuildingMaterialID, "Brick - Facade")}},
                           {{"edgeIndex", 9}, {"pen", 9}}}}};
    // The two overrides sit on either side of a limit. Three corners fill positions 1 to 3 and the
    // closing point is at 4, so the change at 3 must take effect and the one at 4 must not.
    const Json triangle = {{"contours", {{{"polygonCoordinates", Points({{0, 0.5}, {0.5, 0.5}, {0, 1}})}}}},
                           {"edgeOverrides", {{{"edgeIndex", 3}, {"isVisibleLine", false}}, {{"edgeIndex", 4}, {"isVisibleLine", false}}}}};
    // The entry is kept whole because its "attributeId" serves directly as the reference for
    // reading the profile back.
    const Json made = CreateEntry("CreateProfiles", "profileDataArray", {{"name", "Made"}, {"newSkins", {rectangle, triangle}}});
    ASSERT_TRUE(made.contains("attributeId")) << made.dump();

    const Json profile = GetOne("GetProfiles", "profiles", made);
    EXPECT_EQ(profile["useWith"], Json::array()) << "no element type unless asked";
    EXPECT_EQ(profile["profileModifiers"], Json::array());
    ASSERT_EQ(profile["skins"].size(), 2u);
    const Json& outer = profile["skins"][0];
    EXPECT_EQ(outer["outlineCoords"], Points({{0, 0}, {0, 0}, {0.6, 0}, {0.6, 0.4}, {0, 0.4}, {0, 0}, {0.1, 0.1}, {0.3, 0.1}, {0.2, 0.3}, {0.1, 0.1}}))
        << "the placeholder, each contour closed by its first point";
    // Each value is the last position of a part: the placeholder alone at 0, the rectangle's four
    // corners and closing point at 1 to 5, the hole's three corners and closing point at 6 to 9.
    EXPECT_EQ(outer["outlineSubPolyEnds"], Json({0, 5, 9}));
    // The request's arc ran from corner 1 to corner 2 of the first contour. The placeholder in
    // front moves both by one, giving 2 and 3.
    EXPECT_EQ(outer["outlineArcs"], Json::array({{{"begIndex", 2}, {"endIndex", 3}, {"arcAngle", std::numbers::pi / 2}}}))
        << "arc indices count in the whole vertex list";
    EXPECT_EQ((std::vector<bool>{outer["isCore"], outer["isFinish"], outer["visibleCutEndLines"]}), (std::vector<bool>{true, false, true}));
    // 1 placeholder + (4 + 1) for the rectangle + (3 + 1) for the hole = 10.
    ASSERT_EQ(outer["edges"].size(), 10u) << "one edge record per vertex, the placeholder and the closing ones too";
    // The request asked for pen 9 at positions 0 and 9, and both records keep pen 1. This differs
    // from an override on a copied skin, where record 0 can be changed.
    EXPECT_EQ(outer["edges"][0]["pen"], 1) << "the placeholder's record is not the skin's to change";
    EXPECT_EQ(outer["edges"][9]["pen"], 1) << "nor the last closing vertex's";
    // Edge override indices already count in the whole vertex list, unlike arc indices: the
    // override for 2 lands on record 2 without a shift.
    EXPECT_EQ(outer["edges"][2]["pen"], 4);
    EXPECT_EQ(outer["edges"][2]["buildingMaterialId"], Ref(API_BuildingMaterialID, "Brick - Facade"));
    EXPECT_TRUE(outer["edges"][5]["isVisibleLine"]);
    // Uses the identifier from the command's answer to find the same skin in the stored drawing,
    // which ties the two views together. The temporary string lives until the end of the
    // statement, long enough for c_str().
    const HatchObject& outerHatch = *Drawing("Made").GetConstHatchObjects().GetPtr(GS::Guid(outer["skinId"].get<std::string>().c_str()));
    // A new skin given both a material and a surface keeps both flags, while an override with both
    // on a copied skin leaves only the surface.
    EXPECT_EQ(outerHatch.GetHatchFlags(), HatchObject::BuildingMaterialGiven | HatchObject::SurfaceGiven);
    // Naming a material for the edge adds OwnMaterial, and VisibleLine stays because the override
    // did not mention visibility.
    EXPECT_EQ(outerHatch.GetProfileEdgeData()[2].GetFlags(), ProfileEdgeData::VisibleLine | ProfileEdgeData::OwnMaterial);

    const Json& small = profile["skins"][1];
    EXPECT_EQ(small["outlineCoords"].size(), 5u) << "a triangle: the placeholder, three corners and the closing one";
    ASSERT_EQ(small["edges"].size(), 5u);
    EXPECT_FALSE(small["edges"][3]["isVisibleLine"]) << "positions 1 to 3 may be changed";
    EXPECT_TRUE(small["edges"][4]["isVisibleLine"]);
    EXPECT_EQ((std::vector<bool>{small["isCore"], small["isFinish"]}), (std::vector<bool>{false, true})) << "a skin is a finish unless it is core";
    EXPECT_EQ(Drawing("Made").GetConstHatchObjects().GetPtr(GS::Guid(small["skinId"].get<std::string>().c_str()))->GetHatchFlags(),
              HatchObject::BuildingMaterialGiven)
        << "a skin of nothing named counts as of a building material";

    // The bulge: a quarter circle over (0.6, 0)-(0.6, 0.4) reaches x = 0.4 + 0.2 * sqrt(2).
    EXPECT_NEAR(profile["width"].get<double>(), 0.4 + 0.2 * std::sqrt(2.0), 1e-12);
    // The extent covers both skins: the rectangle starts at y = 0 and the triangle's top corner is
    // at y = 1. The bulge widens the profile but stays between y = 0 and 0.4.
    EXPECT_NEAR(profile["height"].get<double>(), 1.0, 1e-12);
}

// The steps share one project and build on each other: Cornice first loses a flag, then its skins.
// The snapshot taken at the start serves both.
TEST_F(ProfileCommandsTest, RewritingAnExistingProfile)
{
    const Json before = Profile("Cornice");
    CreateOne("CreateProfiles", "profileDataArray", API_ProfileID, {{"name", "Cornice"}, {"wallType", false}}, true);
    // Starting from the old answer and changing two fields makes the comparison cover everything
    // else too, skins and modifiers included.
    Json expected = before;
    expected["wallType"] = false;
    expected["useWith"] = {"Beam"};
    EXPECT_EQ(Profile("Cornice"), expected) << "the drawing stays; only the flag changes";

    const Json square = {{"contours", {{{"polygonCoordinates", Points({{0, 0}, {0.2, 0}, {0.2, 0.2}, {0, 0.2}})}}}}};
    CreateOne("CreateProfiles", "profileDataArray", API_ProfileID, {{"name", "Cornice"}, {"replaceSkins", true}, {"newSkins", {square}}}, true);
    const Json replaced = Profile("Cornice");
    ASSERT_EQ(replaced["skins"].size(), 1u) << "exactly the new skin";
    EXPECT_EQ(replaced["profileModifiers"], Json::array());
    EXPECT_TRUE(Existing(API_ProfileID, "Cornice").parameterNames.empty()) << "and no parameter names";
    // Overwriting works in place, so references to the profile from elsewhere keep their target.
    EXPECT_EQ(replaced["attributeId"], before["attributeId"]);

    // With both a source and "replaceSkins", the source contributes its settings and the new skins
    // alone contribute the geometry.
    CreateOne("CreateProfiles", "profileDataArray", API_ProfileID,
              {{"name", "Bare Column"}, {"sourceAttributeId", Ref(API_ProfileID, "Column 300")}, {"replaceSkins", true}, {"newSkins", {square}}});
    const Json bare = Profile("Bare Column");
    EXPECT_EQ(bare["useWith"], Json({"Column"})) << "the source's element types stay when its skins go";
    ASSERT_EQ(bare["skins"].size(), 1u);
    // The new skin gets an identifier of its own; the source's is kept only for skins that are
    // really copied.
    EXPECT_NE(bare["skins"][0]["skinId"], Profile("Column 300")["skins"][0]["skinId"]);
}

TEST_F(ProfileCommandsTest, Refusals)
{
    const Json square = {{"contours", {{{"polygonCoordinates", Points({{0, 0}, {1, 0}, {1, 1}, {0, 1}})}}}}};
    // Four corners allow indices 0 to 4, where 4 stands for the closing point. An end of 5 is the
    // first value outside.
    Json outsideArc = square;
    outsideArc["contours"][0]["polygonArcs"] = {{{"begIndex", 3}, {"endIndex", 5}, {"arcAngle", 0.5}}};
    struct Case {
        const char* what;
        Json item;
        bool overwrite;
        Json answer;
    };
    // Messages count arcs, contours and skins from 1, so the bad arc in the second of two skins is
    // reported as "new skin 2". One bad skin refuses the whole item, even when the others are
    // good.
    const Case cases[] = {
        {"an existing name", {{"name", "Cornice"}, {"newSkins", {square}}}, false, Error(kAlreadyExists, "Already exists.")},
        {"neither a source nor new skins", {{"name", "Nothing"}, {"wallType", true}}, false,
         Error(kBadParameters, "Either sourceAttributeId or newSkins (or both) is required when creating a new Profile.")},
        {"a source that is no profile", {{"name", "Copy"}, {"sourceAttributeId", Ref(API_FilltypeID, "Gravel")}}, false,
         Error(kNotFound, "Source Profile not found.")},
        {"an arc that leaves its contour", {{"name", "Arched"}, {"newSkins", {square, outsideArc}}}, false,
         Error(kBadParameters, "Arc 1 of contour 1 of new skin 2 leaves its contour: its indices must lie from 0 to 4.")},
        {"an arc that leaves its contour, overwriting", {{"name", "Cornice"}, {"newSkins", {outsideArc}}}, true,
         Error(kBadParameters, "Arc 1 of contour 1 of new skin 1 leaves its contour: its indices must lie from 0 to 4.")},
    };
    const Json before = HostModel::ProjectToJson(host->project)["attributes"];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CreateEntry("CreateProfiles", "profileDataArray", c.item, c.overwrite), c.answer);
    }
    EXPECT_EQ(HostModel::ProjectToJson(host->project)["attributes"], before) << "nothing is written for a refused item";

    // Geometry that cannot be read is never replaced by an empty drawing.
    host->faults.Fail(HostOpId::HostAttributeExtDefsGet, kInjected, 0, 1);
    EXPECT_EQ(CreateEntry("CreateProfiles", "profileDataArray", {{"name", "Copy"}, {"sourceAttributeId", Ref(API_ProfileID, "Cornice")}}),
              Error(-7003, "Failed to read source Profile geometry."));
    // The same failed read gives a different answer here: an overwrite passes on the host's own
    // error code, while a copy answers with -7003.
    host->faults.Fail(HostOpId::HostAttributeExtDefsGet, kInjected, 0, 1);
    EXPECT_EQ(CreateEntry("CreateProfiles", "profileDataArray", {{"name", "Cornice"}, {"beamType", false}}, true), Error(kInjected, "Failed to modify."));
    // Must come before the next request, which succeeds and does change Cornice.
    EXPECT_EQ(HostModel::ProjectToJson(host->project)["attributes"], before);
    host->faults.Fail(HostOpId::HostAttributeExtDefsGet, kInjected, 0, 1);
    EXPECT_TRUE(CreateEntry("CreateProfiles", "profileDataArray", {{"name", "Cornice"}, {"replaceSkins", true}, {"newSkins", {square}}}, true)
                    .contains("attributeId"))
        << "a request that replaces the skins needs none of the old drawing";

    host->faults.Fail(HostOpId::HostAttributeCreateWithExtDefs, kInjected, 0, 1);
    // The request itself is valid and the name is new, so the error can only come from the host's
    // create call.
    EXPECT_EQ(CreateEntry("CreateProfiles", "profileDataArray", {{"name", "Made"}, {"newSkins", {square}}}), Error(kInjected, "Failed to create."));
}

// Two skins are sent: one with just a two-point contour, the other with that contour followed by a
// triangle. The item still succeeds, with what is unusable dropped.
TEST_F(AttributeCommandsUncheckedTest, ContoursOfFewerThanThreePointsAreNoSkin)
{
    const Json twoPoints = {{"polygonCoordinates", {{{"x", 0}, {"y", 0}}, {{"x", 1}, {"y", 0}}}}};
    const Json triangle = {{"polygonCoordinates", {{{"x", 0}, {"y", 0}}, {{"x", 1}, {"y", 0}}, {{"x", 0}, {"y", 1}}}}};
    const Json answer = Run("CreateProfiles", {{"profileDataArray",
                                                {{{"name", "Thin"}, {"newSkins", {{{"contours", {twoPoints}}}, {{"contours", {twoPoints, triangle}}}}}}}}});
    ASSERT_TRUE(answer["attributeIds"][0].contains("attributeId")) << answer.dump();
    const ProfileVectorImage& drawing = Existing(API_ProfileID, "Thin").profileDrawing;
    ASSERT_EQ(drawing.GetConstHatchObjects().GetSize(), 1u) << "a skin without a usable contour is left out";
    // The placeholder, three corners and the closing point make 5; two more points from the short
    // contour would raise the count.
    EXPECT_EQ(drawing.GetConstHatchObjects().begin()->second.GetCoords().GetSize(), 5u) << "the short contour is left out of the other";
}

}  // namespace
}  // namespace HostTests
