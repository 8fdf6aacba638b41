// The safe write on POSIX systems (Linux, macOS): file descriptors, fsync,
// fchown and rename.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "safe_write.h"
#include "safe_write_steps.h"

namespace tarvel {

namespace {

// What is at a path, and how to write it.
struct Plan {
    WriteWay way = WriteWay::Refuse;
    std::string target;         // the file written: the path, or the file a link names
    bool exists = false;        // the target exists (and `existing` describes it)
    struct stat existing = {};  // the target's owner, permissions and links
};

bool IsReadOnly(const std::string& path, const struct stat& info) {
    // A rename would replace a read-only file without asking; opening it for
    // writing would not. No write permission bit at all counts as read-only
    // for an administrator too.
    return ::access(path.c_str(), W_OK) != 0 || (info.st_mode & 0222) == 0;
}

// What is at `path`; fills in the plan's target and what it knows of it.
PathEntry Examine(const std::string& path, Plan& plan) {
    if (path.empty() || path.back() == '/') {
        return {};
    }
    struct stat entry;
    if (::lstat(path.c_str(), &entry) != 0) {
        // Nothing there: a new file. Anything else is a bad path or a folder
        // we may not look into.
        return {.kind = errno == ENOENT ? EntryKind::Missing : EntryKind::Unusable};
    }
    if (::stat(path.c_str(), &plan.existing) != 0) {
        // A symbolic link whose target does not exist yet: the link stays and
        // the file is created where it points (a file that vanished since is
        // simply new). A loop of links is refused.
        if (errno != ENOENT) {
            return {};
        }
        return {.kind = S_ISLNK(entry.st_mode) ? EntryKind::DanglingLink : EntryKind::Missing};
    }
    plan.exists = true;
    if (S_ISDIR(plan.existing.st_mode) || IsReadOnly(path, plan.existing)) {
        return {};
    }
    if (!S_ISREG(plan.existing.st_mode)) {
        return {.kind = EntryKind::Special};
    }
    PathEntry found{.kind = EntryKind::File, .names = plan.existing.st_nlink};
    if (S_ISLNK(entry.st_mode)) {
        // The link stays; the file it names is replaced in its own folder.
        // Should the link change under us, the write goes through it.
        char* resolved = ::realpath(path.c_str(), nullptr);
        if (!resolved) {
            found.unresolvedLink = true;
            return found;
        }
        plan.target = resolved;
        std::free(resolved);
    }
    return found;
}

Plan PlanWrite(const std::string& path) {
    Plan plan;
    plan.target = path;
    plan.way = ChooseWriteWay(Examine(path, plan));
    return plan;
}

std::string FolderOf(const std::string& file) {
    const std::string::size_type slash = file.rfind('/');
    return slash == std::string::npos ? "./" : file.substr(0, slash + 1);
}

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

// Writes, flushes and closes; the descriptor is closed in every case.
bool WriteAndClose(int fd, std::string_view bytes, const WriteFaults& faults) {
    const bool written = WriteAll(fd, bytes, faults) && FlushToDisk(fd, faults);
    const bool closed = Close(fd, faults);
    return written && closed;
}

WriteOutcome WriteInPlace(const std::string& target, bool create, std::string_view bytes,
                          const WriteFaults& faults) {
    const int flags = O_WRONLY | O_TRUNC | O_CLOEXEC | (create ? O_CREAT : 0);
    const int fd = ::open(target.c_str(), flags, 0666);
    if (fd < 0) {
        return WriteOutcome::CannotCreate;
    }
    return WriteAndClose(fd, bytes, faults) ? WriteOutcome::Written
                                            : WriteOutcome::WriteFailedInPlace;
}

// --- make the temporary file ---------------------------------------------------

struct TemporaryFile {
    int fd = -1;
    std::string path;
    int error = 0;  // why it could not be made
};

// A file of its own in the target's folder. A new file gets the usual 0666
// less the umask; one that will replace a file gets that file's permissions
// later, and none for others meanwhile.
TemporaryFile MakeTemporaryFile(const Plan& plan, const WriteFaults& faults) {
    TemporaryFile temporary;
    if (faults.failCreate != 0) {
        temporary.error = faults.failCreate;
        return temporary;
    }
    const std::string folder = FolderOf(plan.target);
    for (unsigned attempt = 0; temporary.fd < 0 && attempt < 100; ++attempt) {
        temporary.path = folder + TemporaryName(static_cast<long>(::getpid()), attempt);
        temporary.fd = ::open(temporary.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                              plan.exists ? 0600 : 0666);
        if (temporary.fd < 0 && errno != EEXIST) {
            break;
        }
    }
    temporary.error = temporary.fd < 0 ? errno : 0;
    return temporary;
}

// Gives the temporary file the owner, group and permissions of the file it
// replaces. Only an administrator may give a file to someone else, so for
// anyone else a file of another owner (or of a group they are not in) fails.
bool TakeOverOwnerAndPermissions(int fd, const struct stat& existing, const WriteFaults& faults) {
    return !faults.failKeepOwner && ::fchown(fd, existing.st_uid, existing.st_gid) == 0 &&
           ::fchmod(fd, existing.st_mode & 07777) == 0;
}

void Discard(const TemporaryFile& temporary) {
    if (temporary.fd >= 0) {
        ::close(temporary.fd);
    }
    ::unlink(temporary.path.c_str());
}

// --- put it in place -----------------------------------------------------------

// Makes a rename in `folder` durable; a folder that cannot be synced changes
// nothing about the file itself.
void FlushFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool PutInPlace(const TemporaryFile& temporary, const std::string& target,
                const WriteFaults& faults) {
    if (faults.failRename || ::rename(temporary.path.c_str(), target.c_str()) != 0) {
        return false;
    }
    FlushFolder(FolderOf(target));
    return true;
}

// --- the two together ------------------------------------------------------------

WriteOutcome WithoutTemporaryFile(const Plan& plan, int error, std::string_view bytes,
                                  const WriteFaults& faults) {
    switch (AfterNoTemporaryFile(plan.exists, error)) {
        case WithoutTemporary::WriteInPlace:
            return WriteInPlace(plan.target, false, bytes, faults);
        case WithoutTemporary::Fail:
            return WriteOutcome::WriteFailed;
        case WithoutTemporary::Refuse:
            break;
    }
    return WriteOutcome::CannotCreate;
}

WriteOutcome Replace(const Plan& plan, std::string_view bytes, const WriteFaults& faults) {
    const TemporaryFile temporary = MakeTemporaryFile(plan, faults);
    if (temporary.fd < 0) {
        return WithoutTemporaryFile(plan, temporary.error, bytes, faults);
    }
    if (plan.exists && !TakeOverOwnerAndPermissions(temporary.fd, plan.existing, faults)) {
        // Replacing would give the file to the writer.
        Discard(temporary);
        return WriteInPlace(plan.target, false, bytes, faults);
    }
    if (!WriteAndClose(temporary.fd, bytes, faults)) {
        ::unlink(temporary.path.c_str());
        return WriteOutcome::WriteFailed;
    }
    if (PutInPlace(temporary, plan.target, faults)) {
        return WriteOutcome::Written;
    }
    ::unlink(temporary.path.c_str());
    // The bytes were all written: what failed is the replacing itself.
    return plan.exists ? WriteOutcome::ReplaceFailed : WriteOutcome::WriteFailed;
}

}  // namespace

WriteOutcome WriteFileReplacing(const std::string& path, std::string_view bytes,
                                const WriteFaults& faults) {
    const Plan plan = PlanWrite(path);
    return WriteTheWay(
        plan.way, {[&] { return Replace(plan, bytes, faults); },
                   [&](bool create) { return WriteInPlace(plan.target, create, bytes, faults); }});
}

}  // namespace tarvel
