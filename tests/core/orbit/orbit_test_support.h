#pragma once
// What the tests of the orbit engine's units share: reference sequences and a
// fixed spread of values; a gate on the engine's progress.

#include <atomic>
#include <cstddef>
#include <functional>
#include <limits>
#include <vector>

#include "logistic_map.h"
#include "one_shot_gate.h"

namespace tarvel {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The values IterateLogisticMap stores after the transient.
inline std::vector<double> ReferencePlotted(double r, double x0, int transient, int plotted) {
    std::vector<double> values(static_cast<std::size_t>(transient + plotted));
    IterateLogisticMap(x0, r, transient + plotted, values.data());
    return {values.begin() + transient, values.end()};
}

// Opens once the engine has reported `slices` slices of work through its
// progress hook, so a test can stop a computation that has really begun.
// The hook may run on several threads at once.
class WorkBegun {
  public:
    explicit WorkBegun(int slices) : m_slices(slices) {}

    std::function<void()> Hook() {
        return [this] {
            if (m_done.fetch_add(1) + 1 == m_slices) {
                m_begun.Open();
            }
        };
    }
    void Wait() { m_begun.Wait(); }
    int Slices() const { return m_done.load(); }

  private:
    const int m_slices;
    std::atomic<int> m_done{0};
    OneShotGate m_begun;
};

// A fixed spread of values in [0, 1].
inline double SpreadValue(int i) {
    return static_cast<double>((i * 7919 + 13) % 10007) / 10006.0;
}

}  // namespace tarvel
