// Figures of the plot windows: the saved files against the window's own
// pixels and texts, the save dialog's defaults, the failures, the clipboard,
// the printer, and a figure taken while the plane plot is still animating.
#include "figure_export.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "figure_pixels.h"
#include "picture_window.h"
#include "services_fake.h"
#include "surface_qt.h"

namespace tarvel {

namespace {

using namespace figure_pixels;

// Show passes these with their count 8, and CopyOfASeriesNamesItsValuesValue spells them out in
// its expected text, so a change here has to be made there too.
const double kClimate[] = {0.2, 0.8, 0.5, 0.1, 0.9, 0.3, 0.7, 0.4};

// A file that cannot be opened gives a marker instead of an empty array, so a failed comparison
// shows the difference between a missing file and an empty one.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// ASSERT_TRUE returns from this helper only, not from the test that called it: the failure is
// recorded, but the caller goes on. Closing the file in its destructor flushes the bytes before
// the test reads them.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Keeps the order of the drawing calls, so a comparison with the result also checks the order in
// which texts were written.
std::vector<std::string> TextsOf(const std::vector<SurfaceCall>& drawing) {
    std::vector<std::string> texts;
    for (const SurfaceCall& call : drawing) {
        if (const auto* text = std::get_if<TextOutAtCall>(&call)) {
            texts.push_back(text->text);
        }
    }
    return texts;
}

QImage RenderSvg(const QByteArray& svg, QSize size) {
    QSvgRenderer renderer(svg);
    QImage image(size, QImage::Format_RGB32);
    // A new QImage has undefined contents and the renderer paints only what the SVG holds, so
    // without the fill the background would be random.
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

struct FormatRow {
    const char* name;
    int format;  // -1: an imported series
    int flag;
};

// GoogleTest finds this overload through the namespace of the row type and uses it to name the row
// in its reports; without it the row would be printed as raw bytes.
void PrintTo(const FormatRow& row, std::ostream* out) {
    *out << row.name;
}

class FigureTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    // Starts a plot but does not wait for it. The plane is drawn in steps separated by pauses of
    // the fake services, so a test that needs its finished picture has to call RunAllPauses
    // afterwards.
    void Show(const FormatRow& row) {
        if (row.format < 0) {
            window->ShowSeries("Earth Climate from 422,000 years ago (left) to present (right)", 0,
                               0, 7, kClimate, 8);
        } else {
            window->ShowRun(row.format, 5, 3.8, 0.9, row.flag);
        }
    }
    QString PathOf(const char* name) const { return folder.filePath(name); }
    // Saves through the dialog, answered with `path` and the type entry `type`.
    bool SaveAs(const QString& path, FigureType type) {
        // Both answers must be queued before SaveFigure opens the dialog. A test that calls
        // SaveFigure with nothing queued gets a cancelled dialog instead.
        services.fileDialogAnswers.push_back(path.toStdString());
        services.fileTypeAnswers.push_back(FilterIndexOf(type));
        return SaveFigure(services, window->Figure());
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // window goes before the services it was built with, and the folder with its files goes last.
    QTemporaryDir folder;
    FakeServices services;
    std::unique_ptr<CPictureWindow> window = std::make_unique<CPictureWindow>(services);
};

class EachFormat : public FigureTest, public ::testing::WithParamInterface<FormatRow> {
  protected:
    void SetUp() override {
        FigureTest::SetUp();
        Show(GetParam());
        // The tests of this fixture compare with the picture the window shows, so an animated plot
        // has to be drawn to its end first.
        services.RunAllPauses();
        ASSERT_FALSE(window->IsAnimating());
    }
};

TEST_P(EachFormat, PngIsTheWindowsPicturePixelForPixel) {
    ASSERT_TRUE(SaveAs(PathOf("figure.png"), FigureType::Png));
    const QImage saved(PathOf("figure.png"));
    // Both images are brought to RGB32, because QImage's comparison also needs equal formats and a
    // loaded PNG need not have the window's.
    const QImage shown = window->BackingImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(saved.size(), shown.size());
    EXPECT_TRUE(saved.convertToFormat(QImage::Format_RGB32) == shown);
    EXPECT_TRUE(services.messages.empty());
}

// The file has twice the pixels each way and states twice 96 dots per inch, 192 / 0.0254 = 7559
// per metre, which keeps its printed size. PNG stores that density as a whole number, hence the
// small tolerance.
TEST_P(EachFormat, DoublePngDrawsEveryPixelAsATwoByTwoBlock) {
    ASSERT_TRUE(SaveAs(PathOf("figure@2x.png"), FigureType::PngDouble));
    const QImage saved = QImage(PathOf("figure@2x.png")).convertToFormat(QImage::Format_RGB32);
    const QImage shown = window->BackingImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(saved.size(), shown.size() * 2);
    // Text is drawn at the full resolution, so only the rest is compared.
    const QRegion text = TextBoxes(window->Figure().drawing);
    // Differences are counted over the whole picture and reported once, so a fault gives one
    // failure with its extent rather than thousands.
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (text.contains(QPoint(x, y))) {
                continue;
            }
            const QRgb pixel = shown.pixel(x, y);
            for (const QPoint corner : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)}) {
                // Window pixel (3, 5) has to appear at (6, 10), (7, 10), (6, 11) and (7, 11), with
                // no blending between neighbours.
                differing += saved.pixel(2 * x + corner.x(), 2 * y + corner.y()) == pixel ? 0 : 1;
            }
        }
    }
    EXPECT_EQ(differing, 0);
    // Imported into a document, it takes the window's size.
    EXPECT_NEAR(saved.dotsPerMeterX(), 2 * 96 / 0.0254, 2);
}

TEST_P(EachFormat, SvgRendersAsTheWindowShowsIt) {
    ASSERT_TRUE(SaveAs(PathOf("figure.svg"), FigureType::Svg));
    const QImage shown = window->BackingImage().convertToFormat(QImage::Format_RGB32);
    const QImage rendered = RenderSvg(ReadBytes(PathOf("figure.svg")), shown.size());
    const std::vector<SurfaceCall> drawing = window->Figure().drawing;
    const QRegion text = TextBoxes(drawing);
    const std::map<QRgb, int> pens = PenWidths(drawing);
    // The two measures look from opposite sides, which is why the images change places: the first
    // finds what the window shows and the SVG lacks, the second what the SVG adds. Texts are left
    // out of both.
    const double missing = MissingInk(shown, rendered, text, pens);
    const double stray = StrayInk(rendered, shown, text);
    EXPECT_LE(missing, 0.01);
    EXPECT_LE(stray, 0.01);
    // A wide pen's line holds as much of its colour as the window's.
    for (const auto& [colour, width] : pens) {
        // The ratio of the two ink amounts has to lie between 0.75 and 1.25, which catches a wide
        // line drawn thin even where it covers the right place. Pens of width 1 are left to the
        // two measures above.
        if (width > 1) {
            EXPECT_NEAR(InkOf(rendered, colour, text) / InkOf(shown, colour, text), 1.0, 0.25)
                << "pen " << width << " colour " << std::hex << colour;
        }
    }
}

TEST_P(EachFormat, SvgKeepsTheWindowsTextsAsText) {
    ASSERT_TRUE(SaveAs(PathOf("figure.svg"), FigureType::Svg));
    QXmlStreamReader xml(ReadBytes(PathOf("figure.svg")));
    std::vector<std::string> texts;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"text") {
            // By default readElementText raises an error on a child element, so a text broken up
            // into nested elements would show in hasError below instead of passing with part of
            // its characters.
            texts.push_back(xml.readElementText().toStdString());
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(texts, TextsOf(window->Figure().drawing));
}

TEST_P(EachFormat, PdfIsOnePageOfThePlotsSize) {
    ASSERT_TRUE(SaveAs(PathOf("figure.pdf"), FigureType::Pdf));
    // Latin-1 maps each byte to one character, so the binary streams inside the PDF cannot upset
    // the conversion and the patterns can search the whole file.
    const QString pdf = QString::fromLatin1(ReadBytes(PathOf("figure.pdf")));
    ASSERT_TRUE(pdf.startsWith(QLatin1String("%PDF-")));
    // The \b after Page keeps the page tree's "/Type /Pages" from being counted as a second page.
    EXPECT_EQ(pdf.count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))), 1);
    const QRegularExpressionMatch box =
        QRegularExpression(
            QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)\\s*\\]"))
            .match(pdf);
    // Without a match the captured texts would be empty and convert to 0, hiding the real cause
    // behind a wrong size.
    ASSERT_TRUE(box.hasMatch());
    // One point to the pixel.
    EXPECT_DOUBLE_EQ(box.captured(1).toDouble(), window->width());
    EXPECT_DOUBLE_EQ(box.captured(2).toDouble(), window->height());
}

// Wave and values run with the flag set, so their pictures hold three series; for the plane the
// same flag would mean slow motion with fewer points, so it stays 0.
INSTANTIATE_TEST_SUITE_P(Formats, EachFormat,
                         ::testing::Values(FormatRow{"wave", FORMAT_WAVE, 1},
                                           FormatRow{"values", FORMAT_VALUES, 1},
                                           FormatRow{"plane", FORMAT_PLANE, 0},
                                           FormatRow{"series", -1, 0}));

// A window painted with QPainter (the orbit diagram) gives its figure through
// `paint`: the same picture in PNG, and in SVG and PDF too.
TEST(PaintedFigure, EveryFormatShowsWhatThePainterDraws) {
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(QColor(0, 0, 200));
    FigureSource source;
    source.width = 40;
    source.height = 30;
    source.caption = "Orbit Diagram: r from 2.5 to 4";
    // Refers to picture without copying it, so picture has to live as long as source is drawn. It
    // is stretched here from 4 x 4 to 20 x 10 pixels.
    source.paint = [&](QPainter& painter) {
        painter.drawImage(QRect(10, 10, 20, 10), picture);
        painter.fillRect(QRect(0, 0, 5, 5), Qt::red);
    };

    const QImage png = QImage::fromData(FigureBytes(source, FigureType::Png).bytes, "PNG");
    ASSERT_EQ(png.size(), QSize(40, 30));
    // The three probes lie in the middle of the stretched image, inside the red square and outside
    // both, where the PNG has to be white.
    EXPECT_EQ(png.pixelColor(20, 15), QColor(0, 0, 200));
    EXPECT_EQ(png.pixelColor(2, 2), QColor(Qt::red));
    EXPECT_EQ(png.pixelColor(35, 25), QColor(Qt::white));

    // The white background is not probed for the SVG: RenderSvg fills its image with white itself,
    // so the check would prove nothing about the file.
    const QImage svg = RenderSvg(FigureBytes(source, FigureType::Svg).bytes, QSize(40, 30));
    EXPECT_EQ(svg.pixelColor(20, 15), QColor(0, 0, 200));
    EXPECT_EQ(svg.pixelColor(2, 2), QColor(Qt::red));

    const QString pdf = QString::fromLatin1(FigureBytes(source, FigureType::Pdf).bytes);
    const QRegularExpressionMatch box =
        QRegularExpression(
            QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)\\s*\\]"))
            .match(pdf);
    ASSERT_TRUE(box.hasMatch());
    EXPECT_DOUBLE_EQ(box.captured(1).toDouble(), 40);
    EXPECT_DOUBLE_EQ(box.captured(2).toDouble(), 30);
}

TEST_F(FigureTest, DialogOffersTheTypesWithTheCaptionAsNameAndRemembersTheLastSave) {
    Show({"values", FORMAT_VALUES, 1});
    SaveFigure(services, window->Figure());  // cancelled
    ASSERT_EQ(services.saveRequests.size(), 1u);
    // Read before the next save, which adds another request and may move this one in memory.
    const FileDialogRequest& first = services.saveRequests[0];
    EXPECT_EQ(first.filter, kFigureFilter);
    EXPECT_TRUE(first.overwritePrompt);
    const std::string caption = "Results for r=3.800, x=0.900 (m)";
    // The test does not assume which type the first dialog starts on; it requires that the default
    // name and extension agree with whichever entry is selected.
    const FigureType lastType = FigureTypeAt(first.selectedFilter);
    EXPECT_EQ(first.defaultName, caption + FigureExtension(lastType));
    EXPECT_EQ(first.defaultExtension, FigureExtension(lastType));

    // A type chosen in the dialog with a name typed without extension.
    QDir(folder.path()).mkdir("sub");
    // The typed name has no extension and the chosen entry is PDF, so the file becomes
    // sub/plot.pdf. The folder and the type of this save are what the next dialog has to start
    // from.
    services.fileDialogAnswers.push_back(PathOf("sub/plot").toStdString());
    services.fileTypeAnswers.push_back(FilterIndexOf(FigureType::Pdf));
    ASSERT_TRUE(SaveFigure(services, window->Figure()));
    EXPECT_TRUE(QFileInfo::exists(PathOf("sub/plot.pdf")));

    SaveFigure(services, window->Figure());  // cancelled
    const FileDialogRequest& next = services.saveRequests.back();
    EXPECT_EQ(next.initialFolder, PathOf("sub").toStdString());
    EXPECT_EQ(next.defaultName, caption + ".pdf");
    EXPECT_EQ(next.defaultExtension, ".pdf");
    EXPECT_EQ(next.selectedFilter, FilterIndexOf(FigureType::Pdf));
}

// A save that writes nothing leaves the next dialog where the last good one
// was: a folder that failed (say /proc) may even hang the dialog opened in it.
struct FailedSaveRow {
    const char* name;
    const char* path;  // in the test's folder
    FigureType type;
    const char* existingFile;    // made before the save; empty for none
    const char* existingFolder;  // likewise
};

void PrintTo(const FailedSaveRow& row, std::ostream* out) {
    *out << row.name;
}

class FailedSave : public FigureTest, public ::testing::WithParamInterface<FailedSaveRow> {};

// A good save sets the folder and type to remember, a second save fails, and a cancelled dialog
// then shows what was kept. The rows fail in another folder and with a type other than PNG, so a
// change to either would be seen.
TEST_P(FailedSave, KeepsTheLastGoodFolderAndTypeForTheNextDialog) {
    const FailedSaveRow& row = GetParam();
    Show({"wave", FORMAT_WAVE, 0});
    ASSERT_TRUE(QDir(folder.path()).mkpath("good"));
    ASSERT_TRUE(QDir(folder.path()).mkpath("bad"));
    ASSERT_TRUE(SaveAs(PathOf("good/plot.png"), FigureType::Png));
    // An empty string in the row means that nothing is to be made beforehand, which its first
    // character tells.
    if (*row.existingFile != '\0') {
        WriteBytes(PathOf(row.existingFile), "old");
    }
    if (*row.existingFolder != '\0') {
        ASSERT_TRUE(QDir(folder.path()).mkpath(row.existingFolder));
    }

    EXPECT_FALSE(SaveAs(PathOf(row.path), row.type));

    SaveFigure(services, window->Figure());  // cancelled
    const FileDialogRequest& next = services.saveRequests.back();
    EXPECT_EQ(next.initialFolder, PathOf("good").toStdString());
    EXPECT_EQ(next.selectedFilter, FilterIndexOf(FigureType::Png));
}

// In the second row a folder already bears the file's name. In the third, "bad/kept" is completed
// to the existing "bad/kept.svg", and since no answer is queued the question about replacing it
// counts as No.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, FailedSave,
    ::testing::Values(FailedSaveRow{"folder missing", "bad/missing/plot.svg", FigureType::Svg, "",
                                    ""},
                      FailedSaveRow{"a folder in the file's place", "bad/taken.pdf",
                                    FigureType::Pdf, "", "bad/taken.pdf"},
                      FailedSaveRow{"completed name exists, replacing declined", "bad/kept",
                                    FigureType::Svg, "bad/kept.svg", ""}));

TEST_F(FigureTest, CancelWritesNothingAndSaysNothing) {
    Show({"wave", FORMAT_WAVE, 0});
    EXPECT_FALSE(SaveFigure(services, window->Figure()));
    EXPECT_EQ(services.log, std::vector<std::string>{"save dialog"});
    // QDir::Hidden also lists names that begin with a dot, so a leftover temporary file under such
    // a name would be noticed.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(FigureTest, ReadOnlyFileIsReportedAndKept) {
    Show({"wave", FORMAT_WAVE, 0});
    const QString path = PathOf("kept.svg");
    WriteBytes(path, "old figure");
    // On POSIX systems, renaming a new file over this one would need just the folder's permission,
    // so a writer that replaces files by renaming has to look at the permissions of the file
    // itself to keep it.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup));
    EXPECT_FALSE(SaveAs(path, FigureType::Svg));
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(services.messages[0].text,
              "Cannot create the figure file \"" + path.toStdString() + "\".");
    EXPECT_EQ(ReadBytes(path), "old figure");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1)
        << "no temporary file is left behind";
}

TEST_F(FigureTest, MissingFolderIsReported) {
    Show({"wave", FORMAT_WAVE, 0});
    EXPECT_FALSE(SaveAs(PathOf("no such folder/plot.png"), FigureType::Png));
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].kind, MessageKind::Error);
}

TEST_F(FigureTest, FullDiskIsReportedTruthfully) {
    // /dev/full is a device found on Linux that can be opened but fails each write as if no space
    // were left.
    if (!QFileInfo::exists(QStringLiteral("/dev/full"))) {
        GTEST_SKIP() << "no /dev/full here";
    }
    Show({"plane", FORMAT_PLANE, 0});
    services.RunAllPauses();
    // A name of a figure type for the full device, which takes its bytes in
    // place and refuses them.
    const QString full = PathOf("full.svg");
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), full));
    // The chosen entry is PNG, yet the name ends in .svg. An extension of another figure type is
    // left as it is, so the bytes go through the link to the device and not into a new file
    // full.svg.png.
    EXPECT_FALSE(SaveAs(full, FigureType::Png));
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].kind, MessageKind::Error);
    // Just a fragment is compared, one that the messages for a failed write and for a failed write
    // in place have in common.
    EXPECT_NE(services.messages[0].text.find("completely (is the disk full?)"), std::string::npos)
        << services.messages[0].text;
}

TEST_F(FigureTest, MidAnimationFigureIsTheFinishedPlotAndLeavesTheAnimationAlone) {
    Show({"plane", FORMAT_PLANE, 1});
    // Two resumed pauses bring the animation partway; the assertion on IsAnimating makes sure that
    // the plot has not finished already, or the test would prove nothing.
    ASSERT_TRUE(services.ResumePause());
    ASSERT_TRUE(services.ResumePause());
    ASSERT_TRUE(window->IsAnimating());
    // A deep copy, so that later drawing on the window cannot change the picture kept for
    // comparison.
    const QImage halfDrawn = window->BackingImage().copy();
    const std::vector<std::string> logBefore = services.log;

    ASSERT_TRUE(SaveAs(PathOf("mid.png"), FigureType::Png));
    ASSERT_TRUE(SaveAs(PathOf("mid.svg"), FigureType::Svg));

    EXPECT_TRUE(window->IsAnimating());
    EXPECT_TRUE(window->BackingImage() == halfDrawn) << "saving draws nothing on the window";
    std::vector<std::string> expectedLog = logBefore;
    // Each save may add its dialog to the log and nothing else, so two saves lengthen it by
    // exactly two entries.
    expectedLog.insert(expectedLog.end(), {"save dialog", "save dialog"});
    EXPECT_EQ(services.log, expectedLog) << "no beep, pause or message of its own";

    services.RunAllPauses();
    ASSERT_FALSE(window->IsAnimating());
    const QImage finished = window->BackingImage().convertToFormat(QImage::Format_RGB32);
    // The PNG was written halfway through the animation but has to match the window after its end.
    // The figure therefore has to come from the complete list of drawing calls, not from the
    // half-drawn backing image.
    EXPECT_TRUE(QImage(PathOf("mid.png")).convertToFormat(QImage::Format_RGB32) == finished);
    EXPECT_NE(ReadBytes(PathOf("mid.svg")).indexOf("DONE: Plotted"), -1);
}

TEST_F(FigureTest, CopyOffersTheImageAndTheSvg) {
    Show({"wave", FORMAT_WAVE, 1});
    // Emptied first, so that what is found afterwards can only come from this copy.
    QGuiApplication::clipboard()->clear();
    EXPECT_TRUE(CopyFigure(services, window->Figure()));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasImage());
    EXPECT_TRUE(qvariant_cast<QImage>(data->imageData()).convertToFormat(QImage::Format_RGB32) ==
                window->BackingImage().convertToFormat(QImage::Format_RGB32));
    const QByteArray svg = data->data(QStringLiteral("image/svg+xml"));
    EXPECT_TRUE(svg.startsWith("<?xml"));
    EXPECT_NE(svg.indexOf("<svg"), -1);
    // The values for a spreadsheet: three runs from 0.9, 0.901 and 0.899.
    const QStringList rows = data->text().split(QLatin1Char('\n'));
    // Splitting at the newlines gives 1 header, 300 steps and an empty last piece after the final
    // newline: 302.
    ASSERT_EQ(rows.size(), 302) << "a header, 300 steps and the last line's end";
    EXPECT_EQ(rows[0], "n\tx(n)\tx(n), x(0)+0.001\tx(n), x(0)-0.001");
    EXPECT_EQ(rows[1], "0\t0.9\t0.901\t0.899");
    // One step from each start: 3.8 * 0.9 * 0.1 = 0.342, 3.8 * 0.901 * 0.099 = 0.3389562 and 3.8 *
    // 0.899 * 0.101 = 0.3450362.
    EXPECT_EQ(rows[2], "1\t0.342\t0.3389562\t0.3450362");
    EXPECT_TRUE(services.messages.empty());
}

// A series has one column, headed "value" instead of "x(n)", and its text ends with a newline as
// the run's does.
TEST_F(FigureTest, CopyOfASeriesNamesItsValuesValue) {
    Show({"series", -1, 0});
    EXPECT_TRUE(CopyFigure(services, window->Figure()));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(),
              "n\tvalue\n0\t0.2\n1\t0.8\n2\t0.5\n3\t0.1\n4\t0.9\n5\t0.3\n6\t0.7\n7\t0.4\n");
}

// Defect: a name completed with the type's extension after the dialog closed
// replaced an existing file without a question.
TEST_F(FigureTest, ACompletedNameThatExistsIsAskedAboutAndNoWritesNothing) {
    Show({"plane", FORMAT_PLANE, 0});
    services.RunAllPauses();
    // Drawing the plane leaves entries of its own in the log; clearing them lets the save's
    // entries be compared as a whole.
    services.log.clear();
    // The ".5" in the typed "r3.5" is not a figure type's extension, so it counts as part of the
    // name: the file becomes r3.5.png, not r3.png.
    const QString existing = PathOf("r3.5.png");
    WriteBytes(existing, "old figure");

    EXPECT_FALSE(SaveAs(PathOf("r3.5"), FigureType::Png));  // No, the default answer
    EXPECT_EQ(services.log,
              (std::vector<std::string>{
                  "save dialog", "question: r3.5.png already exists. Do you want to replace it?"}));
    EXPECT_EQ(ReadBytes(existing), "old figure");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    // The same save again, now answered with Yes: the old text has to give way to a file with the
    // PNG signature, the byte 0x89 followed by "PNG".
    services.questionAnswers.push_back(true);
    EXPECT_TRUE(SaveAs(PathOf("r3.5"), FigureType::Png));
    EXPECT_TRUE(ReadBytes(existing).startsWith("\x89PNG"));
}

struct AskRow {
    const char* name;
    const char* typed;    // the name the dialog confirmed
    const char* present;  // a file there before; empty for none
    bool asked;
};

void PrintTo(const AskRow& row, std::ostream* out) {
    *out << row.name;
}

class AskBeforeReplacing : public FigureTest, public ::testing::WithParamInterface<AskRow> {};

TEST_P(AskBeforeReplacing, OnlyWhenTheWrittenNameWasNotConfirmedAndExists) {
    const AskRow& row = GetParam();
    Show({"wave", FORMAT_WAVE, 0});
    if (*row.present != '\0') {
        WriteBytes(PathOf(row.present), "old");
    }
    // Yes is queued for each row, so the save succeeds whether or not the question comes up, and
    // the log alone shows if it was asked.
    services.questionAnswers.push_back(true);
    EXPECT_TRUE(SaveAs(PathOf(row.typed), FigureType::Svg));
    const bool asked = std::any_of(services.log.begin(), services.log.end(), [](const auto& line) {
        // Searching backwards from position 0 can match just at the start of the line, which makes
        // this a prefix test.
        return line.rfind("question: ", 0) == 0;
    });
    EXPECT_EQ(asked, row.asked);
}

// The dialog has already asked about the name it confirmed, so a second question is due only for a
// name completed later. In the last row plot.1 exists, but plot.1.svg is written, which is new.
INSTANTIATE_TEST_SUITE_P(
    Names, AskBeforeReplacing,
    ::testing::Values(AskRow{"completed name exists", "plot", "plot.svg", true},
                      AskRow{"completed name is new", "plot", "", false},
                      AskRow{"confirmed name exists: the dialog asked", "plot.svg", "plot.svg",
                             false},
                      AskRow{"only the confirmed name exists", "plot.1", "plot.1", false}));

// The last sentence tells the user what became of the old file: it is untouched after WriteFailed
// and ReplaceFailed, but may be damaged after WriteFailedInPlace. Success has an empty message, so
// there is nothing to show.
TEST(FigureMessages, EachWriteFailureSaysWhatHappened) {
    const std::string path = "/tmp/r3.5.png";
    EXPECT_EQ(FigureWriteMessage(WriteOutcome::Written, path), "");
    EXPECT_EQ(FigureWriteMessage(WriteOutcome::CannotCreate, path),
              "Cannot create the figure file \"/tmp/r3.5.png\".");
    EXPECT_EQ(FigureWriteMessage(WriteOutcome::WriteFailed, path),
              "Cannot write the figure file \"/tmp/r3.5.png\" completely (is the disk full?). "
              "The file was left as it was.");
    EXPECT_EQ(FigureWriteMessage(WriteOutcome::ReplaceFailed, path),
              "Cannot replace \"/tmp/r3.5.png\": it may be open in another program. "
              "The file was left as it was.");
    EXPECT_EQ(FigureWriteMessage(WriteOutcome::WriteFailedInPlace, path),
              "Cannot write the figure file \"/tmp/r3.5.png\" completely (is the disk full?). "
              "The file may be incomplete.");
}

// A figure that cannot be made: saved, copied, each says why over the window
// it came from, and nothing is written.
struct UnmadeRow {
    const char* name;
    int width;
    int height;
    double ratio;
    const char* reason;
};

void PrintTo(const UnmadeRow& row, std::ostream* out) {
    *out << row.name;
}

class UnmadeFigure : public FigureTest, public ::testing::WithParamInterface<UnmadeRow> {};

TEST_P(UnmadeFigure, SaveAndCopySayWhy) {
    const UnmadeRow& row = GetParam();
    // Neither a drawing nor a paint function is set: the size and the ratio by themselves have to
    // lead to the refusal.
    FigureSource source;
    source.width = row.width;
    source.height = row.height;
    source.devicePixelRatio = row.ratio;
    source.caption = "unmade";
    QWidget asking;
    services.fileDialogAnswers.push_back(PathOf("unmade.png").toStdString());
    // The dialog is still answered, because the message about a failed save names the chosen path;
    // the copy has no path and says just the reason.
    EXPECT_FALSE(SaveFigure(services, source, &asking));
    EXPECT_FALSE(CopyFigure(services, source, &asking));
    const std::string path = PathOf("unmade.png").toStdString();
    std::vector<std::string> texts;
    for (const FakeServices::Message& message : services.messages) {
        texts.push_back(message.text);
        EXPECT_EQ(message.kind, MessageKind::Error);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "Cannot make the figure \"" + path + "\": " + row.reason + ".",
                         std::string("Cannot copy the figure: ") + row.reason + "."}));
    // Both messages have to appear over the widget that was passed in, once for the save and once
    // for the copy.
    EXPECT_EQ(services.shownOver, (std::vector<QWidget*>{&asking, &asking}));
    EXPECT_FALSE(QFileInfo::exists(PathOf("unmade.png")));
}

// The second row is 20000 pixels wide, but at a ratio of 2 that makes 40000, as in the first row:
// the limit applies to the pixels really drawn. The sizes in the texts are those before scaling.
INSTANTIATE_TEST_SUITE_P(
    Reasons, UnmadeFigure,
    ::testing::Values(
        UnmadeRow{"too wide", 40000, 10, 1.0, "40000 x 10 pixels is more than a picture can hold"},
        UnmadeRow{"too wide at the screen's ratio", 20000, 10, 2.0,
                  "20000 x 10 pixels at a device pixel ratio of 2 is more than a picture can hold"},
        UnmadeRow{"no width", 0, 10, 1.0, "0 x 10 pixels hold no picture"},
        UnmadeRow{"a ratio that is not a number", 40, 30, std::nan(""),
                  "a device pixel ratio of nan cannot be drawn at"},
        UnmadeRow{"a ratio beyond reach", 40, 30, 1e6,
                  "a device pixel ratio of 1e+06 cannot be drawn at"}));

TEST_F(FigureTest, PrintGoesThroughTheDialogAndFillsOnePage) {
    Show({"wave", FORMAT_WAVE, 1});
    EXPECT_FALSE(PrintFigure(services, window->Figure()));  // cancelled
    // The fake's answer to the print dialog is a path, and the page is printed into that PDF file.
    // The call before it found no answer queued and so counted as cancelled.
    services.printAnswers.push_back(PathOf("printed.pdf").toStdString());
    EXPECT_TRUE(PrintFigure(services, window->Figure()));
    EXPECT_EQ(services.log, (std::vector<std::string>{"print dialog", "print dialog"}));
    EXPECT_TRUE(services.messages.empty());
    const QString pdf = QString::fromLatin1(ReadBytes(PathOf("printed.pdf")));
    ASSERT_TRUE(pdf.startsWith(QLatin1String("%PDF-")));
    EXPECT_EQ(pdf.count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))), 1);
}

TEST_F(FigureTest, PrintToAnUnwritablePlaceIsReported) {
    Show({"wave", FORMAT_WAVE, 0});
    // The dialog accepts this path; the failure comes when printing starts, and it has to reach
    // the user as one error message.
    services.printAnswers.push_back(PathOf("no such folder/printed.pdf").toStdString());
    EXPECT_FALSE(PrintFigure(services, window->Figure()));
    EXPECT_EQ(services.messages,
              (std::vector<FakeServices::Message>{
                  {"Cannot print the figure: the printer or its file cannot be opened.",
                   MessageKind::Error}}));
}

TEST_F(FigureTest, WindowKeysSaveCopyAndPrint) {
    Show({"wave", FORMAT_WAVE, 0});
    // By default a Qt shortcut works only in the active window, so the window is activated, and
    // this is checked, before the keys are sent.
    QApplication::setActiveWindow(window.get());
    ASSERT_EQ(QApplication::activeWindow(), window.get());
    QGuiApplication::clipboard()->clear();

    services.fileDialogAnswers.push_back(PathOf("keys.svg").toStdString());
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(window.get(), Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier);

    // Copying opens no dialog and leaves no entry. The print dialog has no answer queued and is
    // cancelled, which is enough to show that its key works.
    EXPECT_EQ(services.log, (std::vector<std::string>{"save dialog", "print dialog"}));
    // Over the plot window, not over the main window.
    ASSERT_EQ(services.saveRequests.size(), 1u);
    EXPECT_EQ(services.saveRequests[0].over, window.get());
    // The save dialog's parent is kept in its request, checked above, so this list holds just the
    // one for printing.
    EXPECT_EQ(services.shownOver, std::vector<QWidget*>{window.get()}) << "the print dialog";
    EXPECT_TRUE(QFileInfo::exists(PathOf("keys.svg")));
    ASSERT_NE(QGuiApplication::clipboard()->mimeData(), nullptr);
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasImage());
}

TEST_F(FigureTest, MouseButtonsKeepTheirOwnJobs) {
    Show({"wave", FORMAT_WAVE, 0});
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseClick(window.get(), Qt::RightButton, {}, QPoint(50, 50));
    ASSERT_EQ(services.log.size(), 2u);
    EXPECT_EQ(services.log[0].rfind("message notice: ", 0), 0u) << "the readout";
    EXPECT_EQ(services.log[1], "save dialog");
    ASSERT_EQ(services.saveRequests.size(), 1u);
    // The right button opens a save dialog too, which the log records in the same words as a
    // figure's; the default name tells the two apart.
    EXPECT_EQ(services.saveRequests[0].defaultName, "POINTS.txt") << "the points export";
}

}  // namespace

}  // namespace tarvel
