#pragma once

// The host's side of the add-on's palette: the messages it sends through the registered
// control callback, and what it sees of the live palette (through the dialog kit, which both
// sides share) and of the palette's menu item.

#include "Host.hpp"

#include "DG/Panel.hpp"

namespace DevHost {

// The add-on's menu item that shows and hides its palette.
inline constexpr API_MenuItemRef kPaletteMenuItem{32501, 1};

struct PaletteState {
    bool exists = false;
    bool visible = false;
    bool checked = false;  // the check mark of kPaletteMenuItem
};

// The first palette the add-on registered, nullptr when none.
const PaletteEntry* RegisteredPalette(Host& host);
// The live dialog-kit palette of the registered palette's identifier, nullptr when not made.
DG::Palette* LivePalette(Host& host);
PaletteState GetPaletteState(Host& host);

// Sends a message to the registered palette's control callback; APIERR_NOTFOUND when the
// add-on registered no palette.
GSErrCode SendPaletteMessage(Host& host, Int32 message, UInt8& answer);

}  // namespace DevHost
