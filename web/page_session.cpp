/*
 * Turns the form's texts and run requests into JSON and keeps the latest run as a list of recorded
 * drawing calls. StartRun takes no form text but uses the dialog's members, so the form is read
 * first. Raster then plays the recorded calls into pixels as far as the caller asks, while the
 * text answers come from the run's record.
 */
#include "page_session.h"

#include <algorithm>

#include "json_text.h"
#include "paint_record.h"
#include "plot_description.h"
#include "plotted_values.h"
#include "point_readout.h"
#include "points_file.h"
#include "run_setup.h"
#include "text_format.h"

namespace tarvel {

namespace {

// Beyond a projector's width, and small enough for a bounded pixel buffer.
constexpr int kMinScreenWidth = 320;
constexpr int kMaxScreenWidth = 4096;

const char* BoxName(FormBox box) {
    switch (box) {
        case FormBox::R:
            return "r";
        case FormBox::X0:
            return "x0";
        case FormBox::Step:
            return "step";
        case FormBox::None:
            break;
    }
    return "";
}

std::string FormJson(const FormText& form) {
    return "{\"r\":" + JsonQuote(form.r) + ",\"x0\":" + JsonQuote(form.x0) +
           ",\"step\":" + JsonQuote(form.step) +
           ",\"multipleRuns\":" + (form.multipleRuns ? "true" : "false") +
           ",\"slowMotion\":" + (form.slowMotion ? "true" : "false") + "}";
}

}  // namespace

std::string PageSession::InitialForm() const {
    return FormJson(WriteForm(m_members));
}

std::string PageSession::ReadForm(const FormText& form) {
    const FormReading reading = ReadFormForRun(m_members, form);
    std::string messages;
    for (const std::string& message : reading.messages) {
        // The comma test works even after an empty message, because JsonQuote gives at least the
        // two quotes.
        messages += (messages.empty() ? "" : ",") + JsonQuote(message);
    }
    return "{\"messages\":[" + messages + "],\"focus\":" + JsonQuote(BoxName(reading.focus)) +
           ",\"run\":" + (reading.run ? "true" : "false") + ",\"form\":" + FormJson(reading.shown) +
           "}";
}

std::string PageSession::StartRun(int format, int screenWidth) {
    if (format != FORMAT_WAVE && format != FORMAT_VALUES && format != FORMAT_PLANE) {
        return "{\"error\":\"Program Bug: Unknown Output Format\"}";
    }
    const int option = format == FORMAT_PLANE ? m_members.m_bSlowMotion : m_members.m_bMultipleRuns;
    auto record = std::make_unique<RunRecord>();
    // A width of 200 is raised to 320 and one of 5000 lowered to 4096. Both callbacks are empty,
    // so whatever PrepareRun reports through them is dropped.
    const PlotArea area = PrepareRun(
        *record, format, m_members.m_nHorzStep, m_members.m_dR, m_members.m_dX0, option,
        std::clamp(screenWidth, kMinScreenWidth, kMaxScreenWidth), [](const std::string&) {},
        [](int) {});
    RecordingSurface recording;
    PaintRunRecord(recording, *record, area.width, area.height);
    // Record, calls and size change together, and the raster goes with them; otherwise Raster
    // would play the new calls over the old run's pixels.
    m_record = std::move(record);
    m_calls = recording.TakeCalls();
    m_width = area.width;
    m_height = area.height;
    m_raster.reset();
    m_played = 0;

    std::string stops;
    std::string texts;
    // Indexes count from 0, so for a pause at index 5, Raster(5) shows the picture just before it,
    // with calls 0 to 4 played.
    for (std::size_t i = 0; i < m_calls.size(); ++i) {
        const std::string index = std::to_string(i);
        if (const auto* pause = std::get_if<SleepCall>(&m_calls[i])) {
            stops += (stops.empty() ? "[" : ",[") + index + ",\"sleep\"," +
                     std::to_string(pause->milliseconds) + "]";
        } else if (const auto* beep = std::get_if<MessageBeepCall>(&m_calls[i])) {
            stops += (stops.empty() ? "[" : ",[") + index + ",\"beep\"," +
                     std::to_string(static_cast<int>(beep->type)) + "]";
        } else if (const auto* text = std::get_if<TextOutAtCall>(&m_calls[i])) {
            texts += (texts.empty() ? "[" : ",[") + index + "," + std::to_string(text->x) + "," +
                     std::to_string(text->y) + "," + JsonQuote(text->text) + "]";
        }
    }
    return "{\"format\":" + std::to_string(format) +
           ",\"title\":" + JsonQuote(m_record->m_strTitle) +
           ",\"width\":" + std::to_string(m_width) + ",\"height\":" + std::to_string(m_height) +
           ",\"description\":" + JsonQuote(PlotDescription(*m_record)) +
           ",\"calls\":" + std::to_string(m_calls.size()) + ",\"stops\":[" + stops +
           "],\"texts\":[" + texts + "]}";
}

// Plays on from where the last request stopped. A played call cannot be undone, so a smaller count
// starts again on a new surface: after 10 calls, asking for 12 plays 2 more, while asking for 4
// replays the first 4. The session owns the surface, and a restart or the next StartRun frees it.
const RasterSurface* PageSession::Raster(int callCount) {
    if (!m_record) {
        return nullptr;
    }
    // Negative counts are raised to 0 before the conversion; -1 as a size_t would be huge and
    // would play the whole list.
    const std::size_t wanted = std::clamp<std::size_t>(
        static_cast<std::size_t>(std::max(callCount, 0)), 0, m_calls.size());
    if (!m_raster || wanted < m_played) {
        m_raster = std::make_unique<RasterSurface>(m_width, m_height);
        m_played = 0;
    }
    for (; m_played < wanted; ++m_played) {
        Replay(m_calls[m_played], *m_raster);
    }
    return m_raster.get();
}

// Empty before the first run; afterwards it does not depend on how far Raster has played.
std::string PageSession::Readout(int column) const {
    return m_record ? PointReadoutText(*m_record, column) : std::string();
}

std::string PageSession::PointsFile() const {
    if (!m_record) {
        return {};
    }
    return FormatPointsFile(m_record->m_strTitle, m_record->m_nPoints, m_record->m_bMultipleRuns,
                            m_record->m_dX, m_record->m_dXPlus, m_record->m_dXMinus);
}

std::string PageSession::ValuesText() const {
    return m_record ? PlottedValuesText(*m_record, false) : std::string();
}

}  // namespace tarvel
