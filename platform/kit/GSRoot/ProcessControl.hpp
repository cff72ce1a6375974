#pragma once

// GS::ProcessControl: lets a long command learn that the user asked to stop.

#include <atomic>

namespace GS {

class ProcessControl {
public:
    virtual ~ProcessControl() = default;
    virtual bool IsCanceled() const { return canceled_.load(); }
    void Cancel() { canceled_.store(true); }

private:
    std::atomic<bool> canceled_{false};
};

}  // namespace GS
