#pragma once
// The pieces both versions of the safe write share (safe_write_posix.cpp and
// safe_write_portable.cpp): the temporary file's name and the size of the
// next write under injected faults.

#include <cstddef>
#include <string>

#include "safe_write.h"

namespace tarvel {

// A name no other writer picks: the process, a counter, the clock and the
// attempt. Short and independent of the target's name, so that a long name
// does not overflow it.
std::string TemporaryName(long process, unsigned attempt);

// The bytes the next write call may take, or 0 when the injected failure is
// reached.
std::size_t NextChunk(std::size_t done, std::size_t size, const WriteFaults& faults);

}  // namespace tarvel
