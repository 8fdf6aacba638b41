/*
 * Turns a figure into the bytes of a GIF in two stages. GifFrames replays the recorded drawing on
 * one canvas and takes a picture where the pauses add up to a showable time. GifBytes cuts later
 * frames down to their changed rectangle and encodes them, with one exact palette if 256 colours
 * suffice and otherwise with a reduced palette per frame. GifWriter must be called in the order
 * Begin, Frame for each picture, Finish. A failed step yields an empty byte array.
 */
#include "figure_gif.h"

#include <gif_lib.h>

#include <QRect>
#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>
#include <variant>

#include "surface_qt.h"

namespace tarvel {

namespace {

// --- the frames --------------------------------------------------------------

// Centiseconds on the animation's clock, rounded half up: the frames' delays
// are differences of these, so they add up to the rounded whole.
long long Centiseconds(long long milliseconds) {
    // Spans of 0 to 24 ms and 24 to 48 ms have the clock values 0, 2 and 5, so their delays are 2
    // and 3. Rounding each 24 ms alone would give 2 and 2 and lose a centisecond.
    return (milliseconds + 5) / 10;
}

// A picture and the span of the animation's clock during which it is shown.
struct TimedFrame {
    QImage image;
    long long startMs = 0;
    long long endMs = 0;
};

int DelayOf(const TimedFrame& frame) {
    const long long delay = Centiseconds(frame.endMs) - Centiseconds(frame.startMs);
    // GIF stores the delay in 16 bits, hence the upper bound. The lower bound matters for a lone
    // group of pauses too short for a frame; GifFrames lets longer groups through only once they
    // reach the minimum.
    return static_cast<int>(std::clamp<long long>(delay, kMinFrameCentiseconds, 65535));
}

// --- the palette ---------------------------------------------------------------

GifColorType ColourOf(QRgb rgb) {
    return {static_cast<GifByteType>(qRed(rgb)), static_cast<GifByteType>(qGreen(rgb)),
            static_cast<GifByteType>(qBlue(rgb))};
}

// A colour map of a power of two entries, as GIF requires.
struct MapDeleter {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using ColourMap = std::unique_ptr<ColorMapObject, MapDeleter>;

ColourMap MakeMap(const std::vector<QRgb>& colours) {
    // Three colours give a map of four entries, the last one black. The caller keeps the list to
    // 256 colours, since pixels are stored as one-byte indices.
    int size = 2;
    while (size < static_cast<int>(colours.size())) {
        size *= 2;
    }
    std::vector<GifColorType> entries(static_cast<std::size_t>(size), GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < colours.size(); ++i) {
        entries[i] = ColourOf(colours[i]);
    }
    return ColourMap(GifMakeMapObject(size, entries.data()));
}

// Every colour of the frames within `limit`; false when there are more.
bool CollectColours(const std::vector<QImage>& images, std::vector<QRgb>& colours,
                    std::unordered_map<QRgb, GifByteType>& index, std::size_t limit) {
    for (const QImage& image : images) {
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                // Alpha is forced to opaque so that pixels differing only in alpha share an entry.
                // ExactIndices must apply the same mask, or its lookup would miss.
                const QRgb rgb = line[x] | 0xff000000u;
                if (index.contains(rgb)) {
                    continue;
                }
                // Tested only for a new colour, so exactly `limit` colours pass and the next one
                // fails. With a limit of 256 the highest index is 255, which still fits a byte.
                if (colours.size() == limit) {
                    return false;
                }
                index.emplace(rgb, static_cast<GifByteType>(colours.size()));
                colours.push_back(rgb);
            }
        }
    }
    return true;
}

// --- the file ------------------------------------------------------------------

int WriteToBytes(GifFileType* gif, const GifByteType* data, int length) {
    // UserData is the byte array given to EGifOpen. The library takes a returned count other than
    // `length` as a failed write.
    static_cast<QByteArray*>(gif->UserData)
        ->append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(length));
    return length;
}

// Closes a file that is dropped before Finish, as on an early return. Closing may still write, so
// the byte array must be alive at that point.
struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};

// The part of `image` that differs from `previous`; a single pixel when none
// does, since a frame holds at least one.
QRect ChangedRect(const QImage& previous, const QImage& image) {
    // These start values lose to any pixel, so the first difference sets all four edges, and
    // `right` stays -1 only when nothing differs. Both images must have the same size.
    int left = INT_MAX;
    int top = INT_MAX;
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(previous.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The mask leaves alpha out, in line with the palettes, which have no alpha either.
            if ((a[x] ^ b[x]) & 0xffffffu) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return right < 0 ? QRect(0, 0, 1, 1) : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Writes one GIF into memory and serves for one file only: Finish gives up the library's handle. A
// failed open shows up as false from Begin.
class GifWriter {
  public:
    GifWriter(int width, int height, bool looping)
        : m_gif(EGifOpen(&m_bytes, WriteToBytes, &m_error)),
          m_width(width),
          m_height(height),
          m_looping(looping) {
        if (m_gif) {
            // Selects the GIF89a header, which the loop and delay extensions belong to. It has to
            // be set before Begin writes the screen descriptor.
            EGifSetGifVersion(m_gif.get(), true);
        }
    }

    // `global`: the file's colour map; null when every frame brings its own.
    bool Begin(const ColorMapObject* global) {
        if (!m_gif || EGifPutScreenDesc(m_gif.get(), m_width, m_height, 8, 0, global) != GIF_OK) {
            return false;
        }
        if (!m_looping) {
            return true;
        }
        // Loops for ever.
        const GifByteType loop[3] = {1, 0, 0};
        // The last two bytes of the block are the repeat count, where 0 means without end. The
        // extension stands after the screen descriptor and before the first image.
        return EGifPutExtensionLeader(m_gif.get(), APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
               EGifPutExtensionBlock(m_gif.get(), 11, "NETSCAPE2.0") == GIF_OK &&
               EGifPutExtensionBlock(m_gif.get(), 3, loop) == GIF_OK &&
               EGifPutExtensionTrailer(m_gif.get()) == GIF_OK;
    }

    // One frame's rectangle of palette indices; `local`: its own colour map.
    bool Frame(const QRect& rect, const std::vector<GifByteType>& indices, int centiseconds,
               const ColorMapObject* local) {
        if (m_looping) {
            GraphicsControlBlock control{};
            // The frame stays on screen, because the next one may cover only the rectangle that
            // changed.
            control.DisposalMode = DISPOSE_DO_NOT;
            control.UserInputFlag = false;
            control.DelayTime = centiseconds;
            control.TransparentColor = NO_TRANSPARENT_COLOR;
            GifByteType extension[4];
            EGifGCBToExtension(&control, extension);
            if (EGifPutExtension(m_gif.get(), GRAPHICS_EXT_FUNC_CODE, 4, extension) != GIF_OK) {
                return false;
            }
        }
        if (EGifPutImageDesc(m_gif.get(), rect.left(), rect.top(), rect.width(), rect.height(),
                             false, local) != GIF_OK) {
            return false;
        }
        // EGifPutLine takes a writable line and may alter it, so each row is copied out of the
        // constant indices first.
        std::vector<GifPixelType> line(static_cast<std::size_t>(rect.width()));
        for (int y = 0; y < rect.height(); ++y) {
            std::memcpy(line.data(), indices.data() + static_cast<std::size_t>(y) * line.size(),
                        line.size());
            if (EGifPutLine(m_gif.get(), line.data(), rect.width()) != GIF_OK) {
                return false;
            }
        }
        return true;
    }

    QByteArray Finish() {
        int error = 0;
        // release() keeps GifCloser from closing the file a second time. The bytes are complete
        // only after this call, which writes the trailer, so they are read afterwards.
        const bool closed = EGifCloseFile(m_gif.release(), &error) == GIF_OK;
        return closed ? m_bytes : QByteArray();
    }

  private:
    QByteArray m_bytes;  // before m_gif, which writes into it
    int m_error = 0;
    std::unique_ptr<GifFileType, GifCloser> m_gif;
    int m_width;
    int m_height;
    bool m_looping;
};

// The rectangle's pixels as indices of the exact palette.
std::vector<GifByteType> ExactIndices(const QImage& image, const QRect& rect,
                                      const std::unordered_map<QRgb, GifByteType>& index) {
    std::vector<GifByteType> indices;
    indices.reserve(static_cast<std::size_t>(rect.width()) *
                    static_cast<std::size_t>(rect.height()));
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = rect.left(); x <= rect.right(); ++x) {
            // at() would throw for an unknown colour; the index was collected from these same
            // rectangles, so each pixel is found.
            indices.push_back(index.at(line[x] | 0xff000000u));
        }
    }
    return indices;
}

// The rectangle reduced to 256 colours of its own by Qt.
std::vector<GifByteType> ReducedIndices(const QImage& image, const QRect& rect,
                                        std::vector<QRgb>& colours) {
    const QImage reduced =
        image.copy(rect).convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    const QList<QRgb> table = reduced.colorTable();
    colours.assign(table.begin(), table.end());
    std::vector<GifByteType> indices;
    for (int y = 0; y < reduced.height(); ++y) {
        // Qt pads scan lines to a multiple of four bytes, so only the first width() bytes of each
        // are pixels.
        const uchar* line = reduced.constScanLine(y);
        indices.insert(indices.end(), line, line + reduced.width());
    }
    return indices;
}

}  // namespace

std::vector<GifFrame> GifFrames(const FigureSource& source) {
    if (source.paint) {
        QImage picture = FigureImage(source);
        return picture.isNull() ? std::vector<GifFrame>{} : std::vector{GifFrame{picture, 0}};
    }
    // The window's blank picture, drawn on step by step.
    FigureSource blank = source;
    // With its drawing removed, the figure renders as the background only; the replay below adds
    // the calls one at a time.
    blank.drawing.clear();
    QImage canvas = FigureImage(blank);
    if (canvas.isNull()) {
        return {};
    }
    QImageSurface surface(canvas, canvas.devicePixelRatio());
    std::vector<TimedFrame> frames;
    std::optional<TimedFrame> group;  // the frame the current pauses make
    long long elapsedMs = 0;
    for (const SurfaceCall& call : source.drawing) {
        const auto* pause = std::get_if<SleepCall>(&call);
        if (pause == nullptr) {
            Replay(call, surface);
            continue;
        }
        if (!group) {
            // The picture is taken at the group's first pause. Whatever is drawn between further
            // pauses of the same group appears only in the next frame.
            group = TimedFrame{canvas.copy(), elapsedMs, elapsedMs};
        }
        elapsedMs += std::max(pause->milliseconds, 0);
        group->endMs = elapsedMs;
        // Ten milliseconds make a centisecond. If the minimum were 2, pauses of 5, 5 and 10 ms
        // would form one frame of 20 ms.
        if (group->endMs - group->startMs >= 10LL * kMinFrameCentiseconds) {
            frames.push_back(std::move(*group));
            group.reset();
        }
    }
    if (group) {
        // A short rest of pauses lengthens the frame before it.
        if (frames.empty()) {
            frames.push_back(std::move(*group));
        } else {
            // Only the time of the unfinished group is kept. Its picture is dropped, and the
            // finished canvas follows directly.
            frames.back().endMs = group->endMs;
        }
    }
    std::vector<GifFrame> result;
    result.reserve(frames.size() + 1);
    for (TimedFrame& frame : frames) {
        result.push_back({std::move(frame.image), DelayOf(frame)});
    }
    // Moving the images out left the elements in `frames`, so empty() still tells whether there
    // was a pause. Without one the canvas is a still picture and needs no delay.
    result.push_back({canvas, frames.empty() ? 0 : kFinalHoldCentiseconds});
    return result;
}

QByteArray GifBytes(const FigureSource& source) {
    const std::vector<GifFrame> frames = GifFrames(source);
    if (frames.empty()) {
        return {};
    }
    const QImage& first = frames.front().image;
    // Each frame after the first holds only what changed.
    std::vector<QRect> rects{first.rect()};
    std::vector<QImage> parts{first};
    for (std::size_t i = 1; i < frames.size(); ++i) {
        // The comparison is with the full previous picture, which is what a viewer shows once the
        // earlier rectangles have been laid over each other.
        rects.push_back(ChangedRect(frames[i - 1].image, frames[i].image));
        parts.push_back(frames[i].image.copy(rects.back()));
    }
    std::vector<QRgb> colours;
    std::unordered_map<QRgb, GifByteType> index;
    // Only the changed parts are searched: an unchanged pixel has its colour from an earlier part
    // already.
    const bool exact = CollectColours(parts, colours, index, 256);
    const ColourMap global = exact ? MakeMap(colours) : nullptr;

    GifWriter writer(first.width(), first.height(), frames.size() > 1);
    // A null map is a failure only for the exact palette; otherwise it tells Begin that the frames
    // bring their own.
    if ((exact && !global) || !writer.Begin(global.get())) {
        return {};
    }
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (exact) {
            if (!writer.Frame(rects[i], ExactIndices(frames[i].image, rects[i], index),
                              frames[i].centiseconds, nullptr)) {
                return {};
            }
            continue;
        }
        // Each rectangle is reduced separately, so its indices are valid only with the colours
        // returned alongside them and both go into the same frame.
        std::vector<QRgb> own;
        const std::vector<GifByteType> indices = ReducedIndices(frames[i].image, rects[i], own);
        const ColourMap local = MakeMap(own);
        if (!local || !writer.Frame(rects[i], indices, frames[i].centiseconds, local.get())) {
            return {};
        }
    }
    return writer.Finish();
}

}  // namespace tarvel
