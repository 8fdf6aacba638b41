#include "figure_actions.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>
#include <utility>

#include "figure_export.h"

namespace tarvel {

namespace {

// Keys of the window itself, whichever of its children has the focus. The
// keys are spelled out, not the platform's standard bindings, so they are the
// same everywhere.
void AddKey(QWidget& window, QKeyCombination key, QObject* receiver,
            const std::function<void()>& action) {
    auto* shortcut = new QShortcut(QKeySequence(key), &window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, receiver, action);
}

}  // namespace

FigureActions::FigureActions(QWidget& window, Services& services, FigureProvider provider)
    : QObject(&window), m_window(window), m_services(services), m_provider(std::move(provider)) {
    AddKey(window, Qt::CTRL | Qt::Key_S, this, [this] { Save(); });
    AddKey(window, Qt::CTRL | Qt::Key_C, this, [this] { Copy(); });
    AddKey(window, Qt::CTRL | Qt::Key_P, this, [this] { Print(); });
}

void FigureActions::Save() {
    SaveFigure(m_services, m_provider(), &m_window);
}

void FigureActions::Copy() {
    CopyFigure(m_services, m_provider(), &m_window);
}

void FigureActions::Print() {
    PrintFigure(m_services, m_provider(), &m_window);
}

}  // namespace tarvel
