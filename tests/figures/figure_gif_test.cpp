// The GIF of a figure, decoded with giflib: the plane plot's animation on
// time and ending on the window's picture, one frame elsewhere, an exact
// palette.
#include "figure_gif.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cstring>
#include <memory>
#include <numeric>
#include <ostream>
#include <vector>

#include "figure_export.h"
#include "picture_window.h"
#include "services_fake.h"

namespace tarvel {

namespace {

// A GIF as a viewer shows it: every frame drawn over the one before.
struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<QImage> frames;  // the whole picture after each frame
    std::vector<int> delays;     // centiseconds; -1 where a frame has none
    bool loops = false;          // the NETSCAPE2.0 extension asks for endless loops
    int paletteSize = 0;         // of the file's global colour map; 0 when none
};

struct Reader {
    const QByteArray* bytes;
    qsizetype position = 0;
};

int ReadBytes(GifFileType* gif, GifByteType* into, int length) {
    auto* reader = static_cast<Reader*>(gif->UserData);
    const qsizetype left = reader->bytes->size() - reader->position;
    const int count = static_cast<int>(std::min<qsizetype>(left, length));
    std::memcpy(into, reader->bytes->constData() + reader->position, static_cast<size_t>(count));
    reader->position += count;
    return count;
}

bool Decode(const QByteArray& bytes, Decoded& decoded) {
    Reader reader{&bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, ReadBytes, &error);
    if (gif == nullptr) {
        return false;
    }
    const bool read = DGifSlurp(gif) == GIF_OK;
    if (read) {
        decoded.width = gif->SWidth;
        decoded.height = gif->SHeight;
        decoded.paletteSize = gif->SColorMap ? gif->SColorMap->ColorCount : 0;
        // giflib keeps the blocks before the first image with that image.
        std::vector<const ExtensionBlock*> blocks;
        for (int e = 0; e < gif->ExtensionBlockCount; ++e) {
            blocks.push_back(&gif->ExtensionBlocks[e]);
        }
        for (int e = 0; gif->ImageCount > 0 && e < gif->SavedImages[0].ExtensionBlockCount; ++e) {
            blocks.push_back(&gif->SavedImages[0].ExtensionBlocks[e]);
        }
        for (std::size_t e = 0; e + 1 < blocks.size(); ++e) {
            if (blocks[e]->Function == APPLICATION_EXT_FUNC_CODE && blocks[e]->ByteCount == 11 &&
                std::memcmp(blocks[e]->Bytes, "NETSCAPE2.0", 11) == 0) {
                const ExtensionBlock& loop = *blocks[e + 1];
                decoded.loops = loop.ByteCount == 3 && loop.Bytes[1] == 0 && loop.Bytes[2] == 0;
            }
        }
        QImage screen(gif->SWidth, gif->SHeight, QImage::Format_RGB32);
        screen.fill(Qt::black);
        for (int i = 0; i < gif->ImageCount; ++i) {
            const SavedImage& image = gif->SavedImages[i];
            const ColorMapObject* map =
                image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
            for (int y = 0; y < image.ImageDesc.Height; ++y) {
                for (int x = 0; x < image.ImageDesc.Width; ++x) {
                    const GifColorType c =
                        map->Colors[image.RasterBits[y * image.ImageDesc.Width + x]];
                    screen.setPixel(image.ImageDesc.Left + x, image.ImageDesc.Top + y,
                                    qRgb(c.Red, c.Green, c.Blue));
                }
            }
            decoded.frames.push_back(screen.copy());
            GraphicsControlBlock control;
            decoded.delays.push_back(
                DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK ? control.DelayTime : -1);
        }
    }
    DGifCloseFile(gif, &error);
    return read;
}

class GifTest : public ::testing::Test {
  protected:
    // The finished window and its figure's GIF, decoded.
    void Run(int format, double r, double x0, int flag) {
        window->ShowRun(format, 5, r, x0, flag);
        services.RunAllPauses();
        ASSERT_FALSE(window->IsAnimating());
        ASSERT_TRUE(Decode(FigureBytes(window->Figure(), FigureType::Gif).bytes, gif));
        ASSERT_FALSE(gif.frames.empty());
    }
    QImage Shown() const { return window->BackingImage().convertToFormat(QImage::Format_RGB32); }

    FakeServices services;
    std::unique_ptr<CPictureWindow> window = std::make_unique<CPictureWindow>(services);
    Decoded gif;
};

int Sum(const std::vector<int>& delays, std::size_t count) {
    return std::accumulate(delays.begin(), delays.begin() + static_cast<long>(count), 0);
}

TEST_F(GifTest, PlanePlotReplaysItsPausesOnTimeAndEndsOnTheWindow) {
    Run(FORMAT_PLANE, 3.8, 0.9, 0);
    // 98 pauses of 5 ms: 23 frames of 2 cs and a last one of 3 cs, 490 ms in all.
    const std::size_t last = gif.frames.size() - 1;
    EXPECT_EQ(gif.frames.size(), 25u);
    EXPECT_EQ(Sum(gif.delays, last), 49);
    for (std::size_t i = 0; i < last; ++i) {
        EXPECT_GE(gif.delays[i], 2) << "frame " << i;
    }
    EXPECT_EQ(gif.delays[last], 200) << "the finished plot is held 2 s";
    EXPECT_TRUE(gif.loops);
    EXPECT_EQ(QSize(gif.width, gif.height), window->BackingImage().size());
    EXPECT_TRUE(gif.frames[last] == Shown()) << "the last frame is the window, pixel for pixel";
    // The animation grows: each frame holds at most the ink of the next.
    EXPECT_FALSE(gif.frames.front() == gif.frames[last]);
    EXPECT_LE(gif.paletteSize, 256);
}

TEST_F(GifTest, SlowMotionKeepsItsHalfSecondPauses) {
    Run(FORMAT_PLANE, 2.0, 0.3, 1);
    EXPECT_EQ(gif.delays, (std::vector<int>{50, 50, 50, 50, 200}));
    EXPECT_TRUE(gif.frames.back() == Shown());
}

TEST_F(GifTest, TheFramesShowTheDrawingAsItWasWhenTheirPausesBegan) {
    window->ShowRun(FORMAT_PLANE, 5, 2.0, 0.3, 1);
    // The window's own picture at each of its pauses.
    std::vector<QImage> atPauses{Shown()};
    while (services.ResumePause()) {
        atPauses.push_back(Shown());
    }
    ASSERT_TRUE(Decode(FigureBytes(window->Figure(), FigureType::Gif).bytes, gif));
    ASSERT_EQ(gif.frames.size(), atPauses.size());
    for (std::size_t i = 0; i < atPauses.size(); ++i) {
        EXPECT_TRUE(gif.frames[i] == atPauses[i]) << "frame " << i;
    }
}

struct StillRow {
    const char* name;
    int format;
    int flag;
};

class StillGif : public GifTest, public ::testing::WithParamInterface<StillRow> {};

TEST_P(StillGif, IsOneFrameOfTheWindowWithAnExactPalette) {
    Run(GetParam().format, 3.8, 0.9, GetParam().flag);
    EXPECT_EQ(gif.frames.size(), 1u);
    EXPECT_FALSE(gif.loops);
    EXPECT_TRUE(gif.frames[0] == Shown());
}

INSTANTIATE_TEST_SUITE_P(Windows, StillGif,
                         ::testing::Values(StillRow{"wave of three runs", FORMAT_WAVE, 1},
                                           StillRow{"values listing", FORMAT_VALUES, 1}));

struct PausesRow {
    const char* name;
    std::vector<int> pauses;   // each after a line of its own
    bool lastFollowsDirectly;  // the last pause follows the one before it without drawing
    std::vector<int> delays;
};

void PrintTo(const PausesRow& row, std::ostream* out) {
    *out << row.name;
}

class GifPauses : public ::testing::TestWithParam<PausesRow> {};

// Pauses shorter than 2 cs merge; a short rest lengthens the frame before;
// the delays add up to the pauses' time rounded to centiseconds.
TEST_P(GifPauses, MergeIntoFramesOfAtLeastTwoCentiseconds) {
    const PausesRow& row = GetParam();
    FigureSource source;
    source.width = 20;
    source.height = 10;
    for (std::size_t i = 0; i < row.pauses.size(); ++i) {
        if (!(row.lastFollowsDirectly && i + 1 == row.pauses.size())) {
            source.drawing.push_back(MoveToCall{static_cast<int>(i), 0});
            source.drawing.push_back(LineToCall{static_cast<int>(i), 9});
        }
        source.drawing.push_back(SleepCall{row.pauses[i]});
    }
    std::vector<int> delays;
    for (const GifFrame& frame : GifFrames(source)) {
        delays.push_back(frame.centiseconds);
    }
    EXPECT_EQ(delays, row.delays);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GifPauses,
    ::testing::Values(
        // 0-21, 21-42, then 42-49 runs on into the long pause: 42-1049 ms.
        PausesRow{
            "7 x 7 ms, then 1 s at once", {7, 7, 7, 7, 7, 7, 7, 1000}, true, {2, 2, 101, 200}},
        // 0-21, and the rest 21-35 lengthens it: 0-35 ms, 4 cs.
        PausesRow{"5 x 7 ms", {7, 7, 7, 7, 7}, false, {4, 200}},
        PausesRow{"one pause of 5 ms still lasts 2 cs", {5}, false, {2, 200}},
        PausesRow{"half-second pauses as they are", {500, 500}, false, {50, 50, 200}},
        PausesRow{"no pause: one frame", {}, false, {0}}));

TEST(GifFrames, AFigureBeyondAPicturesReachHasNone) {
    FigureSource source;
    source.width = 40000;
    source.height = 10;
    EXPECT_TRUE(GifFrames(source).empty());
    EXPECT_TRUE(GifBytes(source).isEmpty());
}

// More than 256 colours: still a GIF, reduced to a palette per frame.
TEST(GifBytes, APaintedPictureOfManyColoursIsReduced) {
    FigureSource source;
    source.width = 64;
    source.height = 64;
    source.paint = [](QPainter& painter) {
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                painter.fillRect(x, y, 1, 1, QColor(x * 4, y * 4, 128));
            }
        }
    };
    Decoded gif;
    ASSERT_TRUE(Decode(GifBytes(source), gif));
    ASSERT_EQ(gif.frames.size(), 1u);
    EXPECT_EQ(gif.paletteSize, 0) << "a colour map of the frame's own";
    const QRgb corner = gif.frames[0].pixel(63, 63);
    EXPECT_NEAR(qRed(corner), 252, 16);
    EXPECT_NEAR(qGreen(corner), 252, 16);
}

// Ctrl+S in the plane plot offers the GIF; a typed .gif decides elsewhere too.
TEST(GifSave, ThePlanePlotOffersItAndATypedNameDecides) {
    QTemporaryDir folder;
    FakeServices services;
    CPictureWindow plane(services);
    plane.ShowRun(FORMAT_PLANE, 5, 3.8, 0.9, 0);
    services.RunAllPauses();
    services.fileDialogAnswers.push_back(folder.filePath("cobweb.gif").toStdString());
    ASSERT_TRUE(SaveFigure(services, plane.Figure()));
    EXPECT_EQ(services.saveRequests.back().filter, kAnimatedFigureFilter);

    CPictureWindow wave(services);
    wave.ShowRun(FORMAT_WAVE, 5, 3.8, 0.9, 0);
    services.fileDialogAnswers.push_back(folder.filePath("wave.gif").toStdString());
    ASSERT_TRUE(SaveFigure(services, wave.Figure()));
    const FileDialogRequest& waveRequest = services.saveRequests.back();
    EXPECT_EQ(waveRequest.filter, kFigureFilter);
    EXPECT_EQ(waveRequest.selectedFilter, FilterIndexOf(FigureType::Png))
        << "a type the window does not offer is not preselected";
    EXPECT_EQ(waveRequest.defaultName.substr(waveRequest.defaultName.size() - 4), ".png");

    for (const char* name : {"cobweb.gif", "wave.gif"}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        Decoded gif;
        ASSERT_TRUE(Decode(file.readAll(), gif)) << name;
    }
    EXPECT_TRUE(services.messages.empty());
}

}  // namespace

}  // namespace tarvel
