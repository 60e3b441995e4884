#pragma once
// An exclusive advisory lock (flock) on a file that writers replace by
// renaming a new file over it, as WriteWholeFile does. After the lock is
// taken the path is checked to still name the locked file; when a writer has
// replaced it meanwhile, the new file is locked instead. The file is created
// empty (mode 0666) when missing, so that there is something to lock.
#include <string>
#include <string_view>

namespace tsukimado {

class FileLock {
public:
    // Blocks until the lock is held, or gives up at once when the path cannot
    // be opened (then Held() is false and nothing is locked).
    explicit FileLock(std::string_view path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace tsukimado
