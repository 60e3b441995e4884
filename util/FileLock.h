#pragma once
// An exclusive advisory lock (flock) on a file that writers replace by
// renaming a new file over it, as WriteWholeFile does. After the lock is
// taken the path is checked to still name the locked file; when a writer has
// replaced it meanwhile, the new file is locked instead. The file is created
// empty (with the given mode, whatever the umask) when missing, so that
// there is something to lock.
#include <functional>
#include <string>
#include <string_view>

namespace tsukimado {

class FileLock {
public:
    // Pauses between tries; it may throw (an abort point) to stop waiting.
    using Pause = std::function<void(int ms)>;

    // Tries for the lock until it is held or maxWaitMs of real time have
    // passed, calling pause between tries (null: the current clock's sleep).
    // Gives up at once when the path cannot be opened or names anything but
    // a regular file; a link is never followed. Held() tells the outcome.
    FileLock(std::string_view path, int maxWaitMs, const Pause& pause = {}, unsigned createMode = 0666);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool Held() const { return fd_ >= 0; }
    // Removes the file if this lock created it and it is still the empty
    // file under that name (the write that was to replace it failed), so
    // that a failed first save leaves no empty file behind.
    void RemoveIfUnwritten();

private:
    int fd_ = -1;
    bool created_ = false;
    std::string path_;
};

}  // namespace tsukimado
