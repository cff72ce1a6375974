// The development host's favourites as the applying commands read them, and elements changed from
// a template: each read fills the record's parts anew, and a template change takes settings only,
// never where an element stands or how large it is.

#include "AddOnWithHost.hpp"

#include "HostOperations.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// Runs the host's operations on the fixture's project and compares what is read before and after a
// call. The favourites test uses one record for two reads, so that leftovers of the first would
// show in the second. The template test reads an element, turns a copy of it into a template,
// applies that and reads the element again. Such a change must run inside an undo step, which the
// fixture's helper opens; the same call outside one is refused.
constexpr const char* kColumn = "FFF31E78-028A-5F10-8E34-4DCB050D19BE";
constexpr const char* kObject = "55F70C06-3970-5A26-9B71-5F16C7C1217D";
constexpr const char* kExternalWalls = "5F0C1A20-0000-4000-8000-000000000003";

class HostFavoritesTest : public AddOnWithHostTest {
protected:
    // The code returned by the work comes back as the result of the run, so a test can expect a
    // failure such as APIERR_NOTFOUND as well as success.
    GSErrCode InUndoStep(const std::function<GSErrCode()>& work)
    {
        const GS::UniString title("Test step");
        const API_UndoableCommandBody body = work;
        return HostUndoableCommandRun(&title, &body);
    }

    // Looks the element up by its identifier alone. A failed read is recorded but does not end the
    // test, and the record comes back as the call left it.
    API_Element Read(const char* guid)
    {
        API_Element element;
        ZeroFill(element);
        element.header.guid = APIGuidFromString(guid);
        EXPECT_EQ(HostElementGet(&element, 0), NoError);
        return element;
    }
};

TEST_F(HostFavoritesTest, EachReadReplacesThePartsTheRecordHeld)
{
    FavoriteRecord favorite;
    ZeroFill(favorite.element);
    favorite.properties.emplace();
    // A stale entry: if the read added to the list instead of replacing it, the count below would
    // be 2 and not 1.
    favorite.properties->PushNew();
    favorite.classifications.emplace();
    favorite.classifications->Push(API_ClassificationPair{});
    favorite.elemCategoryValues.emplace();
    favorite.elemCategoryValues->Push(API_ElemCategoryValue{});
    favorite.folder.emplace();
    favorite.folder->Push(GS::UniString("Old"));
    favorite.subElements.emplace();
    favorite.subElements->PushNew();

    favorite.name = GS::UniString("Fire-rated external wall");
    ASSERT_EQ(HostFavoriteGet(&favorite), NoError);
    EXPECT_EQ(favorite.element.header.typeID, API_WallID);
    ASSERT_EQ(favorite.classifications->GetSize(), 1u);
    EXPECT_EQ((*favorite.classifications)[0].item, APIGuidFromString(kExternalWalls));
    EXPECT_EQ(favorite.properties->GetSize(), 1u);
    EXPECT_EQ(favorite.elemCategoryValues->GetSize(), 1u);
    ASSERT_EQ(favorite.folder->GetSize(), 1u);
    EXPECT_EQ((*favorite.folder)[0].ToUtf8(), "Walls");
    EXPECT_TRUE(favorite.subElements->IsEmpty());  // a wall has no marker

    // A favourite without settings of its own leaves nothing of the one read before.
    favorite.name = GS::UniString("Ground slab");
    ASSERT_EQ(HostFavoriteGet(&favorite), NoError);
    EXPECT_EQ(favorite.element.header.typeID, API_SlabID);
    EXPECT_TRUE(favorite.properties->IsEmpty());
    EXPECT_TRUE(favorite.elemCategoryValues->IsEmpty());
    EXPECT_TRUE(favorite.folder->IsEmpty());
    // The slab has one classification, as the wall had, so a read that appended would give 2 here.
    EXPECT_EQ(favorite.classifications->GetSize(), 1u);
}

TEST_F(HostFavoritesTest, ATemplateChangeTakesSettingsAndKeepsPositionStoryAndSize)
{
    API_Element mask;
    // With every bit set the mask selects every field, so what stays unchanged below is held back
    // by the call itself and not by the mask.
    std::memset(&mask, 0xFF, sizeof(mask));
    const struct {
        const char* guid;
        std::function<void(API_Element&)> moveAndResize;
        std::function<bool(const API_Element&, const API_Element&)> sameGeometry;
    } cases[] = {
        {kColumn,
         [](API_Element& e) {
             // These have to differ from the element's own values, or the comparison afterwards
             // would prove nothing.
             e.column.origoPos = API_Coord{40.0, 40.0};
             e.column.height = 9.0;
             e.column.bottomOffset = 1.0;
         },
         [](const API_Element& a, const API_Element& b) {
             // The comparison is exact on purpose: the doubles must come back untouched, not
             // merely close.
             return a.column.origoPos.x == b.column.origoPos.x && a.column.origoPos.y == b.column.origoPos.y &&
                    a.column.height == b.column.height && a.column.bottomOffset == b.column.bottomOffset;
         }},
        {kObject,
         [](API_Element& e) {
             e.object.pos = API_Coord{40.0, 40.0};
             e.object.level = 2.0;
             e.object.angle = 1.0;
         },
         [](const API_Element& a, const API_Element& b) {
             return a.object.pos.x == b.object.pos.x && a.object.pos.y == b.object.pos.y && a.object.level == b.object.level &&
                    a.object.angle == b.object.angle;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.guid);
        const API_Element before = Read(c.guid);
        API_Element templateElement = before;
        templateElement.header.guid = APINULLGuid;
        templateElement.header.floorInd = 3;
        // Unlike the story set above, the layer is a setting and has to arrive, which shows that
        // the change took place at all.
        templateElement.header.layer = 2;
        c.moveAndResize(templateElement);
        const GS::Array<API_Guid> targets = {before.header.guid};
        EXPECT_EQ(HostElementsChangeFromTemplate(&targets, &templateElement, nullptr, &mask), APIERR_REFUSEDCMD);
        ASSERT_EQ(InUndoStep([&] { return HostElementsChangeFromTemplate(&targets, &templateElement, nullptr, &mask); }), NoError);
        const API_Element after = Read(c.guid);
        EXPECT_EQ(after.header.layer, 2);
        EXPECT_EQ(after.header.floorInd, before.header.floorInd);
        EXPECT_TRUE(c.sameGeometry(after, before));
    }

    // A template of another type changes nothing.
    API_Element wall = Read(kColumn);
    // Only the type differs from the target, and that alone is enough for APIERR_NOTFOUND.
    wall.header.typeID = API_WallID;
    const GS::Array<API_Guid> column = {APIGuidFromString(kColumn)};
    EXPECT_EQ(InUndoStep([&] { return HostElementsChangeFromTemplate(&column, &wall, nullptr, &mask); }), APIERR_NOTFOUND);
}

}  // namespace
