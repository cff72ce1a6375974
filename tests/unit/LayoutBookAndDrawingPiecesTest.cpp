// The pieces of the Layout Book and Drawing commands: the fixed text buffers cut at their
// limits without splitting a character, and the memory a command gets from the host (the custom
// data table of a layout settings read, the clip polygon of a Drawing's memo) given back on
// every path.

#include "AddOnWithHost.hpp"

#include "Vexal/Commands/NavigatorCommands.hpp"
#include "Vexal/Framework/TextBufferReaders.hpp"

#include "GSRoot/MemoryHandles.hpp"
#include "HostOperations.hpp"
#include "model/Project.hpp"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Takes the units before the first null. A buffer without one is taken whole, so a missing
// terminator shows up as a text of N units rather than as a read past the array.
template <std::size_t N>
std::u16string BufferText(const char16_t (&buffer)[N])
{
    return std::u16string(buffer, std::find(std::begin(buffer), std::end(buffer), u'\0'));
}

TEST(LayoutBookTextBuffersTest, SubsetTextsKeepAtMost127UnitsAndNeverHalfACharacter)
{
    const std::u16string clef = u"\U0001D11E";  // two UTF-16 units
    struct Case {
        std::u16string text;
        std::u16string stored;
    };
    // The last two rows put the clef across the limit and just inside it. 126 letters and the clef
    // make 128 units, and a cut at 127 would leave half the pair, so 126 are kept. 125 letters and
    // the clef fill the 127 exactly, and the "b" goes.
    const Case cases[] = {
        {u"Sun", u"Sun"},
        {std::u16string(127, u'a'), std::u16string(127, u'a')},
        {std::u16string(128, u'a'), std::u16string(127, u'a')},
        {std::u16string(400, u'a'), std::u16string(127, u'a')},
        {std::u16string(126, u'a') + clef, std::u16string(126, u'a')},
        {std::u16string(125, u'a') + clef + u"b", std::u16string(125, u'a') + clef},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        API_UniCharBuffer128 buffer;
        // With the filler in place, a terminator found later was written by the reader and was not
        // there by chance.
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        EXPECT_TRUE(GetStringFieldAsUniCharBuffer128(GS::ObjectState("name", GS::UniString(c.text)), "name", buffer));
        EXPECT_EQ(BufferText(buffer), c.stored);
        EXPECT_EQ(buffer[127], u'\0');
    }
    // A field that is no string and a field that is absent both return false and leave the buffer
    // alone, so a value the caller put there beforehand stays.
    API_UniCharBuffer128 untouched;
    std::fill(std::begin(untouched), std::end(untouched), u'#');
    EXPECT_FALSE(GetStringFieldAsUniCharBuffer128(GS::ObjectState("name", 5), "name", untouched));
    EXPECT_FALSE(GetStringFieldAsUniCharBuffer128(GS::ObjectState(), "name", untouched));
    EXPECT_TRUE(std::all_of(std::begin(untouched), std::end(untouched), [](char16_t unit) { return unit == u'#'; }));
}

TEST(LayoutBookTextBuffersTest, LayoutNumbersKeepAtMost255BytesOfWholeCharacters)
{
    struct Case {
        std::string utf8;
        std::string stored;
    };
    // The limit counts bytes here. 254 letters and a two-byte character make 256, so the character
    // goes whole and 254 bytes stay; after 253 letters it fits at 255. A four-byte character after
    // 253 letters would need 257.
    const Case cases[] = {
        {"A-101", "A-101"},
        {std::string(255, 'n'), std::string(255, 'n')},
        {std::string(256, 'n'), std::string(255, 'n')},
        {std::string(254, 'n') + "\xC3\xA9", std::string(254, 'n')},
        {std::string(253, 'n') + "\xC3\xA9", std::string(253, 'n') + "\xC3\xA9"},
        {std::string(253, 'n') + "\xF0\x9F\x98\x80", std::string(253, 'n')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8.size());
        char buffer[256];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_TRUE(GetStringFieldAsCharBuffer256(GS::ObjectState("customLayoutNumber", c.utf8.c_str()), "customLayoutNumber", buffer));
        // The comparison reads up to the first null, so it also depends on the reader having ended
        // the text within the 256 bytes.
        EXPECT_EQ(std::string(buffer), c.stored);
    }
}

class LayoutBookMemoryTest : public AddOnWithHostTest {
protected:
    // Runs a command on a request that holds the items under the given list member. The command is
    // made anew for each call, so no state of a command object carries over between cases.
    template <typename Command>
    GS::ObjectState Run(const char* listMember, const GS::Array<GS::ObjectState>& items)
    {
        GS::ProcessControl processControl;
        return Command().Execute(GS::ObjectState(listMember, items), processControl);
    }

    // The name must be one of the host project's databases, as the result of the search is
    // dereferenced as it is. The reference points into the project, so the tests copy the guid at
    // once, before a command runs.
    const HostModel::Database& DatabaseNamed(const std::string& name)
    {
        const auto& databases = host->project.databases;
        return *std::find_if(databases.begin(), databases.end(), [&name](const HostModel::Database& d) { return d.name == name; });
    }

    const HostModel::NavigatorItem& ItemNamed(const std::string& name)
    {
        const auto& items = host->project.navigator.items;
        return *std::find_if(items.begin(), items.end(), [&name](const HostModel::NavigatorItem& i) { return i.name == name; });
    }

    static GS::ObjectState Id(const API_Guid& guid) { return GS::ObjectState("guid", APIGuidToString(guid)); }
};

TEST_F(LayoutBookMemoryTest, ASettingsReadHandsOutATableTheCallerFrees)
{
    const API_Guid layout = DatabaseNamed("A-101 Solar Access").guid;
    // The counts are compared with a start value and not with zero, since other pointers may be
    // alive already.
    const Int64 pointers = BMGetLivePtrCount();
    API_LayoutInfo settings;
    ZeroFill(settings);
    ASSERT_EQ(HostLayoutSettingsGet(&settings, &layout), NoError);
    ASSERT_NE(settings.customData, nullptr);
    EXPECT_EQ(settings.customData->GetSize(), 1u);
    EXPECT_EQ(BMGetLivePtrCount(), pointers + 1);
    // The call frees the table and also clears the caller's pointer, so the settings do not keep
    // an address that is no longer valid.
    DeleteLayoutCustomData(settings.customData);
    EXPECT_EQ(settings.customData, nullptr);
    EXPECT_EQ(BMGetLivePtrCount(), pointers);
}

TEST_F(LayoutBookMemoryTest, NoCustomDataTableOutlivesCreateLayout)
{
    const API_Guid masterItem = ItemNamed("A2 Landscape Master").guid;
    struct Case {
        const char* what;
        GS::ObjectState item;
        // HostOpId::Count names no operation and stands for a case without a fault.
        HostOpId failing;
    };
    const Case cases[] = {
        {"master by name", GS::ObjectState("masterLayoutName", "A2 Landscape Master", "layoutName", "L1"), HostOpId::Count},
        {"master by item", GS::ObjectState("masterNavigatorItemId", Id(masterItem), "layoutName", "L2"), HostOpId::Count},
        {"master made", GS::ObjectState("masterLayoutName", "New Master", "layoutName", "L3"), HostOpId::Count},
        {"layout refused", GS::ObjectState("masterLayoutName", "A2 Landscape Master", "layoutName", "L4"), HostOpId::HostLayoutCreate},
        {"settings read refused", GS::ObjectState("masterLayoutName", "A2 Landscape Master", "layoutName", "L5"),
         HostOpId::HostLayoutSettingsGet},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.failing != HostOpId::Count)
            host->faults.Fail(c.failing, APIERR_GENERAL, 0, 1);
        // Passing true empties the log, so the count of settings reads below covers this case
        // alone.
        host->logs.Calls(true);
        const Int64 pointers = BMGetLivePtrCount();
        Run<CreateLayoutCommand>("layoutsData", {c.item});
        // One read in each case, also where the layout is refused, shows that the command got as
        // far as asking for a table. Without this check a case that stopped early would pass the
        // pointer count with nothing to free.
        EXPECT_EQ(CallsOf("HostLayoutSettingsGet"), 1u);
        EXPECT_EQ(BMGetLivePtrCount(), pointers);
        // A fault that was not met must not carry over into the next case.
        host->faults.Clear();
    }
}

// Each path of the settings commands gives back the table a read handed out and the one a write
// was given: read, changed by key and by name, refused at the scheme, at the read, at the write,
// at the read-back, and refused for a key that is no GUID.
TEST_F(LayoutBookMemoryTest, NoCustomDataTableOutlivesTheSettingsCommands)
{
    const API_Guid layout = DatabaseNamed("A-101 Solar Access").guid;
    const GS::ObjectState byName("customSchemeName", "Checked By", "customSchemeValue", "R. Ortiz");
    const GS::ObjectState byKey("customSchemeKey", "3C0D52A8-6F1B-4E27-9A45-D81E2B7C90F4", "customSchemeValue", "R. Ortiz");
    const GS::ObjectState noGuid("customSchemeKey", "Checked By", "customSchemeValue", "R. Ortiz");
    struct Case {
        const char* what;
        GS::Array<GS::ObjectState> customData;
        HostOpId failing;
        // The number of calls let through before the fault. With 0 the first settings read fails;
        // with 1 it passes and the second one, the read-back after the write, fails.
        Int32 skip;
    };
    const Case cases[] = {
        {"written", {byName, byKey}, HostOpId::Count, 0},
        {"scheme refused", {byName}, HostOpId::HostLayoutBookCustomSchemeGet, 0},
        {"read refused", {byKey}, HostOpId::HostLayoutSettingsGet, 0},
        {"write refused", {byKey}, HostOpId::HostLayoutSettingsSet, 0},
        {"read-back refused", {byKey}, HostOpId::HostLayoutSettingsGet, 1},
        {"key no GUID", {byKey, noGuid}, HostOpId::Count, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.failing != HostOpId::Count)
            host->faults.Fail(c.failing, APIERR_GENERAL, c.skip, 1);
        // Taken anew in each case, so a leaked table is charged to the case that leaked it and not
        // to the ones after it.
        const Int64 pointers = BMGetLivePtrCount();
        Run<SetLayoutSettingsCommand>("layoutsData", {GS::ObjectState("layoutDatabaseId", Id(layout), "showMasterBelow", false,
                                                                      "customData", c.customData)});
        EXPECT_EQ(BMGetLivePtrCount(), pointers);
        host->faults.Clear();
    }
    for (HostOpId failing : {HostOpId::Count, HostOpId::HostLayoutBookCustomSchemeGet}) {
        if (failing != HostOpId::Count)
            host->faults.Fail(failing, APIERR_GENERAL, 0, 1);
        const Int64 pointers = BMGetLivePtrCount();
        Run<GetLayoutSettingsCommand>("layoutDatabaseIds", {GS::ObjectState("databaseId", Id(layout))});
        EXPECT_EQ(BMGetLivePtrCount(), pointers);
        host->faults.Clear();
    }
}

TEST_F(LayoutBookMemoryTest, NoClipPolygonOutlivesTheDrawingCommands)
{
    const API_Guid layout = DatabaseNamed("A-101 Solar Access").guid;
    const API_Guid view = ItemNamed("North Elevation").guid;
    host->project.currentDatabase = layout;
    const GS::Array<GS::ObjectState> clip{GS::ObjectState("x", 0, "y", 0), GS::ObjectState("x", 1, "y", 0), GS::ObjectState("x", 1, "y", 1)};
    const GS::ObjectState drawing("navigatorItemId", Id(view), "name", "N", "position", GS::ObjectState("x", 0.1, "y", 0.1), "clipPolygon",
                                  clip, "layoutDatabaseId", Id(layout));
    struct Case {
        const char* what;
        HostOpId failing;
    };
    for (const Case& c : {Case{"created", HostOpId::Count}, Case{"creation refused", HostOpId::HostElementCreate},
                          Case{"defaults refused", HostOpId::HostElementDefaultsGet}}) {
        SCOPED_TRACE(c.what);
        if (c.failing != HostOpId::Count)
            host->faults.Fail(c.failing, APIERR_GENERAL, 0, 1);
        // Handles are counted here and not pointers, because the memo's polygon data is held in
        // handles.
        const Int64 handles = BMGetLiveHandleCount();
        Run<CreateDrawingsCommand>("drawingsData", {drawing});
        EXPECT_EQ(BMGetLiveHandleCount(), handles);
        host->faults.Clear();
    }

    // A relink reads the old Drawing's clip polygon from its memo and writes it into the new one.
    const auto elements = host->project.elements.All();
    // The old Drawing has to be one that is cut with its frame: without a clip polygon in its memo
    // the relink would have no such memory to give back.
    const auto clipped = std::find_if(elements.begin(), elements.end(), [&layout](const HostModel::Element& e) {
        return e.record.header.typeID == API_DrawingID && e.record.drawing.isCutWithFrame && e.database == layout;
    });
    ASSERT_NE(clipped, elements.end());
    const API_Guid old = clipped->record.header.guid;
    // The success comes last because it replaces the old Drawing, whose guid the two refused cases
    // before it still need.
    for (const Case& c : {Case{"creation refused", HostOpId::HostElementCreate}, Case{"deletion refused", HostOpId::HostElementsDelete},
                          Case{"relinked", HostOpId::Count}}) {
        SCOPED_TRACE(c.what);
        if (c.failing != HostOpId::Count)
            host->faults.Fail(c.failing, APIERR_GENERAL, 0, 1);
        host->logs.Calls(true);
        const Int64 handles = BMGetLiveHandleCount();
        Run<ChangeDrawingLinkCommand>("drawingsWithNewLinks",
                                      {GS::ObjectState("elementId", Id(old), "navigatorItemId", Id(view), "layoutDatabaseId", Id(layout))});
        // The memo read is what hands out the clip polygon, so one call in each case shows that
        // there was something to release.
        EXPECT_EQ(CallsOf("HostElementMemoGet"), 1u);
        EXPECT_EQ(BMGetLiveHandleCount(), handles);
        host->faults.Clear();
    }
}

}  // namespace
