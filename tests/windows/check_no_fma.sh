#!/bin/sh
# Fails when the machine code of the given objects or libraries holds a fused
# multiply-add: the logistic map is chaotic, and one rounding instead of two
# changes a run's digits within a few dozen steps.
#   check_no_fma.sh <objdump> <object or library>...
set -eu

objdump=$1
shift
# vfmadd231sd, vfnmsub132pd, vfmaddsub213ps, FMA4's vfmaddsd and the like.
found=$("$objdump" -d "$@" |
    grep -iE '[[:space:]]v?f(n?m(add|sub)|maddsub|msubadd)[0-9]*[ps][sd][[:space:]]' || true)
if [ -n "$found" ]; then
    echo "fused multiply-add instructions found:"
    echo "$found"
    exit 1
fi
echo "no fused multiply-add in: $*"
