#pragma once
// Writing a whole file so that a failure never leaves it half written: the
// bytes go to a temporary file in the same folder, which replaces the target
// only after every write, the flush to disk and the close have succeeded. A
// file being replaced keeps its permissions (and on POSIX systems its owner
// and group); a symbolic link to a file keeps pointing at it, and the file it
// names is replaced in its own folder.
//
// Where replacing would change more than the content, the file is written in
// place instead, as careful editors do: a device or pipe; a file with more
// than one hard link (each name goes on seeing the same file); a file whose
// owner or group the writer cannot give to a new file (POSIX); a symbolic link
// whose target does not exist yet (the target is created through the link);
// a writable file in a folder that takes no new file. A failure while
// writing in place may leave that file incomplete, and the outcome says so.
//
// On Windows (the portable version) the owner and other security settings of
// a replaced file are not carried over; its permission bits are.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarvel {

enum class WriteOutcome {
    Written,             // the file holds exactly the bytes
    CannotCreate,        // the file cannot be opened for writing; nothing changed
    WriteFailed,         // a write, the flush or the close failed (a full disk), or
                         // the new file could not be put in place; nothing changed
    ReplaceFailed,       // the file was written aside but the existing file refused
                         // to be replaced (open in another program, a rename
                         // refused); nothing changed
    WriteFailedInPlace,  // a write, the flush or the close failed while writing
                         // in place; the file may be incomplete
};

// Writes `bytes` to the file at `path` (UTF-8), creating or replacing it.
// CannotCreate when the folder is missing or takes no new file, the path names
// a folder, or the file exists and is read-only (even for an administrator,
// who could otherwise replace it).
WriteOutcome WriteFileReplacing(const std::string& path, std::string_view bytes);

// Failures a test injects into the steps of the write, as a full disk, a
// failing device or a folder's permissions would cause them. The defaults
// inject none.
struct WriteFaults {
    std::size_t maxChunk = SIZE_MAX;        // most bytes one write call takes
    std::size_t failAfterBytes = SIZE_MAX;  // writing past this many bytes fails
    bool failFlush = false;                 // the flush to disk fails
    bool failClose = false;                 // closing the file fails
    bool failRename = false;                // putting the file in place fails
    int failCreate = 0;                     // creating the temporary file fails with this errno
                                            // value: EACCES as in a folder that takes no new
                                            // file, ENOSPC as on a full disk; 0: no failure
    bool failKeepOwner = false;             // the temporary file cannot take the replaced
                                            // file's owner, as when it is someone else's (POSIX)
};

WriteOutcome WriteFileReplacing(const std::string& path, std::string_view bytes,
                                const WriteFaults& faults);

}  // namespace tarvel
