// The headless dialog kit: panels made from dialog resources, items, observers, the user's
// actions and the registry of live palettes.

#include "DG/Button.hpp"
#include "DG/Panel.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Lays a value out low byte first, the byte order the dialog, help and module images here are
// built in: U16(60) gives the bytes 3C 00.
std::string U16(UInt16 v)
{
    // The braces build a string of exactly two characters, so zero bytes stay in; going through a
    // C string would end at the first one.
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}
std::string U32(UInt32 v)
{
    return U16(static_cast<UInt16>(v & 0xFFFF)) + U16(static_cast<UInt16>(v >> 16));
}

// Builds the start of a PNG and no more: the signature, the header chunk's length and name, and
// its 13 bytes of data, 29 bytes in all. There is no checksum and no pixel data, so these images
// suit a reader that wants only the size.
std::string Png(UInt32 width, UInt32 height)
{
    // PNG stores its numbers high byte first, so U32 can't be used here.
    auto bigEndian = [](UInt32 v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
    };
    // The chunk length 13 counts the two four-byte sizes and the five zero bytes after them.
    return std::string("\x89PNG\r\n\x1a\n", 8) + bigEndian(13) + "IHDR" + bigEndian(width) + bigEndian(height) + std::string(5, '\0');
}

// One entry for ResourceModule. `type` is borrowed and must point to at least four characters,
// since exactly four are read from it.
struct Resource {
    const char* type;
    Int32 id;
    std::string data;
};

// A dialog of `kind` with two items: an icon button (icon 7) and an item of an unknown kind.
std::string Dialog(UInt16 kind, const std::string& title)
{
    // The header holds the kind, width 60, height 30, the item count and the title's length in
    // bytes; the title follows without a terminator.
    std::string body = U16(kind) + U16(60) + U16(30) + U16(2) + U16(static_cast<UInt16>(title.size())) + title;
    // Each item takes 16 bytes: kind, left, top, width, height, one more 16-bit field and the
    // 32-bit icon id. The second item starts at left 30, directly beside the first, and together
    // they fill the width of 60.
    body += U16(1) + U16(0) + U16(0) + U16(30) + U16(30) + U16(0) + U32(7);
    body += U16(9) + U16(30) + U16(0) + U16(30) + U16(30) + U16(0) + U32(0);
    // The leading byte count leaves out its own four bytes. For "Test palette" the body is 10 + 12
    // + 32 = 54 bytes and the resource 58.
    return U32(static_cast<UInt32>(body.size())) + body;
}

std::string Help()
{
    // The texts are divided by zero bytes, so the length has to be given. It is the 34 characters
    // written plus the literal's own terminator. The panel's anchor comes first, then the first
    // item's tip and anchor.
    const std::string texts = std::string("PanelAnchor\0First tip\0FirstAnchor\0", 35);
    return U32(static_cast<UInt32>(texts.size())) + texts;
}

// Owns an open resource module for the length of a test. Palettes take the bare handle from Get,
// so this object has to be declared before them and outlive them.
class ResourceModule {
public:
    explicit ResourceModule(const std::vector<Resource>& resources)
    {
        std::string image = "ORSC" + U32(1) + U32(static_cast<UInt32>(resources.size()));
        for (const Resource& r : resources) {
            // The first character goes into the highest byte, so "GDLG" becomes 0x47444C47. The
            // casts to UInt8 keep a character above 127 from spreading its sign over the other
            // bytes.
            const UInt32 type = (UInt32(UInt8(r.type[0])) << 24) | (UInt32(UInt8(r.type[1])) << 16) |
                                (UInt32(UInt8(r.type[2])) << 8) | UInt32(UInt8(r.type[3]));
            image += U32(type) + U32(static_cast<UInt32>(r.id)) +
                     U32(static_cast<UInt32>(r.data.size())) + r.data;
            // Pads the data to a multiple of four, while the size written above stays the unpadded
            // one. 58 bytes get 2 zeros; the outer remainder makes a multiple of four get 0 and
            // not 4.
            image += std::string((4 - r.data.size() % 4) % 4, '\0');
        }
        module_ = RSOpenModuleFromImage(image.data(), static_cast<USize>(image.size()));
    }
    ~ResourceModule() { RSCloseModule(module_); }
    // A copy would close the same handle a second time. StandardModule can still return one by
    // value, because the object is built directly in the caller's variable.
    ResourceModule(const ResourceModule&) = delete;
    ResourceModule& operator=(const ResourceModule&) = delete;
    GSResModule Get() const { return module_; }

private:
    GSResModule module_ = nullptr;
};

const GS::Guid kGuid("{0E1F2A3B-4C5D-4E6F-8091-A2B3C4D5E6F7}");

// The ids have to agree with their users: 100 is the id the palettes open, and 7 is the icon named
// in the dialog's first item. ICN1 holds the icon at normal size and ICN2 at double size.
ResourceModule StandardModule()
{
    return ResourceModule({{"GDLG", 100, Dialog(1, "Test palette")},
                           {"DHLP", 100, Help()},
                           {"ICN1", 7, Png(24, 24)},
                           {"ICN2", 7, Png(48, 48)}});
}

// A palette that observes its panel and its first button and counts what reaches it.
class CountingPalette : public DG::Palette, public DG::PanelObserver, public DG::ButtonItemObserver {
public:
    // The base is built before the members, so the panel has already read its dialog when the two
    // buttons bind to it. Item numbers start at 1.
    CountingPalette(GSResModule module, bool acceptClose) :
        DG::Palette(module, 100, module, kGuid), button(*this, 1), other(*this, 2), acceptClose_(acceptClose)
    {
        // This object is both the panel and its observer; the cast names the base that is handed
        // over as observer.
        Attach(static_cast<DG::PanelObserver&>(*this));
        button.Attach(*this);
    }

    // The answer goes back through `accepted`, and PressCloseBox returns it to the test.
    void PanelCloseRequested(const DG::PanelCloseRequestEvent& ev, bool* accepted) override
    {
        ++closeRequests;
        EXPECT_EQ(ev.GetSource(), this);
        *accepted = acceptClose_;
    }
    void ButtonClicked(const DG::ButtonClickEvent& ev) override
    {
        ++clicks;
        EXPECT_EQ(ev.GetSource(), &button);
    }

    DG::IconButton button;
    DG::IconButton other;  // on the item of the unknown kind
    int clicks = 0;
    int closeRequests = 0;

private:
    bool acceptClose_;
};

TEST(DialogKitTest, PaletteReadsDialogHelpAndIconsFromItsResources)
{
    const ResourceModule module = StandardModule();
    CountingPalette palette(module.Get(), true);
    ASSERT_TRUE(palette.IsValid());
    EXPECT_EQ(palette.GetTitle().ToUtf8(), "Test palette");
    EXPECT_EQ(palette.GetWidth(), 60);
    EXPECT_EQ(palette.GetHeight(), 30);
    EXPECT_EQ(palette.GetItemCount(), 2);
    EXPECT_EQ(palette.GetHelpAnchor().ToUtf8(), "PanelAnchor");

    ASSERT_TRUE(palette.button.IsValid());
    EXPECT_EQ(palette.button.GetRect(), (DG::Rect{0, 0, 30, 30}));
    EXPECT_EQ(palette.button.GetTooltipString().ToUtf8(), "First tip");
    EXPECT_EQ(palette.button.GetHelpAnchor().ToUtf8(), "FirstAnchor");
    // One icon is put together from two resources: the width comes from ICN1 and doubleHeight from
    // ICN2.
    const DG::IconInfo icon = palette.button.GetIcon();
    EXPECT_EQ(icon.id, 7);
    EXPECT_EQ(icon.width, 24u);
    EXPECT_EQ(icon.doubleHeight, 48u);
    EXPECT_TRUE(icon.IsComplete());

    EXPECT_FALSE(palette.other.IsValid()) << "an icon button on an item of another kind";
    // Item 3 is one past the last; binding to it must give an invalid object.
    DG::IconButton beyond(palette, 3);
    EXPECT_FALSE(beyond.IsValid());
}

TEST(DialogKitTest, PaletteOfAMissingOrMalformedDialogIsInvalidAndNeverShown)
{
    // The whole resource is 49 bytes. The first 20 hold the byte count, the header and the title
    // (4 + 10 + 3), then only 3 bytes of the first item.
    const std::string cut = Dialog(1, "Cut").substr(0, 20);
    std::string lying = Dialog(1, "Lying");
    // Raises the byte count from 47 to 63 while 47 bytes follow it. The sum fits in the low byte,
    // so no carry is needed.
    lying[0] = static_cast<char>(lying[0] + 16);
    const struct {
        const char* what;
        std::vector<Resource> resources;
    } cases[] = {
        {"no dialog", {}},
        {"not a palette", {{"GDLG", 100, Dialog(2, "Other")}}},
        {"cut short", {{"GDLG", 100, cut}}},
        {"byte count beyond the data", {{"GDLG", 100, lying}}},
    };
    for (const auto& c : cases) {
        const ResourceModule module(c.resources);
        CountingPalette palette(module.Get(), true);
        EXPECT_FALSE(palette.IsValid()) << c.what;
        EXPECT_FALSE(palette.button.IsValid()) << c.what;
        // Both steps that a valid palette needs are taken, so it can only be the invalid dialog
        // that keeps this one hidden.
        palette.BeginEventProcessing();
        palette.Show();
        EXPECT_FALSE(palette.IsVisible()) << c.what;
    }
}

TEST(DialogKitTest, MissingIconResolutionLeavesTheIconIncomplete)
{
    // ICN2 exists but can't be read as an image, which must not spoil the width taken from ICN1.
    const ResourceModule module({{"GDLG", 100, Dialog(1, "T")}, {"ICN1", 7, Png(24, 24)}, {"ICN2", 7, "not a png"}});
    CountingPalette palette(module.Get(), true);
    ASSERT_TRUE(palette.IsValid());
    EXPECT_EQ(palette.button.GetIcon().width, 24u);
    EXPECT_FALSE(palette.button.GetIcon().IsComplete());
    EXPECT_TRUE(palette.button.GetTooltipString().IsEmpty()) << "no help resource";
}

TEST(DialogKitTest, UserActionsReachObserversOnlyWhileShownAndProcessingEvents)
{
    const ResourceModule module = StandardModule();
    const struct {
        bool shown;
        bool processing;
        bool delivered;
    } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}, {false, false, false}};
    // A new palette for each row starts the counters at zero and carries no state over from the
    // row before.
    for (const auto& c : cases) {
        CountingPalette palette(module.Get(), true);
        if (c.processing)
            palette.BeginEventProcessing();
        if (c.shown)
            palette.Show(0x8000);
        // The return value and the counter are checked apart: one is what the caller learns, the
        // other shows that the observer really ran. The click comes first because an accepted
        // close hides the palette.
        EXPECT_EQ(palette.ClickItem(1), c.delivered);
        EXPECT_EQ(palette.clicks, c.delivered ? 1 : 0);
        EXPECT_EQ(palette.PressCloseBox(), c.delivered);
        EXPECT_EQ(palette.closeRequests, c.delivered ? 1 : 0);
    }
    CountingPalette palette(module.Get(), true);
    palette.BeginEventProcessing();
    palette.Show(0x8000);
    EXPECT_EQ(palette.GetShowReference(), 0x8000);
    EXPECT_FALSE(palette.ClickItem(2)) << "the item's object is not valid";
    EXPECT_FALSE(palette.ClickItem(5)) << "no such item";
    palette.EndEventProcessing();
    EXPECT_FALSE(palette.ClickItem(1));
    EXPECT_EQ(palette.clicks, 0);
}

TEST(DialogKitTest, CloseBoxHidesOnlyWhenAnObserverAccepts)
{
    const ResourceModule module = StandardModule();
    for (const bool accept : {true, false}) {
        CountingPalette palette(module.Get(), accept);
        palette.BeginEventProcessing();
        palette.Show();
        EXPECT_EQ(palette.PressCloseBox(), accept);
        EXPECT_EQ(palette.IsVisible(), !accept);
    }
}

// An observer that goes before what it observes must not be called afterwards (the sanitizer
// build turns a call into a failure).
class LooseObserver : public DG::PanelObserver, public DG::ButtonItemObserver {
public:
    // It would accept if called, so a refused close proves that it was not.
    void PanelCloseRequested(const DG::PanelCloseRequestEvent&, bool* accepted) override { *accepted = true; }
    void ButtonClicked(const DG::ButtonClickEvent&) override { ADD_FAILURE() << "a destroyed observer was called"; }
};

// Has no observers of its own, so the test decides alone who is attached.
class PlainPalette : public DG::Palette {
public:
    explicit PlainPalette(GSResModule module) : DG::Palette(module, 100, module, kGuid) {}
};

TEST(DialogKitTest, ObserversAndItemsMayGoInAnyOrder)
{
    const ResourceModule module = StandardModule();
    PlainPalette palette(module.Get());
    DG::IconButton button(palette, 1);
    {
        // The observer dies at the end of this block while the palette and the button live on, so
        // its end must take it off both lists.
        auto observer = std::make_unique<LooseObserver>();
        palette.Attach(*observer);
        button.Attach(*observer);
        palette.Attach(*observer);  // twice is once
    }
    palette.BeginEventProcessing();
    palette.Show();
    // True means that the click reached a valid item, not that an observer handled it.
    EXPECT_TRUE(palette.ClickItem(1)) << "delivered, to nobody";
    EXPECT_FALSE(palette.PressCloseBox()) << "nobody is left to accept";

    {
        // Now the panel goes first. At the end of the block the observer is destroyed before the
        // item it is attached to, so that detachment must work with the panel already gone.
        auto early = std::make_unique<PlainPalette>(module.Get());
        auto item = std::make_unique<DG::IconButton>(*early, 1);
        LooseObserver observer;
        item->Attach(observer);
        early.reset();
        EXPECT_FALSE(item->IsValid()) << "its panel is gone";
        EXPECT_EQ(item->GetPanel(), nullptr);
    }
}

TEST(DialogKitTest, LivePalettesAreFoundByIdentifierUntilDestroyed)
{
    const ResourceModule module = StandardModule();
    EXPECT_EQ(DG::FindPalette(kGuid), nullptr);
    {
        PlainPalette palette(module.Get());
        // Construction alone registers the palette: it has been neither shown nor set to process
        // events.
        EXPECT_EQ(DG::FindPalette(kGuid), &palette);
        EXPECT_EQ(DG::FindPalette(GS::Guid("{00000000-0000-0000-0000-000000000001}")), nullptr);
    }
    EXPECT_EQ(DG::FindPalette(kGuid), nullptr);
}

}  // namespace
