#pragma once
// Ctrl+P of the cascade's table: the print dialog (through the services),
// then the caption, both tables and the line on how they were computed, laid
// out as a text document that breaks across pages where it must; numbers in a
// fixed-pitch font so that their digits line up as on screen.

#include <QString>
#include <string>

#include "cascade_table.h"

class QWidget;

namespace tarvel {

class Services;

// The document printed, as HTML.
QString CascadeTableHtml(const CascadeTable& table, const std::string& caption,
                         const std::string& note);

// True when printed; a cancelled dialog prints nothing, a printer that cannot
// be opened is reported over `over`.
bool PrintCascadeTable(Services& services, const CascadeTable& table, const std::string& caption,
                       const std::string& note, QWidget* over);

}  // namespace tarvel
