#include "platform/InputDeviceWatch.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <deque>

namespace tsukimado {

namespace {

// Reads whatever waits on a non-blocking descriptor; false when the device
// has gone (or cannot be read any more).
bool Drain(int fd) {
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) continue;
        if (n < 0 && errno == EINTR) continue;
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

// Reads what the devices from fds[first] on hold; the number that had input
// or went (those that went are closed and forgotten).
int DrainDevices(std::map<std::string, int>& open, const std::vector<pollfd>& fds, std::size_t first) {
    int seen = 0;
    for (std::size_t i = first; i < fds.size(); ++i) {
        if (!fds[i].revents) continue;
        ++seen;
        const bool gone = (fds[i].revents & (POLLERR | POLLHUP | POLLNVAL)) || !Drain(fds[i].fd);
        if (!gone) continue;
        for (auto& entry : open) {
            if (entry.second != fds[i].fd) continue;
            ::close(entry.second);
            entry.second = -1;
        }
    }
    return seen;
}

}  // namespace

InputDeviceWatch::InputDeviceWatch(std::string folder, std::function<void()> activity)
    : activity_(std::move(activity)) {
    control_fd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    inotify_fd_ = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (inotify_fd_ >= 0)
        folder_fd_ = ::inotify_add_watch(inotify_fd_, folder.c_str(), IN_CREATE | IN_ATTRIB | IN_DELETE | IN_MOVED_TO);
    if (control_fd_ >= 0) thread_ = std::thread([this] { Run(); });
}

InputDeviceWatch::~InputDeviceWatch() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    if (thread_.joinable()) {
        const std::uint64_t one = 1;
        (void)!::write(control_fd_, &one, sizeof one);
        thread_.join();
    }
    if (inotify_fd_ >= 0) ::close(inotify_fd_);
    if (control_fd_ >= 0) ::close(control_fd_);
}

void InputDeviceWatch::Watch(const std::vector<std::string>& devices) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        wanted_ = devices;
    }
    const std::uint64_t one = 1;
    (void)!::write(control_fd_, &one, sizeof one);
}

void InputDeviceWatch::TakeWanted(std::map<std::string, int>& open) {
    std::vector<std::string> wanted;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        wanted = wanted_;
    }
    for (auto it = open.begin(); it != open.end();) {
        bool keep = false;
        for (const std::string& path : wanted) keep |= path == it->first;
        if (keep) {
            ++it;
        } else {
            if (it->second >= 0) ::close(it->second);
            it = open.erase(it);
        }
    }
    for (const std::string& path : wanted) {
        if (open.count(path)) continue;
        // A device that cannot be opened stays in the map as -1, so that it
        // is not tried again at every change of the set.
        open[path] = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    }
}

void InputDeviceWatch::Run() {
    std::map<std::string, int> open;
    std::deque<Steady::time_point> follow_ups;
    Steady::time_point devices_quiet_until{};
    std::vector<pollfd> fds;
    for (;;) {
        const Steady::time_point now = Steady::now();
        bool call = false;
        while (!follow_ups.empty() && follow_ups.front() <= now) {
            follow_ups.pop_front();
            call = true;
        }
        if (call) activity_();
        fds.clear();
        fds.push_back({control_fd_, POLLIN, 0});
        if (folder_fd_ >= 0) fds.push_back({inotify_fd_, POLLIN, 0});
        const std::size_t first_device = fds.size();
        const bool devices_quiet = now < devices_quiet_until;
        if (!devices_quiet)
            for (const auto& entry : open)
                if (entry.second >= 0) fds.push_back({entry.second, POLLIN, 0});
        Steady::time_point next = Steady::time_point::max();
        if (!follow_ups.empty()) next = follow_ups.front();
        if (devices_quiet && devices_quiet_until < next) next = devices_quiet_until;
        int timeout = -1;
        if (next != Steady::time_point::max()) {
            auto ms = std::chrono::ceil<std::chrono::milliseconds>(next - now).count();
            timeout = ms < 0 ? 0 : static_cast<int>(ms);
        }
        if (::poll(fds.data(), fds.size(), timeout) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[0].revents) {
            std::uint64_t count;
            (void)!::read(control_fd_, &count, sizeof count);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (stopping_) break;
            }
            TakeWanted(open);
        }
        bool active = false;
        if (folder_fd_ >= 0 && fds[1].revents) {
            Drain(inotify_fd_);
            const Steady::time_point at = Steady::now();
            follow_ups.clear();
            for (int ms : kFollowUpsMs) follow_ups.push_back(at + std::chrono::milliseconds(ms));
            active = true;
        }
        if (DrainDevices(open, fds, first_device) > 0) {
            devices_quiet_until = Steady::now() + std::chrono::milliseconds(kDeviceQuietMs);
            active = true;
        }
        if (active) activity_();
    }
    for (auto& entry : open)
        if (entry.second >= 0) ::close(entry.second);
}

}  // namespace tsukimado
