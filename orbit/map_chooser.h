#pragma once
// The map's control in the orbit diagram and the explorer: a combo box of the
// built-in maps and "Formula…". Choosing "Power" or "Formula…" opens a field
// above it for z or the formula, whose message (the parser's, with the
// character it is at) shows live as the user types; Enter takes a right text,
// Esc closes the field and changes nothing. The combo follows the current map
// whichever window changed it.

#include <QWidget>

#include "current_map.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace tarvel {

class MapChooser : public QWidget {
  public:
    // `current` must outlive the chooser.
    MapChooser(CurrentMap& current, QWidget* parent);
    ~MapChooser() override;

    QComboBox* Combo() const { return m_combo; }
    // The field for z or the formula, and its message; hidden until needed.
    QWidget* Editor() const { return m_editor; }
    QLineEdit* Field() const { return m_field; }
    QLabel* Message() const { return m_message; }

    // Opens the field for z (Power) or a formula (Formula), above the combo.
    void OpenEditor(MapChoice choice);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void OnActivated(int index);
    // The message for the field's text as it stands; empty when it is right.
    std::string Check(const QString& text) const;
    void Apply();
    void CloseEditor();
    void FollowMap();

    CurrentMap& m_current;
    int m_subscription = 0;
    QComboBox* m_combo = nullptr;
    QWidget* m_editor = nullptr;
    QLineEdit* m_field = nullptr;
    QLabel* m_message = nullptr;
    MapChoice m_editing = MapChoice::Formula;
};

}  // namespace tarvel
