#pragma once

// GS::Lock and GS::Guard: a mutual exclusion lock and its scope guard.

#include <condition_variable>
#include <mutex>

namespace GS {

class Lock {
public:
    void Acquire() { mutex_.lock(); }
    void Release() { mutex_.unlock(); }
    bool TryAcquire() { return mutex_.try_lock(); }

    // Lets Guard and condition variables work with the lock directly.
    void lock() { mutex_.lock(); }
    void unlock() { mutex_.unlock(); }
    std::mutex& NativeMutex() { return mutex_; }

private:
    std::mutex mutex_;
};

class Guard {
public:
    explicit Guard(Lock& lock) : lock_(lock) { lock_.Acquire(); }
    ~Guard() { lock_.Release(); }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    Lock& lock_;
};

}  // namespace GS
