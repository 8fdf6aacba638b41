#pragma once
// Everything modal or global that the windows use: message boxes, file
// dialogs, the print dialog, beeps, pauses, the screen width and the process
// exit. The Qt implementation is what users get; tests hand the windows a
// scripted fake.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "surface.h"

class QObject;
class QPrinter;
class QWidget;

namespace tarvel {

enum class MessageKind {
    Notice,  // OK button, exclamation icon
    Error,   // OK button, error icon
};

// A file dialog as the program asks for it.
struct FileDialogRequest {
    // The framework's filter form: "text|pattern|text|pattern||". Cut at the
    // bars; blanks around the patterns are removed.
    std::string filter;
    std::string defaultName;       // e.g. "POINTS.txt"; empty for none
    std::string defaultExtension;  // e.g. ".txt" (leading period); empty for none
    std::string initialFolder;     // empty, or a folder that may not exist
    bool overwritePrompt = false;  // save: ask before replacing a file
    bool fileMustExist = false;    // open: only existing files
    bool readOnlyBox = false;      // open: show the read-only box, ticked
    int selectedFilter = 0;        // the filter list's entry selected at first (from 0)
    QWidget* over = nullptr;       // the window it opens over; null: the main window
    friend bool operator==(const FileDialogRequest&, const FileDialogRequest&) = default;
};

// A save dialog's answer with the filter list's entry the user left selected.
struct FileDialogChoice {
    std::string path;
    int filterIndex = 0;  // from 0, in the request's filter list
    friend bool operator==(const FileDialogChoice&, const FileDialogChoice&) = default;
};

// A pause of an animation, on the animation's own clock: it ends at `start`
// plus `endsAfter`, the sum of the animation's pauses up to this one, so the
// time spent drawing between pauses never adds up. A pause whose end has
// passed already ends at once; the next one still ends on its own mark.
struct PauseRequest {
    int milliseconds = 0;                         // this pause alone, as the drawing asks for it
    std::chrono::steady_clock::time_point start;  // when the animation began
    std::chrono::milliseconds endsAfter{0};       // its end, counted from start
};

class Services {
  public:
    virtual ~Services() = default;

    // The program's main window: message boxes and file dialogs are modal to
    // it alone, so a plot window, which has no owner, stays usable.
    virtual void SetMainWindow(QWidget* window) = 0;

    // Modal; returns when the user has closed it. The caption is the
    // application's name.
    virtual void ShowMessage(const std::string& text, MessageKind kind) = 0;
    // The same over `window` (the main window when null), for a message asked
    // for from that window.
    virtual void ShowMessageOver(QWidget* window, const std::string& text, MessageKind kind) {
        static_cast<void>(window);
        ShowMessage(text, kind);
    }
    // A Yes/No question over `window` (the main window when null), modal like a
    // message; true for Yes. No is the default answer, so Enter risks nothing.
    virtual bool AskYesNo(QWidget* window, const std::string& text) = 0;

    // A path, or nothing when the user cancelled.
    virtual std::optional<std::string> SaveFileDialog(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> OpenFileDialog(const FileDialogRequest& request) = 0;
    // A save dialog that also tells which type the user chose. By default it
    // asks through SaveFileDialog and answers the request's selected entry.
    virtual std::optional<FileDialogChoice> SaveFileDialogWithType(
        const FileDialogRequest& request) {
        auto path = SaveFileDialog(request);
        if (!path) {
            return std::nullopt;
        }
        return FileDialogChoice{std::move(*path), request.selectedFilter};
    }

    // The print dialog on `printer`, which it sets up, over `window` (the main
    // window when null); true when the user chose to print. By default there
    // is no printer: cancelled.
    virtual bool ChooseFigurePrinter(QPrinter& /*printer*/, QWidget* /*window*/) { return false; }

    virtual void MessageBeep(BeepType type) = 0;

    // Calls `resume` once the pause has ended, without blocking the event
    // loop; never calls it once `context` has been destroyed.
    virtual void Pause(const PauseRequest& request, QObject* context,
                       std::function<void()> resume) = 0;

    // The horizontal resolution in pixels of the screen that holds the point
    // (0, 0), where the plot window goes; of the primary screen if none does.
    virtual int ScreenWidth() = 0;

    // Ends the process. The fake throws ProcessExit instead.
    virtual void ExitProcess(int code) = 0;
};

}  // namespace tarvel
