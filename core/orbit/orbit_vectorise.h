#pragma once
// How the orbit diagram's lane loops are compiled: unrolled outright, so that
// each lane's state stays in a register at -O2 as at -O3, and on x86-64 ELF
// systems with GCC or Clang built twice, for AVX2 and for the baseline, the
// loader picking the clone the processor can run. AVX2 carries no FMA and the
// build never contracts, so both clones round every operation alike: their
// results are the same bit for bit.

#if defined(__clang__)
#define TARVEL_UNROLL_LANES _Pragma("unroll")
#elif defined(__GNUC__)
#define TARVEL_UNROLL_LANES _Pragma("GCC unroll 64")
#else
#define TARVEL_UNROLL_LANES
#endif

// ThreadSanitizer builds take the baseline only: the clones' resolvers run
// while the program is being loaded, before that sanitizer's run-time is up.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TARVEL_THREAD_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define TARVEL_THREAD_SANITIZER 1
#endif

// GCC only: clang (up to 14 at least) clones no function templates.
#if defined(__x86_64__) && defined(__ELF__) && !defined(TARVEL_THREAD_SANITIZER) && \
    defined(__GNUC__) && !defined(__clang__)
#define TARVEL_LANE_CLONES __attribute__((target_clones("avx2", "default")))
// The loops of the other maps' lanes (lane_math.h's kernels, a typed
// formula's operations) run long chains of operations per lane: AVX-512's
// fewer instructions (masks, three-way logic) keep more lanes in flight, so
// they get a third clone. Without contraction no clone fuses a multiply and
// an add, so all three round every operation alike.
#define TARVEL_WIDE_LANE_CLONES __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define TARVEL_LANE_CLONES
#define TARVEL_WIDE_LANE_CLONES
#endif
