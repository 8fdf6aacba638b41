#pragma once
// Helpers for asserting on display lists: calls as the text they read as,
// runs made by the real set-up, and series copied into buffers of exactly
// their length so that AddressSanitizer reports any read beyond the count.

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "recording_surface.h"
#include "run_record.h"
#include "run_setup.h"

namespace tarvel {

inline std::vector<std::string> CallTexts(const std::vector<SurfaceCall>& calls) {
    std::vector<std::string> texts;
    texts.reserve(calls.size());
    for (const SurfaceCall& call : calls) {
        texts.push_back(ToString(call));
    }
    return texts;
}

template <class Alternative>
std::vector<Alternative> CallsOf(const std::vector<SurfaceCall>& calls) {
    std::vector<Alternative> found;
    for (const SurfaceCall& call : calls) {
        if (const auto* alternative = std::get_if<Alternative>(&call)) {
            found.push_back(*alternative);
        }
    }
    return found;
}

// A run as the plot window sets it up.
inline std::unique_ptr<RunRecord> MakeRun(int format, double r, double x0, int optionFlag,
                                          int horzStep = 5) {
    auto record = std::make_unique<RunRecord>();
    PrepareRun(
        *record, format, horzStep, r, x0, optionFlag, 1024, [](const std::string&) {},
        [](int) { std::abort(); });
    return record;
}

// The first `count` values in a heap buffer of exactly that size.
inline std::unique_ptr<double[]> ExactCopy(const double* values, int count) {
    auto copy = std::make_unique<double[]>(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        copy[static_cast<std::size_t>(i)] = values[i];
    }
    return copy;
}

inline std::unique_ptr<double[]> ExactCopy(const std::vector<double>& values) {
    return ExactCopy(values.data(), static_cast<int>(values.size()));
}

// True when every coordinate of every call lies within `limit` of the origin.
inline bool AllCoordinatesWithin(const std::vector<SurfaceCall>& calls, long long limit) {
    const auto inside = [limit](long long value) { return value >= -limit && value <= limit; };
    for (const SurfaceCall& call : calls) {
        if (const auto* c = std::get_if<MoveToCall>(&call); c && !(inside(c->x) && inside(c->y))) {
            return false;
        }
        if (const auto* c = std::get_if<LineToCall>(&call); c && !(inside(c->x) && inside(c->y))) {
            return false;
        }
        if (const auto* c = std::get_if<RectangleCall>(&call);
            c && !(inside(c->left) && inside(c->top) && inside(c->right) && inside(c->bottom))) {
            return false;
        }
        if (const auto* c = std::get_if<EllipseCall>(&call);
            c && !(inside(c->left) && inside(c->top) && inside(c->right) && inside(c->bottom))) {
            return false;
        }
    }
    return true;
}

}  // namespace tarvel
