#pragma once

// Runs an action when the scope it guards ends, on every path out of it (early returns
// included), unless it was disarmed first. Memo and handle readers hold one per host memory
// block, so the block is released exactly once whatever happens in between.

#include <functional>
#include <utility>

class ScopeExitAction {
public:
    explicit ScopeExitAction(std::function<void()> action) : action_(std::move(action)), armed_(true) {}

    ScopeExitAction(const ScopeExitAction&) = delete;
    ScopeExitAction& operator=(const ScopeExitAction&) = delete;

    ~ScopeExitAction()
    {
        if (armed_ && action_)
            action_();
    }

    // For a block whose ownership passes on to someone else.
    void Disarm() { armed_ = false; }
    bool IsArmed() const { return armed_; }

private:
    std::function<void()> action_;
    bool armed_;
};
