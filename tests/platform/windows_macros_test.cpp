// Every public header of ours compiles after the macros of <windows.h> that
// collide with the words of a device context (TextOut, PS_SOLID, BLACK_PEN,
// MB_ICONEXCLAMATION ...) have been defined. On Windows the real header
// defines them; elsewhere they are defined here exactly as it does. The names
// of ours that stand for them keep the device's values.
#if defined(_WIN32)
#include <windows.h>
#else
// Such macros replace a name wherever it stands as a whole word, whatever class or namespace it is
// in, from the definition on. So this block has to stay above the includes: a header moved over it
// would no longer be tried against these names.
#define PS_SOLID 0
#define PS_DOT 2
#define WHITE_BRUSH 0
#define BLACK_PEN 7
#define MB_OK 0x00000000L
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONASTERISK 0x00000040L
#define IDOK 1
#define IDCANCEL 2
// An enumerator called ERROR in a header would turn into the number 0 here, and TRANSPARENT or
// OPAQUE into 1 or 2, which stops the compile.
#define ERROR 0
#define TRANSPARENT 1
#define OPAQUE 2
// Unlike the numbers, this turns a name into another name: a member called TextOut would still
// compile, but as TextOutW, and could fail to link against a source built without the macro.
#define TextOut TextOutW
#define DrawText DrawTextW
#endif

#include <gtest/gtest.h>

#include "cascade_marks_picture.h"
#include "decimal_scan.h"
#include "display_list.h"
#include "explorer_panels_picture.h"
#include "input_limits.h"
#include "logistic_map.h"
#include "orbit_binning.h"
#include "orbit_diagram.h"
#include "orbit_diagram_picture.h"
#include "orbit_diagram_style.h"
#include "orbit_double_bits.h"
#include "orbit_job.h"
#include "orbit_lanes.h"
#include "orbit_lyapunov.h"
#include "orbit_period.h"
#include "orbit_preview.h"
#include "orbit_strip_scale.h"
#include "orbit_vectorise.h"
#include "orbit_view.h"
#include "paint_record.h"
#include "paint_serial.h"
#include "paint_types.h"
#include "painter.h"
#include "pixel.h"
#include "plane_plot.h"
#include "plot_description.h"
#include "point_readout.h"
#include "points_file.h"
#include "recording_painter.h"
#include "recording_surface.h"
#include "report.h"
#include "run_record.h"
#include "run_setup.h"
#include "safe_write.h"
#include "safe_write_steps.h"
#include "series_reader.h"
#include "shortest_decimal.h"
#include "surface.h"
#include "text_format.h"
#include "utf8_path.h"
#include "values_listing.h"
#include "wave_plot.h"
#include "wide_line.h"

#if defined(TARVEL_WITH_QT)
#include "about_dlg.h"
#include "app_icon.h"
#include "application_name.h"
#include "data_exchange.h"
#include "dialog_builder.h"
#include "dialog_labels.h"
#include "dialog_template.h"
#include "dialog_templates.h"
#include "event_sounds_qt.h"
#include "figure_actions.h"
#include "figure_export.h"
#include "figure_naming.h"
#include "figure_render.h"
#include "file_dialog_qt.h"
#include "file_filter.h"
#include "help_text.h"
#include "message_box_qt.h"
#include "orbit_axis_ticks.h"
#include "orbit_link.h"
#include "orbit_picture.h"
#include "orbit_text.h"
#include "orbit_window.h"
#include "painter_qt.h"
#include "picture_window.h"
#include "points_export.h"
#include "resource.h"
#include "services.h"
#include "services_fake.h"
#include "services_qt.h"
#include "status_line_accessible.h"
#include "string_table.h"
#include "surface_painter.h"
#include "surface_qt.h"
#include "system_menu_win.h"
#include "tarvel_app.h"
#include "tarvel_dlg.h"
#endif

namespace tarvel {
namespace {

// The casts turn the enumerators into plain numbers that compare with the macros. Dot has to be 2,
// not the 1 that counting on from Solid would give, and the beeps are 0x30 = 48 and 0x40 = 64, the
// numbers their recorded calls print.
TEST(WindowsMacros, OurNamesKeepTheDeviceValues) {
    EXPECT_EQ(static_cast<long>(PenStyle::Solid), PS_SOLID);
    EXPECT_EQ(static_cast<long>(PenStyle::Dot), PS_DOT);
    EXPECT_EQ(static_cast<long>(StockObject::WhiteBrush), WHITE_BRUSH);
    EXPECT_EQ(static_cast<long>(StockObject::BlackPen), BLACK_PEN);
    EXPECT_EQ(static_cast<long>(BeepType::Exclamation), MB_ICONEXCLAMATION);
    EXPECT_EQ(static_cast<long>(BeepType::Asterisk), MB_ICONASTERISK);
}

// TextOutAt is one word to the preprocessor, so the macro for TextOut leaves it alone and the call
// keeps its own name.
TEST(WindowsMacros, TheSurfaceTextCallSurvivesTheTextOutMacro) {
    RecordingSurface dc;
    dc.TextOutAt(200, 10, "DONE");
    // front() on an empty list is undefined, so the size is asserted first.
    ASSERT_EQ(dc.Calls().size(), 1u);
    EXPECT_EQ(ToString(dc.Calls().front()), "TextOutAt(200,10,\"DONE\")");
}

}  // namespace
}  // namespace tarvel
