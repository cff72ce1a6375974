#pragma once

// The host's main thread: every command, menu choice and palette message runs here, one at a
// time, whatever thread the request arrived on.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace DevHost {

class MainThreadQueue {
public:
    // Runs tasks on the calling thread until Stop; returns after the last task taken finished.
    void Run();
    void Stop();
    // From any other thread: a task is about to come (a request has begun to arrive). A sleeping
    // main thread wakes now and waits awake a little while, so that its wake-up overlaps the
    // reading of the request instead of following it. Costs nothing while the main thread is awake,
    // and does nothing while the machine is busy (below).
    void Expect();

    // From any other thread: runs the task on the main thread and waits for its answer. Answers
    // nothing (false) when the queue has stopped or the task threw. The hand-over itself
    // allocates nothing: the task and its answer stay on the waiting thread's stack. A short task is
    // answered without either side going to sleep: each waits a little while awake for the other
    // before it blocks. Once a side waiting awake for a lone client finds it has lost its core to
    // other threads, the machine is busy: the waits after it, on both sides, block at once for a
    // while, as long as the client stays alone.
    template <typename Result, typename Task>
    bool RunAndWait(Task&& task, Result& result)
    {
        // Memory the main thread takes and another thread gives back makes both queue for the main
        // thread's heap. So a short text answer is copied here, and its original is given back on
        // the main thread with this thread's next task.
        constexpr bool kCopiesText = std::is_same_v<Result, std::string>;
        struct Call final : Job {
            Task& task;
            std::optional<Result> answer;
            std::string spent;
            explicit Call(Task& t) : task(t) {}
            void Run() override
            {
                std::string().swap(spent);
                try {
                    answer.emplace(task());
                } catch (...) {
                    // Left unanswered: the caller hears false, the main thread goes on.
                }
            }
        };
        Call call(task);
        thread_local std::string spentHere;
        if constexpr (kCopiesText)
            call.spent.swap(spentHere);
        if (!RunJob(call) || !call.answer.has_value())
            return false;
        if constexpr (kCopiesText) {
            if (call.answer->size() <= kCopiedTextBytes) {
                result.assign(*call.answer);
                spentHere.swap(*call.answer);
                return true;
            }
        }
        result = std::move(*call.answer);
        return true;
    }

private:
    // The longest text answer copied rather than moved: beyond it a copy costs more than it saves.
    static constexpr std::size_t kCopiedTextBytes = 16 * 1024;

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
        // The job queued before this one, then, once taken, the one after it in line.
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
    // Waits asleep until a job is queued, a hint comes or the queue stops.
    void SleepUntilCalled();
    // Wakes the main thread if it sleeps.
    void WakeMain();
    // Marks the job done; a sleeping caller is woken by a caller that waits awake, or by the main
    // thread when none does. Setting Done or passing the job on is the main thread's last touch.
    void Finish(Job& job);
    // Wakes the callers of the finished jobs passed on to be woken, if any.
    void WakeAnswered();
    // Wakes one sleeping caller of a finished job and lets go of the job.
    static void Wake(Job& job);
    // Where the queued jobs start once the main thread has ended: nothing more is queued.
    Job* Closed() { return reinterpret_cast<Job*>(&incoming_); }

    // The jobs queued and not yet taken, newest first, linked through the jobs themselves: a
    // caller adds its job and the main thread takes them all, each without a lock, so that
    // neither waits for the other.
    alignas(kLine) std::atomic<Job*> incoming_{nullptr};
    // Read by every caller, written when the main thread goes to sleep, wakes or stops.
    alignas(kLine) std::atomic<bool> stopping_{false};
    // The main thread sleeps on wake_: the next job queued (or a hint) wakes it. Changed under
    // sleepLock_; read without it first.
    std::atomic<bool> mainSleeping_{false};
    std::mutex sleepLock_;
    std::condition_variable wake_;
    // Finished jobs whose callers sleep, linked through nextToWake: the main thread adds to them,
    // the callers that wait awake take them all and wake them, so that the main thread makes no
    // wake-up call while others can.
    alignas(kLine) std::atomic<Job*> toWake_{nullptr};
    // Callers waiting awake: while there are any, one of them wakes the sleeping ones.
    alignas(kLine) std::atomic<int> awakeCallers_{0};
    // The main thread's own: the last job it passed on to be woken, until the next job ends.
    alignas(kLine) Job* passedOn_ = nullptr;
    // The waits left to block at once since a lone client's wait awake lost its core.
    alignas(kLine) std::atomic<int> waitsAsleep_{0};
    // Callers between queueing a job and taking its answer, and the calls left to count as those
    // of several clients since two overlapped.
    alignas(kLine) std::atomic<int> callersInFlight_{0};
    std::atomic<int> callsCrowded_{0};
};

}  // namespace DevHost
