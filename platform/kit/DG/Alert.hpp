#pragma once

// Alerts: modal dialogs with a title, a message, an optional second message and up to three
// buttons (button 1 is the default). DGAlert shows one on the main thread and answers the
// number of the button the user clicked once the user has clicked.
//
// Headless: nothing is drawn. The program that runs the kit installs the responder that stands
// for the user (the development host answers through its control interface); while none is
// installed, nobody can click and an alert takes its default button at once.

#include "GSRoot/Definitions.hpp"
#include "GSRoot/UniString.hpp"

#include <array>
#include <functional>

namespace DG {

// The kinds of alert, by their icons.
inline constexpr Int16 AlertInformation = 253;
inline constexpr Int16 AlertWarning = 254;
inline constexpr Int16 AlertError = 255;

struct AlertRequest {
    Int16 kind = AlertInformation;
    GS::UniString title;
    GS::UniString message;
    GS::UniString subMessage;
    // Button n at index n - 1; button 1 is always shown, buttons 2 and 3 only with a text.
    std::array<GS::UniString, 3> buttons;

    bool ShowsButton(Int32 button) const { return button == 1 || (button >= 2 && button <= 3 && !buttons[button - 1].IsEmpty()); }
};

// Answers the number of the button clicked. Called on the thread that shows the alert.
using AlertResponder = std::function<Int16(const AlertRequest& alert)>;

// Installs the one responder; an empty one removes it.
void SetAlertResponder(AlertResponder responder);

}  // namespace DG

// Shows the alert and waits for the user's click; answers the button's number (1 to 3), or 0
// when the alert was closed without a click (the program going down).
Int16 DGAlert(Int16 kind, const GS::UniString& title, const GS::UniString& message, const GS::UniString& subMessage,
              const GS::UniString& button1, const GS::UniString& button2 = GS::UniString(),
              const GS::UniString& button3 = GS::UniString());
