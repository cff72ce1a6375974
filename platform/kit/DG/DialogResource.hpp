#pragma once

// The dialog kit's resources: a dialog ("GDLG") names the panel's kind, size and title and
// its items; its help resource ("DHLP", same id) holds the panel's help anchor and, per item, a
// tooltip and a help anchor; icons are PNG files at normal ("ICN1", 96 dpi) and double
// ("ICN2", 192 dpi) resolution.
//
// GDLG data: UInt32 byte count of what follows; UInt16 panel kind (1 = palette), Int16 width,
// Int16 height, UInt16 item count, UInt16 title byte count, the title in UTF-8; then 16 bytes
// per item: UInt16 item kind (1 = icon button), Int16 x, y, width, height, UInt16 0, Int32 icon
// id. DHLP data: a string list as in "STRS" (panel anchor, then tooltip and anchor per item).
// All little-endian.

#include "GSRoot/Definitions.hpp"
#include "GSRoot/UniString.hpp"
#include "RS/Resources.hpp"

#include <vector>

namespace DG {

inline constexpr GSType kDialogResourceType = MakeFourCharCode("GDLG");
inline constexpr GSType kDialogHelpResourceType = MakeFourCharCode("DHLP");
inline constexpr GSType kIconResourceType = MakeFourCharCode("ICN1");
inline constexpr GSType kDoubleResolutionIconResourceType = MakeFourCharCode("ICN2");

enum class PanelKind : UInt16 { Unknown = 0, Palette = 1 };
enum class ItemKind : UInt16 { Unknown = 0, IconButton = 1 };

struct Rect {
    Int16 x = 0;
    Int16 y = 0;
    Int16 width = 0;
    Int16 height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// An icon as its resources give it: the pixel sizes of both PNG versions, 0 when missing or
// not a PNG.
struct IconInfo {
    Int32 id = 0;
    UInt32 width = 0;
    UInt32 height = 0;
    UInt32 doubleWidth = 0;
    UInt32 doubleHeight = 0;
    bool IsComplete() const { return width != 0 && height != 0 && doubleWidth != 0 && doubleHeight != 0; }
};

struct ItemTemplate {
    ItemKind kind = ItemKind::Unknown;
    Rect rect;
    IconInfo icon;
    GS::UniString tooltip;
    GS::UniString helpAnchor;
};

struct DialogTemplate {
    PanelKind kind = PanelKind::Unknown;
    Int16 width = 0;
    Int16 height = 0;
    GS::UniString title;
    GS::UniString helpAnchor;
    std::vector<ItemTemplate> items;  // item n at index n - 1
};

// Reads dialog `resId` and its help from `dialogModule` and the icons its items name from
// `iconModule`. False (template untouched) when the dialog is missing or malformed; a missing
// help resource or icon leaves those parts empty.
bool ReadDialogTemplate(GSResModule dialogModule, GSResID resId, GSResModule iconModule, DialogTemplate& dialog);

// Pixel size of a PNG image from its header; false when the data is not a PNG.
bool ReadPngSize(const std::string& data, UInt32& width, UInt32& height);

}  // namespace DG
