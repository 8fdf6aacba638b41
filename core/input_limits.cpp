/*
 * Pulls r and x0 back inside their open ranges and reports each reset through the callback.
 */
#include "input_limits.h"

namespace tarvel {

void CheckInputLimits(double& r, double& x0, const MessageFunction& message) {
    // The bounds themselves count as out of range: r = 5 becomes 4.9.
    if (r <= 0) {
        r = 0.1;
        message("r must be greater than 0. Reset to 0.1");
    } else if (r >= 5) {
        r = 4.9;
        message("r must be less than 5. Reset to 4.9");
    }
    if (x0 <= 0) {
        x0 = 0.1;
        message("x must be greater than 0. Reset to 0.1");
    } else if (x0 >= 1) {
        x0 = 0.9;
        message("x must be less than 1. Reset to 0.9");
    }
}

}  // namespace tarvel
