#!/usr/bin/env python3
"""Start-up time: from starting the process to the end of the first frame that shows the main
page (the trace's `first-menu-frame`), over many runs; prints the median and the 95th
percentile of wall time in milliseconds. One run first, unmeasured, warms the disk cache and
writes the save files the measured runs then read, as any start after the first does.

    bench/run/startup.py [--runs N] [--window] BINARY

Headless by default; --window opens the window (needs a display: under Xvfb, wrap the command
in `xvfb-run -a -s "-screen 0 1280x720x24"`).
"""
import argparse
import statistics
import subprocess
import sys
import tempfile
import time


def one_run(binary, data, window):
    args = [binary, "--trace", "--frames", "30", "--data-dir", data]
    if not window:
        args.append("--headless")
    start = time.monotonic()
    proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    seen = None
    for line in proc.stderr:
        if seen is None and b"] first-menu-frame" in line:
            seen = time.monotonic()
    code = proc.wait()
    if code != 0 or seen is None:
        sys.exit(f"{' '.join(args)}: exit code {code}, first-menu-frame {'seen' if seen else 'never traced'}")
    return 1e3 * (seen - start)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary")
    parser.add_argument("--runs", type=int, default=50)
    parser.add_argument("--window", action="store_true")
    opts = parser.parse_args()
    with tempfile.TemporaryDirectory() as data:
        one_run(opts.binary, data, opts.window)
        ms = sorted(one_run(opts.binary, data, opts.window) for _ in range(opts.runs))
    p95 = ms[min(len(ms) - 1, len(ms) * 95 // 100)]
    where = "in a window" if opts.window else "headless"
    print(f"start-up to the first menu frame, {where}, {len(ms)} runs: "
          f"median {statistics.median(ms):.1f} ms, p95 {p95:.1f} ms, min {ms[0]:.1f} ms, max {ms[-1]:.1f} ms")


if __name__ == "__main__":
    main()
