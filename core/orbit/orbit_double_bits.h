#pragma once
// The fields of a double (IEEE 754 binary64) that the lane loops handle as
// integers, where integer operations vectorise and floating ones may not.

#include <cstdint>

namespace tarvel {

// 1.0: the exponent field at its bias, the mantissa zero.
inline constexpr std::uint64_t kOneBits = 0x3ff0000000000000;
inline constexpr std::uint64_t kMantissaBits = 0x000fffffffffffff;
inline constexpr int kExponentShift = 52;

}  // namespace tarvel
