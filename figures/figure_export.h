#pragma once
// What a plot window does with its figure: save it as PNG, SVG, PDF or GIF,
// copy it to the clipboard, print it. Dialogs and messages go through the
// services, over `over`, the window the figure comes from (null: over the
// main window).
//
// The save dialog offers the types of kFigureFilter (kAnimatedFigureFilter
// for a window that animates); its default name is the window's caption made
// safe for a file name, with the extension of the type last saved successfully,
// in the folder it went to, during this run. Where the name written is not the
// name the dialog confirmed (an extension was added) and that file exists,
// the user is asked first; No writes nothing. Writing is the safe, checked
// write: a failure is reported and leaves an existing file as it was; a
// cancelled dialog writes nothing.

#include <string>

#include "figure_render.h"
#include "safe_write.h"

class QWidget;

namespace tarvel {

class Services;

// The message for a write's outcome on the figure file `path`; empty for
// Written.
std::string FigureWriteMessage(WriteOutcome outcome, const std::string& path);

// True when the file was written.
bool SaveFigure(Services& services, const FigureSource& source, QWidget* over = nullptr);

// The picture as an image (Qt offers it as PNG and the platform's image
// types), as "image/svg+xml" and, where the window plots values, as
// tab-separated "text/plain". True when it went to the clipboard; a figure
// that cannot be made is reported.
bool CopyFigure(Services& services, const FigureSource& source, QWidget* over = nullptr);

// The print dialog, then the figure fitted to the printable area with its
// proportions kept, at the top and centred across. True when printed.
bool PrintFigure(Services& services, const FigureSource& source, QWidget* over = nullptr);

}  // namespace tarvel
