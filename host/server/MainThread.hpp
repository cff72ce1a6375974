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
    struct Job {
        virtual void Run() = 0;
        enum State : int { Waiting, Sleeping, Done };
        // Waiting while the caller waits awake, Sleeping once it goes to sleep on finished, Done
        // once the main thread has run the job. A caller that saw Done while awake may end the job
        // at once: setting Done is the main thread's last touch unless the caller sleeps.
        std::atomic<int> state{Waiting};
        // A sleeping caller ends the job only once the main thread has woken it and let go.
        std::atomic<bool> released{false};
        std::mutex sleep;
        std::condition_variable finished;
        // The job behind this one in line.
        Job* next = nullptr;

    protected:
        ~Job() = default;
    };

    // Queues the job and waits until the main thread has run it; false when stopped.
    bool RunJob(Job& job);
    // The next job, or nothing once stopping and no job is left.
    Job* NextJob();
    // Marks the job done and wakes its caller if it sleeps: the main thread's last touch of it.
    static void Finish(Job& job);
    // With the lock held: whether the main thread sleeps, and it no longer does once woken.
    bool TakeMainSleeping();

    std::mutex lock_;
    std::condition_variable wake_;
    // The jobs in line, linked through the jobs themselves.
    Job* first_ = nullptr;
    Job* last_ = nullptr;
    // Jobs queued and not yet taken, readable without the lock while the main thread spins.
    std::atomic<std::size_t> queued_{0};
    std::atomic<bool> stopping_{false};
    // The main thread sleeps on wake_: the next job queued (or a hint) wakes it. Changed under the
    // lock; read without it by a hint.
    std::atomic<bool> mainSleeping_{false};
};

}  // namespace DevHost
