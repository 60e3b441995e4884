#include "util/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "util/Clock.h"
#include "util/FileUtil.h"

namespace tsukimado {
namespace {

// A link is never followed: a planted one is replaced by the next write.
int OpenOrCreate(const std::string& path, unsigned mode, bool* created) {
    *created = false;
    for (int attempt = 0; attempt < 4; ++attempt) {
        int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd >= 0) {
            // Nothing but a regular file is locked; a FIFO would block its readers.
            struct stat st;
            if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return fd;
            ::close(fd);
            return -1;
        }
        if (errno != ENOENT) return -1;
        fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode & 0777);
        if (fd >= 0) {
            ::fchmod(fd, mode & 0777);
            *created = true;
            return fd;
        }
        if (errno != EEXIST) return -1;  // someone else created it: open that one
    }
    return -1;
}

bool StillNamed(int fd, const std::string& path) {
    struct stat held, named;
    if (::fstat(fd, &held) != 0 || ::lstat(path.c_str(), &named) != 0) return false;
    return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

}  // namespace

FileLock::FileLock(std::string_view path, int maxWaitMs, const Pause& pause, unsigned createMode) {
    const std::string name(path);
    if (name.empty() || name.find('\0') != std::string::npos) return;
    constexpr int kPauseMs = 20;
    // Real time, whatever clock the pauses run on: a lock is held by another
    // process, which no virtual clock hurries.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxWaitMs);
    // Each round that finds the file replaced means another writer finished;
    // the bound only guards against a path that changes forever.
    for (int round = 0; round < 1000; ++round) {
        bool created = false;
        int fd = OpenOrCreate(name, createMode, &created);
        if (fd < 0) return;
        int r;
        for (;;) {
            r = ::flock(fd, LOCK_EX | LOCK_NB);
            if (r == 0 || (errno != EWOULDBLOCK && errno != EINTR)) break;
            if (std::chrono::steady_clock::now() >= deadline) break;
            try {
                if (pause) pause(kPauseMs);
                else CurrentClock().SleepMs(kPauseMs);
            } catch (...) {
                ::close(fd);
                throw;
            }
            std::this_thread::yield();
        }
        if (r == 0 && StillNamed(fd, name)) {
            fd_ = fd;
            created_ = created;
            path_ = name;
            return;
        }
        ::close(fd);
        if (r != 0) return;
    }
}

void FileLock::RemoveIfUnwritten() {
    if (fd_ < 0 || !created_) return;
    struct stat st;
    if (::fstat(fd_, &st) == 0 && st.st_size == 0 && StillNamed(fd_, path_)) ::unlink(path_.c_str());
    created_ = false;
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace tsukimado
