/*
 * Starts from the first registered palette: its identifier finds the live dialog-kit palette, and
 * its callback takes the messages. The check mark comes separately, from the flags of the
 * palette's menu item. Nothing is kept between calls, so each one looks the state up anew.
 */
#include "loader/PaletteControl.hpp"

namespace DevHost {

const PaletteEntry* RegisteredPalette(Host& host)
{
    return host.registries.palettes.empty() ? nullptr : &host.registries.palettes.front();
}

DG::Palette* LivePalette(Host& host)
{
    const PaletteEntry* entry = RegisteredPalette(host);
    return entry != nullptr ? DG::FindPalette(APIGuid2GSGuid(entry->guid)) : nullptr;
}

PaletteState GetPaletteState(Host& host)
{
    PaletteState state;
    if (const DG::Palette* palette = LivePalette(host); palette != nullptr) {
        state.exists = true;
        state.visible = palette->IsVisible();
    }
    // Item numbers count from 1, so item 1 is itemFlags[0] and needs at least one entry. Without
    // the menu, checked stays false.
    if (const MenuEntry* menu = host.registries.FindMenu(kPaletteMenuItem.menuResID);
        menu != nullptr && static_cast<std::size_t>(kPaletteMenuItem.itemIndex) <= menu->itemFlags.size())
        state.checked = (menu->itemFlags[static_cast<std::size_t>(kPaletteMenuItem.itemIndex - 1)] & API_MenuItemChecked) != 0;
    return state;
}

GSErrCode SendPaletteMessage(Host& host, Int32 message, UInt8& answer)
{
    const PaletteEntry* entry = RegisteredPalette(host);
    if (entry == nullptr)
        return APIERR_NOTFOUND;
    return entry->callback(entry->referenceId, message, &answer);
}

}  // namespace DevHost
