#include "util/FileUtil.h"

#include <dirent.h>
#include <fcntl.h>
#include <link.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <new>

namespace tsukimado {
namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

void Trim(std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsSpace(text[begin])) ++begin;
    while (end > begin && IsSpace(text[end - 1])) --end;
    text = text.substr(begin, end - begin);
}

// Closes a descriptor on every path out of a function.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }
    // Closes now and reports whether the close succeeded.
    bool Close() {
        int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

// Only regular files are read: opening a FIFO planted in a shared directory
// would block, and a device could be endless. O_NONBLOCK keeps the open
// itself from waiting; it changes nothing for a regular file.
int OpenForReading(const std::string& path) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    struct stat st;
    int error = 0;
    if (::fstat(fd, &st) != 0)
        error = errno;
    else if (!S_ISREG(st.st_mode))
        error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    if (error != 0) {
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// The files the program saves are read only through a name that is the file
// itself: never through a link, and never when the file has another name
// too, so that what a planted link or hard link points to is not read and
// then published by the next write.
int OpenSavedForReading(const std::string& path) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::size_t ReadRange(int fd, std::uint8_t* out, std::uint64_t offset, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        ssize_t n = ::pread(fd, out + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return 0;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

bool WriteAll(int fd, const std::uint8_t* bytes, std::size_t length) {
    while (length > 0) {
        ssize_t n = ::write(fd, bytes, length);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

constexpr const char* kTemporaryPrefix = ".tsukimado-";
constexpr const char* kTemporarySuffix = ".tmp";

// A name for the new file that replaces another; short, so that it fits
// whatever the target's name length. Collisions are caught by O_EXCL.
std::string TemporaryName(const std::string& directory, unsigned attempt) {
    std::string prefix = directory.empty() ? std::string()
                         : directory == "/" ? directory
                                            : directory + "/";
    static std::atomic<unsigned> counter{0};
    struct timespec ts;
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    unsigned long long mix = (static_cast<unsigned long long>(::getpid()) << 32) ^
                             static_cast<unsigned long long>(ts.tv_nsec) ^
                             (static_cast<unsigned long long>(counter.fetch_add(1)) << 20) ^
                             attempt;
    char name[48];
    std::snprintf(name, sizeof name, "%s%016llx%s", kTemporaryPrefix, mix, kTemporarySuffix);
    return prefix + name;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the name (not followed) still names the open file.
bool StillNamed(int dirFd, const char* name, int fd) {
    struct stat held, named;
    return ::fstat(fd, &held) == 0 && ::fstatat(dirFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           SameFile(held, named);
}

int LockExclusive(int fd, int how) {
    int r;
    do {
        r = ::flock(fd, how);
    } while (r != 0 && errno == EINTR);
    return r;
}

// A writer holds an exclusive lock on its temporary file from before the
// file has a name until the file is renamed or removed, so a temporary file
// that can be locked is one whose writer has died. Where the file system
// makes unnamed files (O_TMPFILE) the file is written and flushed before it
// is named at all; elsewhere it is created by name and locked at once, and
// created again should a cleaner have taken it before the lock.
class TemporaryFile {
public:
    TemporaryFile(const std::string& directory, unsigned mode) : directory_(directory) {
        const char* where = directory.empty() ? "." : directory.c_str();
        fd_ = ::open(where, O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (fd_ >= 0) {
            if (LockExclusive(fd_, LOCK_EX) == 0) {
                unnamed_ = true;
                return;
            }
            Close();
        }
        for (unsigned attempt = 0; attempt < 16; ++attempt) {
            name_ = TemporaryName(directory, attempt);
            fd_ = ::open(name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
            if (fd_ < 0) {
                if (errno != EEXIST && errno != EINTR) break;
                continue;
            }
            if (LockExclusive(fd_, LOCK_EX) == 0 && StillNamed(AT_FDCWD, name_.c_str(), fd_)) return;
            Close();
        }
        const int error = errno;
        name_.clear();
        errno = error;
    }
    ~TemporaryFile() {
        if (!name_.empty()) ::unlink(name_.c_str());
        Close();
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return fd_; }

    // Puts the written file in place of target; the lock is held until the
    // temporary name is gone.
    bool RenameTo(const std::string& target) {
        if (unnamed_ && !GiveName()) return false;
        if (::rename(name_.c_str(), target.c_str()) != 0) return false;
        name_.clear();
        return true;
    }

private:
    bool GiveName() {
        char self[64];
        std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd_);
        for (unsigned attempt = 0; attempt < 16; ++attempt) {
            std::string name = TemporaryName(directory_, attempt);
            if (::linkat(AT_FDCWD, self, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                name_ = std::move(name);
                return true;
            }
            if (errno != EEXIST) return false;
        }
        return false;
    }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    std::string directory_;
    std::string name_;
    int fd_ = -1;
    bool unnamed_ = false;
};

bool IsTemporaryName(const char* name) {
    const std::string_view n(name);
    const std::string_view prefix(kTemporaryPrefix), suffix(kTemporarySuffix);
    return n.size() > prefix.size() + suffix.size() && n.substr(0, prefix.size()) == prefix &&
           n.substr(n.size() - suffix.size()) == suffix;
}

struct ModuleSearch {
    std::string_view name;
    std::string found;
};

int MatchModule(struct dl_phdr_info* info, size_t, void* data) {
    auto* search = static_cast<ModuleSearch*>(data);
    if (info->dlpi_name == nullptr || info->dlpi_name[0] == '\0') return 0;
    if (FileNamePart(info->dlpi_name) != search->name) return 0;
    search->found = info->dlpi_name;
    return 1;
}

// Names are used exactly as the system gave them; only a zero byte, which
// no file name can hold and which would cut the name short, is refused.
bool Usable(std::string_view path) {
    return !path.empty() && path.find('\0') == std::string_view::npos;
}

}  // namespace

bool CleanPath(std::string& path) {
    Trim(path);
    if (path.find('\0') != std::string::npos) return false;
    std::string result;
    result.reserve(path.size());
    char previous = '\0';
    for (char c : path) {
        if (c == '"') {
            // dropped
        } else if (c == '/' && previous == '/') {
            // doubled separator folded
        } else {
            result += c;
        }
        previous = c;
    }
    Trim(result);
    path = std::move(result);
    return true;
}

std::string ModuleFilePath(std::string_view moduleName) {
    std::string path;
    if (moduleName.empty()) {
        char buffer[PATH_MAX];
        ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
        if (n <= 0 || n >= static_cast<ssize_t>(sizeof buffer)) return "";
        path.assign(buffer, static_cast<std::size_t>(n));
    } else {
        ModuleSearch search{moduleName, {}};
        ::dl_iterate_phdr(MatchModule, &search);
        if (search.found.empty()) return "";
        path = std::move(search.found);
    }
    return LongPathName(path);
}

std::string ModuleDirectory(std::string_view moduleName) {
    std::string path = ModuleFilePath(moduleName);
    if (path.empty()) return "";
    return DirectoryPart(path);
}

std::string JoinPath(std::string_view directory, std::string_view name) {
    if (directory.find('\0') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        return "";
    // One separator at the join; the parts themselves are kept as given.
    while (!name.empty() && name.front() == '/') name.remove_prefix(1);
    std::string path(directory);
    if (path.empty() || path.back() != '/') path += '/';
    path.append(name);
    return path;
}

std::string FileNamePart(std::string_view path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return std::string(path);
    return std::string(path.substr(slash + 1));
}

std::string ExtensionPart(std::string_view path) {
    std::string name = FileNamePart(path);
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return "";
    return name.substr(dot);
}

std::string DirectoryPart(std::string_view path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return "";
    // A file in the root keeps the root as its directory.
    if (slash == 0) return "/";
    return std::string(path.substr(0, slash));
}

std::string LongPathName(std::string_view path) {
    if (!Usable(path)) return "";
    std::string name(path);
    if (name.size() > 1 && name.back() == '/') name.pop_back();
    struct stat st;
    if (::lstat(name.c_str(), &st) != 0) return "";
    return name;
}

bool FileExists(std::string_view path) {
    if (!Usable(path)) return false;
    struct stat st;
    return ::stat(std::string(path).c_str(), &st) == 0;
}

namespace {

// The rest of ReadWholeFile on its open descriptor; *error is the reason of
// a failure (EFBIG: more than limit bytes).
std::optional<std::vector<std::uint8_t>> ReadOpenFile(int fd, std::size_t limit, int* error) {
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        *error = errno;
        return std::nullopt;
    }
    if (st.st_size > 0 && static_cast<std::uint64_t>(st.st_size) > limit) {
        *error = EFBIG;
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    // The size is a hint: files of /proc report 0, a growing file more.
    std::size_t capacity = st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 4096;
    try {
        bytes.resize(capacity);
        std::size_t used = 0;
        for (;;) {
            if (used == bytes.size()) bytes.resize(bytes.size() * 2);
            ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
            if (n < 0) {
                if (errno == EINTR) continue;
                *error = errno;
                return std::nullopt;
            }
            if (n == 0) break;
            used += static_cast<std::size_t>(n);
            if (used > limit) {
                *error = EFBIG;
                return std::nullopt;
            }
        }
        bytes.resize(used);
    } catch (const std::bad_alloc&) {
        *error = ENOMEM;
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadWholeFile(std::string_view path, std::size_t limit) {
    // Sets errno for the caller's report as the Fd closes.
    auto fail = [](int error) {
        errno = error;
        return std::nullopt;
    };
    if (!Usable(path)) return fail(EINVAL);
    std::optional<std::vector<std::uint8_t>> result;
    int error = 0;
    {
        Fd fd(OpenForReading(std::string(path)));
        if (!fd.ok()) return std::nullopt;
        result = ReadOpenFile(fd.get(), limit, &error);
    }
    if (!result) errno = error;
    return result;
}

std::size_t ReadFileRange(std::string_view path, void* buffer, std::uint64_t offset,
                          std::size_t count) {
    if (!Usable(path)) return 0;
    if (buffer == nullptr && count > 0) return 0;
    if (offset > static_cast<std::uint64_t>(INT64_MAX)) return 0;
    Fd fd(OpenForReading(std::string(path)));
    if (!fd.ok()) return 0;
    struct stat st;
    if (::fstat(fd.get(), &st) != 0) return 0;
    if (static_cast<std::uint64_t>(st.st_size) < offset + 1) return 0;
    return ReadRange(fd.get(), static_cast<std::uint8_t*>(buffer), offset, count);
}

std::string ReadTextFile(std::string_view path) {
    auto bytes = ReadWholeFile(path);
    if (!bytes) return "";
    std::string text;
    text.reserve(bytes->size());
    for (std::uint8_t b : *bytes) {
        if (b != 0x0D) text += static_cast<char>(b);
    }
    return text;
}

bool WriteWholeFile(std::string_view path, const void* bytes, std::size_t length, unsigned mode) {
    const std::string target(path);
    if (!Usable(target) || (bytes == nullptr && length > 0) || target.back() == '/') {
        errno = EINVAL;
        return false;
    }
    std::string directory = DirectoryPart(target);
    int error = 0;
    {
        TemporaryFile temporary(directory, mode & 0777);
        if (temporary.fd() < 0) return false;  // errno from the last try
        if (::fchmod(temporary.fd(), mode & 0777) != 0 ||
            !WriteAll(temporary.fd(), static_cast<const std::uint8_t*>(bytes), length) ||
            ::fsync(temporary.fd()) != 0 || !temporary.RenameTo(target)) {
            error = errno;
        }
    }
    if (error != 0) {
        errno = error;
        return false;
    }
    // The rename itself reaches the disk only with its directory.
    Fd dir(::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.ok()) ::fsync(dir.get());
    RemoveLeftoverTemporaries(directory);
    return true;
}

void RemoveLeftoverTemporaries(std::string_view directory) {
    const std::string where = directory.empty() ? "." : std::string(directory);
    Fd dirFd(::open(where.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dirFd.ok()) return;
    DIR* listing = ::fdopendir(::dup(dirFd.get()));
    if (listing == nullptr) return;
    while (const dirent* entry = ::readdir(listing)) {
        if (!IsTemporaryName(entry->d_name)) continue;
        Fd fd(::openat(dirFd.get(), entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat st;
        if (!fd.ok() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // A live writer holds its lock; a file renamed away meanwhile is no
        // longer under this name.
        if (LockExclusive(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;
        if (StillNamed(dirFd.get(), entry->d_name, fd.get())) ::unlinkat(dirFd.get(), entry->d_name, 0);
    }
    ::closedir(listing);
}

std::size_t ReadSavedFileRange(std::string_view path, void* buffer, std::uint64_t offset,
                               std::size_t count) {
    std::string cleaned(path);
    if (!CleanPath(cleaned) || cleaned.empty()) return 0;
    if (buffer == nullptr && count > 0) return 0;
    if (offset > static_cast<std::uint64_t>(INT64_MAX) - count) return 0;
    Fd fd(OpenSavedForReading(cleaned));
    if (!fd.ok()) return 0;
    return ReadRange(fd.get(), static_cast<std::uint8_t*>(buffer), offset, count);
}

std::string ReadSavedTextPrefix(std::string_view path, std::size_t limit) {
    std::string text;
    std::string cleaned(path);
    if (!CleanPath(cleaned) || cleaned.empty()) return text;
    Fd fd(OpenSavedForReading(cleaned));
    if (!fd.ok()) return text;
    constexpr std::size_t kPiece = 64 * 1024;
    std::vector<std::uint8_t> piece(kPiece);
    for (std::uint64_t offset = 0; offset < limit;) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, limit - offset));
        const std::size_t got = ReadRange(fd.get(), piece.data(), offset, want);
        const char* begin = reinterpret_cast<const char*>(piece.data());
        // The text ends at a zero byte.
        const char* zero = static_cast<const char*>(std::memchr(begin, 0, got));
        const char* end = zero ? zero : begin + got;
        for (const char* p = begin; p < end;) {
            const char* cr = static_cast<const char*>(std::memchr(p, 0x0D, static_cast<std::size_t>(end - p)));
            const char* stop = cr ? cr : end;
            text.append(p, static_cast<std::size_t>(stop - p));
            p = cr ? cr + 1 : end;
        }
        if (zero || got < want) break;
        offset += got;
    }
    return text;
}

bool WriteTextFile(std::string_view path, const char* text) {
    if (text == nullptr) return false;
    std::string out;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '\r') continue;
        if (*p == '\n') out += '\r';
        out += *p;
    }
    return WriteWholeFile(path, out.data(), out.size());
}

bool DeleteFileAt(std::string_view path) {
    if (!Usable(path)) {
        errno = EINVAL;
        return false;
    }
    return ::unlink(std::string(path).c_str()) == 0;
}

}  // namespace tsukimado
