#!/usr/bin/env python3
"""The table of BM_Level8FrameVsBare and BM_DefendersFrameVsBare/N rounds.

Reads the JSON that fg_bench writes with --benchmark_out=FILE --benchmark_out_format=json
(and --benchmark_repetitions=R) and prints, per benchmark, the median and the range over its
rounds of the per-frame counters: the engine's frame, the bare work, its crowd part, and their
ratio. Usage: bench/vs_bare_figures.py FILE
"""
import json
import statistics
import sys

COUNTERS = ("frame_us", "bare_us", "crowd_us", "ratio")


def rounds(path):
    """The iteration rows of each benchmark, by name, in the order they first ran."""
    with open(path, encoding="utf-8") as f:
        rows = json.load(f)["benchmarks"]
    by_name = {}
    for row in rows:
        if row.get("run_type", "iteration") == "iteration" and "ratio" in row:
            by_name.setdefault(row["run_name"], []).append(row)
    return by_name


def order(name):
    """BM_Level8FrameVsBare first, then the defenders by their number."""
    base, _, arg = name.partition("/")
    return (base != "BM_Level8FrameVsBare", base, int(arg) if arg.isdigit() else 0)


def cell(values, digits):
    return f"{statistics.median(values):.{digits}f} ({min(values):.{digits}f}-{max(values):.{digits}f})"


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    print("| benchmark | rounds | " + " | ".join(COUNTERS) + " |")
    print("|---|---|" + "---|" * len(COUNTERS))
    for name, rows in sorted(rounds(sys.argv[1]).items(), key=lambda item: order(item[0])):
        cells = [cell([r[c] for r in rows], 3 if c == "ratio" else 1) for c in COUNTERS]
        print(f"| {name} | {len(rows)} | " + " | ".join(cells) + " |")


if __name__ == "__main__":
    main()
