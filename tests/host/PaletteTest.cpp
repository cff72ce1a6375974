// The palette as the host sees it: its control callback's messages, the palette menu item,
// the close box, its resources, the launcher's reports, and its end at unload.

#include "HostTestSupport.hpp"
#include "TestPlatform.hpp"

#include "DG/Button.hpp"
#include "DG/DialogResource.hpp"
#include "RS/Resources.hpp"
#include "loader/PaletteControl.hpp"

#include <filesystem>

namespace HostTests {
namespace {

// Drives the add-on's palette through the ways the host and user reach it: messages to the control
// callback, the menu handler, the close box and button clicks. Afterwards the tests read back
// whether it exists, is visible and has its menu item checked. The helpers all work on the
// fixture's current host, so after NewHost they speak of a different palette, and LoadAddOn has to
// run again before any message or menu choice. The icon test stands apart and reads the add-on's
// resources without a host.
class PaletteTest : public HostTest {
protected:
    // The byte the callback writes, 0xFF when it writes nothing.
    UInt8 Message(Int32 message)
    {
        // Visibility is answered with 0 or 1, so this start value shows whether the callback wrote
        // at all.
        UInt8 answer = 0xFF;
        // Checked for every message sent, so numbers the palette does not act on must return
        // NoError too.
        EXPECT_EQ(DevHost::SendPaletteMessage(*host, message, answer), NoError) << message;
        return answer;
    }

    // A fresh host for the next case of a table; one host lives in a process at a time.
    void NewHost()
    {
        // The old host has to go first: in a plain assignment the new one would be constructed
        // while the old one still lived.
        host.reset();
        host = std::make_unique<DevHost::Host>(options);
        // SetUp does not run again for a host made here, so call recording is switched on by hand.
        host->logs.RecordCalls(true);
    }

    DevHost::PaletteState State() { return DevHost::GetPaletteState(*host); }
    DG::Palette* Live() { return DevHost::LivePalette(*host); }

    // Calls the registered handler as a menu choice would. If the menu is not registered, the
    // error code makes a caller that expects NoError fail without a null entry being followed.
    GSErrCode ChooseMenu(Int16 menu, Int16 item = 1)
    {
        const DevHost::MenuEntry* entry = host->registries.FindMenu(menu);
        EXPECT_NE(entry, nullptr);
        API_MenuParams params{};
        params.menuItemRef = {menu, item};
        return entry != nullptr ? entry->handler(&params) : APIERR_GENERAL;
    }

    // A reference into the host's own menu entry, so tests can plant flags as well as read them.
    // It needs the add-on loaded, since the menu is looked up on each call.
    UInt32& PaletteItemFlags() { return host->registries.FindMenu(32501)->itemFlags[0]; }

    // Takes no separate value for the check mark: it is expected to equal the visibility in every
    // state.
    static void ExpectState(const DevHost::PaletteState& state, bool exists, bool visible, const char* when)
    {
        EXPECT_EQ(state.exists, exists) << when;
        EXPECT_EQ(state.visible, visible) << when;
        EXPECT_EQ(state.checked, visible) << when << ": the check mark follows the palette";
    }
};

TEST_F(PaletteTest, OnlyOpenMakesThePalette)
{
    LoadAddOn();
    // Drops what loading recorded, so the later look for flag changes sees only those caused by
    // the messages.
    host->logs.Calls(true);
    EXPECT_EQ(Message(API_PaletteMessage_IsVisible), 0) << "asked before any palette: not visible";
    // Named messages and bare numbers alike are sent while no palette exists; none of them may
    // create one or write an answer.
    for (Int32 message : {API_PaletteMessage_CloseForWork, API_PaletteMessage_HideForWork, API_PaletteMessage_ShowAfterWork, 0, 4,
                          5, 8, -1})
        EXPECT_EQ(Message(message), 0xFF) << message << " answers nothing";
    ExpectState(State(), false, false, "after every message but open");
    EXPECT_TRUE(Calls("HostMenuItemFlagsSet").empty()) << "the check mark was not touched";

    EXPECT_EQ(Message(API_PaletteMessage_Open), 0xFF);
    ExpectState(State(), true, true, "after open");
    EXPECT_EQ(Live()->GetShowReference(), 0x8000);
    EXPECT_EQ(Message(API_PaletteMessage_IsVisible), 1);
    DG::Palette* first = Live();
    Message(API_PaletteMessage_Open);
    // Comparing addresses shows that the palette was not destroyed and made anew.
    EXPECT_EQ(Live(), first) << "a second open shows the same palette";
}

TEST_F(PaletteTest, HideForWorkThenShowAfterWorkRestoresThePalette)
{
    LoadAddOn();
    Message(API_PaletteMessage_Open);
    Message(API_PaletteMessage_HideForWork);
    ExpectState(State(), true, false, "after hide for work");
    EXPECT_EQ(Message(API_PaletteMessage_IsVisible), 0);
    // Hiding is not counted: after two hides, the single show below must bring the palette back.
    Message(API_PaletteMessage_HideForWork);
    ExpectState(State(), true, false, "after a second hide for work");
    Message(API_PaletteMessage_ShowAfterWork);
    ExpectState(State(), true, true, "after show after work");
    // Showing must not act as a toggle, so a repeat leaves the palette visible.
    Message(API_PaletteMessage_ShowAfterWork);
    ExpectState(State(), true, true, "after a second show after work");
}

TEST_F(PaletteTest, CloseForWorkHidesWhetherVisibleOrNot)
{
    for (const bool visibleBefore : {true, false}) {
        // Each pass needs a palette with no past, or the second would start from what the first
        // left behind.
        NewHost();
        LoadAddOn();
        Message(API_PaletteMessage_Open);
        if (!visibleBefore)
            Message(API_PaletteMessage_HideForWork);
        // A check mark left over from elsewhere is cleared too.
        PaletteItemFlags() |= API_MenuItemChecked;
        // Despite its name the message keeps the palette: it still exists afterwards and is merely
        // hidden.
        Message(API_PaletteMessage_CloseForWork);
        ExpectState(State(), true, false, visibleBefore ? "closed while visible" : "closed while hidden");
    }
}

TEST_F(PaletteTest, PaletteMenuItemTogglesThePaletteWithItsCheckMark)
{
    LoadAddOn();
    // No open message came before, so the first choice has to create the palette as well as show
    // it.
    EXPECT_EQ(ChooseMenu(32501), NoError);
    ExpectState(State(), true, true, "first choice");
    DG::Palette* palette = Live();
    EXPECT_EQ(ChooseMenu(32501, 7), NoError) << "the item index is not examined";
    ExpectState(State(), true, false, "second choice");
    EXPECT_EQ(ChooseMenu(32501), NoError);
    ExpectState(State(), true, true, "third choice");
    // Hiding through the menu keeps the object, so the third choice shows the one made by the
    // first.
    EXPECT_EQ(Live(), palette);
}

TEST_F(PaletteTest, CloseBoxClearsTheCheckMarkAndTheMenuShowsTheSamePaletteAgain)
{
    LoadAddOn();
    ChooseMenu(32501);
    DG::Palette* palette = Live();
    ASSERT_NE(palette, nullptr);
    EXPECT_TRUE(palette->PressCloseBox()) << "the palette accepts its close box";
    // The close box hides without destroying, which is why the menu can bring back the same object
    // below.
    ExpectState(State(), true, false, "after the close box");
    ChooseMenu(32501);
    ExpectState(State(), true, true, "after the menu again");
    EXPECT_EQ(Live(), palette);
}

TEST_F(PaletteTest, CheckMarkLeavesTheItemsOtherFlags)
{
    LoadAddOn();
    // Plain assignment leaves the checked bit clear, so the first choice has to add that bit alone
    // and the second to remove it alone.
    PaletteItemFlags() = API_MenuItemDisabled | 0x100;
    ChooseMenu(32501);
    EXPECT_EQ(PaletteItemFlags(), API_MenuItemDisabled | API_MenuItemChecked | 0x100);
    ChooseMenu(32501);
    EXPECT_EQ(PaletteItemFlags(), API_MenuItemDisabled | 0x100);
}

TEST_F(PaletteTest, PaletteIsMadeFromItsDialogHelpAndIconResources)
{
    LoadAddOn();
    Message(API_PaletteMessage_Open);
    const DG::Palette* palette = Live();
    ASSERT_NE(palette, nullptr);
    EXPECT_TRUE(palette->IsValid());
    EXPECT_EQ(palette->GetTitle().ToUtf8(), "Ombravo");
    EXPECT_EQ(palette->GetWidth(), 224);
    EXPECT_EQ(palette->GetHeight(), 28);
    EXPECT_EQ(palette->GetHelpAnchor().ToUtf8(), "Ombravo_Palette");
    // Stops the test on any other count, since the loop below reads items 1 to 8.
    ASSERT_EQ(palette->GetItemCount(), 8);
    const struct {
        const char* tooltip;
        const char* anchor;
    } buttons[] = {
        {"Open Ombravo", "OpenButton"},
        {"Facade bands (massing stage)", "FacadeButton"},
        {"Apartments, against the ADG", "ApartmentsButton"},
        {"Communal open space", "CommunalButton"},
        {"Shadow diagram", "ShadowButton"},
        {"Sun views", "ViewsButton"},
        {"Site analysis", "SiteButton"},
        {"Reference image over the 3D window", "ReferenceButton"},
    };
    // Dialog items count from 1 and the table from 0, hence the n - 1 in the lookups.
    for (Int16 n = 1; n <= 8; ++n) {
        const DG::Item* item = palette->GetItem(n);
        ASSERT_NE(item, nullptr) << n;
        EXPECT_TRUE(item->IsValid()) << n;
        // The buttons stand edge to edge: the eighth starts at 28 * 7 = 196 and ends at 224, the
        // palette's width.
        EXPECT_EQ(item->GetRect(), (DG::Rect{static_cast<Int16>(28 * (n - 1)), 0, 28, 28})) << n;
        EXPECT_EQ(item->GetTooltipString().ToUtf8(), buttons[n - 1].tooltip);
        EXPECT_EQ(item->GetHelpAnchor().ToUtf8(), buttons[n - 1].anchor);
        const DG::IconInfo icon = item->GetIcon();
        // Gives 32520 for the first button and 32527 for the eighth, the range the icon test below
        // walks through.
        EXPECT_EQ(icon.id, 32519 + n);
        EXPECT_EQ(icon.width, 24u) << n;
        EXPECT_EQ(icon.height, 24u) << n;
        EXPECT_EQ(icon.doubleWidth, 48u) << n;
        EXPECT_EQ(icon.doubleHeight, 48u) << n;
    }
}

// The Archicad 30 build carries a dark-theme variant of every palette icon, at both resolutions and
// of the light one's size; the other builds carry none.
TEST(PaletteIconsTest, OnlyTheArchicad30BuildCarriesDarkThemeIcons)
{
    constexpr bool kDarkThemeIcons = OMBRAVO_HOST_VERSION >= 30;
    const GSResModule module = RSOpenModuleFromFile(kAddOnPath.c_str());
    ASSERT_NE(module, nullptr);
    const struct {
        GSType light;
        GSType dark;
        UInt32 size;
    } resolutions[] = {{MakeFourCharCode("ICN1"), MakeFourCharCode("ICD1"), 24}, {MakeFourCharCode("ICN2"), MakeFourCharCode("ICD2"), 48}};
    for (GSResID id = 32520; id <= 32527; ++id) {
        for (const auto& resolution : resolutions) {
            std::string light;
            std::string dark;
            ASSERT_TRUE(RSGetResourceData(module, resolution.light, id, light)) << id;
            // Compares presence with what the build should have, so a missing dark icon and a
            // stray one both fail.
            ASSERT_EQ(RSGetResourceData(module, resolution.dark, id, dark), kDarkThemeIcons) << id << " " << resolution.size;
            if (!kDarkThemeIcons)
                continue;
            UInt32 width = 0;
            UInt32 height = 0;
            // Measures the image data itself, so a resource filed under the right type but drawn
            // at the wrong size is noticed.
            ASSERT_TRUE(DG::ReadPngSize(dark, width, height)) << id;
            EXPECT_EQ(width, resolution.size) << id;
            EXPECT_EQ(height, resolution.size) << id;
            EXPECT_NE(dark, light) << id << ": the dark icon is a copy of the light one";
        }
    }
    RSCloseModule(module);
}

TEST_F(PaletteTest, UnloadingTheAddOnDestroysItsPalette)
{
    LoadAddOn();
    Message(API_PaletteMessage_Open);
    // Copied while the add-on is loaded, so the lookup after unloading does not depend on the
    // registry.
    const GS::Guid guid = APIGuid2GSGuid(host->registries.palettes[0].guid);
    // Shows that this identifier does find the palette; without that, the null result after
    // unloading would prove nothing.
    ASSERT_NE(DG::FindPalette(guid), nullptr);
    host->UnloadAddOn();
    EXPECT_EQ(DG::FindPalette(guid), nullptr) << "no palette of an unloaded library is left to reach";
}

// The launcher's reports that need no study application: the folder cannot be found, or the
// program is not in it (the add-on under test has no Ombravo.exe beside it).
TEST_F(PaletteTest, LauncherReportsWhatStopsItToTheUser)
{
    // The expected path is derived from the add-on under test, so the case holds wherever the
    // build puts it.
    const std::string folder = std::filesystem::path(kAddOnPath).parent_path().string();
    const std::string missing = "Ombravo: " + TestSupport::NativeSpelling(folder + "/Ombravo.exe") +
                                " is not there. Copy Ombravo.exe into the same folder as the add-on.";
    const std::string nowhere = "Ombravo: could not work out where the add-on is installed.";
    // A refused location and one the host does not offer must end in the same report.
    const struct {
        const char* what;
        bool omitOwnLocation;
        bool failOwnLocation;
        std::string report;
    } cases[] = {
        {"study app missing", false, false, missing},
        {"own location refused", false, true, nowhere},
        {"own location not offered", true, false, nowhere},
    };
    for (const auto& c : cases) {
        NewHost();
        if (c.omitOwnLocation)
            host->OmitOperation(HostOpId::HostOwnLocationGet);
        LoadAddOn();
        // Set after loading, so that no call made during the load can use up the single failure.
        if (c.failOwnLocation)
            host->faults.Fail(HostOpId::HostOwnLocationGet, APIERR_GENERAL, 0, 1);
        Message(API_PaletteMessage_Open);
        // Item 6 is the "Sun views" button; the palette must have been opened first for it to be
        // clickable.
        ASSERT_TRUE(Live()->ClickItem(6)) << c.what;
        const auto reports = host->logs.Reports(false);
        // One click gives exactly one report, and the assertion also guards the access to the
        // first entry.
        ASSERT_EQ(reports.size(), 1u) << c.what;
        EXPECT_EQ(reports[0].text, c.report) << c.what;
        EXPECT_TRUE(reports[0].showToUser) << c.what;
    }
}

TEST_F(PaletteTest, OtherMenusDoNothing)
{
    LoadAddOn();
    // Empties the log, so the check below covers the two handler calls alone.
    host->logs.Calls(true);
    const DevHost::MenuEntry* menu = host->registries.FindMenu(32501);
    API_MenuParams params{};
    // The handler comes from the palette's menu but is told of another one, so it has to examine
    // the reference it receives.
    params.menuItemRef = {1234, 1};
    EXPECT_EQ(menu->handler(&params), NoError);
    EXPECT_EQ(menu->handler(nullptr), NoError);
    EXPECT_TRUE(host->logs.Calls(false).empty());
    // Neither the foreign menu nor the null parameters may bring a palette into being.
    EXPECT_FALSE(State().exists);
}

}  // namespace
}  // namespace HostTests
