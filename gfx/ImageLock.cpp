/*
 * Lets one thread at a time hold an image, nested as deeply as it likes: the mutex is taken on the
 * outermost Acquire and given back by the matching last Release.
 */
#include "gfx/ImageLock.h"

#include <chrono>
#include <thread>

namespace tsukimado {

ImageLock::ImageLock() { pthread_mutex_init(&section_, nullptr); }

ImageLock::~ImageLock() { pthread_mutex_destroy(&section_); }

std::uint32_t ImageLock::CurrentThreadId() {
    static std::atomic<std::uint32_t> next{1};
    thread_local std::uint32_t id = next.fetch_add(1, std::memory_order_relaxed);
    return id;
}

void ImageLock::Acquire() {
    const std::uint32_t t = CurrentThreadId();
    const int poll = poll_ms_.load(std::memory_order_relaxed);
    for (; poll > 0;) {
        std::uint32_t owner = owner_.load(std::memory_order_acquire);
        if (owner == 0 || owner == t) break;
        // The lock's own poll interval, independent of any game clock.
        std::this_thread::sleep_for(std::chrono::milliseconds(poll));
    }
    // Only the owner can find its own number here, so a nested call skips the mutex, which would
    // otherwise block on itself.
    if (owner_.load(std::memory_order_acquire) != t) {
        pthread_mutex_lock(&section_);
        owner_.store(t, std::memory_order_release);
        depth_ = 0;
    }
    ++depth_;
}

void ImageLock::Release() {
    if (owner_.load(std::memory_order_acquire) != CurrentThreadId()) return;
    if (--depth_ == 0) {
        // Cleared before the unlock; afterwards it could wipe out the number of the next owner.
        owner_.store(0, std::memory_order_release);
        pthread_mutex_unlock(&section_);
    }
}

int ImageLock::Depth() const {
    return HeldByCaller() ? depth_ : 0;
}

}  // namespace tsukimado
