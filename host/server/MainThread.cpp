#include "server/MainThread.hpp"

namespace DevHost {

bool MainThreadQueue::RunJob(Job& job)
{
    std::unique_lock<std::mutex> guard(lock_);
    if (stopping_)
        return false;
    jobs_.push_back(&job);
    wake_.notify_one();
    // The main thread marks the job done under the lock, so the job outlives its last use there.
    job.finished.wait(guard, [&job] { return job.done; });
    return true;
}

void MainThreadQueue::Run()
{
    std::unique_lock<std::mutex> guard(lock_);
    for (;;) {
        wake_.wait(guard, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty())
            return;
        Job* job = jobs_.front();
        jobs_.pop_front();
        guard.unlock();
        job->Run();
        guard.lock();
        job->done = true;
        job->finished.notify_one();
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
