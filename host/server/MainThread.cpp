#include "server/MainThread.hpp"

namespace DevHost {

bool MainThreadQueue::Post(std::function<void()> task)
{
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (stopping_)
            return false;
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
    return true;
}

void MainThreadQueue::Run()
{
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock<std::mutex> guard(lock_);
            wake_.wait(guard, [this] { return stopping_ || !tasks_.empty(); });
            if (tasks_.empty())
                return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
    }
}

void MainThreadQueue::Stop()
{
    {
        std::lock_guard<std::mutex> guard(lock_);
        stopping_ = true;
    }
    wake_.notify_all();
}

}  // namespace DevHost
