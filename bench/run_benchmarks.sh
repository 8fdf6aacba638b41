#!/usr/bin/env bash
# Benchmarks of tarvel (not tests), each figure set beside its yardstick in
# the same run and printed as medians and ratios:
#  - start-up until the main dialog is mapped, against a minimal Qt dialog;
#  - peak memory (VmHWM) with each plot window open, against the same;
#  - one paint of each format into the backing image (paint_bench);
#  - the plane animation's real duration against its nominal pauses, for the
#    default run (98 x 5 ms) and a short slow-motion run (4 x 500 ms).
# The windowed figures come from the optimised programs on a private Xvfb
# display, watched from outside: nothing in the program is there for them.
#
# Usage: bench/run_benchmarks.sh [repetitions]      (default 15)
# Builds the `bench` preset (build/bench). TARVEL_BENCH_BUILD_DIR names another
# build folder, configured like the preset if it is new.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/bench_build.sh
repetitions=${1:-15}
check_repetitions "$repetitions"

build_bench_targets tarvel minimal_dialog paint_bench plane_animation_bench

export LC_ALL=C
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

echo "tarvel benchmarks: $(bench_machine), $(uname -sr)," \
    "Qt $(pkg-config --modversion Qt6Core 2>/dev/null || echo 6), Release build in $build_dir"
echo "Reproduce: bench/run_benchmarks.sh $repetitions"
echo

echo "One paint into the backing image (paint_bench, median of 5 repetitions, offscreen)"
QT_QPA_PLATFORM=offscreen "$build_dir/bench/paint_bench" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
    awk -F, '
        /_median"?,/ {
            name = $1; gsub(/"/, "", name); sub(/_median$/, "", name)
            unit = $5
            printf "  %-16s %9.1f %s   (%.1f %% of a 60 Hz frame)\n", name, $3, unit,
                   (unit == "us" ? $3 / 1000 : unit == "ns" ? $3 / 1e6 : $3) / (1000 / 60) * 100
        }'
echo

# The windowed measurements share one private X server with the e2e tests'
# helpers (tests/e2e), which start it and find, click and photograph windows.
PYTHONPATH=tests/e2e PYTHONDONTWRITEBYTECODE=1 python3 - "$build_dir" "$repetitions" "$scratch" <<'PYTHON'
import os
import select
import statistics
import subprocess
import sys
import time

from desktop import Desktop
from tarvel_e2e import has_dark_pixels, summary_drawn
from tarvel_program import MainDialog
from xvfb_display import XvfbDisplay

build_dir, repetitions, scratch = sys.argv[1], int(sys.argv[2]), sys.argv[3]
tarvel = os.path.join(build_dir, "app", "tarvel")
minimal = os.path.join(build_dir, "bench", "minimal_dialog")
animation = os.path.join(build_dir, "bench", "plane_animation_bench")


def environment(display):
    home = os.path.join(scratch, "home")
    for folder in ("config", "cache", "runtime"):
        os.makedirs(os.path.join(home, folder), mode=0o700, exist_ok=True)
    env = dict(os.environ, DISPLAY=display, HOME=home,
               XDG_CONFIG_HOME=os.path.join(home, "config"),
               XDG_CACHE_HOME=os.path.join(home, "cache"),
               XDG_RUNTIME_DIR=os.path.join(home, "runtime"))
    env.pop("QT_QPA_PLATFORM", None)
    return env


def stop(process):
    process.terminate()
    process.wait(timeout=60)


class MapWatcher:
    """xev on the root window: reports each top-level window as it is mapped,
    the moment the server tells."""

    def __init__(self, env):
        self.process = subprocess.Popen(["xev", "-root", "-event", "substructure"], env=env,
                                        stdout=subprocess.PIPE, bufsize=0)

    def wait_map(self, timeout=60):
        """The time of the next MapNotify, or None after `timeout` seconds."""
        deadline = time.monotonic() + timeout
        while True:
            remaining = deadline - time.monotonic()
            if remaining <= 0 or not select.select([self.process.stdout], [], [], remaining)[0]:
                return None
            line = self.process.stdout.readline()
            if not line:
                raise RuntimeError("xev ended")
            if line.startswith(b"MapNotify"):
                return time.monotonic()

    def close(self):
        stop(self.process)


def start_up_times(env):
    """Launch until the first window is mapped, the two programs in turn."""
    watcher = MapWatcher(env)
    times = {tarvel: [], minimal: []}
    try:
        # xev says nothing once it listens: a window mapped before then goes
        # unseen, so the first probe is repeated until one is seen.
        for _ in range(10):
            process = subprocess.Popen([minimal], env=env, stderr=subprocess.DEVNULL)
            seen = watcher.wait_map(timeout=5)
            stop(process)
            if seen:
                break
        else:
            raise RuntimeError("xev saw no window mapped")
        for round_ in range(repetitions + 1):
            for program in (minimal, tarvel):
                started = time.monotonic()
                process = subprocess.Popen([program], env=env, stderr=subprocess.DEVNULL)
                mapped = watcher.wait_map()
                stop(process)
                if mapped is None:
                    raise RuntimeError(f"{program} mapped no window within 60 s")
                if round_ > 0:  # the first round warms the caches
                    times[program].append((mapped - started) * 1000)
    finally:
        watcher.close()
    return times


def peak_memory(process):
    with open(f"/proc/{process.pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    raise RuntimeError("no VmHWM")


def memory_with(env, desktop, run_button):
    """Peak memory of tarvel once its dialog, and the run's window, are drawn."""
    process = subprocess.Popen([tarvel], env=env, stderr=subprocess.DEVNULL)
    try:
        window = desktop.wait_window("^MERIDAX")
        desktop.wait_image(window, has_dark_pixels, "the dialog drawn")
        if run_button:
            MainDialog(desktop, window).click(run_button)
            plot = desktop.wait_window("^Results for")
            drawn = summary_drawn if run_button == "IDC_RUN_PLANE" else has_dark_pixels
            desktop.wait_image(plot, drawn, "the plot drawn")
        return peak_memory(process)
    finally:
        stop(process)


def minimal_memory(env, desktop):
    process = subprocess.Popen([minimal], env=env, stderr=subprocess.DEVNULL)
    try:
        window = desktop.wait_window("^minimal dialog$")
        desktop.wait_image(window, has_dark_pixels, "the dialog drawn")
        return peak_memory(process)
    finally:
        stop(process)


with XvfbDisplay(os.path.join(scratch, "xvfb.log")) as display:
    env = environment(display.name)
    desktop = Desktop(display.name)

    times = start_up_times(env)
    base = statistics.median(times[minimal])
    print(f"Start-up until the main dialog is mapped (median of {repetitions}, interleaved, Xvfb)")
    print(f"  minimal Qt dialog   {base:7.1f} ms")
    print(f"  tarvel              {statistics.median(times[tarvel]):7.1f} ms   "
          f"{statistics.median(times[tarvel]) / base:.2f} x")
    print()

    memory_runs = min(repetitions, 5)
    base = statistics.median(minimal_memory(env, desktop) for _ in range(memory_runs))
    print(f"Peak memory (VmHWM) with the window drawn (median of {memory_runs}, Xvfb)")
    print(f"  minimal Qt dialog          {base:6.1f} MiB")
    for label, button in (("tarvel, dialog alone", None),
                          ("tarvel + values listing", "IDC_RUN_VALUES"),
                          ("tarvel + wave plot", "IDC_RUN_WAVE"),
                          ("tarvel + plane plot (DONE)", "IDC_RUN_PLANE")):
        peak = statistics.median(memory_with(env, desktop, button) for _ in range(memory_runs))
        print(f"  {label:<26} {peak:6.1f} MiB   {peak / base:.2f} x")
    print()

    print("Plane animation, real against nominal (Xvfb)")
    sys.stdout.flush()
    subprocess.run([animation, str(repetitions)], env=env, check=True,
                   stderr=subprocess.DEVNULL)
PYTHON
