#pragma once
// The pieces both versions of the safe write share (safe_write_posix.cpp and
// safe_write_portable.cpp): the way a path is written, chosen from what each
// version found there; what to do when no temporary file can be made; the
// temporary file's name and the size of the next write under injected faults.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "safe_write.h"

namespace tarvel {

enum class WriteWay {
    Refuse,         // CannotCreate, nothing touched
    Replace,        // a temporary file beside the target, renamed over it
    InPlace,        // the existing file itself, emptied and written again
    CreateInPlace,  // a file created through a symbolic link that names it
};

// What is at a path, as far as the way depends on it.
enum class EntryKind {
    Missing,       // nothing: a new file
    DanglingLink,  // a symbolic link whose target does not exist yet
    Unusable,      // a bad path, a folder, a read-only file, a loop of links, or
                   // what cannot be looked at
    Special,       // a device or pipe
    File,          // a regular file, possibly through a symbolic link
};

struct PathEntry {
    EntryKind kind = EntryKind::Unusable;
    // For a File reached through a link: whether the file it names was
    // found, so that the file is replaced in its own folder.
    bool unresolvedLink = false;
    std::uintmax_t names = 1;  // a File's hard links
};

// A link's target is created through the link; a file with more than one
// name, or whose link cannot be followed, is written in place, since a new
// file would take only one of the names.
WriteWay ChooseWriteWay(const PathEntry& entry);

// A version's own steps for the ways that write: `replace` for Replace,
// `inPlace` for InPlace and, with `create` true, CreateInPlace.
struct WriteSteps {
    std::function<WriteOutcome()> replace;
    std::function<WriteOutcome(bool create)> inPlace;
};

// Writes the way `way` says with `steps`; Refuse touches nothing.
WriteOutcome WriteTheWay(WriteWay way, const WriteSteps& steps);

// When no temporary file can be made (`error`: errno): a file that exists in
// a folder that takes no new file is written in place; on a full disk
// writing in place would lose the old file, so the write fails; anything
// else is refused.
enum class WithoutTemporary { WriteInPlace, Fail, Refuse };
WithoutTemporary AfterNoTemporaryFile(bool exists, int error);

// A name no other writer picks: the process, a counter, the clock and the
// attempt. Short and independent of the target's name, so that a long name
// does not overflow it.
std::string TemporaryName(long process, unsigned attempt);

// The bytes the next write call may take, or 0 when the injected failure is
// reached.
std::size_t NextChunk(std::size_t done, std::size_t size, const WriteFaults& faults);

}  // namespace tarvel
