#include "server/MainThread.hpp"

#include <chrono>
#include <thread>

namespace DevHost {

namespace {

// How long either side of the hand-over waits awake for the other before it sleeps: about what a
// short command takes, so that a quick exchange costs no thread wake-up, and short enough that an
// idle host burns no core.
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
    bool wakeMain = false;
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (stopping_.load(std::memory_order_relaxed))
            return false;
        (first_ == nullptr ? first_ : last_->next) = &job;
        last_ = &job;
        queued_.store(true, std::memory_order_release);
        wakeMain = TakeMainSleeping();
    }
    // Woken after the lock is let go, so that the main thread does not wake only to wait for it.
    if (wakeMain)
        wake_.notify_one();
    // Even behind other jobs the caller waits awake first: a wake-up costs more than the short
    // commands ahead of it take. Meanwhile it wakes the callers the main thread has answered.
    awakeCallers_.fetch_add(1, std::memory_order_seq_cst);
    const bool done = SpinUntil([this, &job] {
        WakeAnswered();
        return job.state.load(std::memory_order_acquire) == Job::Done;
    });
    awakeCallers_.fetch_sub(1, std::memory_order_seq_cst);
    // The main thread may have passed on a sleeping caller while this one still counted as awake.
    WakeAnswered();
    if (done)
        return true;
    int waiting = Job::Waiting;
    if (!job.state.compare_exchange_strong(waiting, Job::Sleeping, std::memory_order_acq_rel))
        return true;  // done meanwhile
    {
        std::unique_lock<std::mutex> guard(job.sleep);
        job.finished.wait(guard, [&job] { return job.state.load(std::memory_order_acquire) == Job::Done; });
    }
    // Whoever woke this caller may still be in the wake-up call on this job: a moment at most.
    while (!job.released.load(std::memory_order_acquire))
        std::this_thread::yield();
    return true;
}

void MainThreadQueue::Expect()
{
    // Read without the lock first: while the main thread is awake, a hint costs nothing.
    if (!mainSleeping_.load(std::memory_order_relaxed))
        return;
    bool wakeMain = false;
    {
        std::lock_guard<std::mutex> guard(lock_);
        wakeMain = TakeMainSleeping();
    }
    if (wakeMain)
        wake_.notify_one();
}

bool MainThreadQueue::TakeMainSleeping()
{
    // One wake-up is enough: the main thread takes every job queued meanwhile. Only read while it
    // is awake, so that queueing leaves the line's cache line shared.
    if (!mainSleeping_.load(std::memory_order_relaxed))
        return false;
    mainSleeping_.store(false, std::memory_order_relaxed);
    return true;
}

MainThreadQueue::Job* MainThreadQueue::TakeJobs()
{
    std::unique_lock<std::mutex> guard(lock_);
    while (first_ == nullptr && !stopping_.load(std::memory_order_relaxed)) {
        guard.unlock();
        SpinUntil([this] {
            return queued_.load(std::memory_order_acquire) || stopping_.load(std::memory_order_relaxed);
        });
        guard.lock();
        if (first_ != nullptr || stopping_.load(std::memory_order_relaxed))
            break;
        // Woken by a job, by the stop, or by a hint that a job is coming: then it waits awake again.
        mainSleeping_.store(true, std::memory_order_relaxed);
        wake_.wait(guard, [this] {
            return !mainSleeping_.load(std::memory_order_relaxed) || stopping_.load(std::memory_order_relaxed);
        });
        mainSleeping_.store(false, std::memory_order_relaxed);
    }
    // Once stopping, the jobs already queued still run.
    Job* jobs = first_;
    first_ = nullptr;
    last_ = nullptr;
    queued_.store(false, std::memory_order_relaxed);
    return jobs;
}

void MainThreadQueue::Finish(Job& job)
{
    if (job.state.exchange(Job::Done, std::memory_order_acq_rel) != Job::Sleeping)
        return;
    Job* first = toWake_.load(std::memory_order_relaxed);
    do
        job.nextToWake = first;
    while (!toWake_.compare_exchange_weak(first, &job, std::memory_order_seq_cst, std::memory_order_relaxed));
    // A caller that counts as awake looks at the jobs to wake again once it stops counting, so a
    // job passed on while one counts is woken; with none, the main thread wakes it itself.
    if (awakeCallers_.load(std::memory_order_seq_cst) == 0)
        WakeAnswered();
}

void MainThreadQueue::WakeAnswered()
{
    // Looked at without taking first: callers that wait awake do this over and over.
    if (toWake_.load(std::memory_order_seq_cst) == nullptr)
        return;
    Job* job = toWake_.exchange(nullptr, std::memory_order_acquire);
    while (job != nullptr) {
        // Read before the job is let go: its caller may end it at once.
        Job* next = job->nextToWake;
        Wake(*job);
        job = next;
    }
}

void MainThreadQueue::Wake(Job& job)
{
    // The caller sleeps or is about to: passing through its lock makes sure it either sees Done
    // before it waits or is waiting when woken.
    {
        std::lock_guard<std::mutex> guard(job.sleep);
    }
    job.finished.notify_one();
    job.released.store(true, std::memory_order_release);
}

void MainThreadQueue::Run()
{
    while (Job* job = TakeJobs()) {
        // Every job taken runs, in line; the link is read first, as its caller may end a job
        // once it is done.
        while (job != nullptr) {
            Job* next = job->next;
            job->Run();
            Finish(*job);
            job = next;
        }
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
