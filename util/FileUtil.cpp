#include "util/FileUtil.h"

#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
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
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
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
    std::snprintf(name, sizeof name, ".tsukimado-%016llx.tmp", mix);
    return prefix + name;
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

std::optional<std::vector<std::uint8_t>> ReadWholeFile(std::string_view path, std::size_t limit) {
    if (!Usable(path)) return std::nullopt;
    Fd fd(OpenForReading(std::string(path)));
    if (!fd.ok()) return std::nullopt;
    struct stat st;
    if (::fstat(fd.get(), &st) != 0) return std::nullopt;
    if (st.st_size > 0 && static_cast<std::uint64_t>(st.st_size) > limit) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    // The size is a hint: files of /proc report 0, a growing file more.
    std::size_t capacity = st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 4096;
    try {
        bytes.resize(capacity);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size()) {
            try {
                bytes.resize(bytes.size() * 2);
            } catch (const std::bad_alloc&) {
                return std::nullopt;
            }
        }
        ssize_t n = ::read(fd.get(), bytes.data() + used, bytes.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
        if (used > limit) return std::nullopt;
    }
    bytes.resize(used);
    return bytes;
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
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        ssize_t n = ::pread(fd.get(), out + done, count - done,
                            static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return 0;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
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
    std::string temporary;
    int raw = -1;
    for (unsigned attempt = 0; attempt < 16 && raw < 0; ++attempt) {
        temporary = TemporaryName(directory, attempt);
        raw = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                     mode & 0777);
        if (raw < 0 && errno != EEXIST && errno != EINTR) return false;
    }
    if (raw < 0) return false;  // errno: EEXIST or EINTR from the last try
    Fd fd(raw);
    bool ok = ::fchmod(fd.get(), mode & 0777) == 0 &&
              WriteAll(fd.get(), static_cast<const std::uint8_t*>(bytes), length) &&
              ::fsync(fd.get()) == 0;
    ok = fd.Close() && ok;
    if (!ok || ::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        errno = error;
        return false;
    }
    // The rename itself reaches the disk only with its directory.
    Fd dir(::open(directory.empty() ? "." : directory.c_str(),
                  O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.ok()) ::fsync(dir.get());
    return true;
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
