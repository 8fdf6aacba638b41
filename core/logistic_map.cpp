#include "logistic_map.h"

namespace tarvel {

void IterateLogisticMap(double start, double r, int count, double* values) {
    double x = start;
    for (int i = 0; i < count; ++i) {
        if (x < 0) {
            x = 0;
        } else if (x > 1) {
            x = 1;
        }
        values[i] = x;
        // The grouping (x * r) * (1 - x) is part of the result: the map is
        // chaotic, and any other order changes the digits within 65 steps.
        const double scaled = x * r;
        x = scaled * (1 - x);
    }
}

}  // namespace tarvel
