#pragma once
// Tells when the game controllers have something to read: a device node
// that appears, changes or goes in the input folder, or input waiting on a
// watched controller's device. The controllers are then read on the window
// thread; in between nothing wakes, where reading them on a timer would
// wake the program a hundred times a second with nobody playing.
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tsukimado {

class InputDeviceWatch {
public:
    // `activity` runs on the watch's own thread. Without the folder (no
    // inotify, or no such folder) only the watched devices are seen.
    InputDeviceWatch(std::string folder, std::function<void()> activity);
    ~InputDeviceWatch();
    InputDeviceWatch(const InputDeviceWatch&) = delete;
    InputDeviceWatch& operator=(const InputDeviceWatch&) = delete;

    // The devices whose input is watched from now on (any thread); a device
    // that cannot be opened is left out. Each open is a reader of its own:
    // what the watch reads and drops is still there for the real reader.
    void Watch(const std::vector<std::string>& devices);
    bool WatchesFolder() const { return folder_fd_ >= 0; }

    // After a device appears, the system's device database (which the
    // controller library asks) may know it only a moment later: the watch
    // calls again after these delays.
    static constexpr int kFollowUpsMs[] = {100, 500, 2000};
    // Input on a device wakes at most once in this time.
    static constexpr int kDeviceQuietMs = 10;

private:
    using Steady = std::chrono::steady_clock;
    void Run();
    void TakeWanted(std::map<std::string, int>& open);

    std::function<void()> activity_;
    int control_fd_ = -1;  // eventfd: the wanted set changed, or stop
    int inotify_fd_ = -1;
    int folder_fd_ = -1;  // the folder's watch descriptor
    std::mutex mutex_;
    std::vector<std::string> wanted_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace tsukimado
