#pragma once
// The orbit diagram as the page shows it: the view and its history, the
// iterations, the map, the markers and the cascade's marks, kept in the
// worker; the page sends the user's actions and gets back the whole picture
// as display-list bytes (orbit_diagram_picture.h, recorded with the page's
// font metrics), with its caption, description and status line. The layout
// is the desktop window's: the same margins, strip and status line.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "current_map.h"
#include "orbit_diagram.h"
#include "orbit_diagram_style.h"
#include "orbit_navigator.h"
#include "paint_types.h"

namespace tarvel {

struct PagePoint {
    int x = 0;
    int y = 0;
};

struct OrbitDiagramFrame;

// A picture for a canvas that keeps what was painted on it: the whole
// picture, or, when it differs from the one painted before only in its
// status line (the mouse's readout), that line alone, which painted over the
// picture before gives the whole picture's pixels. Either way the status
// line's calls are the last `statusLineSize` bytes.
struct PageOrbitPicture {
    std::vector<std::uint8_t> bytes;
    std::size_t statusLineSize = 0;
    bool statusLineOnly = false;
};

class PageOrbitView {
  public:
    static constexpr int kMinIterations = 125;
    static constexpr int kMaxIterations = 256000;

    PageOrbitView();
    ~PageOrbitView();
    PageOrbitView(const PageOrbitView&) = delete;
    PageOrbitView& operator=(const PageOrbitView&) = delete;

    // The whole picture's size; true when the view changed with it.
    bool Resize(int width, int height);
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    PixelRect Area() const;
    PixelRect Strip() const;

    // The user's actions, positions in the picture's pixels; each returns
    // whether the view changed.
    bool ZoomToRectangle(PagePoint from, PagePoint to);
    bool WheelZoom(PagePoint at, double notches);
    bool Pan(int rSteps, int xSteps);
    bool Back();
    bool Home();
    void MoreIterations();
    void FewerIterations();
    void ToggleCascadeMarks() { m_cascadeMarks = !m_cascadeMarks; }
    // M / Shift+M, and the chooser: the message of a wrong z or formula, else
    // empty.
    void StepMap(int steps);
    std::string ChooseMap(MapChoice choice, const std::string& text);
    const CurrentMap& Map() const { return m_map; }
    // The engine's threads: 0, one per core (the default); 1 where the page
    // has no threads.
    void SetThreads(int threads) { m_threads = threads; }
    // The dialog's last run.
    void SetDialogRun(double r, double x0);
    // The explorer's r while it is open (its solid marker), none once closed.
    void SetExplorerR(std::optional<double> r) { m_explorerR = r; }
    // The r of the column under the point (diagram or strip), if any.
    std::optional<double> ColumnR(PagePoint at) const;
    // A click: the r of the column under the point for the dialog's box, the
    // dashed marker moved there; nothing while another map than the logistic
    // is shown, and the status line says why until the next move.
    std::optional<double> Click(PagePoint at);

    // The picture now, computed first when the diagram drawn is not of the
    // current request: the mouse (for the status line's readout) and the
    // rubber band when a drag is on. Empty when no diagram could be made.
    std::vector<std::uint8_t> Paint(std::optional<PagePoint> mouse,
                                    std::optional<PagePoint> dragFrom);
    // The same picture for a canvas that shows the last picture this call
    // gave; `whole`: the canvas shows none (new, cleared or lost).
    PageOrbitPicture PaintChange(std::optional<PagePoint> mouse, std::optional<PagePoint> dragFrom,
                                 bool whole);

    // JSON: caption, description (the picture in words), status line, the
    // iterations and the map's choice.
    std::string Info(std::optional<PagePoint> mouse) const;
    // JSON: the current map's cascade table, its title and its note.
    std::string CascadeTable() const;
    const OrbitView& View() const { return m_navigator.View(); }
    const std::optional<OrbitDiagram>& Drawn() const { return m_drawn; }

  private:
    OrbitRequest CurrentRequest() const;
    int DiagramHeight() const;
    void FitLeftMargin();
    bool ApplyView();
    int ReadoutColumnAt(PagePoint at) const;
    std::string StatusText(std::optional<PagePoint> mouse) const;
    OrbitDiagramFrame Frame(std::optional<PagePoint> mouse, std::optional<PagePoint> dragFrom);
    // The picture's display list in two: all but the status line, and that line.
    struct PictureParts {
        std::vector<std::uint8_t> body;
        std::vector<std::uint8_t> statusLine;
    };
    PictureParts PaintParts(std::optional<PagePoint> mouse, std::optional<PagePoint> dragFrom);
    bool EnsureDiagram();
    void OnMapChanged();

    CurrentMap& m_map = SharedCurrentMap();
    int m_subscription = 0;
    OrbitNavigator m_navigator;
    int m_width = 900 + orbit_style::kLeftMargin + orbit_style::kRightMargin;
    int m_height = 700;
    int m_diagramLeft = orbit_style::kLeftMargin;
    int m_transient = 1000;
    int m_plotted = 1000;
    double m_x0 = 0.9;
    std::optional<double> m_markerR;
    std::optional<double> m_explorerR;
    std::string m_notice;
    bool m_cascadeMarks = false;
    bool m_outOfMemory = false;
    int m_threads = 0;
    std::optional<OrbitDiagram> m_drawn;
    PaintImage m_density;
    PaintImage m_strip;
    std::vector<std::uint8_t> m_paintedBody;  // PaintChange's last picture but its status line
};

}  // namespace tarvel
