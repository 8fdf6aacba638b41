#pragma once
// The figure keys of a plot window: Ctrl+S saves the figure, Ctrl+C copies it,
// Ctrl+P prints it (see figure_export.h). Each key asks the window for its
// figure at the moment it is pressed; its dialogs and messages open over the
// window.

#include <QObject>
#include <functional>

#include "figure_render.h"

class QWidget;

namespace tarvel {

class Services;

class FigureActions : public QObject {
  public:
    using FigureProvider = std::function<FigureSource()>;

    // Installs the keys on `window` for as long as the window lives; owned by
    // the window. `services` must outlive it.
    FigureActions(QWidget& window, Services& services, FigureProvider provider);

    void Save();
    void Copy();
    void Print();

  private:
    QWidget& m_window;  // dialogs and messages open over it
    Services& m_services;
    FigureProvider m_provider;
};

}  // namespace tarvel
