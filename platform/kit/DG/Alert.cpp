#include "DG/Alert.hpp"

#include <mutex>

namespace DG {

namespace {

std::mutex responderLock;
AlertResponder& Responder()
{
    static AlertResponder responder;
    return responder;
}

}  // namespace

void SetAlertResponder(AlertResponder responder)
{
    std::lock_guard<std::mutex> guard(responderLock);
    Responder() = std::move(responder);
}

}  // namespace DG

Int16 DGAlert(Int16 kind, const GS::UniString& title, const GS::UniString& message, const GS::UniString& subMessage,
              const GS::UniString& button1, const GS::UniString& button2, const GS::UniString& button3)
{
    DG::AlertRequest alert;
    alert.kind = kind;
    alert.title = title;
    alert.message = message;
    alert.subMessage = subMessage;
    alert.buttons = {button1, button2, button3};
    DG::AlertResponder responder;
    {
        // A copy, so that a responder waiting for the user does not hold the lock.
        std::lock_guard<std::mutex> guard(DG::responderLock);
        responder = DG::Responder();
    }
    if (!responder)
        return 1;
    const Int16 clicked = responder(alert);
    // Only a button the alert shows can have been clicked; anything else is no click.
    return alert.ShowsButton(clicked) ? clicked : static_cast<Int16>(0);
}
