// The names of navigator maps in requests and of item types in answers.

#include "Vexal/Commands/NavigatorCommands.hpp"

#include <gtest/gtest.h>

namespace {

// The lookup matches the whole text exactly. A lower-case "projectmap", a trailing blank after
// "LayoutBook" and an empty text all give API_PublicViewMap, so a caller cannot tell an unknown
// name from "PublicViewMap" itself.
TEST(NavigatorNamesTest, MapNamesAndEveryOtherTextGiveTheViewMap)
{
    const struct {
        const char* text;
        API_NavigatorMapID map;
    } cases[] = {
        {"ProjectMap", API_ProjectMap},    {"PublicViewMap", API_PublicViewMap}, {"LayoutBook", API_LayoutMap},
        {"PublisherSets", API_PublisherSets}, {"", API_PublicViewMap},         {"projectmap", API_PublicViewMap},
        {"LayoutBook ", API_PublicViewMap},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetNavigatorMapIdFromName(GS::UniString(c.text, CC_UTF8)), c.map) << '"' << c.text << '"';
}

TEST(NavigatorNamesTest, ItemTypeNamesFollowTheirNumbers)
{
    // The type is kept as a plain Int32 and cast only at the call, so the table can also hold -1,
    // 26 and 1000, which must all read as UnknownItem.
    const struct {
        Int32 type;
        const char* name;
    } cases[] = {
        {0, "UndefinedItem"}, {1, "ProjectItem"},   {2, "StoryItem"},         {12, "InfoItem"},      {13, "HelpItem"},
        {14, "LayoutItem"},   {18, "SubSetItem"},   {21, "InteriorElevationItem"}, {23, "DocumentFrom3DItem"},
        {24, "FolderItem"},   {25, "DrawingItem"},  {26, "UnknownItem"},      {-1, "UnknownItem"},   {1000, "UnknownItem"},
    };
    // The name is a C string, so its characters are compared and not its address.
    for (const auto& c : cases)
        EXPECT_STREQ(GetNavigatorItemTypeName(static_cast<API_NavigatorItemTypeID>(c.type)), c.name) << c.type;
}

}  // namespace
