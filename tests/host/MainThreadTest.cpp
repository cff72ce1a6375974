// The hand-over of requests to the host's main thread: every task runs there, one at a time, and
// each waiting thread gets its own task's answer.

#include "server/MainThread.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(MainThreadQueueTest, RunsEveryTaskOnTheMainThreadOneAtATimeAndAnswersItsOwnCaller)
{
    DevHost::MainThreadQueue queue;
    std::thread::id mainId;
    std::thread mainThread([&] {
        mainId = std::this_thread::get_id();
        queue.Run();
    });

    constexpr int kCallers = 8;
    constexpr int kCallsEach = 200;
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    std::atomic<int> offMain{0};
    std::atomic<int> wrongAnswers{0};
    std::vector<std::thread> callers;
    for (int c = 0; c < kCallers; ++c) {
        callers.emplace_back([&, c] {
            for (int i = 0; i < kCallsEach; ++i) {
                const std::string expected = std::to_string(c) + ":" + std::to_string(i);
                std::string answer;
                const bool ran = queue.RunAndWait<std::string>(
                    [&] {
                        if (running.fetch_add(1) != 0)
                            overlapped = true;
                        if (std::this_thread::get_id() != mainId)
                            ++offMain;
                        running.fetch_sub(1);
                        return expected;
                    },
                    answer);
                if (!ran || answer != expected)
                    ++wrongAnswers;
            }
        });
    }
    for (std::thread& caller : callers)
        caller.join();

    // A task that throws leaves its caller unanswered and the main thread running.
    std::string answer = "untouched";
    EXPECT_FALSE(queue.RunAndWait<std::string>([]() -> std::string { throw std::runtime_error("no"); }, answer));
    EXPECT_EQ(answer, "untouched");
    EXPECT_TRUE(queue.RunAndWait<std::string>([] { return std::string("after"); }, answer));
    EXPECT_EQ(answer, "after");

    queue.Stop();
    mainThread.join();
    EXPECT_FALSE(queue.RunAndWait<std::string>([] { return std::string("late"); }, answer));
    EXPECT_EQ(answer, "after");

    EXPECT_EQ(wrongAnswers, 0);
    EXPECT_EQ(offMain, 0);
    EXPECT_FALSE(overlapped);
}

// Each side waits awake only briefly for the other: a task that outlasts that wait, or a request
// that comes after the main thread went to sleep, must still be answered (no wake-up lost).
TEST(MainThreadQueueTest, AnswersWhetherEitherSideWaitedAwakeOrAsleep)
{
    using std::chrono::milliseconds;
    struct Case {
        milliseconds taskTakes;
        milliseconds pauseBeforeCall;
    };
    const Case cases[] = {{milliseconds(0), milliseconds(0)},
                          {milliseconds(3), milliseconds(0)},
                          {milliseconds(0), milliseconds(3)},
                          {milliseconds(3), milliseconds(3)}};
    DevHost::MainThreadQueue queue;
    std::thread mainThread([&] { queue.Run(); });
    for (const Case& c : cases) {
        for (int i = 0; i < 3; ++i) {
            std::this_thread::sleep_for(c.pauseBeforeCall);
            int answer = -1;
            const bool ran = queue.RunAndWait<int>(
                [&] {
                    std::this_thread::sleep_for(c.taskTakes);
                    return i;
                },
                answer);
            EXPECT_TRUE(ran);
            EXPECT_EQ(answer, i) << "task " << c.taskTakes.count() << " ms, pause " << c.pauseBeforeCall.count() << " ms";
        }
    }
    queue.Stop();
    mainThread.join();
}

// A hint that a task is coming wakes the main thread, which waits awake only briefly: a hint that
// no task follows, or that comes long before its task, must leave the queue answering as before.
TEST(MainThreadQueueTest, AHintOfATaskComingChangesNoAnswer)
{
    using std::chrono::milliseconds;
    DevHost::MainThreadQueue queue;
    std::thread mainThread([&] { queue.Run(); });
    for (const milliseconds hintAhead : {milliseconds(0), milliseconds(3)}) {
        for (int i = 0; i < 3; ++i) {
            queue.Expect();
            std::this_thread::sleep_for(hintAhead);
            int answer = -1;
            EXPECT_TRUE(queue.RunAndWait<int>([i] { return i; }, answer));
            EXPECT_EQ(answer, i) << "hint " << hintAhead.count() << " ms ahead";
        }
        // A hint with no task after it.
        queue.Expect();
        std::this_thread::sleep_for(milliseconds(3));
    }
    queue.Stop();
    queue.Expect();
    mainThread.join();
}

// A task that stops the queue (an add-on that quits) still lets the tasks queued behind it run and
// answer their callers, whether those wait awake or asleep; only tasks that come after are refused.
TEST(MainThreadQueueTest, TasksQueuedBeforeAStopStillRunAndAnswer)
{
    DevHost::MainThreadQueue queue;
    std::thread mainThread([&] { queue.Run(); });
    std::atomic<bool> stopperRunning{false};
    std::atomic<bool> releaseStopper{false};
    std::thread stopper([&] {
        int answer = 0;
        EXPECT_TRUE(queue.RunAndWait<int>(
            [&] {
                stopperRunning = true;
                while (!releaseStopper)
                    std::this_thread::yield();
                queue.Stop();
                return 1;
            },
            answer));
    });
    while (!stopperRunning)
        std::this_thread::yield();

    constexpr int kQueued = 4;
    std::atomic<int> calling{0};
    std::atomic<int> answered{0};
    std::vector<std::thread> callers;
    for (int c = 0; c < kQueued; ++c) {
        callers.emplace_back([&, c] {
            int answer = -1;
            ++calling;
            if (queue.RunAndWait<int>([c] { return c; }, answer) && answer == c)
                ++answered;
        });
    }
    while (calling != kQueued)
        std::this_thread::yield();
    // Long enough for every caller to have queued and given up waiting awake.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    releaseStopper = true;
    stopper.join();
    for (std::thread& caller : callers)
        caller.join();
    mainThread.join();
    EXPECT_EQ(answered, kQueued);
    int late = -1;
    EXPECT_FALSE(queue.RunAndWait<int>([] { return 2; }, late));
}

// Many callers at once with tasks about as long as either side waits awake, so that at any moment
// some callers wait awake and others sleep, and a sleeping caller may be woken by another caller
// rather than the main thread; meanwhile a task stops the queue. Every call must come back, with its
// own answer when it ran, and every call after the main thread ended is refused.
TEST(MainThreadQueueTest, CallersAwakeAndAsleepAllComeBackWhenTheQueueStopsMeanwhile)
{
    using std::chrono::microseconds;
    DevHost::MainThreadQueue queue;
    std::thread mainThread([&] { queue.Run(); });

    constexpr int kCallers = 16;
    constexpr int kCallsEach = 300;
    constexpr int kStopAfter = kCallers * kCallsEach / 2;
    const microseconds taskTakes[] = {microseconds(0), microseconds(20), microseconds(60), microseconds(200)};
    std::atomic<int> ran{0};
    std::atomic<int> wrongAnswers{0};
    std::atomic<int> refusedBeforeStop{0};
    std::atomic<bool> stopped{false};
    std::vector<std::thread> callers;
    for (int c = 0; c < kCallers; ++c) {
        callers.emplace_back([&, c] {
            for (int i = 0; i < kCallsEach; ++i) {
                const microseconds takes = taskTakes[(c + i) % 4];
                int answer = -1;
                const bool answered = queue.RunAndWait<int>(
                    [&] {
                        const auto until = std::chrono::steady_clock::now() + takes;
                        while (std::chrono::steady_clock::now() < until) {
                        }
                        if (ran.fetch_add(1) + 1 == kStopAfter) {
                            stopped = true;
                            queue.Stop();
                        }
                        return c * kCallsEach + i;
                    },
                    answer);
                if (answered && answer != c * kCallsEach + i)
                    ++wrongAnswers;
                if (!answered && !stopped)
                    ++refusedBeforeStop;
            }
        });
    }
    for (std::thread& caller : callers)
        caller.join();
    mainThread.join();

    EXPECT_EQ(wrongAnswers, 0);
    EXPECT_EQ(refusedBeforeStop, 0);
    EXPECT_GE(ran, kStopAfter);
    EXPECT_LT(ran, kCallers * kCallsEach);
    int late = -1;
    EXPECT_FALSE(queue.RunAndWait<int>([] { return 1; }, late));
}

// Text answers come back whole whatever their length, short ones (kept inside the text, or copied)
// and long ones (handed over as they are), in any order from the same thread and from several
// threads, and after a task that threw.
TEST(MainThreadQueueTest, TextAnswersOfEveryLengthComeBackWhole)
{
    DevHost::MainThreadQueue queue;
    std::thread mainThread([&] { queue.Run(); });
    const std::size_t lengths[] = {0, 15, 16, 300, 16 * 1024, 16 * 1024 + 1, 100000, 300, 0};
    std::atomic<int> wrongAnswers{0};
    std::vector<std::thread> callers;
    for (int c = 0; c < 4; ++c) {
        callers.emplace_back([&, c] {
            for (int round = 0; round < 3; ++round) {
                for (const std::size_t length : lengths) {
                    const std::string expected(length, static_cast<char>('a' + (c + round) % 26));
                    std::string answer = "before";
                    if (!queue.RunAndWait<std::string>([&] { return expected; }, answer) || answer != expected)
                        ++wrongAnswers;
                }
                std::string answer;
                if (queue.RunAndWait<std::string>([]() -> std::string { throw std::runtime_error("no"); }, answer))
                    ++wrongAnswers;
            }
        });
    }
    for (std::thread& caller : callers)
        caller.join();
    queue.Stop();
    mainThread.join();
    EXPECT_EQ(wrongAnswers, 0);
}

}  // namespace
