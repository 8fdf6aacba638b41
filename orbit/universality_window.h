#pragma once
// The window "Universality": the period-doubling cascades of the built-in maps
// with a smooth top and of the typed map, side by side (universality_table.h),
// and delta plotted against the order of the top (universality_plot.h). The
// maps are measured one after another on a thread of their own; each row fills
// in as its map is done. Ctrl+C copies the table as tab-separated text.

#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "current_map.h"
#include "newest_wins_worker.h"
#include "universality.h"
#include "universality_table.h"

class QLabel;
class QTableWidget;

namespace tarvel {

class UniversalityPlot;

class UniversalityWindow : public QWidget {
  public:
    // A window of its own, kept above `parent` (which may be null); it starts
    // measuring at once, with `measure` (MeasureUniversality when empty).
    // Closing the window or dropping the typed map stops the map being
    // measured at once: `measure` gets the stop.
    explicit UniversalityWindow(QWidget* parent, UniversalityMeasure measure = {});
    ~UniversalityWindow() override;

    // The typed map measured after the built-in ones, or none. Changing it
    // measures it anew and keeps the built-in maps' rows.
    void SetTypedMap(std::optional<UnimodalMap> map);
    // Measures the current map's formula as the typed map while a formula is
    // the current map, from now until the window goes.
    void FollowCurrentMap(CurrentMap& current);

    const std::vector<UniversalityEntry>& Entries() const { return m_entries; }
    UniversalityTable Table() const { return MakeUniversalityTable(m_entries); }
    // True while a map is still to be measured.
    bool Measuring() const { return m_measuring.has_value(); }
    // Puts UniversalityTableText on the clipboard.
    void CopyTable() const;

  private:
    struct Request {
        std::uint64_t id = 0;  // which entry it measures
        UnimodalMap map;
    };

    void MeasureNext();
    void OnMeasured();
    void ShowEntries();
    void TakeCurrentFormula();

    std::vector<UniversalityEntry> m_entries;
    std::vector<std::uint64_t> m_entryIds;  // beside m_entries
    std::uint64_t m_nextId = 1;
    std::optional<std::uint64_t> m_measuring;  // the entry on the worker
    QTableWidget* m_grid = nullptr;
    UniversalityPlot* m_plot = nullptr;
    QLabel* m_progress = nullptr;
    std::unique_ptr<NewestWinsWorker<Request, UniversalityResult>> m_worker;
    CurrentMap* m_followed = nullptr;
    int m_subscription = 0;
    std::string m_followedFormula;  // the formula measured as the typed map
};

}  // namespace tarvel
