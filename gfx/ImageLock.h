#pragma once
// The recursive lock of an image. A thread that finds the image held by
// another sleeps on a condition until the holder's last release wakes it.
// Waiters are served in turn: a thread drawing frame after frame cannot take
// the lock back before the window thread that waited for it. The owner is
// published atomically so that others read it without the lock.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace tsukimado {

class ImageLock {
public:
    ImageLock() = default;
    ImageLock(const ImageLock&) = delete;
    ImageLock& operator=(const ImageLock&) = delete;

    void Acquire();
    void Release();  // by a thread that is not the owner: nothing

    std::uint32_t Owner() const { return owner_.load(std::memory_order_acquire); }
    int Depth() const;  // the owner's acquisitions; 0 when free or read by another thread
    bool HeldByCaller() const { return Owner() == CurrentThreadId(); }

    // Small process-unique number of the calling thread, never 0.
    static std::uint32_t CurrentThreadId();

private:
    std::mutex mutex_;  // guards the changes of owner_ and the turns
    std::condition_variable freed_;
    std::uint64_t next_turn_ = 0;  // the turn the next acquirer draws
    std::uint64_t serving_ = 0;    // the turn that may hold the lock
    std::atomic<std::uint32_t> owner_{0};
    int depth_ = 0;  // the owner's alone
};

// Holds a lock for a scope.
class ImageLockGuard {
public:
    explicit ImageLockGuard(ImageLock& lock) : lock_(lock) { lock_.Acquire(); }
    ~ImageLockGuard() { lock_.Release(); }
    ImageLockGuard(const ImageLockGuard&) = delete;
    ImageLockGuard& operator=(const ImageLockGuard&) = delete;

private:
    ImageLock& lock_;
};

}  // namespace tsukimado
