/*
 * Shows a cascade's table as two read-only grids with a note under them, and offers it for
 * copying, saving and printing. Each constructor fills m_table and m_about and only then calls
 * Build, which makes the grids and the note from them. Copying, saving and printing work from
 * m_table and not from the grids. Saving and printing return false until EnableFileKeys has
 * supplied the services.
 */
#include "cascade_window.h"

#include <QAction>
#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "cascade_table_print.h"
#include "cascade_table_save.h"
#include "map_cascade_text.h"
#include "utf8_text.h"

namespace tarvel {

namespace {

// A read-only grid of texts, as tall as its rows so that the window, not the
// grid, scrolls; numbers in a fixed-pitch font so that their digits line up.
QTableWidget* MakeGrid(const std::vector<std::string>& header,
                       const std::vector<std::vector<std::string>>& rows, const QString& objectName,
                       QWidget* parent) {
    // `parent` owns the grid, and the grid takes ownership of each item given to setItem, so
    // nothing is deleted here.
    auto* grid =
        new QTableWidget(static_cast<int>(rows.size()), static_cast<int>(header.size()), parent);
    grid->setObjectName(objectName);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setFocusPolicy(Qt::NoFocus);
    grid->verticalHeader()->hide();
    QStringList labels;
    for (const std::string& label : header) {
        labels << FromUtf8(label);
    }
    grid->setHorizontalHeaderLabels(labels);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (std::size_t column = 0; column < rows[row].size(); ++column) {
            auto* item = new QTableWidgetItem(FromUtf8(rows[row][column]));
            item->setFont(fixed);
            grid->setItem(static_cast<int>(row), static_cast<int>(column), item);
        }
    }
    // Sized only after the items and their fixed font are in place, since the widths and heights
    // summed below are read from the result.
    grid->resizeColumnsToContents();
    grid->resizeRowsToContents();
    grid->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    // As wide as all its columns, and no taller than its rows, so that no
    // digit is cut off and the limits sit right under the levels.
    int width = 2 * grid->frameWidth();
    for (int column = 0; column < grid->columnCount(); ++column) {
        width += grid->columnWidth(column);
    }
    // The header is not one of the rows, so its height is added apart; the frame counts twice, for
    // top and bottom.
    int height = 2 * grid->frameWidth() + grid->horizontalHeader()->sizeHint().height();
    for (int row = 0; row < grid->rowCount(); ++row) {
        height += grid->rowHeight(row);
    }
    grid->setMinimumWidth(width);
    grid->setMaximumHeight(height);
    return grid;
}

}  // namespace

// m_map stays at its default, the logistic map: this constructor receives a finished cascade and
// no map.
CascadeWindow::CascadeWindow(const Cascade<long double>& cascade, QWidget* parent)
    : QWidget(parent, Qt::Window), m_table(MakeCascadeTable(cascade)) {
    const CascadeArithmetic arithmetic = WidestCascadeArithmetic();
    m_about = std::string("Computed in ") + arithmetic.name + " (" +
              std::to_string(arithmetic.bits) +
              " bits); each value shows only its right digits. "
              "R\u2099: x = 1/2 lies on the cycle of period 2\u207f. r\u2099: the cycle of "
              "period 2\u207f\u207b\u00b9 has multiplier \u22121, and period 2\u207f is born.";
    Build("Period-doubling cascade");
}

CascadeWindow::CascadeWindow(const UnimodalMap& map, QWidget* parent)
    : QWidget(parent, Qt::Window), m_map(map) {
    // The table and the note both need the result, so the constructor does not return before the
    // measurement is done.
    const MapCascade<long double> measured = MeasureCurrentCascade(map);
    m_table = MapCascadeTable(map, measured.cascade);
    // A sentence about how the cascade ended, if there is one, opens the note with a space after
    // it; an empty one adds nothing.
    const std::string end = CascadeEndText(map, measured.end);
    m_about = (end.empty() ? std::string() : end + " ") +
              "Computed in long double; each value shows only its right digits. R\u2099: the "
              "top of the hump lies on the cycle of period 2\u207f.";
    Build(MapCascadeTitle(map));
}

// Runs once, after m_table and m_about are set: the grids and the label copy their texts, so a
// later change to either member would not show.
void CascadeWindow::Build(const std::string& title) {
    setWindowTitle(FromUtf8(title));

    auto* layout = new QVBoxLayout(this);
    // The stretch factor of 1 gives spare height to the levels rather than the limits, up to the
    // maximum height that MakeGrid sets.
    layout->addWidget(MakeGrid(m_table.levelHeader, m_table.levels, QStringLiteral("levels"), this),
                      1);
    layout->addWidget(
        MakeGrid(m_table.limitHeader, m_table.limits, QStringLiteral("limits"), this));
    m_note = new QLabel(FromUtf8(m_about + " Ctrl+C copies the table."), this);
    m_note->setObjectName(QStringLiteral("note"));
    m_note->setWordWrap(true);
    layout->addWidget(m_note);

    // The grids take no focus, so the window's own shortcut gets Ctrl+C.
    auto* copy = new QAction(this);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WindowShortcut);
    connect(copy, &QAction::triggered, this, [this] { CopyTable(); });
    addAction(copy);
}

// Only the first call counts. A second would install the same shortcuts again, and Qt treats two
// equal shortcuts in one window as ambiguous and does not emit activated for them.
void CascadeWindow::EnableFileKeys(Services& services) {
    if (m_services) {
        return;
    }
    m_services = &services;
    // Spelled out like the figure keys of the other windows, the same on
    // every platform.
    const auto addKey = [this](QKeyCombination key, const std::function<void()>& action) {
        // The window owns the shortcut, so the action, which captures the window, cannot run after
        // it is gone.
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    addKey(Qt::CTRL | Qt::Key_S, [this] { SaveTable(); });
    addKey(Qt::CTRL | Qt::Key_P, [this] { PrintTable(); });
    // Rebuilt from m_about instead of appended to the label's text, which already has a sentence
    // about Ctrl+C.
    m_note->setText(
        FromUtf8(m_about + " Ctrl+C copies the table, Ctrl+S saves it, Ctrl+P prints it."));
}

void CascadeWindow::CopyTable() const {
    QGuiApplication::clipboard()->setText(FromUtf8(CascadeTableText(m_table)));
}

// Without services the && stops before the pointer is used and the result is false. The window
// title serves as the caption, from which the dialog's default file name is made.
bool CascadeWindow::SaveTable() {
    return m_services && SaveCascadeTable(*m_services, m_table, windowTitle().toStdString(), this);
}

// Prints m_about and not the label's text, because the keys named in the label mean nothing on
// paper.
bool CascadeWindow::PrintTable() {
    return m_services &&
           PrintCascadeTable(*m_services, m_table, windowTitle().toStdString(), m_about, this);
}

}  // namespace tarvel
