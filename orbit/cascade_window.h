#pragma once
// The window "Period-doubling cascade": the cascade's table (cascade_table.h)
// in two grids, the levels above and the limits beside their published values
// below, with a note on the precision it was computed in and what R_n and r_n
// are. Ctrl+C copies the whole table as tab-separated text; with its file
// keys enabled, Ctrl+S saves it (cascade_table_save.h) and Ctrl+P prints it
// (cascade_table_print.h).

#include <QWidget>
#include <string>

#include "cascade.h"
#include "cascade_table.h"
#include "unimodal_map.h"

class QLabel;

namespace tarvel {

class Services;

class CascadeWindow : public QWidget {
  public:
    // A window of its own, kept above `parent` (which may be null).
    CascadeWindow(const Cascade<long double>& cascade, QWidget* parent);
    // Another map's cascade, measured here; its title names the map, and a
    // map with no cascade (the tent map's corner) says so in the note.
    CascadeWindow(const UnimodalMap& map, QWidget* parent);

    const UnimodalMap& Map() const { return m_map; }

    // Installs Ctrl+S and Ctrl+P; their dialogs and messages go through
    // `services`, which must outlive the window.
    void EnableFileKeys(Services& services);

    const CascadeTable& Table() const { return m_table; }
    // Puts CascadeTableText on the clipboard.
    void CopyTable() const;
    // Ctrl+S and Ctrl+P; nothing before EnableFileKeys. True when done.
    bool SaveTable();
    bool PrintTable();

  private:
    // The grids, the note and the keys of either constructor.
    void Build(const std::string& title);

    UnimodalMap m_map = LogisticMap();
    CascadeTable m_table;
    std::string m_about;  // the note without its keys: printed under the table
    QLabel* m_note = nullptr;
    Services* m_services = nullptr;
};

}  // namespace tarvel
