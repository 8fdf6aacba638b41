/*
 * Makes the decisions behind writing a file, while the steps passed in by the caller do the
 * writing. ChooseWriteWay maps what stands at a path to a way of writing, and WriteTheWay runs the
 * step for it; the other functions name temporary files, choose what to do without one, and size
 * each chunk.
 */
#include "safe_write.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>

#include "safe_write_steps.h"

namespace tarvel {

std::string TemporaryName(long process, unsigned attempt) {
    // The atomic counter keeps names apart between threads of one process, even at the same clock
    // tick.
    static std::atomic<unsigned> counter{0};
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return ".tarvel-" + std::to_string(process) + "-" + std::to_string(counter++) + "-" +
           std::to_string(static_cast<unsigned long long>(ticks) % 1000000007ull) + "-" +
           std::to_string(attempt) + ".tmp";
}

WriteWay ChooseWriteWay(const PathEntry& entry) {
    switch (entry.kind) {
        case EntryKind::Missing:
            return WriteWay::Replace;
        case EntryKind::DanglingLink:
            return WriteWay::CreateInPlace;
        case EntryKind::Unusable:
            return WriteWay::Refuse;
        case EntryKind::Special:
            return WriteWay::InPlace;
        case EntryKind::File:
            // Replacing a file that has several names would renew this one alone and leave the
            // others with the old contents.
            return entry.unresolvedLink || entry.names > 1 ? WriteWay::InPlace : WriteWay::Replace;
    }
    return WriteWay::Refuse;
}

WriteOutcome WriteTheWay(WriteWay way, const WriteSteps& steps) {
    switch (way) {
        case WriteWay::Refuse:
            return WriteOutcome::CannotCreate;
        case WriteWay::Replace:
            return steps.replace();
        case WriteWay::InPlace:
            return steps.inPlace(false);
        case WriteWay::CreateInPlace:
            return steps.inPlace(true);
    }
    return WriteOutcome::CannotCreate;
}

WithoutTemporary AfterNoTemporaryFile(bool exists, int error) {
    // A directory can refuse new files while the existing file in it is still writable.
    if (exists && (error == EACCES || error == EPERM)) {
        return WithoutTemporary::WriteInPlace;
    }
#ifdef EDQUOT
    const bool full = error == ENOSPC || error == EDQUOT;
#else
    const bool full = error == ENOSPC;
#endif
    return exists && full ? WithoutTemporary::Fail : WithoutTemporary::Refuse;
}

std::size_t NextChunk(std::size_t done, std::size_t size, const WriteFaults& faults) {
    // Returning early also keeps the unsigned subtraction below from wrapping. With size 10,
    // maxChunk 4 and failAfterBytes 6, the chunks are 4, 2 and then 0.
    if (done >= faults.failAfterBytes) {
        return 0;
    }
    return std::min({size - done, faults.maxChunk, faults.failAfterBytes - done});
}

WriteOutcome WriteFileReplacing(const std::string& path, std::string_view bytes) {
    return WriteFileReplacing(path, bytes, WriteFaults{});
}

}  // namespace tarvel
