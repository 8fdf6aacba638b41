#pragma once
// The points export of a right click in a plot window: asks for a file name,
// writes the run's points file and reports a failure with a message that
// says what became of the file.

namespace tarvel {

struct RunRecord;
class Services;

void ExportPoints(const RunRecord& record, Services& services);

}  // namespace tarvel
