/*
 * Turns the cascade's table into one HTML string and prints it through a text document, page by
 * page. PrintCascadeTable first lets the services choose the printer, then opens a painter on it,
 * lays the document out at the printer's resolution and draws one page-high strip after another. A
 * choice that is not made returns false silently; a failed start, page change or end is reported
 * over the window and returns false too.
 */
#include "cascade_table_print.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <vector>

#include "figure_naming.h"
#include "services.h"

namespace tarvel {

namespace {

// The size is passed along, so the text is read by its length and not up to a first null byte.
// Escaping keeps a "<" or "&" in a text from being read as markup.
QString Escaped(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toHtmlEscaped();
}

QString HtmlTable(const std::vector<std::string>& header,
                  const std::vector<std::vector<std::string>>& rows) {
    QString html = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr>");
    for (const std::string& cell : header) {
        html += QStringLiteral("<th nowrap>") + Escaped(cell) + QStringLiteral("</th>");
    }
    html += QStringLiteral("</tr>");
    for (const auto& row : rows) {
        html += QStringLiteral("<tr>");
        for (const std::string& cell : row) {
            html +=
                QStringLiteral("<td nowrap><tt>") + Escaped(cell) + QStringLiteral("</tt></td>");
        }
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

}  // namespace

QString CascadeTableHtml(const CascadeTable& table, const std::string& caption,
                         const std::string& note) {
    return QStringLiteral("<h3>") + Escaped(caption) + QStringLiteral("</h3>") +
           HtmlTable(table.levelHeader, table.levels) + QStringLiteral("<p></p>") +
           HtmlTable(table.limitHeader, table.limits) + QStringLiteral("<p>") + Escaped(note) +
           QStringLiteral("</p>");
}

bool PrintCascadeTable(Services& services, const CascadeTable& table, const std::string& caption,
                       const std::string& note, QWidget* over) {
    QPrinter printer(QPrinter::HighResolution);
    // Also the print dialog's file name for printing to a file.
    printer.setDocName(QString::fromStdString(SafeFileName(caption) + ".pdf"));
    // A number is never broken across lines, so the seven columns take the
    // page's long side, as the window is wider than tall.
    printer.setPageOrientation(QPageLayout::Landscape);
    if (!services.ChooseFigurePrinter(printer, over)) {
        return false;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        services.ShowMessageOver(
            over, "Cannot print the table: the printer or its file cannot be opened.",
            MessageKind::Error);
        return false;
    }
    // Laid out at the printer's resolution, a page at a time; the painter's
    // origin is the printable area's top-left corner.
    QTextDocument document;
    // Set before the text goes in, so that font sizes in points are converted at the printer's
    // resolution; at the screen's, the text would come out tiny on a high-resolution page.
    document.documentLayout()->setPaintDevice(&printer);
    document.setHtml(CascadeTableHtml(table, caption, note));
    const QSizeF page = printer.pageRect(QPrinter::DevicePixel).size();
    // The page size is what splits the layout into pages; pageCount below depends on it.
    document.setPageSize(page);
    bool printed = true;
    for (int i = 0; i < document.pageCount() && printed; ++i) {
        if (i > 0) {
            // The painter starts on the first page, so a new one is needed only from i = 1 on. A
            // failure ends the loop before anything is drawn over the page before.
            printed = printer.newPage();
        }
        // Page i is a strip of one tall document: with a page height of 4000, i = 2 shows 8000 to
        // 12000, and the translation by -8000 brings that strip to the top of the sheet.
        const QRectF shown(0, i * page.height(), page.width(), page.height());
        painter.save();
        painter.translate(0, -shown.top());
        document.drawContents(&painter, shown);
        painter.restore();
    }
    // end() comes first in the condition, so the painter is closed even after a failed page
    // change.
    if (!painter.end() || !printed) {
        services.ShowMessageOver(over, "Cannot print the table completely.", MessageKind::Error);
        return false;
    }
    return true;
}

}  // namespace tarvel
