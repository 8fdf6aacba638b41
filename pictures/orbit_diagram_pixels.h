#pragma once
// The orbit diagram's pictures as pixels: the visit counts as grey levels and
// the Lyapunov exponent as a strip of bars, written into 32-bit words
// 0xffRRGGBB (the desktop's QImage and the page's display list take them as
// they are).

#include <cstdint>
#include <span>

#include "orbit_diagram.h"
#include "paint_types.h"

namespace tarvel {

// The grey of a pixel visited `count` times when the busiest pixel has
// `maxCount` visits: white for none; otherwise on a logarithmic scale from a
// light grey for a single visit to near black for the busiest, so that a
// stable cycle (all visits in a few pixels) is crisp and dark while a chaotic
// band (visits spread thin) still shows its inner structure.
std::uint8_t OrbitGreyLevel(std::uint32_t count, std::uint32_t maxCount);
inline constexpr std::uint8_t kOrbitSingleVisitGrey = 205;
inline constexpr std::uint8_t kOrbitBusiestGrey = 24;

// Columns whose orbit left [0, 1], in the diagram and the strip.
inline constexpr std::uint32_t kOrbitEscapeColour = 0xffe2d8f0;
inline constexpr std::uint32_t kOrbitOrderColour = 0xff2f5fb0;
inline constexpr std::uint32_t kOrbitChaosColour = 0xffc8302c;

// The counts as grey levels, `stride` words from row to row, in pixels of the
// diagram's size. A column whose orbit left [0, 1] (diagram.escape) has
// kOrbitEscapeColour where white would be: its counts are partly the clamp's.
// False, with nothing written, for an empty diagram or counts of another size.
bool FillOrbitDensity(const OrbitDiagram& diagram, std::uint32_t* pixels, int stride);

// One bar per column of `height` rows from the zero line to lambda: blue
// below zero (order), red above (chaos), nothing for NaN; a column whose
// orbit left [0, 1] (`escape` >= 0, when given) kOrbitEscapeColour all the
// way down. White elsewhere; the zero line is left to the picture.
void FillOrbitLyapunovStrip(std::span<const double> lyapunov, int height,
                            std::span<const int> escape, std::uint32_t* pixels, int stride);

// The same as images that own their pixels; empty for an empty diagram.
PaintImage OrbitDensityPixels(const OrbitDiagram& diagram);
PaintImage OrbitLyapunovPixels(std::span<const double> lyapunov, int height,
                               std::span<const int> escape = {});

}  // namespace tarvel
