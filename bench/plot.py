#!/usr/bin/python3
"""Draws the scale figures of brackora_bench_window_scale from its JSON output.

    /usr/bin/python3 bench/plot.py RESULTS.json OUT.png

Left: load time against catalogue size (listing ahead on threads, one after another, one existence test per
probed name, the window's reload, the readdir floor). Right: one keystroke pause of the window's filter against
SearchRows alone. Needs python3-matplotlib (Debian).
"""

import json
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402  (the backend must be chosen first)


def series(benchmarks, name, counter, scale=1.0):
    """(entries, value) pairs of one counter of one benchmark, in order of size."""
    points = []
    for bench in benchmarks:
        if bench.get("run_name", bench["name"]).split("/")[0] != name or counter not in bench:
            continue
        points.append((bench["entries"], bench[counter] * scale))
    points.sort()
    return [p[0] for p in points], [p[1] for p in points]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with open(sys.argv[1], encoding="utf-8") as source:
        benchmarks = json.load(source)["benchmarks"]

    figure, (loads, filters) = plt.subplots(1, 2, figsize=(12, 5))
    lines = [
        ("BM_LoaderAvailability", "probe_s", "one existence test per name", "o-"),
        ("BM_LoaderAvailability", "serial_s", "one listing per folder, one after another", "s-"),
        ("BM_LoaderAvailability", "listing_s", "one listing per folder, ahead on threads", "^-"),
        ("BM_WindowStart", "reload_s", "window reload (listing ahead, filter, list)", "D-"),
        ("BM_LoaderAvailability", "floor_readdir_s", "floor: readdir walk of the data folder", "k--"),
    ]
    for name, counter, label, style in lines:
        x, y = series(benchmarks, name, counter)
        if x:
            loads.plot(x, y, style, label=label)
    loads.set_xscale("log")
    loads.set_yscale("log")
    loads.set_xlabel("catalogue entries")
    loads.set_ylabel("seconds")
    loads.set_title("Catalogue load")
    loads.grid(True, which="both", alpha=0.3)
    loads.legend(fontsize=8)

    for counter, label, style in [
        ("filter_ms", "window: edSearch set, filter timer fired, list repainted", "o-"),
        ("search_ms", "floor: SearchRows over the same rows", "k--"),
    ]:
        x, y = series(benchmarks, "BM_WindowFilter", counter)
        if x:
            filters.plot(x, y, style, label=label)
    filters.set_xscale("log")
    filters.set_yscale("log")
    filters.set_xlabel("catalogue entries")
    filters.set_ylabel("milliseconds per keystroke pause")
    filters.set_title("Filtering")
    filters.grid(True, which="both", alpha=0.3)
    filters.legend(fontsize=8)

    figure.tight_layout()
    figure.savefig(sys.argv[2], dpi=100)


if __name__ == "__main__":
    main()
