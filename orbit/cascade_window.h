#pragma once
// The window "Period-doubling cascade": the cascade's table (cascade_table.h)
// in two grids, the levels above and the limits beside their published values
// below, with a line on the precision it was computed in. Ctrl+C copies the
// whole table as tab-separated text.

#include <QWidget>

#include "cascade.h"
#include "cascade_table.h"

class QTableWidget;

namespace tarvel {

class CascadeWindow : public QWidget {
  public:
    // A window of its own, kept above `parent` (which may be null).
    CascadeWindow(const Cascade<long double>& cascade, QWidget* parent);

    const CascadeTable& Table() const { return m_table; }
    // Puts CascadeTableText on the clipboard.
    void CopyTable() const;

  private:
    CascadeTable m_table;
};

}  // namespace tarvel
