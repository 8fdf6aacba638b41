#pragma once
// Services for users, backed by Qt:
//  - messages, questions and dialogs are modal to the main window only, or
//    to the window they are asked over;
//  - questions: a QMessageBox with Yes and No, No the default
//    (services_qt_question.cpp);
//  - messages: message_box_qt.h (QMessageBox; Ctrl+C copies its caption and
//    text to the clipboard);
//  - file dialogs: file_dialog_qt.h (QFileDialog; no read-only box; the typed
//    save dialog's default suffix follows the selected type);
//  - the print dialog: QPrintDialog, modal to the main window;
//  - beeps: event_sounds_qt.h (the desktop's event sounds through libcanberra
//    when built with it, else QApplication::beep());
//  - pauses: precise single-shot timers to the pause's end on the
//    animation's clock, guarded by their context;
//  - the width of the screen at (0, 0), else of the primary screen, else
//    1024; the process exit through std::exit.

#include <QPointer>
#include <QWidget>
#include <chrono>
#include <memory>

#include "services.h"

namespace tarvel {

class EventSounds;

// Whole milliseconds from `now` to the end of the pause, rounded up; 0 when
// the end has passed.
int PauseMillisecondsLeft(const PauseRequest& request, std::chrono::steady_clock::time_point now);

class QtServices : public Services {
  public:
    QtServices();
    ~QtServices() override;
    QtServices(const QtServices&) = delete;
    QtServices& operator=(const QtServices&) = delete;

    void SetMainWindow(QWidget* window) override;
    void ShowMessage(const std::string& text, MessageKind kind) override;
    void ShowMessageOver(QWidget* window, const std::string& text, MessageKind kind) override;
    bool AskYesNo(QWidget* window, const std::string& text) override;
    std::optional<std::string> SaveFileDialog(const FileDialogRequest& request) override;
    std::optional<std::string> OpenFileDialog(const FileDialogRequest& request) override;
    std::optional<FileDialogChoice> SaveFileDialogWithType(
        const FileDialogRequest& request) override;
    bool ChooseFigurePrinter(QPrinter& printer, QWidget* window) override;
    void MessageBeep(BeepType type) override;
    void Pause(const PauseRequest& request, QObject* context,
               std::function<void()> resume) override;
    int ScreenWidth() override;
    [[noreturn]] void ExitProcess(int code) override;

  private:
    QWidget* Owner(QWidget* window) const;

    std::unique_ptr<EventSounds> m_sounds;  // made at the first beep
    QPointer<QWidget> m_mainWindow;         // owner of the modal boxes
};

}  // namespace tarvel
