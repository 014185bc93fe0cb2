#!/usr/bin/python3
"""bench/web-coldstart.sh's figures from coldstart.js's lines on standard input: the median
first frame against the floor of the bytes it needs, and the bytes sent per file in the last
run. Usage: coldstart_report.py DIST_DIR plain|gzip RATE"""

import gzip
import json
import os
import statistics
import sys

# What the first frame cannot come without (a site from before the page carried maze.js
# inside it has it beside the page).
NEEDED = ("index.html", "maze.js", "maze.wasm", "tiles.bmp")


def main():
    dist, mode, rate = sys.argv[1], sys.argv[2], float(sys.argv[3])
    runs = [json.loads(line) for line in sys.stdin if line.strip()]

    def size(name):
        with open(os.path.join(dist, name), "rb") as f:
            data = f.read()
        return len(gzip.compress(data, compresslevel=9, mtime=0)) if mode == "gzip" else len(data)

    needed = sum(size(name) for name in NEEDED if os.path.exists(os.path.join(dist, name)))
    floor = needed / rate * 1000
    first = statistics.median(run["firstFrameMs"] for run in runs)
    each = ",".join(f"{run['firstFrameMs']:.0f}" for run in runs)
    print(f"{runs[0]['engine']:9} {mode:5}: first frame {first:5.0f} ms (runs {each}), floor "
          f"{floor:4.0f} ms for {needed:,} bytes: {first / floor:.2f}x the floor")
    steps = [run["steps"] for run in runs if run.get("steps", {}).get("wasmDone") is not None]
    if steps:
        def median(name):
            return statistics.median(step[name] for step in steps)
        print(f"  medians, ms from the navigation's start: the page asked {median('pageAsked'):.0f}, "
              f"maze.wasm wanted {median('wasmWanted'):.0f}, asked {median('wasmAsked'):.0f}, "
              f"its last byte {median('wasmDone'):.0f}; the first frame "
              f"{first - median('wasmDone'):.0f} ms after that byte")
    spread = statistics.quantiles([run["firstFrameMs"] for run in runs], n=4) if len(runs) > 1 else None
    if spread:
        print(f"  first frame's quartiles {spread[0]:.0f} / {spread[2]:.0f} ms")
    for when, label in (("toFirstFrame", "to the first frame"), ("after", "in the 5 s after")):
        sent = runs[-1][when]
        print(f"  bytes {label}: {sum(sent.values()):,}: " +
              ", ".join(f"{path} {count:,}" for path, count in sorted(sent.items())))


if __name__ == "__main__":
    main()
