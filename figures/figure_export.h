#pragma once
// What a plot window does with its figure: save it as PNG, SVG or PDF, copy it
// to the clipboard, print it. Dialogs and messages go through the services.
//
// The save dialog offers the types of kFigureFilter; its default name is the
// window's caption made safe for a file name, with the extension of the type
// saved last, in the folder saved to last during this run. Writing is the safe,
// checked write: a failure is reported and leaves an existing file as it was;
// a cancelled dialog writes nothing.

#include "figure_render.h"

namespace tarvel {

class Services;

// True when the file was written.
bool SaveFigure(Services& services, const FigureSource& source);

// The picture as an image (Qt offers it as PNG and the platform's image
// types) and as "image/svg+xml".
void CopyFigure(const FigureSource& source);

// The print dialog, then the figure fitted to the printable area with its
// proportions kept, at the top and centred across. True when printed.
bool PrintFigure(Services& services, const FigureSource& source);

}  // namespace tarvel
