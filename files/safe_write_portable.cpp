// The safe write with the standard library alone (used on Windows): file
// streams, std::filesystem's permissions and rename; on Windows one system
// call besides, for the count of a file's names. Not supported: the flush to
// disk (the stream's flush hands the bytes to the system only) and the owner
// of a replaced file.
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>

#ifdef _WIN32
#include "windows_api.h"
#endif

#include "safe_write.h"
#include "safe_write_steps.h"
#include "utf8_path.h"

namespace tarvel {

namespace {

namespace fs = std::filesystem;

// How many names (hard links) the file has, or 0 when that cannot be told.
// MinGW's std::filesystem::hard_link_count reads the C runtime's stat, whose
// count is always 1 on Windows; the file's own information has the real one.
std::uintmax_t HardLinkCount(const fs::path& file) {
#ifdef _WIN32
    // Reading attributes only: no other handle's sharing mode can refuse it.
    const HANDLE handle = ::CreateFileW(file.c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return 0;
    }
    BY_HANDLE_FILE_INFORMATION info;
    const bool known = ::GetFileInformationByHandle(handle, &info) != 0;
    ::CloseHandle(handle);
    return known ? info.nNumberOfLinks : 0;
#else
    std::error_code error;
    const std::uintmax_t links = fs::hard_link_count(file, error);
    return error ? 0 : links;
#endif
}

// What is at a path, and how to write it.
struct Plan {
    WriteWay way = WriteWay::Refuse;
    fs::path target;       // the file written: the path, or the file a link names
    bool exists = false;   // the target exists
    fs::perms perms = {};  // the target's permissions, when it exists
};

// What is at `path`; fills in the plan's target and what it knows of it.
PathEntry Examine(const std::string& path, Plan& plan) {
    if (path.empty() || !plan.target.has_filename()) {
        return {};
    }
    std::error_code error;
    const fs::file_status entry = fs::symlink_status(plan.target, error);
    if (entry.type() == fs::file_type::not_found) {
        return {.kind = EntryKind::Missing};
    }
    const fs::file_status existing = fs::status(plan.target, error);
    if (fs::is_symlink(entry) && existing.type() == fs::file_type::not_found) {
        return {.kind = EntryKind::DanglingLink};  // the link stays; its target is created
    }
    const fs::file_type type = existing.type();
    // A rename would replace a read-only file without asking.
    if (type == fs::file_type::none || type == fs::file_type::not_found ||
        type == fs::file_type::directory ||
        (existing.permissions() & fs::perms::owner_write) == fs::perms::none) {
        return {};
    }
    plan.exists = true;
    plan.perms = existing.permissions();
    if (type != fs::file_type::regular) {
        return {.kind = EntryKind::Special};
    }
    PathEntry found{.kind = EntryKind::File};
    if (fs::is_symlink(entry)) {
        // The link stays; the file it names is replaced in its own folder.
        fs::path resolved = fs::canonical(plan.target, error);
        if (error) {
            found.unresolvedLink = true;
            return found;
        }
        plan.target = std::move(resolved);
    }
    found.names = HardLinkCount(plan.target);
    return found;
}

Plan PlanWrite(const std::string& path) {
    Plan plan;
    plan.target = PathFromUtf8(path);
    plan.way = ChooseWriteWay(Examine(path, plan));
    return plan;
}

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

// Writes, flushes and closes; the stream is closed in every case.
bool WriteAndClose(std::ofstream& out, std::string_view bytes, const WriteFaults& faults) {
    const bool written = WriteAll(out, bytes, faults);
    out.close();
    return written && !out.fail() && !faults.failClose;
}

// The stream creates a missing file; only a dangling link's target is
// written to a path that did not exist.
WriteOutcome WriteInPlace(const fs::path& target, std::string_view bytes,
                          const WriteFaults& faults) {
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out.is_open()) {
        return WriteOutcome::CannotCreate;
    }
    return WriteAndClose(out, bytes, faults) ? WriteOutcome::Written
                                             : WriteOutcome::WriteFailedInPlace;
}

// --- make the temporary file ---------------------------------------------------

struct TemporaryFile {
    std::ofstream out;
    fs::path path;
    int error = 0;  // why it could not be made, where the runtime tells (errno)
};

void MakeTemporaryFile(const Plan& plan, const WriteFaults& faults, TemporaryFile& temporary) {
    if (faults.failCreate != 0) {
        temporary.error = faults.failCreate;
        return;
    }
    const fs::path folder = plan.target.parent_path();
    std::error_code error;
    for (unsigned attempt = 0; !temporary.out.is_open() && attempt < 100; ++attempt) {
        temporary.path = folder / TemporaryName(0, attempt);
        if (fs::exists(temporary.path, error)) {
            continue;
        }
        errno = 0;
        temporary.out.open(temporary.path, std::ios::binary | std::ios::trunc);
        if (!temporary.out.is_open()) {
            temporary.error = errno;
            break;
        }
    }
}

// --- put it in place -----------------------------------------------------------

bool PutInPlace(const TemporaryFile& temporary, const Plan& plan, const WriteFaults& faults) {
    std::error_code error;
    if (plan.exists) {
        fs::permissions(temporary.path, plan.perms, error);
    }
    if (faults.failRename) {
        return false;
    }
    fs::rename(temporary.path, plan.target, error);
    return !error;
}

// --- the two together ------------------------------------------------------------

// A runtime that does not say why (errno 0) gets the answer that risks
// nothing.
WriteOutcome WithoutTemporaryFile(const Plan& plan, int error, std::string_view bytes,
                                  const WriteFaults& faults) {
    switch (AfterNoTemporaryFile(plan.exists, error)) {
        case WithoutTemporary::WriteInPlace:
            return WriteInPlace(plan.target, bytes, faults);
        case WithoutTemporary::Fail:
            return WriteOutcome::WriteFailed;
        case WithoutTemporary::Refuse:
            break;
    }
    return WriteOutcome::CannotCreate;
}

WriteOutcome Replace(const Plan& plan, std::string_view bytes, const WriteFaults& faults) {
    TemporaryFile temporary;
    MakeTemporaryFile(plan, faults, temporary);
    if (!temporary.out.is_open()) {
        return WithoutTemporaryFile(plan, temporary.error, bytes, faults);
    }
    const bool written = WriteAndClose(temporary.out, bytes, faults);
    if (written && PutInPlace(temporary, plan, faults)) {
        return WriteOutcome::Written;
    }
    std::error_code error;
    fs::remove(temporary.path, error);
    // All bytes written: what failed is the replacing itself (on Windows, a
    // file open in another program).
    return written && plan.exists ? WriteOutcome::ReplaceFailed : WriteOutcome::WriteFailed;
}

}  // namespace

WriteOutcome WriteFileReplacing(const std::string& path, std::string_view bytes,
                                const WriteFaults& faults) {
    const Plan plan = PlanWrite(path);
    // This version writes both in-place ways alike.
    return WriteTheWay(plan.way,
                       {[&] { return Replace(plan, bytes, faults); },
                        [&](bool /*create*/) { return WriteInPlace(plan.target, bytes, faults); }});
}

}  // namespace tarvel
