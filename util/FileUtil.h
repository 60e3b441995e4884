#pragma once
// Paths beside the executable and whole-file reading and writing.
// Paths are UTF-8 with '/' separators, used exactly as given: a file name on
// Linux may hold quotes and spaces, so nothing here rewrites one; a name with
// a zero byte fails. Failures come back as the result ("" , false, 0 or an
// empty optional) and are never reported otherwise.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tsukimado {

// Trims white space at both ends, drops double quotes and folds a separator
// that directly follows another: for text typed by a person, which may come
// quoted. Fails (path trimmed only) for a path holding a zero byte, which no
// file name can contain. The other functions never apply it.
bool CleanPath(std::string& path);

// The path of the executable (empty module name) or of a loaded shared
// object whose file name is moduleName, as the system reports it; "" when
// there is none.
std::string ModuleFilePath(std::string_view moduleName = {});
// DirectoryPart of ModuleFilePath, or "".
std::string ModuleDirectory(std::string_view moduleName = {});

// "directory/name" with one separator at the join; "" when either part
// holds a zero byte. A name starting with '/' gives the same path as one
// without it.
std::string JoinPath(std::string_view directory, std::string_view name);

// Text after the last '/', the whole path when it has none; "" for "".
std::string FileNamePart(std::string_view path);
// The file name's text from its last '.', the dot included; "" without a dot.
std::string ExtensionPart(std::string_view path);
// Text before the last '/'; "/" for a name in the root; "" without a '/'.
std::string DirectoryPart(std::string_view path);
// The path without a trailing '/', when it names an existing entry (names
// have no short forms here); "" otherwise.
std::string LongPathName(std::string_view path);

bool FileExists(std::string_view path);

// The whole file; an empty vector for an empty file, nothing when the file
// cannot be opened or read. Only regular files are read: a directory, FIFO
// or device reads as nothing (ReadFileRange and ReadTextFile likewise). A
// file of more than limit bytes reads as nothing, without being read whole.
// On failure errno tells why (EISDIR, EINVAL: not a regular file; EFBIG: over
// the limit; ENOMEM).
std::optional<std::vector<std::uint8_t>> ReadWholeFile(std::string_view path,
                                                       std::size_t limit = SIZE_MAX);
// Reads at most count bytes from offset into buffer; returns the number read,
// 0 when the file is shorter than offset + 1 bytes or on any error.
std::size_t ReadFileRange(std::string_view path, void* buffer, std::uint64_t offset,
                          std::size_t count);
// The file as text with every carriage return dropped; "" on failure.
std::string ReadTextFile(std::string_view path);

// The files the program saves itself (Score.dat, startup.ini) are read only
// when the path names a regular file with no other name: a link is never
// followed, and anything else reads as empty. The next write replaces it.
std::size_t ReadSavedFileRange(std::string_view path, void* buffer, std::uint64_t offset,
                               std::size_t count);
// The saved file's text from at most its first limit bytes, read in 64-KiB
// pieces: carriage returns dropped, ending at a zero byte; "" on failure.
std::string ReadSavedTextPrefix(std::string_view path, std::size_t limit);

// Replaces the file atomically with the given bytes, mode (0666 unless told)
// whatever the umask: a new file beside it (created exclusively, links not followed) is
// written, flushed and renamed over the old one, and the directory flushed.
// A link standing where the file should be is replaced, not followed. The
// writer holds a lock on its new file until it is renamed; afterwards the
// new files that crashed writers left in the directory are removed.
// On failure errno tells why (EINVAL for a path that names no file).
bool WriteWholeFile(std::string_view path, const void* bytes, std::size_t length,
                    unsigned mode = 0666);
// Removes the new files of writers that died before their rename: those in
// directory that no live writer holds locked.
void RemoveLeftoverTemporaries(std::string_view directory);
// Writes text with CR LF line ends (existing carriage returns dropped first);
// false for a null text.
bool WriteTextFile(std::string_view path, const char* text);

// On failure errno tells why.
bool DeleteFileAt(std::string_view path);

}  // namespace tsukimado
