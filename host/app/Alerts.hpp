#pragma once

// The host's alerts, headless. An alert shown on the main thread waits for the user's click,
// which on this host is "Host.AnswerAlert" of the control interface (arriving on another
// thread while the main thread waits). A click given before any alert is shown is kept for the
// next one, in order. Without a control interface nobody can click, and an alert takes its
// default button at once.

#include "DG/Alert.hpp"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace DevHost {

struct AlertRecord {
    Int16 kind = 0;
    std::string title;
    std::string message;
    std::string subMessage;
    std::vector<std::string> buttons;  // the buttons shown, button 1 first
    Int16 clickedButton = 0;           // 0 while shown, and for an alert closed without a click
    // Clicks kept for this alert that named a button it does not show; they do nothing.
    std::vector<Int16> ignoredClicks;
};

class AlertDesk {
public:
    enum class ClickOutcome { ClickedShownAlert, KeptForNextAlert, NoSuchButton };

    // On the main thread: shows the alert until it is answered. With answerable false nobody
    // can click: a click kept before answers it, else its default button does.
    Int16 Show(const DG::AlertRequest& alert, bool answerable);

    // The user's click, from any thread.
    ClickOutcome Click(Int16 button);

    // The host is going down: the alert shown now, and every later one, closes without a click.
    void Close();

    std::optional<AlertRecord> Showing() const;
    std::vector<AlertRecord> Shown(bool clear);

private:
    mutable std::mutex lock_;
    std::condition_variable clicked_;
    std::deque<Int16> clicks_;
    std::optional<AlertRecord> showing_;
    std::optional<DG::AlertRequest> showingRequest_;
    std::vector<AlertRecord> shown_;
    bool closed_ = false;
};

}  // namespace DevHost
