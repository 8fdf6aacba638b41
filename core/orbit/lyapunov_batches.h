#pragma once
// The batch means behind a Lyapunov sum's standard error, kept beside the sum
// (OrbitLyapunov's of the logistic map's factors, OrbitSlopeLyapunov's of any
// map's slopes): the values are cut into kOrbitLyapunovBatches batches of
// (nearly) equal length, the sum's logarithm is read at each cut, and the
// spread of the batches' means over the root of their number estimates the
// error.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "orbit_lanes.h"
#include "orbit_vectorise.h"

namespace tarvel {

// Batches enough for a spread of their means worth reading (its own error is
// about 1 / sqrt(2 (batches - 1)), 16 %), few enough to be long next to the
// correlations of a chaotic orbit.
inline constexpr int kOrbitLyapunovBatches = 20;

class LyapunovBatches {
  public:
    // `plannedSteps`: the values the sum will take in all, which sets the
    // cuts; 0 (or fewer than two values) gives no standard error.
    explicit LyapunovBatches(std::int64_t plannedSteps)
        : m_plannedSteps(std::max<std::int64_t>(plannedSteps, 0)),
          m_batches(
              static_cast<int>(std::min<std::int64_t>(kOrbitLyapunovBatches, m_plannedSteps))) {
        m_end = m_batches > 0 ? m_plannedSteps / m_batches : 0;
    }

    // Feeds `steps` values to the sum, cut where batches end: add(first,
    // part) adds `part` values from the `first` of this call and moves
    // `count` (the values in the sum) on; after a part that ends a batch,
    // logSum(lane) is each lane's sum of logarithms so far. The sum taken
    // apart at a cut gives the same bits as in one go.
    template <class AddPart, class LogSum>
    void Feed(const std::int64_t& count, int steps, const AddPart& add, const LogSum& logSum) {
        int first = 0;
        while (first < steps) {
            const bool batched = m_ended < m_batches;
            const int part =
                batched ? static_cast<int>(std::min<std::int64_t>(steps - first, m_end - count))
                        : steps - first;
            add(first, part);
            first += part;
            if (batched && count == m_end) {
                EndBatch(count, logSum);
            }
        }
    }

    // The standard error of the sum's mean from the batch means, once every
    // planned value was added; NaN before that or without two batches.
    double StandardError(int lane) const {
        constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
        if (m_batches < 2 || m_ended < m_batches) {
            return kNaN;
        }
        // The batch means are of one size (about lambda) and spread little,
        // so their sums lose nothing that matters here.
        const double batches = m_batches;
        const double mean = m_meanSum[lane] / batches;
        const double variance =
            std::max(0.0, (m_squareSum[lane] - batches * mean * mean) / (batches - 1));
        const double error = std::sqrt(variance / batches);
        return std::isfinite(error) ? error : kNaN;
    }

  private:
    template <class LogSum>
    void EndBatch(std::int64_t count, const LogSum& logSum) {
        const double perStep = 1 / static_cast<double>(count - m_begin);
        ++m_ended;
        TARVEL_UNROLL_LANES
        for (int lane = 0; lane < kOrbitLanes; ++lane) {
            const double sum = logSum(lane);
            const double mean = (sum - m_startSum[lane]) * perStep;
            m_meanSum[lane] += mean;
            m_squareSum[lane] += mean * mean;
            m_startSum[lane] = sum;
        }
        m_begin = count;
        // The cuts at whole fractions of the planned count: the batches'
        // lengths differ by one at most.
        m_end = m_plannedSteps * (m_ended + 1) / std::max(m_batches, 1);
    }

    // Their number, the ones ended, where the current one began and ends;
    // per lane the log sum at its beginning and the sums of the means of
    // those ended and of their squares.
    std::int64_t m_plannedSteps = 0;
    int m_batches = 0;
    int m_ended = 0;
    std::int64_t m_begin = 0;
    std::int64_t m_end = 0;
    double m_startSum[kOrbitLanes] = {};
    double m_meanSum[kOrbitLanes] = {};
    double m_squareSum[kOrbitLanes] = {};
};

}  // namespace tarvel
