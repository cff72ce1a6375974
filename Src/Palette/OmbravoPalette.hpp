#pragma once

// The add-on's palette: eight icon buttons in a row, each starting the study application,
// plainly or on one of its studies. Made on first use and kept until the library unloads.

#include "DG/Button.hpp"
#include "DG/Panel.hpp"
#include "Src/Palette/Palette.hpp"

#include <array>

inline constexpr GSResID kPaletteDialogResId = 32510;
// Where Show puts the palette among the host's windows.
inline constexpr UInt16 kPaletteShowReference = 0x8000;

class OmbravoPalette : public DG::Palette, public DG::PanelObserver, public DG::ButtonItemObserver {
public:
    OmbravoPalette();
    ~OmbravoPalette() override;

private:
    void PanelCloseRequested(const DG::PanelCloseRequestEvent& ev, bool* accepted) override;
    void ButtonClicked(const DG::ButtonClickEvent& ev) override;
    std::array<DG::IconButton*, 8> Buttons();

    // Items 1 to 8 of the dialog, in item order (so destroyed from item 8 back).
    DG::IconButton openButton;
    DG::IconButton facadeButton;
    DG::IconButton apartmentsButton;
    DG::IconButton communalButton;
    DG::IconButton shadowButton;
    DG::IconButton viewsButton;
    DG::IconButton siteButton;
    DG::IconButton referenceButton;
};

// Whether the palette has been made.
bool HasPalette();
// The palette, made on the first call; nullptr (and nothing kept) when it cannot be made.
OmbravoPalette* GetPalette();
// Show and hide, with the check mark of the palette's menu item following.
void ShowPalette(OmbravoPalette& palette);
void HidePalette(OmbravoPalette& palette);
