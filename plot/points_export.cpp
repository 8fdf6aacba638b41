/*
 * Carries one export from start to end: the file dialog supplies a path, the record's points are
 * formatted into bytes in memory, and those bytes are handed to the writer. The writer's outcome
 * then picks the message, if there is one.
 */
#include "points_export.h"

#include <optional>
#include <string>

#include "points_file.h"
#include "run_record.h"
#include "safe_write.h"
#include "services.h"

namespace tarvel {

namespace {

const char* const kPointsFilter = "TXT Files (*.txt) | *.txt | All Files (*.*) | *.* ||";

// A successful write stays silent; each failure gets its own text because the state of the user's
// file differs.
void ReportWrite(Services& services, WriteOutcome outcome) {
    switch (outcome) {
        case WriteOutcome::Written:
            return;
        case WriteOutcome::CannotCreate:
            services.ShowMessage("Cannot Create text file", MessageKind::Error);
            return;
        case WriteOutcome::WriteFailed:
            services.ShowMessage(
                "Cannot write the text file completely (is the disk full?). "
                "The file was left as it was.",
                MessageKind::Error);
            return;
        case WriteOutcome::ReplaceFailed:
            services.ShowMessage(
                "Cannot replace the text file: it may be open in another program. "
                "The file was left as it was.",
                MessageKind::Error);
            return;
        // Unlike WriteFailed, this outcome can't promise that the old contents survived, so the
        // two must keep separate messages.
        case WriteOutcome::WriteFailedInPlace:
            services.ShowMessage(
                "Cannot write the text file completely (is the disk full?). "
                "The file may be incomplete.",
                MessageKind::Error);
            return;
    }
}

}  // namespace

void ExportPoints(const RunRecord& record, Services& services) {
    FileDialogRequest request;
    request.filter = kPointsFilter;
    request.defaultName = "POINTS.txt";
    request.defaultExtension = ".txt";
    request.overwritePrompt = true;
    const std::optional<std::string> path = services.SaveFileDialog(request);
    // An empty result ends the export with nothing formatted, written or reported.
    if (!path) {
        return;
    }
    // The text is complete before the writer is called, so formatting never leaves a half-written
    // file.
    const std::string bytes =
        FormatPointsFile(record.m_strTitle, record.m_nPoints, record.m_bMultipleRuns, record.m_dX,
                         record.m_dXPlus, record.m_dXMinus);
    ReportWrite(services, WriteFileReplacing(*path, bytes));
}

}  // namespace tarvel
