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

}  // namespace
