#pragma once
// The games' one pseudo-random generator, shared by the game thread and the
// window thread: state = state * 214013 + 2531011 (mod 2^32), each draw
// returning bits 16 to 30 of the new state.
#include <cstdint>
#include <mutex>

namespace tsukimado {

class GameRandom {
public:
    explicit GameRandom(std::uint32_t seed = 1) : state_(seed) {}
    void Seed(std::uint32_t seed) {
        std::lock_guard<std::mutex> lock(mutex_);
        state_ = seed;
    }
    // 0 to 32767.
    int Next() {
        std::lock_guard<std::mutex> lock(mutex_);
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7fff);
    }
    std::uint32_t State() {
        std::lock_guard<std::mutex> lock(mutex_);
        return state_;
    }

private:
    std::mutex mutex_;
    std::uint32_t state_;
};

// The process-wide generator.
GameRandom& SharedRandom();

}  // namespace tsukimado
