#!/usr/bin/env python3
"""Prints our figures beside their peers' from the JSON results of the bench programs.

Usage: bench/ratios.py RESULT.json...   (scripts/bench writes one result file per program and runs this)
With --benchmark_repetitions the medians are used; without, the single run.
"""
import json
import sys


def load(paths):
    runs, medians = {}, {}
    for path in paths:
        try:
            with open(path) as f:
                data = json.load(f)
        except (OSError, ValueError):
            continue
        for b in data.get("benchmarks", []):
            name = b.get("run_name", b["name"])
            if b.get("run_type") == "aggregate":
                if b.get("aggregate_name") == "median":
                    medians[name] = b
            else:
                runs.setdefault(name, b)
    runs.update(medians)
    return runs


def value(runs, name, field):
    b = runs.get(name)
    if b is None or field not in b:
        return None
    v = b[field]
    if field.startswith("ns_per_"):  # counters of seconds per item
        v *= 1e9
    if field == "real_time":  # to nanoseconds
        v *= {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b.get("time_unit", "ns")]
    return v


def fmt(v, digits=2):
    return "-" if v is None else f"{v:.{digits}f}"


def ratio(a, b):
    return None if a is None or b is None or b == 0 else a / b


def verdict(ok):
    return "-" if ok is None else ("met" if ok else "NOT met")


def main(paths):
    runs = load(paths)
    rows = []

    ours = value(runs, "BM_JsonParse_OrbJSON/0", "real_time")
    peer = value(runs, "BM_JsonParse_RapidJSON/0", "real_time")
    r = ratio(ours, peer)
    rows.append(("JSON parse 1 MB mixed (ms)", fmt(ours and ours / 1e6), "RapidJSON " + fmt(peer and peer / 1e6),
                 fmt(r) + "x", "<= 1.5x", verdict(None if r is None else r <= 1.5)))

    speeds = []
    for kb, label in ((10, "10 KB"), (1000, "1 MB"), (20000, "20 MB")):
        o = value(runs, f"BM_JsonParseBySize_OrbJSON/{kb}", "bytes_per_second")
        p = value(runs, f"BM_JsonParseBySize_RapidJSON/{kb}", "bytes_per_second")
        speeds.append(o)
        r = ratio(p, o)
        rows.append((f"JSON parse MB/s at {label}", fmt(o and o / 1e6, 0), "RapidJSON " + fmt(p and p / 1e6, 0),
                     fmt(r) + "x the time", "<= 1.5x", verdict(None if r is None else r <= 1.5)))
    flat = None if None in speeds else max(speeds) / min(speeds)
    rows.append(("JSON parse speed, fastest/slowest size", fmt(flat), "", "", "<= 1.25",
                 verdict(None if flat is None else flat <= 1.25)))

    o = value(runs, "BM_JsonParse_OrbJSON/0", "heap_per_byte")
    p = value(runs, "BM_JsonParse_RapidJSON/0", "heap_per_byte")
    rows.append(("JSON tree heap per text byte (1 MB text)", fmt(o), "RapidJSON " + fmt(p), fmt(ratio(o, p)) + "x",
                 "<= 2.5", verdict(None if o is None else o <= 2.5)))

    for n in (1000, 10000, 100000):
        o = value(runs, f"BM_FrameOfUpdatingObjects/{n}", "ns_per_object")
        p = value(runs, f"BM_FrameOfUpdatingObjects_PlainArray/{n}", "ns_per_object")
        h = value(runs, f"BM_FrameOfUpdatingObjects/{n}", "heap_per_object")
        goal = "<= 8, <= 300 heap B" if n == 100000 else ""
        ok = None if n != 100000 or o is None or h is None else o <= 8 and h <= 300
        rows.append((f"frame ns/object at {n} ({fmt(h, 0)} heap B/object)", fmt(o), "plain loop " + fmt(p),
                     fmt(ratio(o, p)) + "x", goal, verdict(ok)))

    for n in (1000, 10000, 100000):
        o = value(runs, f"BM_Animate_OrbActions/{n}", "ns_per_value")
        p = value(runs, f"BM_Animate_TweenyToTransforms/{n}", "ns_per_value")
        r = ratio(o, p)
        rows.append((f"eased animation ns/value at {n}", fmt(o), "tweeny->transforms " + fmt(p), fmt(r) + "x",
                     "<= 0.7x", verdict(None if r is None else r <= 0.7)))

    for which, label in ((0, "text"), (1, "binary")):
        o = value(runs, f"BM_LzfCompress_Orb_raw/{which}", "bytes_per_second")
        p = value(runs, f"BM_LzfCompress_Liblzf/{which}", "bytes_per_second")
        r = ratio(o, p)
        rows.append((f"LZF compress MB/s, {label}", fmt(o and o / 1e6, 0), "liblzf " + fmt(p and p / 1e6, 0),
                     fmt(r) + "x", ">= 1x", verdict(None if r is None else r >= 1)))

    widths = [max(len(row[i]) for row in rows) for i in range(6)]
    header = ("what", "ours", "peer", "ratio", "goal", "")
    for row in [header] + rows:
        print("  ".join(cell.ljust(w) for cell, w in zip(row, widths)).rstrip())


if __name__ == "__main__":
    main(sys.argv[1:])
