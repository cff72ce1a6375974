#pragma once

// GS::Thread: a named thread of the kit. A default-constructed thread object holds no thread;
// Start runs a body on a new thread, Join waits for it.

#include "GSRoot/UniString.hpp"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace GS {

// Work a thread runs; the thread shares the task and frees it when it ends.
class Runnable {
public:
    virtual ~Runnable() = default;
    virtual void Run() = 0;
};
using RunnableTask = std::shared_ptr<Runnable>;

class Thread {
public:
    Thread() = default;
    Thread(std::function<void()> body, const UniString& name);
    Thread(RunnableTask task, const UniString& name);
    Thread(Thread&&) noexcept;
    Thread& operator=(Thread&&) noexcept;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    // A thread still running when its object goes is joined first, so it never outlives
    // what it reads.
    ~Thread();

    bool Start();
    void Join();
    bool IsAlive() const;
    bool IsJoinable() const { return thread_.joinable(); }
    const UniString& GetName() const { return name_; }

    // Name of the calling thread, as given to the Thread that runs it (empty for others).
    static UniString GetCurrentName();

private:
    std::function<void()> body_;
    UniString name_;
    std::thread thread_;
    std::shared_ptr<std::atomic<bool>> running_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace GS
