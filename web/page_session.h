#pragma once
// What the page's engine keeps between calls: the dialog's members and the
// latest run, its display list and the pixels played from it so far.
#include <memory>
#include <string>
#include <vector>

#include "dialog_form.h"
#include "raster_surface.h"
#include "recording_surface.h"
#include "run_record.h"

namespace tarvel {

class PageSession {
  public:
    // The form's reading before a run, as JSON: messages, focus, run, boxes.
    std::string ReadForm(const FormText& form);
    std::string InitialForm() const;

    // Sets up and records a run of `format` with the members as they are; as
    // JSON: title, size, description, the call count, the pauses and beeps
    // (call index, kind, value) and the texts (call index, x, y, text). An
    // unknown format gives {"error": ...} and keeps the previous run.
    std::string StartRun(int format, int screenWidth);

    // The run's pixels after its first `callCount` calls (clamped to the list).
    const RasterSurface* Raster(int callCount);

    std::string Readout(int column) const;
    std::string PointsFile() const;
    std::string ValuesText() const;

  private:
    DialogMembers m_members;
    std::unique_ptr<RunRecord> m_record;
    std::vector<SurfaceCall> m_calls;
    int m_width = 0;
    int m_height = 0;
    std::unique_ptr<RasterSurface> m_raster;
    std::size_t m_played = 0;  // calls of m_calls already on m_raster
};

}  // namespace tarvel
