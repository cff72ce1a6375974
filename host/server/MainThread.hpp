#pragma once

// The host's main thread: every command, menu choice and palette message runs here, one at a
// time, whatever thread the request arrived on.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace DevHost {

class MainThreadQueue {
public:
    // Runs tasks on the calling thread until Stop; returns after the last task taken finished.
    void Run();
    void Stop();

    // From any other thread: runs the task on the main thread and waits for its answer. Answers
    // nothing (false) when the queue has stopped or the task threw. The hand-over allocates
    // nothing: the task and its answer stay on the waiting thread's stack. A short task is
    // answered without either side going to sleep: each waits a few tens of microseconds for
    // the other before it blocks.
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
        std::condition_variable finished;
        // Set by the main thread as its last touch of the job, unless the caller sleeps.
        std::atomic<bool> done{false};
        // The caller sleeps on finished (under the lock): the main thread must wake it.
        bool sleeping = false;

    protected:
        ~Job() = default;
    };

    // Queues the job and waits until the main thread has run it; false when stopped.
    bool RunJob(Job& job);
    // With the lock held: the next job, or nothing once stopping and no job is left.
    Job* NextJob(std::unique_lock<std::mutex>& guard);

    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<Job*> jobs_;
    // Jobs queued and not yet taken, readable without the lock while the main thread spins.
    std::atomic<std::size_t> queued_{0};
    std::atomic<bool> stopping_{false};
    bool mainSleeping_ = false;
};

}  // namespace DevHost
