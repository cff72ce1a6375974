#pragma once

// The host's main thread: every command, menu choice and palette message runs here, one at a
// time, whatever thread the request arrived on.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <utility>

namespace DevHost {

class MainThreadQueue {
public:
    // Runs tasks on the calling thread until Stop; returns after the last task taken finished.
    void Run();
    void Stop();
    // From any other thread: a task is about to come (a request has begun to arrive). A sleeping
    // main thread wakes now and waits awake a little while, so that its wake-up overlaps the
    // reading of the request instead of following it. Costs nothing while the main thread is awake.
    void Expect();

    // From any other thread: runs the task on the main thread and waits for its answer. Answers
    // nothing (false) when the queue has stopped or the task threw. The hand-over allocates
    // nothing: the task and its answer stay on the waiting thread's stack. A short task is
    // answered without either side going to sleep: each waits a little while awake for the other
    // before it blocks.
    template <typename Result, typename Task>
    bool RunAndWait(Task&& task, Result& result)
    {
        struct Call final : Job {
            Task& task;
            std::optional<Result> answer;
            explicit Call(Task& t) : task(t) {}
            void Run() override
            {
                try {
                    answer.emplace(task());
                } catch (...) {
                    // Left unanswered: the caller hears false, the main thread goes on.
                }
            }
        };
        Call call(task);
        if (!RunJob(call) || !call.answer.has_value())
            return false;
        result = std::move(*call.answer);
        return true;
    }

private:
    // What the main thread and the waiting threads write apart keeps a cache line of its own, so
    // that neither side's writes make the other's reads miss.
    static constexpr std::size_t kLine = 64;

    struct Job {
        virtual void Run() = 0;
        enum State : int { Waiting, Sleeping, Done };
        // Waiting while the caller waits awake, Sleeping once it goes to sleep on finished, Done
        // once the main thread has run the job. A caller that saw Done while awake may end the job
        // at once: setting Done is the main thread's last touch unless the caller sleeps. The caller
        // reads it over and over, apart from the answer the main thread writes.
        alignas(kLine) std::atomic<int> state{Waiting};
        // A sleeping caller ends the job only once whoever wakes it has let go.
        std::atomic<bool> released{false};
        std::mutex sleep;
        std::condition_variable finished;
        // The job behind this one in line.
        Job* next = nullptr;
        // The next finished job whose caller waits to be woken.
        Job* nextToWake = nullptr;

    protected:
        ~Job() = default;
    };

    // Queues the job and waits until the main thread has run it; false when stopped.
    bool RunJob(Job& job);
    // Every job queued, in line, or nothing once stopping and no job is left.
    Job* TakeJobs();
    // Marks the job done; a sleeping caller is woken by a caller that waits awake, or by the main
    // thread when none does. Setting Done or passing the job on is the main thread's last touch.
    void Finish(Job& job);
    // Wakes the callers of the finished jobs passed on to be woken, if any.
    void WakeAnswered();
    // Wakes one sleeping caller of a finished job and lets go of the job.
    static void Wake(Job& job);
    // With the lock held: whether the main thread sleeps, and it no longer does once woken.
    bool TakeMainSleeping();

    // The line, taken under the lock by callers that queue and the main thread that takes.
    alignas(kLine) std::mutex lock_;
    std::condition_variable wake_;
    // The jobs in line, linked through the jobs themselves.
    Job* first_ = nullptr;
    Job* last_ = nullptr;
    // Whether jobs are queued and not yet taken, readable without the lock while the main thread
    // spins.
    std::atomic<bool> queued_{false};
    std::atomic<bool> stopping_{false};
    // The main thread sleeps on wake_: the next job queued (or a hint) wakes it. Changed under the
    // lock; read without it by a hint.
    std::atomic<bool> mainSleeping_{false};
    // Finished jobs whose callers sleep, linked through nextToWake: the main thread adds to them,
    // the callers that wait awake take them all and wake them, so that the main thread makes no
    // wake-up call while others can.
    alignas(kLine) std::atomic<Job*> toWake_{nullptr};
    // Callers waiting awake: while there are any, one of them wakes the sleeping ones.
    alignas(kLine) std::atomic<int> awakeCallers_{0};
};

}  // namespace DevHost
