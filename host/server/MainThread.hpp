#pragma once

// The host's main thread: every command, menu choice and palette message runs here, one at a
// time, whatever thread the request arrived on.

#include <condition_variable>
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
    // nothing: the task and its answer stay on the waiting thread's stack, and each side wakes
    // the other once.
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
        bool done = false;

    protected:
        ~Job() = default;
    };

    // Queues the job and waits until the main thread has run it; false when stopped.
    bool RunJob(Job& job);

    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<Job*> jobs_;
    bool stopping_ = false;
};

}  // namespace DevHost
