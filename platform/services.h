#pragma once
// Everything modal or global that the windows use: message boxes, file
// dialogs, beeps, pauses, the screen width and the process exit. The Qt
// implementation is what users get; tests hand the windows a scripted fake.

#include <functional>
#include <optional>
#include <string>

#include "surface.h"

class QObject;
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
    friend bool operator==(const FileDialogRequest&, const FileDialogRequest&) = default;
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

    // A path, or nothing when the user cancelled.
    virtual std::optional<std::string> SaveFileDialog(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> OpenFileDialog(const FileDialogRequest& request) = 0;

    virtual void MessageBeep(BeepType type) = 0;

    // Calls `resume` after `milliseconds` without blocking the event loop;
    // never calls it once `context` has been destroyed.
    virtual void Pause(int milliseconds, QObject* context, std::function<void()> resume) = 0;

    // The display's horizontal resolution in pixels.
    virtual int ScreenWidth() = 0;

    // Ends the process. The fake throws ProcessExit instead.
    virtual void ExitProcess(int code) = 0;
};

}  // namespace tarvel
