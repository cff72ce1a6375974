/*
 * Runs the tool palette that starts the study application. One shared instance sits in
 * PaletteHolder, made on the first GetPalette call and kept while hidden. A click is matched to
 * its button and passes that button's word to the launcher; showing and hiding go through the two
 * free functions, which keep the menu check mark in step.
 */
#include "Src/Palette/OmbravoPalette.hpp"

#include "HostOperations.hpp"
#include "Src/Launcher/MenuCommands.hpp"
#include "Src/Launcher/StudyAppLauncher.hpp"

#include <new>

// The numbers are the buttons' item numbers in the dialog resource, so both must change together.
OmbravoPalette::OmbravoPalette() :
    DG::Palette(HostOwnResourceModuleGet(), kPaletteDialogResId, HostOwnResourceModuleGet(), PaletteGuid),
    openButton(*this, 1),
    facadeButton(*this, 2),
    apartmentsButton(*this, 3),
    communalButton(*this, 4),
    shadowButton(*this, 5),
    viewsButton(*this, 6),
    siteButton(*this, 7),
    referenceButton(*this, 8)
{
    Attach(*this);
    for (DG::IconButton* button : Buttons())
        button->Attach(*this);
    // Comes last, once the observers are attached.
    BeginEventProcessing();
}

std::array<DG::IconButton*, 8> OmbravoPalette::Buttons()
{
    return {&openButton, &facadeButton, &apartmentsButton, &communalButton, &shadowButton, &viewsButton, &siteButton, &referenceButton};
}

OmbravoPalette::~OmbravoPalette()
{
    for (DG::IconButton* button : Buttons())
        button->Detach(*this);
    EndEventProcessing();
}

// Closing only hides the palette, through HidePalette so that the menu check mark goes too.
void OmbravoPalette::PanelCloseRequested(const DG::PanelCloseRequestEvent& /*ev*/, bool* accepted)
{
    HidePalette(*this);
    if (accepted != nullptr)
        *accepted = true;
}

void OmbravoPalette::ButtonClicked(const DG::ButtonClickEvent& ev)
{
    struct Study {
        const DG::IconButton& button;
        const char* word;
    };
    const Study studies[] = {
        {openButton, ""},          {facadeButton, "facade"}, {apartmentsButton, "apartments"}, {communalButton, "communal"},
        {shadowButton, "shadow"},  {viewsButton, "views"},   {siteButton, "site"},             {referenceButton, "reference"},
    };
    for (const Study& study : studies) {
        // Compares addresses, so the table must refer to the member buttons, not copies. An
        // unlisted source does nothing.
        if (ev.GetSource() == &study.button) {
            LaunchStudyApp(GS::UniString(study.word));
            return;
        }
    }
}

// Asks without creating the palette, unlike GetPalette.
bool HasPalette()
{
    return PaletteHolder != nullptr;
}

OmbravoPalette* GetPalette()
{
    if (PaletteHolder == nullptr) {
        // Called from the host's callbacks: a failure must not leave as an exception.
        try {
            auto palette = std::make_shared<OmbravoPalette>();
            // An invalid palette is not kept: it is destroyed on leaving the block, the answer is
            // null, and the next call tries again.
            if (palette->IsValid())
                PaletteHolder = std::move(palette);
        } catch (const std::bad_alloc&) {
        }
    }
    return PaletteHolder.get();
}

void ShowPalette(OmbravoPalette& palette)
{
    palette.Show(kPaletteShowReference);
    SetPaletteMenuCheck(true);
}

void HidePalette(OmbravoPalette& palette)
{
    palette.Hide();
    SetPaletteMenuCheck(false);
}
