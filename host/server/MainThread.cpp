#include "server/MainThread.hpp"

#include <chrono>

namespace DevHost {

namespace {

// How long either side of the hand-over waits awake for the other before it sleeps: about what a
// short command and a round trip of the next request on a kept-alive connection take, so that a
// quick exchange costs no thread wake-up, and short enough that an idle host burns no core.
constexpr auto kSpin = std::chrono::microseconds(50);

using Clock = std::chrono::steady_clock;

template <typename Ready>
bool SpinUntil(Ready&& ready)
{
    const Clock::time_point until = Clock::now() + kSpin;
    do {
        if (ready())
            return true;
    } while (Clock::now() < until);
    return false;
}

}  // namespace

bool MainThreadQueue::RunJob(Job& job)
{
    std::unique_lock<std::mutex> guard(lock_);
    if (stopping_.load(std::memory_order_relaxed))
        return false;
    // Only the job next in line is worth waiting awake for; behind others, the caller sleeps.
    const bool next = jobs_.empty();
    jobs_.push_back(&job);
    queued_.fetch_add(1, std::memory_order_release);
    if (mainSleeping_)
        wake_.notify_one();
    guard.unlock();
    if (next && SpinUntil([&job] { return job.done.load(std::memory_order_acquire); }))
        return true;
    guard.lock();
    if (!job.done.load(std::memory_order_acquire)) {
        job.sleeping = true;
        job.finished.wait(guard, [&job] { return job.done.load(std::memory_order_acquire); });
    }
    return true;
}

MainThreadQueue::Job* MainThreadQueue::NextJob(std::unique_lock<std::mutex>& guard)
{
    if (jobs_.empty() && !stopping_.load(std::memory_order_relaxed)) {
        guard.unlock();
        SpinUntil([this] {
            return queued_.load(std::memory_order_acquire) != 0 || stopping_.load(std::memory_order_relaxed);
        });
        guard.lock();
        mainSleeping_ = true;
        wake_.wait(guard, [this] { return stopping_.load(std::memory_order_relaxed) || !jobs_.empty(); });
        mainSleeping_ = false;
    }
    if (jobs_.empty())
        return nullptr;
    Job* job = jobs_.front();
    jobs_.pop_front();
    queued_.fetch_sub(1, std::memory_order_relaxed);
    return job;
}

void MainThreadQueue::Run()
{
    std::unique_lock<std::mutex> guard(lock_);
    while (Job* job = NextJob(guard)) {
        guard.unlock();
        job->Run();
        guard.lock();
        // A caller that does not sleep may end the job as soon as it is done: it is the last touch.
        const bool wake = job->sleeping;
        job->done.store(true, std::memory_order_release);
        if (wake)
            job->finished.notify_one();
    }
}

void MainThreadQueue::Stop()
{
    {
        std::lock_guard<std::mutex> guard(lock_);
        stopping_.store(true, std::memory_order_relaxed);
    }
    wake_.notify_all();
}

}  // namespace DevHost
