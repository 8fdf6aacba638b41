#include "safe_write.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>

#if (defined(__unix__) || defined(__APPLE__)) && !defined(TARVEL_SAFE_WRITE_PORTABLE)

#define TARVEL_SAFE_WRITE_POSIX 1
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#else
#include <fstream>
#include <system_error>

#include "utf8_path.h"
#endif

namespace tarvel {

namespace {

// A name no other writer picks: the process, a counter and the clock. Short
// and independent of the target's name, so a long name does not overflow it.
std::string TemporaryName(unsigned attempt) {
    static std::atomic<unsigned> counter{0};
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
#ifdef TARVEL_SAFE_WRITE_POSIX
    const long process = static_cast<long>(::getpid());
#else
    const long process = 0;
#endif
    return ".tarvel-" + std::to_string(process) + "-" + std::to_string(counter++) + "-" +
           std::to_string(static_cast<unsigned long long>(ticks) % 1000000007ull) + "-" +
           std::to_string(attempt) + ".tmp";
}

// The bytes the next write call may take, or 0 when the injected failure is
// reached.
std::size_t NextChunk(std::size_t done, std::size_t size, const WriteFaults& faults) {
    if (done >= faults.failAfterBytes) {
        return 0;
    }
    return std::min({size - done, faults.maxChunk, faults.failAfterBytes - done});
}

}  // namespace

#ifdef TARVEL_SAFE_WRITE_POSIX

namespace {

// Writes all of `bytes`, taking short writes and interruptions in its stride.
bool WriteAll(int fd, std::string_view bytes, const WriteFaults& faults) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::size_t chunk = NextChunk(done, bytes.size(), faults);
        if (chunk == 0) {
            errno = ENOSPC;
            return false;
        }
        const ssize_t written = ::write(fd, bytes.data() + done, chunk);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// Devices and pipes cannot be flushed to disk and need not be.
bool FlushToDisk(int fd, const WriteFaults& faults) {
    if (faults.failFlush) {
        return false;
    }
    return ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
}

bool Close(int fd, const WriteFaults& faults) {
    const bool closed = ::close(fd) == 0;
    return closed && !faults.failClose;
}

// Makes a rename in `folder` durable; a folder that cannot be synced changes
// nothing about the file itself.
void FlushFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

WriteOutcome WriteInPlace(const std::string& target, std::string_view bytes,
                          const WriteFaults& faults) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) {
        return WriteOutcome::CannotCreate;
    }
    const bool written = WriteAll(fd, bytes, faults) && FlushToDisk(fd, faults);
    const bool closed = Close(fd, faults);
    return written && closed ? WriteOutcome::Written : WriteOutcome::WriteFailed;
}

// The file a path ends at: a symbolic link is followed, so that the link
// stays and the file it names is replaced.
std::string ResolvedTarget(const std::string& path) {
    struct stat link;
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        if (char* resolved = ::realpath(path.c_str(), nullptr)) {
            std::string target(resolved);
            std::free(resolved);
            return target;
        }
    }
    return path;
}

}  // namespace

WriteOutcome WriteFileReplacing(const std::string& path, std::string_view bytes,
                                const WriteFaults& faults) {
    if (path.empty() || path.back() == '/') {
        return WriteOutcome::CannotCreate;
    }
    struct stat existing;
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT) {
        return WriteOutcome::CannotCreate;  // a bad path, or a folder we may not look into
    }
    if (exists) {
        if (S_ISDIR(existing.st_mode)) {
            return WriteOutcome::CannotCreate;
        }
        if (!S_ISREG(existing.st_mode)) {
            return WriteInPlace(path, bytes, faults);
        }
        // A rename would replace a read-only file without asking; opening it
        // for writing would not. No write permission bit at all counts as
        // read-only for an administrator too.
        if (::access(path.c_str(), W_OK) != 0 || (existing.st_mode & 0222) == 0) {
            return WriteOutcome::CannotCreate;
        }
    }

    const std::string target = exists ? ResolvedTarget(path) : path;
    const std::string::size_type slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "./" : target.substr(0, slash + 1);
    std::string temporary;
    int fd = -1;
    for (unsigned attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = folder + TemporaryName(attempt);
        // A new file gets the usual 0666 less the umask; a replaced one its
        // old permissions below.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                    exists ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        const int reason = errno;
        if (exists && (reason == EACCES || reason == EPERM)) {
            // The folder takes no new file: the writable file in it is
            // written in place.
            return WriteInPlace(target, bytes, faults);
        }
        if (exists && (reason == ENOSPC || reason == EDQUOT)) {
            // The disk is full: writing in place would lose the old file.
            return WriteOutcome::WriteFailed;
        }
        return WriteOutcome::CannotCreate;
    }
    if (exists) {
        // Best effort: only an administrator may give the file to its owner.
        [[maybe_unused]] const int owned = ::fchown(fd, existing.st_uid, existing.st_gid);
        ::fchmod(fd, existing.st_mode & 07777);
    }

    const bool written = WriteAll(fd, bytes, faults) && FlushToDisk(fd, faults);
    const bool closed = Close(fd, faults);
    if (!written || !closed || faults.failRename ||
        ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return WriteOutcome::WriteFailed;
    }
    FlushFolder(folder);
    return WriteOutcome::Written;
}

#else  // Portable version, for Windows: the standard library's files and rename.

namespace {

namespace fs = std::filesystem;

bool WriteAll(std::ofstream& out, std::string_view bytes, const WriteFaults& faults) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::size_t chunk = NextChunk(done, bytes.size(), faults);
        if (chunk == 0) {
            return false;
        }
        out.write(bytes.data() + done, static_cast<std::streamsize>(chunk));
        if (!out) {
            return false;
        }
        done += chunk;
    }
    out.flush();
    return out.good() && !faults.failFlush;
}

bool Close(std::ofstream& out, const WriteFaults& faults) {
    out.close();
    return !out.fail() && !faults.failClose;
}

WriteOutcome WriteInPlace(const fs::path& target, std::string_view bytes,
                          const WriteFaults& faults) {
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out.is_open()) {
        return WriteOutcome::CannotCreate;
    }
    const bool written = WriteAll(out, bytes, faults);
    const bool closed = Close(out, faults);
    return written && closed ? WriteOutcome::Written : WriteOutcome::WriteFailed;
}

}  // namespace

WriteOutcome WriteFileReplacing(const std::string& path, std::string_view bytes,
                                const WriteFaults& faults) {
    fs::path target = PathFromUtf8(path);
    if (path.empty() || !target.has_filename()) {
        return WriteOutcome::CannotCreate;
    }
    std::error_code error;
    const fs::file_status existing = fs::status(target, error);
    if (fs::exists(existing) && fs::is_symlink(fs::symlink_status(target, error))) {
        // The link stays; the file it names is replaced.
        target = fs::canonical(target, error);
        if (error) {
            return WriteOutcome::CannotCreate;
        }
    }
    const fs::file_type type = existing.type();
    if (type == fs::file_type::none || type == fs::file_type::directory) {
        return WriteOutcome::CannotCreate;
    }
    const bool exists = type != fs::file_type::not_found;
    if (exists && type != fs::file_type::regular) {
        return WriteInPlace(target, bytes, faults);
    }
    // A rename would replace a read-only file without asking.
    if (exists && (existing.permissions() & fs::perms::owner_write) == fs::perms::none) {
        return WriteOutcome::CannotCreate;
    }

    const fs::path folder = target.parent_path();
    fs::path temporary;
    std::ofstream out;
    for (unsigned attempt = 0; !out.is_open() && attempt < 100; ++attempt) {
        temporary = folder / TemporaryName(attempt);
        if (!fs::exists(temporary, error)) {
            out.open(temporary, std::ios::binary | std::ios::trunc);
        }
    }
    if (!out.is_open()) {
        // Why is not known here: a full disk must not cost the old file, so
        // nothing is written in place.
        return WriteOutcome::CannotCreate;
    }
    const bool written = WriteAll(out, bytes, faults);
    const bool closed = Close(out, faults);
    if (written && closed && exists) {
        fs::permissions(temporary, existing.permissions(), error);
    }
    if (written && closed && !faults.failRename) {
        fs::rename(temporary, target, error);
        if (!error) {
            return WriteOutcome::Written;
        }
    }
    fs::remove(temporary, error);
    return WriteOutcome::WriteFailed;
}

#endif

WriteOutcome WriteFileReplacing(const std::string& path, std::string_view bytes) {
    return WriteFileReplacing(path, bytes, WriteFaults{});
}

}  // namespace tarvel
