#pragma once
// The recursive lock of an image. A thread that finds the image held by
// another polls every 100 ms and then blocks on the section; the owner is
// published atomically so that the poll reads it without the lock.
#include <atomic>
#include <cstdint>
#include <pthread.h>

namespace tsukimado {

class ImageLock {
public:
    static constexpr int kPollMilliseconds = 100;

    ImageLock();
    ~ImageLock();  // the section is destroyed with the image
    ImageLock(const ImageLock&) = delete;
    ImageLock& operator=(const ImageLock&) = delete;

    // 0: a waiting thread blocks on the section at once. For images that
    // only the presentation path shares, where a 100-ms poll would stall
    // every animation frame that meets a present.
    void SetPollMilliseconds(int ms) { poll_ms_.store(ms < 0 ? 0 : ms, std::memory_order_relaxed); }

    void Acquire();
    void Release();  // by a thread that is not the owner: nothing

    std::uint32_t Owner() const { return owner_.load(std::memory_order_acquire); }
    int Depth() const;  // the owner's acquisitions; 0 when free or read by another thread
    bool HeldByCaller() const { return Owner() == CurrentThreadId(); }

    // Small process-unique number of the calling thread, never 0.
    static std::uint32_t CurrentThreadId();

private:
    pthread_mutex_t section_;
    std::atomic<std::uint32_t> owner_{0};
    int depth_ = 0;
    std::atomic<int> poll_ms_{kPollMilliseconds};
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
