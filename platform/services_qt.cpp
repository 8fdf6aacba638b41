#include "services_qt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

#include "application_name.h"
#include "file_filter.h"

#ifdef TARVEL_HAVE_CANBERRA
#include <canberra.h>
#endif

namespace tarvel {

namespace {

// What ScreenWidth reports when there is no screen at all.
constexpr int kFallbackScreenWidth = 1024;

// A message box whose Ctrl+C copies the caption, the text and the buttons in
// the layout Windows uses for its message boxes. Qt does that on Windows only.
class CopyableMessageBox : public QMessageBox {
  public:
    using QMessageBox::QMessageBox;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Ctrl+C itself, whatever the theme's bindings: people who copy a
        // message box's text, and the e2e tests, press exactly this key.
        const bool controlC =
            event->key() == Qt::Key_C && (event->modifiers() & Qt::ControlModifier) != 0;
        if (controlC || event->matches(QKeySequence::Copy)) {
            QGuiApplication::clipboard()->setText(CopyText());
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

  private:
    QString CopyText() const {
        const QString rule = QStringLiteral("---------------------------\n");
        QString buttonTexts;
        for (const QAbstractButton* button : buttons()) {
            buttonTexts += QString(button->text()).remove(QLatin1Char('&')) + QStringLiteral("   ");
        }
        return rule + windowTitle() + QLatin1Char('\n') + rule + text() + QLatin1Char('\n') + rule +
               buttonTexts + QLatin1Char('\n') + rule;
    }
};

// The extension of a filter's first pattern, "svg" for "*.svg"; empty for
// patterns such as "*.*" or "*".
QString PatternExtension(const FileFilter& filter) {
    const QString first = QString::fromStdString(filter.pattern).section(QLatin1Char(';'), 0, 0);
    const QString extension = first.startsWith(QLatin1String("*.")) ? first.mid(2) : QString();
    if (extension.contains(QLatin1Char('*')) || extension.contains(QLatin1Char('?'))) {
        return {};
    }
    return extension;
}

// The entry of `nameFilters` that the dialog names `selected`: Qt names an
// entry as it shows it, without the patterns that HideNameFilterDetails hides
// ("SVG Drawing" for "SVG Drawing (*.svg)"). The first entry when none.
int FilterIndex(const QStringList& nameFilters, const QString& selected) {
    for (qsizetype i = 0; i < nameFilters.size(); ++i) {
        const QString& entry = nameFilters[i];
        if (entry == selected || entry.startsWith(selected + QLatin1String(" ("))) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

// `typed`: a save dialog whose default suffix follows the selected type, so a
// name typed without an extension gets the type's (Qt's own dialog also
// swaps the extension of the typed name when the type changes).
std::optional<FileDialogChoice> RunFileDialog(const FileDialogRequest& request,
                                              QFileDialog::AcceptMode mode, QWidget* owner,
                                              bool typed = false) {
    QFileDialog dialog(owner);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setAcceptMode(mode);
    if (mode == QFileDialog::AcceptSave) {
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    } else {
        dialog.setFileMode(request.fileMustExist ? QFileDialog::ExistingFile
                                                 : QFileDialog::AnyFile);
    }
    // The list shows the display texts alone, as the Windows file dialogs do; the
    // patterns still filter. Qt has no read-only box: readOnlyBox is not shown,
    // since the program never reads the box.

    const std::vector<FileFilter> filters = ParseFileFilter(request.filter);
    QStringList nameFilters;
    for (const FileFilter& filter : filters) {
        nameFilters.append(QString::fromStdString(NameFilter(filter)));
    }
    if (!nameFilters.isEmpty()) {
        dialog.setOption(QFileDialog::HideNameFilterDetails);
        dialog.setNameFilters(nameFilters);
        const bool known =
            request.selectedFilter >= 0 && request.selectedFilter < nameFilters.size();
        dialog.selectNameFilter(nameFilters.at(known ? request.selectedFilter : 0));
    }

    // A folder that does not exist leaves the dialog where Qt places it: the
    // folder of the last accepted dialog, else the working folder.
    const QString folder = QString::fromStdString(request.initialFolder);
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
        dialog.setDirectory(folder);
    }

    QString suffix = QString::fromStdString(request.defaultExtension);
    if (suffix.startsWith(QLatin1Char('.'))) {
        suffix.remove(0, 1);
    }
    dialog.setDefaultSuffix(suffix);
    if (typed) {
        QObject::connect(
            &dialog, &QFileDialog::filterSelected, &dialog, [&dialog, &filters, &nameFilters] {
                const auto index =
                    static_cast<std::size_t>(FilterIndex(nameFilters, dialog.selectedNameFilter()));
                if (index < filters.size()) {
                    dialog.setDefaultSuffix(PatternExtension(filters[index]));
                }
            });
    }
    if (!request.defaultName.empty()) {
        dialog.selectFile(QString::fromStdString(request.defaultName));
    }

    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) {
        return std::nullopt;
    }
    return FileDialogChoice{files.front().toStdString(),
                            FilterIndex(nameFilters, dialog.selectedNameFilter())};
}

// The path alone, for the dialogs that do not ask for a type.
std::optional<std::string> PathOf(std::optional<FileDialogChoice> choice) {
    if (!choice) {
        return std::nullopt;
    }
    return std::move(choice->path);
}

}  // namespace

// The desktop's event sounds. The libcanberra context is opened once, at the
// first beep; playing is asynchronous. An event that cannot be played (no
// sound system, no such sound in the theme) rings the window system's bell
// instead, and is not tried again, so a silent machine is asked only once.
// Event sounds that the user turned off stay silent.
class QtServices::EventSounds {
  public:
    EventSounds() {
#ifdef TARVEL_HAVE_CANBERRA
        if (ca_context_create(&m_context) != CA_SUCCESS) {
            m_context = nullptr;
            return;
        }
        const std::string name = ApplicationName();
        ca_context_change_props(m_context, CA_PROP_APPLICATION_NAME, name.c_str(), nullptr);
        if (ca_context_open(m_context) != CA_SUCCESS) {
            ca_context_destroy(m_context);
            m_context = nullptr;
        }
#endif
    }
    ~EventSounds() {
#ifdef TARVEL_HAVE_CANBERRA
        if (m_context != nullptr) {
            ca_context_destroy(m_context);
        }
#endif
    }
    EventSounds(const EventSounds&) = delete;
    EventSounds& operator=(const EventSounds&) = delete;

    void Play(BeepType type) {
#ifdef TARVEL_HAVE_CANBERRA
        const bool warning = type == BeepType::Exclamation;
        bool& failed = warning ? m_warningFailed : m_informationFailed;
        if (m_context != nullptr && !failed) {
            const char* event = warning ? "dialog-warning" : "dialog-information";
            const int result = ca_context_play(m_context, 0, CA_PROP_EVENT_ID, event, nullptr);
            if (result == CA_SUCCESS || result == CA_ERROR_DISABLED) {
                return;  // played, or the user turned event sounds off
            }
            failed = true;
        }
#else
        static_cast<void>(type);
#endif
        QApplication::beep();
    }

  private:
#ifdef TARVEL_HAVE_CANBERRA
    ca_context* m_context = nullptr;
    bool m_warningFailed = false;
    bool m_informationFailed = false;
#endif
};

QtServices::QtServices() = default;

QtServices::~QtServices() = default;

void QtServices::SetMainWindow(QWidget* window) {
    m_mainWindow = window;
}

void QtServices::ShowMessage(const std::string& text, MessageKind kind) {
    CopyableMessageBox box(
        kind == MessageKind::Error ? QMessageBox::Critical : QMessageBox::Warning,
        QString::fromStdString(ApplicationName()), QString::fromStdString(text), QMessageBox::Ok,
        m_mainWindow);
    box.setWindowModality(Qt::WindowModal);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

std::optional<std::string> QtServices::SaveFileDialog(const FileDialogRequest& request) {
    return PathOf(RunFileDialog(request, QFileDialog::AcceptSave, m_mainWindow));
}

std::optional<std::string> QtServices::OpenFileDialog(const FileDialogRequest& request) {
    return PathOf(RunFileDialog(request, QFileDialog::AcceptOpen, m_mainWindow));
}

std::optional<FileDialogChoice> QtServices::SaveFileDialogWithType(
    const FileDialogRequest& request) {
    return RunFileDialog(request, QFileDialog::AcceptSave, m_mainWindow, true);
}

bool QtServices::ChooseFigurePrinter(QPrinter& printer) {
    QPrintDialog dialog(&printer, m_mainWindow);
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
