#include "GSRoot/Thread.hpp"

#include "GSRoot/ThreadName.hpp"

namespace GS {

namespace {
// The name of the kit thread running, held by its thread body. Not a text of its own: a
// thread-local with a destructor registers it under the loader's lock, so a thread that starts
// while a library unloads (and waits for that thread) would never get past its first line.
thread_local const UniString* currentThreadName = nullptr;
}

Thread::Thread(std::function<void()> body, const UniString& name) : body_(std::move(body)), name_(name) {}

Thread::Thread(RunnableTask task, const UniString& name) : name_(name)
{
    if (task != nullptr)
        body_ = [task = std::move(task)]() mutable {
            task->Run();
            task.reset();
        };
}

Thread::Thread(Thread&& other) noexcept = default;

Thread& Thread::operator=(Thread&& other) noexcept
{
    if (this != &other) {
        Join();
        body_ = std::move(other.body_);
        name_ = std::move(other.name_);
        thread_ = std::move(other.thread_);
        running_ = std::move(other.running_);
    }
    return *this;
}

Thread::~Thread()
{
    Join();
}

bool Thread::Start()
{
    if (thread_.joinable() || !body_)
        return false;
    if (running_ == nullptr)
        running_ = std::make_shared<std::atomic<bool>>(false);
    running_->store(true);
    auto running = running_;
    // The thread takes the body, so that what it holds goes when the thread ends.
    auto body = std::move(body_);
    const UniString name = name_;
    try {
        thread_ = std::thread([running, body, name]() {
            currentThreadName = &name;
            NameCurrentSystemThread(name);
            try {
                body();
            } catch (...) {
                // A thread body must not take the process down with it.
            }
            currentThreadName = nullptr;
            running->store(false);
        });
    } catch (...) {
        running_->store(false);
        return false;
    }
    return true;
}

void Thread::Join()
{
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
        thread_.join();
}

bool Thread::IsAlive() const
{
    return running_ != nullptr && running_->load();
}

UniString Thread::GetCurrentName()
{
    return currentThreadName != nullptr ? *currentThreadName : UniString();
}

}  // namespace GS
