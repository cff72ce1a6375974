/*
 * Shows alerts one at a time on a thread that blocks until a click, closing or a default answer
 * ends the wait. Show and Click meet in a queue of button numbers: Click appends and wakes, Show
 * takes from the front. One mutex guards the queue, the shown alert and the history, and waiting
 * releases it so Click can get in.
 */
#include "app/Alerts.hpp"

namespace DevHost {

namespace {

AlertRecord Describe(const DG::AlertRequest& alert)
{
    AlertRecord record;
    record.kind = alert.kind;
    record.title = alert.title.ToUtf8();
    record.message = alert.message.ToUtf8();
    record.subMessage = alert.subMessage.ToUtf8();
    for (Int32 button = 1; button <= 3; ++button)
        if (alert.ShowsButton(button))
            record.buttons.push_back(alert.buttons[static_cast<std::size_t>(button - 1)].ToUtf8());
    return record;
}

}  // namespace

Int16 AlertDesk::Show(const DG::AlertRequest& alert, bool answerable)
{
    std::unique_lock<std::mutex> guard(lock_);
    AlertRecord record = Describe(alert);
    Int16 clicked = 0;
    for (;;) {
        bool answered = false;
        while (!clicks_.empty() && !answered) {
            const Int16 button = clicks_.front();
            clicks_.pop_front();
            if (alert.ShowsButton(button)) {
                clicked = button;
                answered = true;
            } else {
                // Consumed rather than put back: with clicks 3, 1 queued and an alert showing only
                // button 1, the 3 is noted here and the 1 answers.
                record.ignoredClicks.push_back(button);
            }
        }
        // Tested after the queue is drained, so a fitting click already queued still counts once
        // closed; otherwise the result stays 0.
        if (answered || closed_)
            break;
        if (!answerable) {
            clicked = 1;
            break;
        }
        // Copied again on each pass, so Showing() includes clicks ignored since the last wake. The
        // loop then rechecks everything, which also covers spurious wakes.
        showing_ = record;
        showingRequest_ = alert;
        clicked_.wait(guard);
    }
    showing_.reset();
    showingRequest_.reset();
    record.clickedButton = clicked;
    shown_.push_back(std::move(record));
    return clicked;
}

AlertDesk::ClickOutcome AlertDesk::Click(Int16 button)
{
    std::lock_guard<std::mutex> guard(lock_);
    if (showingRequest_.has_value() && !showingRequest_->ShowsButton(button))
        return ClickOutcome::NoSuchButton;
    const bool shown = showingRequest_.has_value();
    clicks_.push_back(button);
    clicked_.notify_all();
    return shown ? ClickOutcome::ClickedShownAlert : ClickOutcome::KeptForNextAlert;
}

void AlertDesk::Close()
{
    std::lock_guard<std::mutex> guard(lock_);
    closed_ = true;
    clicked_.notify_all();
}

std::optional<AlertRecord> AlertDesk::Showing() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return showing_;
}

std::vector<AlertRecord> AlertDesk::Shown(bool clear)
{
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<AlertRecord> copy = shown_;
    if (clear)
        shown_.clear();
    return copy;
}

}  // namespace DevHost
