/*
 * Measures a list of maps one at a time on a worker thread and refreshes a table, a plot and a
 * progress line after each result. MeasureNext submits the first entry without a result,
 * OnMeasured stores what comes back and calls MeasureNext again, until none is left. m_entries and
 * m_entryIds run in parallel and must change together, while m_measuring holds the id of the entry
 * on its way. A followed map can add one typed formula after the built-in maps, which SetTypedMap
 * replaces or drops.
 */
#include "universality_window.h"

#include <QAction>
#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <string>
#include <utility>

#include "universality_plot.h"
#include "utf8_text.h"

namespace tarvel {

namespace {

const char* const kAbout =
    "Computed in double (53 bits); each value shows only its right digits. Every "
    "quadratic top (z = 2) gives the same \u03b4 and \u03b1, whatever the map; a top of "
    "another order z gives constants of its own. Ctrl+C copies the table.";

// R_inf, delta and alpha in the table's columns.
constexpr int kFirstMeasuredColumn = 2;
constexpr int kLastMeasuredColumn = 4;

}  // namespace

UniversalityWindow::UniversalityWindow(QWidget* parent, UniversalityMeasure measure)
    : QWidget(parent, Qt::Window) {
    // A caller may supply its own measurement; an empty one means the real computation.
    if (!measure) {
        measure = [](const UnimodalMap& map, compat::stop_token stop) {
            return MeasureUniversality(map, std::move(stop));
        };
    }
    setWindowTitle(QStringLiteral("Universality"));
    setAccessibleName(windowTitle());
    for (UnimodalMap& map : UniversalityMaps(std::nullopt)) {
        m_entries.push_back({std::move(map), std::nullopt});
        // Ids come from a counter that only goes up, so the id of a dropped entry is never given
        // to a new one.
        m_entryIds.push_back(m_nextId++);
    }

    auto* layout = new QVBoxLayout(this);
    m_grid = new QTableWidget(0, 0, this);
    m_grid->setObjectName(QStringLiteral("maps"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->setFocusPolicy(Qt::NoFocus);
    m_grid->verticalHeader()->hide();
    m_grid->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    layout->addWidget(m_grid);
    m_plot = new UniversalityPlot(this);
    layout->addWidget(m_plot, 1);
    m_progress = new QLabel(this);
    m_progress->setObjectName(QStringLiteral("progress"));
    layout->addWidget(m_progress);
    auto* note = new QLabel(FromUtf8(kAbout), this);
    note->setObjectName(QStringLiteral("note"));
    note->setWordWrap(true);
    layout->addWidget(note);

    // The grid takes no focus, so the window's own shortcut gets Ctrl+C.
    auto* copy = new QAction(this);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WindowShortcut);
    connect(copy, &QAction::triggered, this, [this] { CopyTable(); });
    addAction(copy);

    // The worker's thread only posts; the call runs here, on the GUI thread.
    // The destructor ends that thread first, and a call still queued goes
    // with the window.
    m_worker = std::make_unique<NewestWinsWorker<Request, UniversalityResult>>(
        [measure = std::move(measure)](
            const Request& request, compat::stop_token stop) -> std::optional<UniversalityResult> {
            if (stop.stop_requested()) {
                return std::nullopt;
            }
            UniversalityResult result = measure(request.map, stop);
            // Checked again after the measurement, since a stop may come while it runs and its
            // result is then no longer wanted.
            if (stop.stop_requested()) {
                return std::nullopt;
            }
            return result;
        },
        [this] {
            QMetaObject::invokeMethod(
                this, [this] { OnMeasured(); }, Qt::QueuedConnection);
        });
    // The grid is filled before sizeHint is read, so that the window's first size allows for the
    // full table.
    ShowEntries();
    QSize size = sizeHint().expandedTo(QSize(760, 640));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Bottom right, clear of the dialog at the top left and of the orbit
        // diagram at the top right.
        const QRect available = screen->availableGeometry();
        // At most nine tenths of the screen's free area each way. right() and bottom() name the
        // last pixel inside, hence the added 1 in the move.
        size = size.boundedTo(available.size() * 9 / 10);
        move(available.right() + 1 - size.width(), available.bottom() + 1 - size.height());
    }
    resize(size);
    // Comes last, because it needs the worker and the entries in place.
    MeasureNext();
}

UniversalityWindow::~UniversalityWindow() {
    // The subscription's callback holds this window's address, so it has to go before the window
    // does.
    if (m_followed) {
        m_followed->Unsubscribe(m_subscription);
    }
    m_worker.reset();
}

// Only the address of current is kept, so it has to stay alive while it is followed. Following
// another one first drops the old subscription.
void UniversalityWindow::FollowCurrentMap(CurrentMap& current) {
    if (m_followed) {
        m_followed->Unsubscribe(m_subscription);
    }
    m_followed = &current;
    m_subscription = current.Subscribe([this] { TakeCurrentFormula(); });
    // Takes over the present choice at once, without waiting for the next change.
    TakeCurrentFormula();
}

void UniversalityWindow::TakeCurrentFormula() {
    const bool formula = m_followed->Choice() == MapChoice::Formula;
    // Empty text stands for any built-in map. Going from one built-in map to another compares
    // empty with empty and stops below; going from a formula to a built-in map differs, and drops
    // the typed entry.
    const std::string text = formula ? m_followed->FormulaText() : std::string();
    // Another built-in map, or the same formula again, measures nothing anew.
    if (text == m_followedFormula) {
        return;
    }
    m_followedFormula = text;
    SetTypedMap(formula ? std::optional<UnimodalMap>(m_followed->Map()) : std::nullopt);
}

// The typed map, if there is one, is the last entry, so a list longer than the built-in one shows
// that it is there. Results of the built-in maps are kept.
void UniversalityWindow::SetTypedMap(std::optional<UnimodalMap> map) {
    const std::size_t builtIn = UniversalityMaps(std::nullopt).size();
    if (m_entries.size() > builtIn) {
        m_entries.pop_back();
        m_entryIds.pop_back();
    }
    if (map) {
        m_entries.push_back({std::move(*map), std::nullopt});
        m_entryIds.push_back(m_nextId++);
    }
    ShowEntries();
    // The entry on its way may be the typed map just dropped.
    if (m_measuring &&
        std::find(m_entryIds.begin(), m_entryIds.end(), *m_measuring) == m_entryIds.end()) {
        m_measuring.reset();
        m_worker->Cancel();
    }
    // If a built-in map is still being measured, it is left to finish; OnMeasured then reaches the
    // new entry through MeasureNext.
    if (!m_measuring) {
        MeasureNext();
    }
}

void UniversalityWindow::CopyTable() const {
    QGuiApplication::clipboard()->setText(FromUtf8(UniversalityTableText(Table())));
}

// Entries are taken in list order, so a typed map waits until the built-in ones have results.
void UniversalityWindow::MeasureNext() {
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (!m_entries[i].result) {
            // The result carries no id, so this must be set together with the submission:
            // OnMeasured credits the result to whatever m_measuring names.
            m_measuring = m_entryIds[i];
            m_worker->Submit({m_entryIds[i], m_entries[i].map});
            return;
        }
    }
    m_measuring.reset();
    ShowEntries();
}

void UniversalityWindow::OnMeasured() {
    std::optional<UniversalityResult> result = m_worker->Take();
    // A call queued before a cancel can still arrive, with nothing to take or nothing expected.
    if (!result || !m_measuring) {
        return;
    }
    const auto at = std::find(m_entryIds.begin(), m_entryIds.end(), *m_measuring);
    if (at != m_entryIds.end()) {
        m_entries[static_cast<std::size_t>(at - m_entryIds.begin())].result = std::move(*result);
    }
    ShowEntries();
    MeasureNext();
}

// Rebuilds the whole grid from the entries each time, then brings the progress line, the plot and
// the spoken description up to date from the same entries.
void UniversalityWindow::ShowEntries() {
    const UniversalityTable table = Table();
    m_grid->setColumnCount(static_cast<int>(table.header.size()));
    m_grid->setRowCount(static_cast<int>(table.rows.size()));
    QStringList labels;
    for (const std::string& label : table.header) {
        labels << FromUtf8(label);
    }
    m_grid->setHorizontalHeaderLabels(labels);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (std::size_t row = 0; row < table.rows.size(); ++row) {
        for (std::size_t column = 0; column < table.rows[row].size(); ++column) {
            auto* item = new QTableWidgetItem(FromUtf8(table.rows[row][column]));
            item->setFont(fixed);
            // The grid takes ownership of the item and deletes the one it replaces.
            m_grid->setItem(static_cast<int>(row), static_cast<int>(column), item);
        }
    }
    m_grid->resizeColumnsToContents();
    m_grid->resizeRowsToContents();
    // The measured columns as wide as a double's digits from the start, and
    // the grid as wide as all its columns, so that the window keeps its size
    // as the rows fill in and no digit is cut off; as tall as its rows.
    const int digitsWidth =
        QFontMetrics(fixed).horizontalAdvance(QStringLiteral("-0.0000000000000000")) + 12;
    int width = 2 * m_grid->frameWidth();
    for (int column = 0; column < m_grid->columnCount(); ++column) {
        if (column >= kFirstMeasuredColumn && column <= kLastMeasuredColumn) {
            m_grid->setColumnWidth(column, std::max(m_grid->columnWidth(column), digitsWidth));
        }
        width += m_grid->columnWidth(column);
    }
    m_grid->setMinimumWidth(width);
    int height = 2 * m_grid->frameWidth() + m_grid->horizontalHeader()->sizeHint().height();
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        height += m_grid->rowHeight(row);
    }
    // The height is fixed to the rows, so extra window height goes to the plot, which has the
    // layout's stretch.
    m_grid->setFixedHeight(height);

    int done = 0;
    for (const UniversalityEntry& entry : m_entries) {
        // An entry counts as done once it has a result, even one that reports no cascade.
        done += entry.result ? 1 : 0;
    }
    const int total = static_cast<int>(m_entries.size());
    m_progress->setText(done < total
                            ? QStringLiteral("Measured %1 of %2 maps\u2026").arg(done).arg(total)
                            : QStringLiteral("All %1 maps measured.").arg(total));
    m_plot->SetPoints(DeltaAgainstOrder(m_entries));
    setAccessibleDescription(FromUtf8(UniversalityDescription(m_entries)));
}

}  // namespace tarvel
