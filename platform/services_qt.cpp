#include "services_qt.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <utility>

#include "event_sounds_qt.h"
#include "file_dialog_qt.h"
#include "message_box_qt.h"

namespace tarvel {

namespace {

// What ScreenWidth reports when there is no screen at all.
constexpr int kFallbackScreenWidth = 1024;

// The path alone, for the dialogs that do not ask for a type.
std::optional<std::string> PathOf(std::optional<FileDialogChoice> choice) {
    if (!choice) {
        return std::nullopt;
    }
    return std::move(choice->path);
}

}  // namespace

QtServices::QtServices() = default;

QtServices::~QtServices() = default;

void QtServices::SetMainWindow(QWidget* window) {
    m_mainWindow = window;
}

QWidget* QtServices::Owner(QWidget* window) const {
    return window != nullptr ? window : m_mainWindow.data();
}

void QtServices::ShowMessage(const std::string& text, MessageKind kind) {
    ShowMessageOver(nullptr, text, kind);
}

void QtServices::ShowMessageOver(QWidget* window, const std::string& text, MessageKind kind) {
    RunMessageBox(Owner(window), text, kind);
}

std::optional<std::string> QtServices::SaveFileDialog(const FileDialogRequest& request) {
    return PathOf(RunFileDialog(request, FileDialogMode::Save, Owner(request.over)));
}

std::optional<std::string> QtServices::OpenFileDialog(const FileDialogRequest& request) {
    return PathOf(RunFileDialog(request, FileDialogMode::Open, Owner(request.over)));
}

std::optional<FileDialogChoice> QtServices::SaveFileDialogWithType(
    const FileDialogRequest& request) {
    return RunFileDialog(request, FileDialogMode::SaveWithType, Owner(request.over));
}

bool QtServices::ChooseFigurePrinter(QPrinter& printer, QWidget* window) {
    QPrintDialog dialog(&printer, Owner(window));
    dialog.setWindowModality(Qt::WindowModal);
    return dialog.exec() == QDialog::Accepted;
}

void QtServices::MessageBeep(BeepType type) {
    if (!m_sounds) {
        m_sounds = std::make_unique<EventSounds>();
    }
    m_sounds->Play(type);
}

int PauseMillisecondsLeft(const PauseRequest& request, std::chrono::steady_clock::time_point now) {
    using std::chrono::duration_cast;
    using std::chrono::microseconds;
    // In microseconds since the clock's epoch, with the end clamped to a
    // timer's range: no sum below can overflow, whatever the request holds.
    const long long startUs = duration_cast<microseconds>(request.start.time_since_epoch()).count();
    const long long nowUs = duration_cast<microseconds>(now.time_since_epoch()).count();
    const long long endsAfterMs =
        std::clamp<long long>(request.endsAfter.count(), 0, std::numeric_limits<int>::max());
    const long long leftUs = startUs + endsAfterMs * 1000 - nowUs;
    if (leftUs <= 0) {
        return 0;
    }
    // Rounded up: a pause never ends before its mark.
    return static_cast<int>(
        std::min<long long>((leftUs + 999) / 1000, std::numeric_limits<int>::max()));
}

void QtServices::Pause(const PauseRequest& request, QObject* context,
                       std::function<void()> resume) {
    // A null context is guarded by the application alone; without one there
    // is no event loop to resume from.
    QObject* guard = context != nullptr ? context : QCoreApplication::instance();
    if (guard == nullptr) {
        return;
    }
    // A coarse timer may end up to 5 % late; the animation's marks are kept
    // to the millisecond.
    QTimer::singleShot(PauseMillisecondsLeft(request, std::chrono::steady_clock::now()),
                       Qt::PreciseTimer, guard, std::move(resume));
}

int QtServices::ScreenWidth() {
    // The plot window goes to (0, 0), which on some multi-monitor set-ups is
    // not on the primary screen.
    const QScreen* screen = QGuiApplication::screenAt(QPoint(0, 0));
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr || screen->geometry().width() <= 0) {
        return kFallbackScreenWidth;
    }
    return screen->geometry().width();
}

void QtServices::ExitProcess(int code) {
    std::exit(code);
}

}  // namespace tarvel
