#include "cascade_window.h"

#include <QAction>
#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <limits>
#include <string>
#include <vector>

namespace tarvel {

namespace {

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A read-only grid of texts, as tall as its rows so that the window, not the
// grid, scrolls; numbers in a fixed-pitch font so that their digits line up.
QTableWidget* MakeGrid(const std::vector<std::string>& header,
                       const std::vector<std::vector<std::string>>& rows, const QString& objectName,
                       QWidget* parent) {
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
    grid->resizeColumnsToContents();
    grid->resizeRowsToContents();
    grid->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    // As wide as all its columns, and no taller than its rows, so that no
    // digit is cut off and the limits sit right under the levels.
    int width = 2 * grid->frameWidth();
    for (int column = 0; column < grid->columnCount(); ++column) {
        width += grid->columnWidth(column);
    }
    int height = 2 * grid->frameWidth() + grid->horizontalHeader()->sizeHint().height();
    for (int row = 0; row < grid->rowCount(); ++row) {
        height += grid->rowHeight(row);
    }
    grid->setMinimumWidth(width);
    grid->setMaximumHeight(height);
    return grid;
}

}  // namespace

CascadeWindow::CascadeWindow(const Cascade<long double>& cascade, QWidget* parent)
    : QWidget(parent, Qt::Window), m_table(MakeCascadeTable(cascade)) {
    setWindowTitle(QStringLiteral("Period-doubling cascade"));

    std::vector<std::vector<std::string>> limits = m_table.limits;
    for (auto& row : limits) {
        row.back() += kEllipsis;
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeGrid(m_table.levelHeader, m_table.levels, QStringLiteral("levels"), this),
                      1);
    layout->addWidget(MakeGrid(m_table.limitHeader, limits, QStringLiteral("limits"), this));
    const CascadeArithmetic arithmetic = WidestCascadeArithmetic();
    auto* note =
        new QLabel(QStringLiteral("Computed in %1 (%2 bits); only the digits that agree with their "
                                  "neighbours are shown. Ctrl+C copies the table.")
                       .arg(QString::fromLatin1(arithmetic.name))
                       .arg(arithmetic.bits),
                   this);
    note->setWordWrap(true);
    layout->addWidget(note);

    // The grids take no focus, so the window's own shortcut gets Ctrl+C.
    auto* copy = new QAction(this);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WindowShortcut);
    connect(copy, &QAction::triggered, this, [this] { CopyTable(); });
    addAction(copy);
}

void CascadeWindow::CopyTable() const {
    QGuiApplication::clipboard()->setText(FromUtf8(CascadeTableText(m_table)));
}

}  // namespace tarvel
