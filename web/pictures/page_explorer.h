#pragma once
// The explorer for the page: its state (r, x(0), k, N) moved by the same
// moves as the desktop window's keys, wheel, sliders and cobweb clicks, and
// its picture (the three panels and the status line) recorded as
// display-list bytes for the canvas. The page keeps no numbers of its own:
// it asks here for every move and shows the texts answered.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "current_map.h"
#include "explorer_model.h"
#include "explorer_panel_inputs.h"
#include "explorer_panels_picture.h"
#include "page_text_metrics.h"

namespace tarvel {

// The height of the status line under the panels.
inline constexpr int kPageExplorerStatusHeight = 24;
// Narrower than this, the panels stack: cobweb, then series, then density.
inline constexpr int kPageExplorerStackWidth = 560;
// The canvas's limits, in CSS pixels: larger requests are clamped.
inline constexpr int kPageExplorerMinSide = 64;
inline constexpr int kPageExplorerMaxSide = 4096;

// Where the panels and the status line go on a canvas of width x height CSS
// pixels (clamped to the limits above): the desktop's arrangement, cobweb
// left and series above density right, or stacked on a narrow canvas.
ExplorerPanelRects PageExplorerLayout(int width, int height);

class PageExplorer {
  public:
    // `map` is shared with the page's orbit diagram; it must outlive this.
    explicit PageExplorer(CurrentMap& map);
    ~PageExplorer();
    PageExplorer(const PageExplorer&) = delete;
    PageExplorer& operator=(const PageExplorer&) = delete;

    const ExplorerState& State() const { return m_state; }
    // Any state, kept within its limits; a non-finite r or x(0) keeps the
    // current one.
    void SetState(const ExplorerState& state);

    // One move, named as the page's script names it:
    //   moveR / moveX0 (a steps of 10^-b: b = 2, 3 or 4), setR / setX0 / setK
    //   (a), lowerN, raiseN, stepMap (a steps), chooseMap (a: the choice's
    //   index), cobweb (x = a, y = b in CSS pixels; nothing outside the
    //   cobweb's plot), size (a x b CSS pixels), pixelRatio (a).
    // False for an unknown verb.
    bool Act(std::string_view verb, double a, double b);
    // Home: the r and x(0) of the form's boxes where they pass the dialog's
    // checks, else the last ones that did.
    void Home(const std::string& rBox, const std::string& x0Box);
    // Enter: the texts to write into the form's r and x(0) boxes, as the
    // dialog writes its members; nothing, and the status line says why,
    // while the map is not the logistic map.
    struct BoxTexts {
        std::string r;
        std::string x0;
    };
    std::optional<BoxTexts> Enter();

    // Computes the frame of the state at the canvas's size and records the
    // picture; false when the computation runs out of memory (the picture
    // is then the empty panels).
    bool Draw();
    // The picture's display list as bytes (paint_serial.h), after Draw.
    const std::vector<std::uint8_t>& PictureBytes() const { return m_bytes; }
    // The frame Draw computed; null before it or after a failure.
    const ExplorerFrame* Frame() const { return m_frame ? &*m_frame : nullptr; }

    // The state's texts, as JSON: the state's numbers, r and x(0) as the
    // sliders show them, the caption, the picture in words, the status line,
    // the map's choice and the canvas size.
    std::string StateJson() const;
    std::string StatusText() const;
    // What Ctrl+C copies: the status line and the series, tab-separated.
    std::string ValuesText() const;

  private:
    void OnMapChanged();

    CurrentMap& m_map;
    int m_subscription = 0;
    ExplorerState m_state;
    UnimodalMap m_stateMap = LogisticMap();
    // The last r and x(0) of the form's boxes that passed the checks.
    double m_lastCheckedR = 3.8;
    double m_lastCheckedX0 = 0.9;
    std::string m_notice;
    int m_width = 800;
    int m_height = 480;
    double m_pixelRatio = 1;
    PageTextMetrics m_metrics;
    std::optional<ExplorerFrame> m_frame;
    std::vector<std::uint8_t> m_bytes;
};

}  // namespace tarvel
