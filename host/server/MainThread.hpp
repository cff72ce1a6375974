#pragma once

// The host's main thread: every command, menu choice and palette message runs here, one at a
// time, whatever thread the request arrived on.

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>

namespace DevHost {

class MainThreadQueue {
public:
    // Runs tasks on the calling thread until Stop; returns after the last task taken finished.
    void Run();
    void Stop();

    // From any other thread: runs the task on the main thread and waits for its answer. Answers
    // nothing (false) when the queue has stopped.
    template <typename Result>
    bool RunAndWait(std::function<Result()> task, Result& result)
    {
        auto promise = std::make_shared<std::promise<Result>>();
        std::future<Result> future = promise->get_future();
        if (!Post([task = std::move(task), promise]() { promise->set_value(task()); }))
            return false;
        result = future.get();
        return true;
    }

private:
    bool Post(std::function<void()> task);

    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    bool stopping_ = false;
};

}  // namespace DevHost
