#pragma once
// Ctrl+S of the cascade's table: the table as tab-separated (.tsv) or
// comma-separated (.csv) text, UTF-8, chosen by the name's extension.
//
// The save dialog offers both types, the type saved last selected; its
// default name is the window's caption made safe for a file name, in the
// folder saved to last during this run. A name with neither extension gets
// the selected type's; where that completed name exists, the user is asked
// first and No writes nothing. Writing is the safe, checked write: a failure
// is reported over the window and leaves an existing file as it was.

#include <string>

#include "cascade_table.h"
#include "safe_write.h"

class QWidget;

namespace tarvel {

class Services;

// The save dialog's filter list: tab-separated first, then comma-separated.
extern const char* const kCascadeTableFilter;

// The message for a write's outcome on the table file `path`; empty for
// Written.
std::string CascadeTableWriteMessage(WriteOutcome outcome, const std::string& path);

// True when the file was written.
bool SaveCascadeTable(Services& services, const CascadeTable& table, const std::string& caption,
                      QWidget* over);

}  // namespace tarvel
