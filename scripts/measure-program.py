#!/usr/bin/env python3
"""What a user feels on a huge list, measured on the real program and beside its baselines in
the same run.

    scripts/measure-program.py [--build build-bench] [--sizes 100000 1000000] [--out results.json]

For each size a generated list (bench/ListGenerator.h: about half the items checked) is
written as ./Pantrio.xml of a fresh folder, so the program opens it at start-up. The program
runs on a virtual X display (Xvfb, through ../shared/tools/desktop.py) and gets real key
presses and clicks, one at a time; for each step the script takes the process's CPU time
from the key press until the program has been idle for a second. Memory is the process's
peak resident size (VmHWM from /proc) after start-up, the first switch to the report page,
F5, a header sort and the first type-ahead, less that of the empty program. The baselines,
each the median of three runs on the same file just before: pugixml loading and walking
it, and a bare std::stable_sort with QCollator (and with QCollatorSortKey) of the texts each
sort compares (bench/list_baselines.cpp).

Build the programs first in Release: `make bench` (or cmake --build build-bench). The machine
is shared, so repeat a run before trusting a difference of less than a fifth.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "..", "shared", "tools"))
import desktop  # noqa: E402

# Places in the 717 x 420 window (no window manager: window and screen coordinates agree).
REPORT_TAB = (197, 31)
ITEMS_TAB = (54, 31)
SHOPPING_ORDER_BUTTON = (550, 31)  # right of the amount spent, whose box widens with the sum
DESCRIPTION_HEADER = (90, 54)
A_ROW = (300, 100)  # a row's Price or Amount cell: selects the row and edits nothing

ENV = {"LANG": "en_US.UTF-8", "LC_ALL": "en_US.UTF-8"}


def baseline(build, *args, runs=3):
    """The median of a few runs: one run of a baseline on a shared machine can be off by half."""
    times = []
    for _ in range(runs):
        out = subprocess.run([os.path.join(build, "bench", "list_baselines"), *args], capture_output=True,
                             text=True, env=dict(os.environ, **ENV), check=True)
        times.append(float(out.stdout.strip()))
    return sorted(times)[len(times) // 2]


PEAKS = []  # (step, peak and current resident bytes after it), for finding where memory goes


def resident(app):
    for line in open(f"/proc/{app.proc.pid}/status"):
        if line.startswith("VmRSS"):
            return int(line.split()[1]) * 1024
    return 0


def idle_after(app, action, step=""):
    """CPU seconds the program spends from the action until it is idle again."""
    before = app.cpu_seconds()
    action()
    after = app.idle_cpu_seconds(quiet=1.0, limit=600)
    if after is None:
        raise RuntimeError("the program did not come to rest")
    PEAKS.append((step, app.peak_memory(), resident(app)))
    return after - before


def start_and_settle(d, exe, folder):
    app = d.start(exe, cwd=folder, env=ENV, screen_reader=False)
    cpu = app.idle_cpu_seconds(quiet=1.0, limit=600)
    if app.window("Shopping List", timeout=60) is None or cpu is None:
        raise RuntimeError("the program did not start")
    return app, cpu


def measure(build, size, d, empty_peak):
    exe = os.path.join(build, "app", "shopping-list")
    folder = tempfile.mkdtemp(prefix=f"measure-{size}-")
    path = os.path.join(folder, "Pantrio.xml")
    subprocess.run([os.path.join(build, "bench", "list_memory"), "write", str(size), path], check=True)
    file_bytes = os.path.getsize(path)
    r = {"items": size, "file_mb": file_bytes / 1e6}
    r["pugixml_load_walk"] = baseline(build, "pugixml", path)
    r["collator_sort_description"] = baseline(build, "collator", path, "2")
    r["sortkey_sort_description"] = baseline(build, "sortkeys", path, "2")
    r["collator_sort_shop_order"] = baseline(build, "collator", path, "shop")
    r["sortkey_sort_shop_order"] = baseline(build, "sortkeys", path, "shop")

    app, r["startup"] = start_and_settle(d, exe, folder)
    PEAKS.clear()
    PEAKS.append(("startup", app.peak_memory(), resident(app)))
    click = app.press_hold_release
    r["first_report_switch"] = idle_after(app, lambda: click(*REPORT_TAB), "first_report_switch")
    r["f5_on_report_page"] = idle_after(app, lambda: app.keys("F5"), "f5_on_report_page")
    r["switch_to_items"] = idle_after(app, lambda: click(*ITEMS_TAB), "switch_to_items")
    r["header_sort_description"] = idle_after(app, lambda: click(*DESCRIPTION_HEADER), "header_sort_description")
    r["header_sort_description_again"] = idle_after(app, lambda: click(*DESCRIPTION_HEADER), "header_sort_description_again")
    click(*A_ROW)  # the list takes the keyboard
    r["first_type_ahead"] = idle_after(app, lambda: app.keys("l"), "first_type_ahead")
    app.keys("Escape")
    r["peak_above_empty_mb"] = (app.peak_memory() - empty_peak) / 1e6
    r["view_shopping_order"] = idle_after(app, lambda: click(*SHOPPING_ORDER_BUTTON), "view_shopping_order")
    r["check_all"] = idle_after(app, lambda: app.keys("ctrl+a"), "check_all")
    r["report_switch_after_check_all"] = idle_after(app, lambda: click(*REPORT_TAB), "report_switch_after_check_all")
    r["uncheck_all_on_report_page"] = idle_after(app, lambda: app.keys("ctrl+u"), "uncheck_all_on_report_page")
    r["peak_all_steps_mb"] = (app.peak_memory() - empty_peak) / 1e6
    r["memory_after_each_step_mb"] = {step: [round((peak - empty_peak) / 1e6, 1), round((rss - empty_peak) / 1e6, 1)]
                                      for step, peak, rss in PEAKS}
    app.kill()
    subprocess.run(["rm", "-rf", folder])
    return r


def table(results):
    rows = [
        ("Start-up to idle / pugixml load and walk", "startup", "pugixml_load_walk"),
        ("Header sort by Description / bare collator sort", "header_sort_description", "collator_sort_description"),
        ("Same header again (other direction)", "header_sort_description_again", "collator_sort_description"),
        ("View Shopping Order / bare collator sort of the keys", "view_shopping_order", "collator_sort_shop_order"),
        ("F5 on the report page (sort and report)", "f5_on_report_page", "collator_sort_shop_order"),
        ("First switch to the report page", "first_report_switch", None),
        ("Switch back to the items", "switch_to_items", None),
        ("First type-ahead", "first_type_ahead", None),
        ("Check All (item page)", "check_all", None),
        ("Switch to the report page after Check All (sort and report)", "report_switch_after_check_all", None),
        ("Uncheck All on the report page", "uncheck_all_on_report_page", None),
    ]
    lines = ["| What | " + " | ".join(f"{r['items']:,} items ({r['file_mb']:.0f} MB)" for r in results) + " |",
             "|---|" + "---|" * len(results)]
    for name, key, base in rows:
        cells = []
        for r in results:
            if base:
                cells.append(f"{r[key]:.2f} s / {r[base]:.2f} s = {r[key] / r[base]:.2f}x")
            else:
                cells.append(f"{r[key]:.2f} s")
        lines.append(f"| {name} | " + " | ".join(cells) + " |")
    lines.append("| Peak memory above the empty program (start-up, report, F5, sort, type-ahead) / file | " +
                 " | ".join(f"{r['peak_above_empty_mb']:.0f} MB = {r['peak_above_empty_mb'] / r['file_mb']:.2f}x"
                            for r in results) + " |")
    lines.append("| Baselines: QCollatorSortKey sort of the descriptions / of the shopping-order keys | " +
                 " | ".join(f"{r['sortkey_sort_description']:.2f} s / {r['sortkey_sort_shop_order']:.2f} s"
                            for r in results) + " |")
    return "\n".join(lines)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default=os.path.join(ROOT, "build-bench"))
    ap.add_argument("--sizes", type=int, nargs="+", default=[100000, 1000000])
    ap.add_argument("--out")
    args = ap.parse_args()
    results = []
    with desktop.Display() as d:
        empty = tempfile.mkdtemp(prefix="measure-empty-")
        app, empty_cpu = start_and_settle(d, os.path.join(args.build, "app", "shopping-list"), empty)
        empty_peak = app.peak_memory()
        app.kill()
        print(f"empty program: {empty_cpu:.2f} s, {empty_peak / 1e6:.0f} MB", flush=True)
        for size in args.sizes:
            r = measure(args.build, size, d, empty_peak)
            r["empty_program_cpu"] = empty_cpu
            r["empty_program_peak_mb"] = empty_peak / 1e6
            print(json.dumps(r), flush=True)
            results.append(r)
    print(table(results))
    if args.out:
        with open(args.out, "w") as f:
            json.dump(results, f, indent=1)


if __name__ == "__main__":
    main()
