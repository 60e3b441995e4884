#include "gfx/ImageLock.h"

namespace tsukimado {

std::uint32_t ImageLock::CurrentThreadId() {
    static std::atomic<std::uint32_t> next{1};
    thread_local std::uint32_t id = next.fetch_add(1, std::memory_order_relaxed);
    return id;
}

void ImageLock::Acquire() {
    const std::uint32_t t = CurrentThreadId();
    if (owner_.load(std::memory_order_acquire) != t) {
        std::unique_lock<std::mutex> lock(mutex_);
        const std::uint64_t turn = next_turn_++;
        freed_.wait(lock, [&] { return serving_ == turn; });
        owner_.store(t, std::memory_order_release);
        depth_ = 0;
    }
    ++depth_;
}

void ImageLock::Release() {
    if (owner_.load(std::memory_order_acquire) != CurrentThreadId()) return;
    if (--depth_ > 0) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        owner_.store(0, std::memory_order_release);
        ++serving_;
    }
    freed_.notify_all();
}

int ImageLock::Depth() const { return HeldByCaller() ? depth_ : 0; }

}  // namespace tsukimado
