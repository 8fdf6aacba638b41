/*
 * Plays the user's part for the windows: dialogs and questions take their answers from queues
 * filled beforehand, and what was asked goes into the log and the lists beside it. Nothing waits.
 * A pause only joins a first-in, first-out queue, and its continuation runs inside a later call of
 * ResumePause or RunAllPauses.
 */
#include "services_fake.h"

#include <QPrinter>

#include <stdexcept>
#include <utility>

namespace tarvel {

namespace {

// A chain of pauses longer than this is taken for an endless animation.
constexpr int kMaxChainedPauses = 100000;

// An empty queue and a scripted nothing both mean cancelled, but only the latter uses up an entry.
std::optional<std::string> NextAnswer(std::deque<std::optional<std::string>>& answers) {
    if (answers.empty()) {
        return std::nullopt;
    }
    std::optional<std::string> answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}

}  // namespace

bool FakeServices::HasPendingPause() const {
    return !m_pauses.empty();
}

bool FakeServices::ResumePause() {
    if (m_pauses.empty()) {
        return false;
    }
    // Taken off the queue first: the continuation may start further pauses.
    PendingPause pause = std::move(m_pauses.front());
    m_pauses.pop_front();
    // A guarded pause whose context has been destroyed is dropped without running, yet the result
    // is still true because an entry was taken.
    if (!pause.guarded || pause.context) {
        pause.resume();
    }
    return true;
}

int FakeServices::RunAllPauses() {
    int ran = 0;
    for (int resumed = 0; !m_pauses.empty(); ++resumed) {
        // Skipped pauses count towards this limit too, though not in the result. A chain of
        // exactly 100000 passes, since the loop ends before this test.
        if (resumed == kMaxChainedPauses) {
            throw std::runtime_error(
                "FakeServices::RunAllPauses: still pausing after 100000 pauses, "
                "an endless chain");
        }
        // Read before ResumePause, which removes the entry and whose continuation may destroy the
        // context.
        const bool runs = !m_pauses.front().guarded || m_pauses.front().context;
        ResumePause();
        ran += runs ? 1 : 0;
    }
    return ran;
}

void FakeServices::ShowMessage(const std::string& text, MessageKind kind) {
    ShowMessageOver(nullptr, text, kind);
}

void FakeServices::ShowMessageOver(QWidget* window, const std::string& text, MessageKind kind) {
    shownOver.push_back(window);
    messages.push_back({text, kind});
    log.push_back((kind == MessageKind::Error ? "message error: " : "message notice: ") + text);
    // Called after recording, so the callback already finds this message in the lists.
    if (onMessage) {
        onMessage(text, kind);
    }
}

bool FakeServices::AskYesNo(QWidget* window, const std::string& text) {
    shownOver.push_back(window);
    log.push_back("question: " + text);
    if (questionAnswers.empty()) {
        return false;
    }
    const bool yes = questionAnswers.front();
    questionAnswers.pop_front();
    return yes;
}

// Save and open dialogs share one queue, so answers must be scripted in the order in which the
// dialogs open.
std::optional<std::string> FakeServices::SaveFileDialog(const FileDialogRequest& request) {
    saveRequests.push_back(request);
    log.push_back("save dialog");
    return NextAnswer(fileDialogAnswers);
}

std::optional<std::string> FakeServices::OpenFileDialog(const FileDialogRequest& request) {
    openRequests.push_back(request);
    log.push_back("open dialog");
    return NextAnswer(fileDialogAnswers);
}

std::optional<FileDialogChoice> FakeServices::SaveFileDialogWithType(
    const FileDialogRequest& request) {
    int filter = request.selectedFilter;
    // Taken before the path is known, so a cancelled dialog uses up its type as well: with types
    // 2, 0 and a first path of nothing, the next dialog gets 0.
    if (!fileTypeAnswers.empty()) {
        filter = fileTypeAnswers.front();
        fileTypeAnswers.pop_front();
    }
    auto path = SaveFileDialog(request);
    if (!path) {
        return std::nullopt;
    }
    return FileDialogChoice{std::move(*path), filter};
}

bool FakeServices::ChooseFigurePrinter(QPrinter& printer, QWidget* window) {
    shownOver.push_back(window);
    log.push_back("print dialog");
    const std::optional<std::string> answer = NextAnswer(printAnswers);
    if (!answer) {
        return false;
    }
    // As if the user picked printing to a PDF file.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(*answer));
    return true;
}

void FakeServices::MessageBeep(BeepType type) {
    log.push_back("beep " + std::to_string(static_cast<int>(type)));
}

void FakeServices::Pause(const PauseRequest& request, QObject* context,
                         std::function<void()> resume) {
    log.push_back("pause " + std::to_string(request.milliseconds));
    pauseEnds.push_back(request.endsAfter);
    // Whether there was a context is stored apart, because a null QPointer looks the same for no
    // context and for a destroyed one.
    m_pauses.push_back({context != nullptr, context, std::move(resume)});
}

int FakeServices::ScreenWidth() {
    return screenWidth;
}

void FakeServices::ExitProcess(int code) {
    // Logged first, as the throw leaves the function.
    log.push_back("exit " + std::to_string(code));
    throw ProcessExit{code};
}

}  // namespace tarvel
