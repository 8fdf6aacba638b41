#pragma once
// A scripted stand-in for Services: records every call, answers file dialogs
// from a script, keeps pauses until the test resumes them, and turns the
// process exit into a ProcessExit exception. Never blocks.

#include <QObject>
#include <QPointer>
#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services.h"

namespace tarvel {

// Thrown by FakeServices::ExitProcess.
struct ProcessExit {
    int code;
};

class FakeServices : public Services {
  public:
    // --- the script ---
    // Answers for the next file dialogs, in order; when empty, dialogs cancel.
    std::deque<std::optional<std::string>> fileDialogAnswers;
    // The filter entries chosen in the next typed save dialogs, in order; when
    // empty, the request's selected entry.
    std::deque<int> fileTypeAnswers;
    // Answers for the next print dialogs: a path prints to that PDF file,
    // nothing cancels; when empty, print dialogs cancel.
    std::deque<std::optional<std::string>> printAnswers;
    // Answers for the next Yes/No questions, in order; when empty, No.
    std::deque<bool> questionAnswers;
    int screenWidth = 1024;
    // Called inside ShowMessage, as if while the modal box is open.
    std::function<void(const std::string& text, MessageKind kind)> onMessage;

    // --- what happened ---
    struct Message {
        std::string text;
        MessageKind kind;
        friend bool operator==(const Message&, const Message&) = default;
    };
    std::vector<Message> messages;
    std::vector<FileDialogRequest> saveRequests;
    std::vector<FileDialogRequest> openRequests;
    // Every call in order, one printable line each: "message notice: <text>",
    // "message error: <text>", "save dialog", "open dialog", "beep 48",
    // "pause 5", "exit -1", "print dialog", "question: <text>". Lets a test
    // check the interleaving.
    std::vector<std::string> log;
    // The window each message, question and print dialog was asked over, in
    // the order of the log's entries of those kinds (null: the main window).
    std::vector<QWidget*> shownOver;
    // The end of every pause asked for, counted from its animation's start
    // (the log holds each pause's own length).
    std::vector<std::chrono::milliseconds> pauseEnds;

    // --- pauses ---
    bool HasPendingPause() const;
    // Runs the oldest pending pause's continuation (skipped if its context
    // is gone). Returns false when none was pending.
    bool ResumePause();
    // Resumes pauses until none is pending (including those the resumed code
    // starts); returns how many ran.
    int RunAllPauses();

    QWidget* mainWindow = nullptr;  // as set by SetMainWindow

    // Services
    void SetMainWindow(QWidget* window) override { mainWindow = window; }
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
    // Defined here, not only declared: a std::deque needs its element type
    // complete wherever a FakeServices is made or destroyed.
    struct PendingPause {
        bool guarded;               // false for a null context: always resumed
        QPointer<QObject> context;  // null once a guarded context is destroyed
        std::function<void()> resume;
    };
    std::deque<PendingPause> m_pauses;
};

}  // namespace tarvel
