/*
 * Reacts to the add-on's menu items by the resource id of the chosen item, and keeps the palette
 * item's check mark. An unknown id or a null parameter is passed over without an error.
 */
#include "Src/Launcher/MenuCommands.hpp"

#include "HostOperations.hpp"
#include "Src/Launcher/StudyAppLauncher.hpp"
#include "Src/Palette/OmbravoPalette.hpp"

GSErrCode MenuCommandHandler(const API_MenuParams* menuParams)
{
    if (menuParams == nullptr)
        return NoError;
    switch (menuParams->menuItemRef.menuResID) {
        case kStudyMenuResId:
            LaunchStudyApp(GS::UniString());
            break;
        case kPaletteMenuResId:
            // HasPalette has to come first, as it guards the use of PaletteHolder. A palette that
            // exists but is hidden falls through to the second branch and is shown.
            if (HasPalette() && PaletteHolder->IsVisible()) {
                HidePalette(*PaletteHolder);
            } else if (OmbravoPalette* palette = GetPalette(); palette != nullptr) {
                ShowPalette(*palette);
            }
            break;
        default:
            break;
    }
    return NoError;
}

void SetPaletteMenuCheck(bool checked)
{
    const API_MenuItemRef item{kPaletteMenuResId, 1};
    UInt32 flags = 0;
    HostMenuItemFlagsGet(&item, &flags);
    if (checked)
        flags |= API_MenuItemChecked;
    else
        flags &= ~API_MenuItemChecked;
    HostMenuItemFlagsSet(&item, &flags);
}
