// The project file's attributes: every type, with what each keeps beyond its record (line and
// fill items, stamp parameters, domains, texts, skins, pens), reads back exactly; a file that gets
// them wrong is refused with the reason.

#include "HostTestSupport.hpp"

#include <functional>

namespace HostTests {
namespace {

// Writes the sample project, reads it, and writes it again. Comparing the two JSON texts cannot
// reveal something that the writer leaves out both times, so the rest of the test looks at the
// reread model directly, type by type.
TEST(AttributeProjectFileTest, AttributesReadBackExactly)
{
    const Json written = HostModel::ProjectToJson(HostModel::SampleProject());
    HostModel::Project reread;
    std::string error;
    // A failed read ends the test here, with the reader's reason, as every later check needs the
    // reread project.
    ASSERT_TRUE(HostModel::ProjectFromJson(written, reread, error)) << error;
    EXPECT_EQ(HostModel::ProjectToJson(reread)["attributes"], written["attributes"]);

    const HostModel::Attribute* dashed = reread.attributes.FindByName(API_LinetypeID, "Dashed");
    // The lookup gives a null pointer for a name it does not find, so each such check has to end
    // the test before the pointer is used.
    ASSERT_NE(dashed, nullptr);
    EXPECT_EQ(dashed->dashItems.size(), 2u);
    EXPECT_EQ(dashed->record.header.flags, APILine_ScaleWithPlan);
    const HostModel::Attribute* apartment = reread.attributes.FindByName(API_ZoneCatID, "Apartment");
    ASSERT_NE(apartment, nullptr);
    // The model holds plain text, while the file carries it as base64; a match shows that the
    // decoding worked.
    EXPECT_EQ(apartment->stampParameters, "showArea=1;showName=1;textSize=2.5");
    const HostModel::Attribute* concrete = reread.attributes.FindByName(API_BuildingMaterialID, "Concrete - Structural");
    ASSERT_NE(concrete, nullptr);
    EXPECT_EQ(concrete->identifier, "BM-CON-01");
    // An address would mean nothing after reading a file. The text is kept in the attribute's own
    // "identifier" instead, checked just above.
    EXPECT_EQ(concrete->record.buildingMaterial.id, nullptr) << "the host keeps no pointers in its records";
    const HostModel::Attribute* water = reread.attributes.FindByName(API_MEPSystemID, "Domestic Water");
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(HostModel::MEPSystemDomainNames(water->record.mepSystem), std::vector<std::string>{"Piping"});
    // The host version decides how a domain is stored: a flag for each one up to 28, a single
    // value after that. This is an ordinary if, so both branches are compiled and both fields must
    // exist in every build.
    if (OMBRAVO_HOST_VERSION <= 28)
        EXPECT_TRUE(water->record.mepSystem.isForPiping);
    else
        EXPECT_EQ(water->record.mepSystem.domain, API_MEPPipingDomain);

    // An empty list would read back equal to itself and prove nothing, so each type must have at
    // least one attribute for the comparison above to count.
    for (const char* list : {"layers", "lineTypes", "fills", "composites", "surfaces", "layerCombinations", "zoneCategories", "profiles",
                             "penTables", "mepSystems", "operationProfiles", "buildingMaterials"})
        EXPECT_FALSE(written["attributes"][list].empty()) << list << ": the sample project holds every attribute type";
    const HostModel::Attribute* brick = reread.attributes.FindByName(API_FilltypeID, "Brick Hatch");
    ASSERT_NE(brick, nullptr);
    EXPECT_EQ(brick->fill.lineItems.size(), 2u);
    EXPECT_EQ(brick->fill.lineLengths, (std::vector<double>{0.1, 0.1}));
    EXPECT_EQ(brick->record.filltype.bitPat[1], 0x80);
    EXPECT_EQ(reread.attributes.FindByName(API_FilltypeID, "Gravel")->fill.symbolFills, "pebble");
    const HostModel::Attribute* wall = reread.attributes.FindByName(API_CompWallID, "Exterior Wall - Brick on Concrete");
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->skins.size(), 2u);
    // One separator more than there are skins: the two outer faces and the line between the skins.
    EXPECT_EQ(wall->separators.size(), 3u);
    const HostModel::Attribute* pens = reread.attributes.FindByName(API_PenTableID, "Model Pens");
    ASSERT_NE(pens, nullptr);
    EXPECT_TRUE(pens->record.penTable.inUseForModel);
    // The array counts from 0 and pens from 1, so this is pen 3. EXPECT_STREQ compares the
    // characters, where EXPECT_EQ would compare addresses.
    EXPECT_STREQ(pens->pens[2].description, "Cut lines");
    const HostModel::Attribute* cornice = reread.attributes.FindByName(API_ProfileID, "Cornice");
    ASSERT_NE(cornice, nullptr);
    EXPECT_EQ(cornice->profileDrawing.GetConstHatchObjects().GetSize(), 2u);
    EXPECT_EQ(cornice->profileDrawing.GetParameters().GetSize(), 8u);
    EXPECT_EQ(cornice->profileDrawing.GetAnchors().GetSize(), 7u);
    EXPECT_TRUE(cornice->profileDrawing.GetStretchData().HasVerticalZone());
    // The names are stored beside the drawing, not in it, and there are seven for eight
    // parameters, so the two counts must not be assumed equal.
    EXPECT_EQ(cornice->parameterNames.size(), 7u);
}

// The table's pens become copies of its first pen, numbered as given.
void PenIndices(Json& table, const std::vector<int>& indices)
{
    // Copied before the list is cleared on the next line, which would otherwise destroy the
    // template. The table needs at least one pen. The numbers are not checked, as callers pass
    // wrong ones deliberately.
    const Json first = table["pens"][0];
    table["pens"] = Json::array();
    for (const int index : indices) {
        Json pen = first;
        pen["index"] = index;
        table["pens"].push_back(pen);
    }
}

// Includes the last number: PensOneTo(3) gives 1, 2, 3. A value below 1 gives an empty list.
std::vector<int> PensOneTo(int last)
{
    std::vector<int> indices;
    for (int index = 1; index <= last; ++index)
        indices.push_back(index);
    return indices;
}

// Each case damages one thing in a good document and expects the exact refusal text, so a change
// to a message or to the numbering in it must be repeated here.
TEST(AttributeProjectFileTest, MalformedAttributesAreRefusedWithTheReason)
{
    // Shared by three cases, because the reader gives one message for whatever is wrong with a
    // fill pattern. All three damage fills[2], hence "Attribute 3".
    const std::string kUnreadableFill =
        "Attribute 3 of \"fills\" has an unreadable fill pattern (\"subType\" 0 to 6, \"bitPattern\" of 16 hexadecimal digits, the "
        "line items, lengths, hotspots, symbol lines and arcs, base64 symbol parts).";
    const Json sample = HostModel::ProjectToJson(HostModel::SampleProject());
    struct Case {
        const char* what;
        std::function<void(Json&)> change;
        std::string message;
    };
    // The refusal for a bad domain has an extra clause in versions that allow only one domain per
    // system.
    const std::string oneDomain = OMBRAVO_HOST_VERSION <= 28 ? "." : ", one of them in this host version.";
    // The paths count from 0 and the messages from 1, so zoneCategories[1] is "Attribute 2".
    // Several values lie just past a limit: a description of 128 bytes where 127 fit, or 14
    // hexadecimal digits where 16 are needed. For pens the first mismatch is named: in 1, 5, 9 the
    // second place holds 5, so "pen 5 in place of pen 2". With 1 to 256 every number is in its
    // place, so the count is reported instead.
    const Case cases[] = {
        {"stamp parameters not base64", [](Json& p) { p["attributes"]["zoneCategories"][1]["stampParameters"] = "%%"; },
         "Attribute 2 of \"zoneCategories\" has \"stampParameters\" that are not base64."},
        {"an unknown domain", [](Json& p) { p["attributes"]["mepSystems"][0]["domains"] = {"Air"}; },
         "Attribute 1 of \"mepSystems\" needs \"domains\" from \"Ventilation\", \"Piping\" and \"CableCarrier\"" + oneDomain},
        {"dash items that are no list", [](Json& p) { p["attributes"]["lineTypes"][1]["dashItems"] = "long"; },
         "Attribute 2 of \"lineTypes\" has unreadable \"dashItems\" or \"lineItems\"."},
        {"a symbol item without a number", [](Json& p) { p["attributes"]["lineTypes"][2]["lineItems"][0]["length"] = "far"; },
         "Attribute 3 of \"lineTypes\" has unreadable \"dashItems\" or \"lineItems\"."},
        {"a material identifier that is no text", [](Json& p) { p["attributes"]["buildingMaterials"][0]["id"] = 5; },
         "Attribute 1 of \"buildingMaterials\" needs texts for \"id\", \"manufacturer\" and \"description\"."},
        {"a fill of no known kind", [](Json& p) { p["attributes"]["fills"][2]["subType"] = 7; }, kUnreadableFill},
        {"a bit pattern of seven bytes", [](Json& p) { p["attributes"]["fills"][2]["bitPattern"] = "FF00FF00FF00FF"; }, kUnreadableFill},
        {"a line item's length count beyond 16 bits", [](Json& p) { p["attributes"]["fills"][2]["lineItems"][1]["lengthCount"] = 70000; },
         kUnreadableFill},
        {"skins that are no list", [](Json& p) { p["attributes"]["composites"][0]["skins"] = 2; },
         "Attribute 1 of \"composites\" has unreadable \"skins\" or \"separators\"."},
        {"a pen description of 128 bytes", [](Json& p) { p["attributes"]["penTables"][0]["pens"][0]["description"] = std::string(128, 'a'); },
         "Attribute 1 of \"penTables\" has unreadable \"pens\" (an \"index\", a \"color\", a \"width\" and a \"description\" of at most 127 bytes each)."},
        {"pens 1, 5 and 9", [](Json& p) { PenIndices(p["attributes"]["penTables"][0], {1, 5, 9}); },
         "The pen table \"Model Pens\" (Attribute 1 of \"penTables\") has pen 5 in place of pen 2; a pen table holds pens 1 to 255 in "
         "order."},
        {"pens from 0", [](Json& p) { PenIndices(p["attributes"]["penTables"][2], {0, 1, 2}); },
         "The pen table \"Shadow Study Pens\" (Attribute 3 of \"penTables\") has pen 0 in place of pen 1; a pen table holds pens 1 to "
         "255 in order."},
        {"256 pens", [](Json& p) { PenIndices(p["attributes"]["penTables"][1], PensOneTo(256)); },
         "The pen table \"Layout Pens\" (Attribute 2 of \"penTables\") has 256 pens; a pen table holds pens 1 to 255 in order."},
        {"a profile polygon that is not closed", [](Json& p) { p["attributes"]["profiles"][0]["drawing"]["hatches"][0]["points"][5]["x"] = 0.1; },
         "Attribute 1 of \"profiles\" has an unreadable drawing: the polygon of the hatch D0F1E2C3-0000-5A00-8B00-00000000000A breaks the "
         "host's polygon convention."},
        {"a profile skin with an edge too few", [](Json& p) { p["attributes"]["profiles"][0]["drawing"]["hatches"][1]["edges"].erase(0); },
         "Attribute 1 of \"profiles\" has an unreadable drawing: the hatch D0F1E2C3-0000-5A00-8B00-00000000000B needs one edge per vertex."},
        {"a tool of no known kind", [](Json& p) { p["attributes"]["profiles"][0]["drawing"]["dimensionControlTools"][0]["kind"] = "Diagonal"; },
         "Attribute 1 of \"profiles\" has an unreadable drawing: \"kind\" is none of \"Euclidean\", \"ProjectedToNominalDirection\", "
         "\"ProjectedToAngle\"."},
        {"an index of 0", [](Json& p) { p["attributes"]["operationProfiles"][0]["index"] = 0; },
         "Attribute 1 of \"operationProfiles\" needs an integer \"index\" from 1 and a text \"name\"."},
        {"an identifier twice", [](Json& p) { p["attributes"]["penTables"][1]["guid"] = p["attributes"]["fills"][0]["guid"]; },
         "Attribute 2 of \"penTables\" repeats the identifier of another attribute."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case keeps one case's damage from causing the refusal expected in
        // the next.
        Json document = sample;
        c.change(document);
        EXPECT_EQ(ProjectFileRefusal(document), c.message);
    }
    // A full table, and one that stops early (the commands complete it), are pens 1 to n in order.
    for (const int last : {255, 1}) {
        // The longest and shortest tables tried here are accepted, which an empty reason
        // indicates. Together with the refusal of 256 pens above, this pins the upper limit
        // exactly.
        Json document = sample;
        PenIndices(document["attributes"]["penTables"][0], PensOneTo(last));
        EXPECT_EQ(ProjectFileRefusal(document), "") << last << " pens";
    }
}

// One system gets two domains and another gets none. Flags can express both, a single value cannot
// express two, so the same document must be accepted or refused depending on the host version.
TEST(AttributeProjectFileTest, SeveralDomainsOnlyWhereTheHostKeepsFlags)
{
    Json document = HostModel::ProjectToJson(HostModel::SampleProject());
    document["attributes"]["mepSystems"][0]["domains"] = {"Piping", "CableCarrier"};
    document["attributes"]["mepSystems"][1]["domains"] = Json::array();
    HostModel::Project project;
    std::string error;
    // Kept in a variable rather than asserted at once, since which result is right depends on the
    // version.
    const bool read = HostModel::ProjectFromJson(document, project, error);
    if (OMBRAVO_HOST_VERSION <= 28) {
        ASSERT_TRUE(read) << error;
        // Compares with the edited document, not the sample, so both the pair of domains and the
        // empty list must survive the reading and writing.
        EXPECT_EQ(HostModel::ProjectToJson(project)["attributes"]["mepSystems"], document["attributes"]["mepSystems"]);
    } else {
        EXPECT_FALSE(read);
        // Looks only for the clause about the version, as the full wording is checked in the test
        // of malformed attributes. The two-domain system alone is enough for this refusal, so it
        // says nothing about how an empty list fares in these versions.
        EXPECT_NE(error.find("one of them in this host version"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace HostTests
