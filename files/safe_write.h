#pragma once
// Writing a whole file so that a failure never leaves it half written: the
// bytes go to a temporary file in the same folder, which replaces the target
// only after every write, the flush to disk and the close have succeeded. A
// file being replaced keeps its permissions; a symbolic link keeps pointing
// at the file it names, which is replaced.
//
// Two cases are written in place, as there is no other way: a device or pipe,
// and (on POSIX systems) a writable file in a folder whose permissions admit
// no new file. A write failure may then leave that file incomplete.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarvel {

enum class WriteOutcome {
    Written,       // the file holds exactly the bytes
    CannotCreate,  // the file cannot be opened for writing; nothing changed
    WriteFailed,   // a write, the flush or the close failed (a full disk); the old file is intact
};

// Writes `bytes` to the file at `path` (UTF-8), creating or replacing it.
// CannotCreate when the folder is missing or takes no new file, the path names
// a folder, or the file exists and is read-only (even for an administrator,
// who could otherwise replace it).
WriteOutcome WriteFileReplacing(const std::string& path, std::string_view bytes);

// Failures a test injects into the steps of the write, as a full disk or a
// failing device would cause them. The defaults inject none.
struct WriteFaults {
    std::size_t maxChunk = SIZE_MAX;        // most bytes one write call takes
    std::size_t failAfterBytes = SIZE_MAX;  // writing past this many bytes fails
    bool failFlush = false;                 // the flush to disk fails
    bool failClose = false;                 // closing the file fails
    bool failRename = false;                // putting the file in place fails
};

WriteOutcome WriteFileReplacing(const std::string& path, std::string_view bytes,
                                const WriteFaults& faults);

}  // namespace tarvel
