#include "lyapunov_digits.h"

#include <cmath>

#include "text_format.h"

namespace tarvel {

int LyapunovDecimals(double standardError, int period) {
    if (period > 0) {
        return kLyapunovMaxDecimals;
    }
    // Written so that NaN gets no decimals.
    if (!(standardError < 1)) {
        return 0;
    }
    double unit = 1;
    int decimals = 0;
    while (decimals < kLyapunovMaxDecimals && unit / 10 >= standardError) {
        unit /= 10;
        ++decimals;
    }
    return decimals;
}

std::string LyapunovText(double lyapunov, double standardError, int period) {
    const int decimals = LyapunovDecimals(standardError, period);
    std::string text = FormatText(FormatText("%%.%df", decimals), lyapunov);
    // A negative λ that rounds to zero reads as zero.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) {
        text.erase(0, 1);
    }
    return text;
}

}  // namespace tarvel
