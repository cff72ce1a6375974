// The Layout Book in the project file: layout settings, subsets and the parents of navigator
// items read back exactly, and a file that gets them wrong is refused with the reason.

#include "HostTestSupport.hpp"

#include <functional>

namespace HostTests {
namespace {

// Each test alters the sample project as JSON and hands it to the project file reader. The first
// adds a subset, reads and writes twice, and compares the results with each other and with the
// document. The second makes one change per case and compares the whole refusal text. ItemNamed
// returns a reference into the document it is given, so assigning to a member of the result edits
// that document in place, which the cases rely on.
Json& ItemNamed(Json& project, const std::string& name)
{
    for (Json& item : project["navigator"]["items"])
        if (item["name"] == name)
            return item;
    throw std::runtime_error("no item " + name);
}

TEST(LayoutBookProjectFileTest, SettingsSubsetsAndParentsReadBackExactly)
{
    Json document = HostModel::ProjectToJson(HostModel::SampleProject());
    const std::string subsetItem = "11111111-2222-3333-4444-555555555555";
    // This is a copy, not a reference: the push_back below may move the items in memory.
    const Json book = ItemNamed(document, "Harbour Lane Layout Book")["guid"];
    document["navigator"]["items"].push_back(
        {{"guid", subsetItem}, {"name", "Studies"}, {"id", ""}, {"type", "SubSetItem"}, {"map", "LayoutBook"}, {"parent", book}});
    // The GUID joins these settings to the navigator item added above. startAt is left out, so
    // reading has to fill it in.
    document["layoutBook"]["subsets"] = {{{"navigatorItem", subsetItem}, {"ownPrefix", "S"}, {"numberingStyle", 8}, {"addOwnPrefix", true}}};
    document["layoutBook"]["fixedMasterBelow"] = {document["layoutBook"]["layouts"][0]["database"]};
    HostModel::Project project;
    std::string error;
    ASSERT_TRUE(HostModel::ProjectFromJson(document, project, error)) << error;
    const Json written = HostModel::ProjectToJson(project);
    // What the file left out of the subset is the defaults'.
    EXPECT_EQ(written["layoutBook"]["subsets"][0]["startAt"], document["layoutBook"]["subsetDefaults"]["startAt"]);
    // Style 8 is kept here, while 9 is refused as a subset default in the test below.
    EXPECT_EQ(written["layoutBook"]["subsets"][0]["numberingStyle"], 8);
    HostModel::Project reread;
    ASSERT_TRUE(HostModel::ProjectFromJson(written, reread, error)) << error;
    // Two writings are compared, not a writing and the document, because the first reading adds
    // members such as startAt that the document lacks.
    EXPECT_EQ(HostModel::ProjectToJson(reread), written);
    // A member lost on the first reading would be missing from both writings and pass the check
    // above, so these parts are compared with the document itself.
    EXPECT_EQ(written["navigator"], document["navigator"]);
    EXPECT_EQ(written["layoutBook"]["customScheme"], document["layoutBook"]["customScheme"]);
    EXPECT_EQ(written["layoutBook"]["fixedMasterBelow"], document["layoutBook"]["fixedMasterBelow"]);
}

TEST(LayoutBookProjectFileTest, MalformedMembersAreRefusedWithTheReason)
{
    const Json sample = HostModel::ProjectToJson(HostModel::SampleProject());
    const std::string unknown = "11111111-2222-3333-4444-555555555555";
    // Returns the GUID by value, so a case can assign it into the same document it was read from.
    const auto floorPlan = [](const Json& p) { return p["databases"][0]["guid"]; };
    struct Case {
        const char* what;
        std::function<void(Json&)> change;
        // Messages count from one while the JSON indexes from zero: a change to layouts[1] is
        // reported as Layout settings 2. Navigator items 18 and 19 are places in the sample's
        // list, so adding an item before them there changes the expected texts.
        const char* message;
    };
    const Case cases[] = {
        {"a parent in another map", [](Json& p) { ItemNamed(p, "A-101 Solar Access")["parent"] = ItemNamed(p, "Ground Floor")["guid"]; },
         "Navigator item 19 has a parent that is no item of its map."},
        {"items that hold each other",
         [](Json& p) { ItemNamed(p, "Harbour Lane Layout Book")["parent"] = ItemNamed(p, "A-101 Solar Access")["guid"]; },
         "Navigator item 18 is among its own parents."},
        {"settings of the floor plan", [&](Json& p) { p["layoutBook"]["layouts"][0]["database"] = floorPlan(p); },
         "Layout settings 1 names no layout or master layout of the project."},
        {"a master that is a layout",
         [](Json& p) { p["layoutBook"]["layouts"][1]["master"] = p["layoutBook"]["layouts"][2]["database"]; },
         "Layout settings 2 names a master that is no master layout of the project, or is no layout."},
        {"a custom field twice",
         [&](Json& p) { p["layoutBook"]["layouts"][0]["customData"] = {{{"key", unknown}, {"value", "a"}}, {{"key", unknown}, {"value", "b"}}}; },
         "Layout settings 1 has a member of the wrong kind, custom data of repeated or no keys, or a size or margin that is not usable."},
        {"no size", [](Json& p) { p["layoutBook"]["layouts"][0]["verticalSize"] = 0; },
         "Layout settings 1 has a member of the wrong kind, custom data of repeated or no keys, or a size or margin that is not usable."},
        {"a subset of a layout item",
         [](Json& p) { p["layoutBook"]["subsets"] = {{{"navigatorItem", ItemNamed(p, "A-101 Solar Access")["guid"]}}}; },
         "Subset 1 names no subset item of the navigator, repeats one, or has a member that is not usable."},
        {"a numbering style the host lacks", [](Json& p) { p["layoutBook"]["subsetDefaults"]["numberingStyle"] = 9; },
         "The Layout Book's \"subsetDefaults\" has a member that is not usable."},
        {"a custom field defined twice",
         [](Json& p) { p["layoutBook"]["customScheme"].push_back({{"key", p["layoutBook"]["customScheme"][0]["key"]}, {"name", "Again"}}); },
         "The Layout Book's \"customScheme\" must list fields of distinct GUID \"key\" and a \"name\" text."},
        {"a fixed flag of the floor plan", [&](Json& p) { p["layoutBook"]["fixedMasterBelow"] = {floorPlan(p)}; },
         "The Layout Book's \"fixedMasterBelow\" must list distinct layout or master layout databases."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy keeps one case's change out of the next, so the refusal comes from this
        // change alone.
        Json document = sample;
        c.change(document);
        EXPECT_EQ(ProjectFileRefusal(document), c.message);
    }
}

}  // namespace
}  // namespace HostTests
