#pragma once
// A display list as bytes, for handing a frame across a boundary in one
// piece (to the page's script, which replays it on a canvas). Little-endian
// throughout: each call is its opcode (the PaintOp alternative's index) as a
// byte and its arguments; numbers as float64, pixel rectangles and sizes as
// int32, counts as uint32, colours as four bytes r g b a, enums and flags as
// one byte, text as a count and UTF-8 bytes. An image's pixels (uint32
// 0xAARRGGBB) follow the first call that draws it; later calls name it by its
// index among the list's images.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "display_list.h"

namespace tarvel {

std::vector<std::uint8_t> SerialiseDisplayList(const DisplayList& list);

// The list the bytes hold; nothing when they are cut short, name an unknown
// call, enum or image, or give sizes beyond what they hold.
std::optional<DisplayList> ParseDisplayList(std::span<const std::uint8_t> bytes);

}  // namespace tarvel
