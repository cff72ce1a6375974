#include "server/MainThread.hpp"

#include <chrono>
#include <thread>

namespace DevHost {

namespace {

// How long either side of the hand-over waits awake for the other before it sleeps: about what a
// short command takes, so that a quick exchange costs no thread wake-up, and short enough that an
// idle host burns no core.
constexpr auto kSpin = std::chrono::microseconds(50);
// A wait awake that goes this long between two looks at the clock has lost its core to another
// thread: the machine may be busy. Waiting awake then only costs the core others need, and a
// thread woken from sleep gets a core sooner than one that spent its share spinning, so the waits
// after it sleep at once, until this many have. Only a lone client's waits judge and heed this:
// with several clients in flight the main thread always has work, waiting awake is what keeps it
// fed, and a sighting among so many spinning threads says little about the rest of the machine.
constexpr auto kLostCore = std::chrono::microseconds(10);
constexpr int kWaitsAsleepOnceBusy = 1024;
// How many calls after two overlapped still count as those of several clients.
constexpr int kCallsCrowdedAfterOverlap = 256;

using Clock = std::chrono::steady_clock;

template <typename Ready>
bool SpinUntil(std::atomic<int>& waitsAsleep, bool lone, Ready&& ready)
{
    if (lone && waitsAsleep.load(std::memory_order_relaxed) > 0) {
        waitsAsleep.fetch_sub(1, std::memory_order_relaxed);
        return ready();
    }
    Clock::time_point now = Clock::now();
    const Clock::time_point until = now + kSpin;
    do {
        if (ready())
            return true;
        const Clock::time_point later = Clock::now();
        if (lone && later - now > kLostCore) {
            waitsAsleep.store(kWaitsAsleepOnceBusy, std::memory_order_relaxed);
            return ready();
        }
        now = later;
    } while (now < until);
    return false;
}

}  // namespace

bool MainThreadQueue::RunJob(Job& job)
{
    if (stopping_.load(std::memory_order_acquire))
        return false;
    struct InFlight {
        std::atomic<int>& callers;
        const int others = callers.fetch_add(1, std::memory_order_relaxed);
        ~InFlight() { callers.fetch_sub(1, std::memory_order_relaxed); }
    } inFlight{callersInFlight_};
    // Calls that overlap make the next ones count as crowded too: between two calls of several
    // clients there are moments with one in flight or none.
    if (inFlight.others > 0)
        callsCrowded_.store(kCallsCrowdedAfterOverlap, std::memory_order_relaxed);
    else if (callsCrowded_.load(std::memory_order_relaxed) > 0)
        callsCrowded_.fetch_sub(1, std::memory_order_relaxed);
    const bool lone = inFlight.others == 0 && callsCrowded_.load(std::memory_order_relaxed) == 0;
    Job* newest = incoming_.load(std::memory_order_relaxed);
    do {
        if (newest == Closed())
            return false;
        job.next = newest;
    } while (!incoming_.compare_exchange_weak(newest, &job, std::memory_order_seq_cst, std::memory_order_relaxed));
    // Read after the job is in: a main thread going to sleep looks at the jobs after it says so.
    if (mainSleeping_.load(std::memory_order_seq_cst))
        WakeMain();
    // Even behind other jobs the caller waits awake first: a wake-up costs more than the short
    // commands ahead of it take. Meanwhile it wakes the callers the main thread has answered.
    awakeCallers_.fetch_add(1, std::memory_order_seq_cst);
    const bool done = SpinUntil(waitsAsleep_, lone, [this, &job] {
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
    // While the main thread is awake, a hint costs nothing. On a busy machine it would only wake the
    // main thread to go to sleep again before the task comes.
    if (mainSleeping_.load(std::memory_order_relaxed) && waitsAsleep_.load(std::memory_order_relaxed) == 0)
        WakeMain();
}

void MainThreadQueue::WakeMain()
{
    bool wasSleeping = false;
    {
        std::lock_guard<std::mutex> guard(sleepLock_);
        // One wake-up is enough: the main thread takes every job queued meanwhile.
        wasSleeping = mainSleeping_.exchange(false, std::memory_order_relaxed);
    }
    // Woken after the lock is let go, so that the main thread does not wake only to wait for it.
    if (wasSleeping)
        wake_.notify_one();
}

void MainThreadQueue::SleepUntilCalled()
{
    std::unique_lock<std::mutex> guard(sleepLock_);
    mainSleeping_.store(true, std::memory_order_seq_cst);
    // Looked at after saying so: a caller that queued before it did not see the main thread sleep.
    wake_.wait(guard, [this] {
        return !mainSleeping_.load(std::memory_order_relaxed) || stopping_.load(std::memory_order_relaxed) ||
               incoming_.load(std::memory_order_seq_cst) != nullptr;
    });
    mainSleeping_.store(false, std::memory_order_relaxed);
}

MainThreadQueue::Job* MainThreadQueue::TakeJobs()
{
    for (;;) {
        if (incoming_.load(std::memory_order_relaxed) != nullptr) {
            // Newest first as queued: turned round into the order they came in.
            Job* newest = incoming_.exchange(nullptr, std::memory_order_acquire);
            Job* inLine = nullptr;
            while (newest != nullptr) {
                Job* older = newest->next;
                newest->next = inLine;
                inLine = newest;
                newest = older;
            }
            return inLine;
        }
        if (stopping_.load(std::memory_order_acquire)) {
            // Once stopping, the jobs already queued still run; the queue closes only when empty.
            Job* none = nullptr;
            if (incoming_.compare_exchange_strong(none, Closed(), std::memory_order_acq_rel)) {
                WakeAnswered();
                return nullptr;
            }
            continue;
        }
        // With nothing to run, the callers passed on cost the main thread no time.
        WakeAnswered();
        passedOn_ = nullptr;
        // Woken by a job, by the stop, or by a hint that a job is coming: then it waits awake again.
        const auto called = [this] {
            return incoming_.load(std::memory_order_relaxed) != nullptr || stopping_.load(std::memory_order_relaxed);
        };
        // A lone client's own call may still be in flight here, just answered.
        const bool lone = callsCrowded_.load(std::memory_order_relaxed) == 0 &&
                          callersInFlight_.load(std::memory_order_relaxed) <= 1;
        if (!SpinUntil(waitsAsleep_, lone, called))
            SleepUntilCalled();
    }
}

void MainThreadQueue::Finish(Job& job)
{
    // A caller passed on a whole job ago and still not taken: whoever counted as awake has lost
    // its core meanwhile, so the main thread wakes it rather than let it wait longer. Only the main
    // thread adds to the jobs to wake, so the first of them is still that one only if none was taken.
    if (passedOn_ != nullptr && toWake_.load(std::memory_order_acquire) == passedOn_)
        WakeAnswered();
    passedOn_ = nullptr;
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
    else
        passedOn_ = &job;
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
        std::lock_guard<std::mutex> guard(sleepLock_);
        stopping_.store(true, std::memory_order_seq_cst);
    }
    wake_.notify_all();
}

}  // namespace DevHost
