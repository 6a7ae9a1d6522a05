#!/usr/bin/env python3
"""What a user feels, measured on the real program and beside its baselines in the same run.

    scripts/measure-program.py [--build build-bench] [--other-build DIR] [--household] [--runs 7]
                               [--sizes 100000 1000000] [--no-benchmarks] [--out results.json]

--household alone (no --sizes) measures only the start-up on a household list, a few minutes
on two cores; without --household the huge lists are measured. Run the whole script under
`taskset -c 0,1` to see two cores.

Household list: a generated list of 100 items (bench/ListGenerator.h, `list_memory write`)
as ./Pantrio.xml, opened at start-up. The figure is the CPU time of the whole process from
exec until it has been idle for a second, to the microsecond (the rusage of the killed
process, so every thread counts), beside that of bench/empty_window (a Qt Widgets window of
the program's shape and size, and nothing else). Every program is started once unmeasured,
then in turns (at least 7 each); the median, the range and the ratio of the medians are
printed.

Huge lists: for each size a generated list (about half the items checked) is written as
./Pantrio.xml of a fresh folder, so the program opens it at start-up. The program runs on a
virtual X display (Xvfb, through ../shared/tools/desktop.py) and gets real key presses and
clicks, one at a time; for each step the script takes the process's CPU time from the key
press until the program has been idle for a second. Memory is the process's peak resident
size (VmHWM from /proc) after start-up, the first switch to the report page, F5, a header
sort and the first type-ahead, less that of the empty program, beside the file's size; and
`list_memory open` (the opening alone, in a process of its own). The baselines, each the
median of three runs on the same file just before: pugixml loading and walking it, and a bare
std::stable_sort with QCollator (and with QCollatorSortKey) of the texts each sort compares
(bench/list_baselines.cpp).

How long the window goes unpainted cannot be seen from outside: CPU and idle time do not
show whether the window painted in between. That figure is the in-process benchmarks'
`longest_stall_ms` (bench/WindowStalls.h: a 5 ms timer in a shown window notes the longest
gap between its firings), at 1,000,000 items, of each build's own benchmark programs:
  bench_items     BM_HeaderSortInWindow (Item, Store), BM_QuickSearch_FirstKeystrokeInWindow
  bench_listfile  BM_OpenListInWindow (opening, with the idle run and a paint)
  bench_report    BM_FirstReportSwitchInWindow, BM_RefreshInWindow (F5),
                  BM_CheckAllInWindow (item page, report page)
  bench_undo      BM_CheckAllStep, BM_SortStep: undo and redo run on the window's thread
                  without pumping, so their time is the stall (no window is shown there)
Saving and printing have no benchmark in a shown window: the save (Ctrl+S after the other
steps) is timed from outside only, printing not at all.

With --other-build DIR (say /work/base/build-bench) every figure is taken for both builds in
turns, in one run, each beside its own baselines, and printed side by side with its ratio.

Build the programs first in Release: `make bench` (or cmake --build build-bench). The machine
is shared, so repeat a run before trusting a difference of less than a fifth.
"""
import argparse
import json
import os
import shutil
import signal
import statistics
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


def list_memory_open(build, path):
    """Peak bytes above the process's own of opening the list in a process of its own."""
    out = subprocess.run([os.path.join(build, "bench", "list_memory"), "open", path], capture_output=True,
                         text=True, env=dict(os.environ, **ENV), check=True).stdout
    return out.strip()


def measure(build, size, d, empty_peak, tools, source):
    """One build on a list of `size` items: a copy of `source` as its Pantrio.xml. The baselines
    are those of `tools` (the first build), so that both builds are held to the same ones."""
    exe = os.path.join(build, "app", "shopping-list")
    folder = tempfile.mkdtemp(prefix=f"measure-{size}-")
    path = os.path.join(folder, "Pantrio.xml")
    shutil.copyfile(source, path)
    file_bytes = os.path.getsize(path)
    r = {"build": build, "items": size, "file_mb": file_bytes / 1e6}
    r["pugixml_load_walk"] = baseline(tools, "pugixml", path)
    r["collator_sort_description"] = baseline(tools, "collator", path, "2")
    r["sortkey_sort_description"] = baseline(tools, "sortkeys", path, "2")
    r["collator_sort_shop_order"] = baseline(tools, "collator", path, "shop")
    r["sortkey_sort_shop_order"] = baseline(tools, "sortkeys", path, "shop")
    r["list_memory_open"] = list_memory_open(build, path)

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
    r["save"] = idle_after(app, lambda: app.keys("ctrl+s"), "save")
    r["peak_all_steps_mb"] = (app.peak_memory() - empty_peak) / 1e6
    r["memory_after_each_step_mb"] = {step: [round((peak - empty_peak) / 1e6, 1), round((rss - empty_peak) / 1e6, 1)]
                                      for step, peak, rss in PEAKS}
    app.kill()
    subprocess.run(["rm", "-rf", folder])
    return r


# ---- The household list: start-up to idle beside an empty window ----

def startup_cpu(d, exe, folder, caption, config):
    """CPU seconds of the whole process from exec until it has been idle for a second: the
    process is killed once idle and its rusage read, so every thread counts, to the microsecond."""
    app = d.start(exe, cwd=folder, env=dict(ENV, XDG_CONFIG_HOME=config), screen_reader=False)
    if app.window(caption, timeout=60) is None or app.idle_cpu_seconds(quiet=1.0, limit=120) is None:
        app.kill()
        raise RuntimeError(f"{exe} did not start and come to rest")
    os.kill(app.proc.pid, signal.SIGKILL)
    _, _, usage = os.wait4(app.proc.pid, 0)
    app.proc.returncode = -signal.SIGKILL
    return usage.ru_utime + usage.ru_stime


def household(builds, d, runs, items=100):
    """Start-up on a household list of each build, and of the empty window, in turns."""
    tools = builds[0]
    folder = tempfile.mkdtemp(prefix="measure-household-")
    subprocess.run([os.path.join(tools, "bench", "list_memory"), "write", str(items),
                    os.path.join(folder, "Pantrio.xml")], check=True, stdout=subprocess.DEVNULL)
    empty_window = os.path.join(tools, "bench", "empty_window")
    programs = [("empty window", empty_window, "Empty window")] + \
        [(build, os.path.join(build, "app", "shopping-list"), "Shopping List") for build in builds]
    # Each program keeps its settings folder over its runs, as a user's does.
    configs = {name: tempfile.mkdtemp(prefix="measure-config-") for name, _, _ in programs}
    times = {name: [] for name, _, _ in programs}
    for name, exe, caption in programs:  # the first start fills caches and writes the settings
        startup_cpu(d, exe, folder, caption, configs[name])
    for i in range(runs):
        turn = programs[i % len(programs):] + programs[:i % len(programs)]
        for name, exe, caption in turn:
            times[name].append(startup_cpu(d, exe, folder, caption, configs[name]))
    for path in [folder, *configs.values()]:
        shutil.rmtree(path, ignore_errors=True)
    base = statistics.median(times["empty window"])
    r = {"items": items, "runs": runs, "empty_window": times["empty window"], "programs": {}}
    for build in builds:
        m = statistics.median(times[build])
        r["programs"][build] = {"cpu": times[build], "median": m, "ratio": m / base}
    return r


def household_table(r):
    def cell(ts):
        return f"{statistics.median(ts) * 1000:.0f} ms ({min(ts) * 1000:.0f}–{max(ts) * 1000:.0f})"
    lines = [f"Start-up to idle on a list of {r['items']} items, CPU time, median (range) of {r['runs']} runs each:",
             f"| What | CPU | / empty window |", "|---|---|---|",
             f"| bench/empty_window | {cell(r['empty_window'])} | 1.00x |"]
    for build, p in r["programs"].items():
        lines.append(f"| {build} | {cell(p['cpu'])} | {p['ratio']:.2f}x |")
    return "\n".join(lines)


# ---- How long the window goes unpainted: the in-process benchmarks ----

STALL_BENCHMARKS = [
    ("bench_items", "BM_HeaderSortInWindow/.*/1000000"),
    ("bench_items", "BM_QuickSearch_FirstKeystrokeInWindow/1000000"),
    ("bench_listfile", "BM_OpenListInWindow/1000000"),
    ("bench_report", "BM_FirstReportSwitchInWindow/1000000|BM_RefreshInWindow/1000000|BM_CheckAllInWindow/1000000"),
    ("bench_undo", "BM_CheckAllStep|BM_SortStep"),
]


def stalls(build):
    """{benchmark name: (longest stall in ms, or None where the benchmark has no window;
    CPU or real time of one run in ms)} of a build's own benchmark programs."""
    found = {}
    for program, pattern in STALL_BENCHMARKS:
        exe = os.path.join(build, "bench", program)
        if not os.path.exists(exe):
            continue
        out = subprocess.run([exe, f"--benchmark_filter={pattern}", "--benchmark_format=json"], capture_output=True,
                             text=True, env=dict(os.environ, QT_QPA_PLATFORM="offscreen", **ENV))
        if out.returncode != 0:
            print(f"{program} failed: {out.stderr[-500:]}", file=sys.stderr)
            continue
        for b in json.loads(out.stdout)["benchmarks"]:
            name = b["name"] + (f" [{b['label']}]" if b.get("label") else "")
            scale = {"ms": 1.0, "us": 1e-3, "ns": 1e-6, "s": 1e3}[b["time_unit"]]
            stall = b.get("longest_stall_ms")
            # Without a window (the undo steps) the whole step runs without a pump: its time is the stall.
            found[name] = (stall, b["real_time"] * scale)
    return found


def stall_table(by_build):
    builds = list(by_build)
    names = [n for n in by_build[builds[0]]] + [n for b in builds[1:] for n in by_build[b] if n not in by_build[builds[0]]]
    lines = ["Longest time the window went unpainted at 1,000,000 items (in-process benchmarks; guard: under 500 ms):",
             "| Benchmark | " + " | ".join(builds) + " |", "|---|" + "---|" * len(builds)]
    for n in names:
        cells = []
        for b in builds:
            v = by_build[b].get(n)
            if v is None:
                cells.append("–")
            elif v[0] is None:
                cells.append(f"{v[1]:.0f} ms (no pump: the step's time)")
            else:
                cells.append(f"{v[0]:.0f} ms{'' if v[0] < 500 else ' OVER'}")
        lines.append(f"| {n} | " + " | ".join(cells) + " |")
    return "\n".join(lines)


# ---- The huge lists ----

ROWS = [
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
    ("Save (Ctrl+S)", "save", None),
]


def table(results):
    """One column per size and build."""
    head = [f"{r['items']:,} items ({r['file_mb']:.0f} MB), {r['build']}" for r in results]
    lines = ["| What | " + " | ".join(head) + " |", "|---|" + "---|" * len(results)]
    for name, key, base in ROWS:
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
    lines.append("| Peak memory above the empty program, all steps / file | " +
                 " | ".join(f"{r['peak_all_steps_mb']:.0f} MB = {r['peak_all_steps_mb'] / r['file_mb']:.2f}x"
                            for r in results) + " |")
    lines.append("| list_memory open (opening alone) | " + " | ".join(r["list_memory_open"] for r in results) + " |")
    lines.append("| Baselines: QCollatorSortKey sort of the descriptions / of the shopping-order keys | " +
                 " | ".join(f"{r['sortkey_sort_description']:.2f} s / {r['sortkey_sort_shop_order']:.2f} s"
                            for r in results) + " |")
    return "\n".join(lines)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default=os.path.join(ROOT, "build-bench"))
    ap.add_argument("--other-build", help="a second build measured in turns with the first (say, the old code's)")
    ap.add_argument("--household", action="store_true", help="start-up on a 100-item list beside an empty window")
    ap.add_argument("--runs", type=int, default=7, help="runs of each program in the household case (at least 7)")
    ap.add_argument("--sizes", type=int, nargs="+", help="huge lists (default 100000 1000000 without --household)")
    ap.add_argument("--no-benchmarks", action="store_true", help="leave out the in-process stall benchmarks")
    ap.add_argument("--out")
    args = ap.parse_args()
    builds = [os.path.abspath(args.build)] + ([os.path.abspath(args.other_build)] if args.other_build else [])
    sizes = args.sizes if args.sizes is not None else ([] if args.household else [100000, 1000000])
    report, results = {}, []
    with desktop.Display() as d:
        if args.household:
            report["household"] = household(builds, d, max(args.runs, 7))
            print(household_table(report["household"]), flush=True)
        if sizes:
            empty = tempfile.mkdtemp(prefix="measure-empty-")
            empty_peak = {}
            for build in builds:
                app, cpu = start_and_settle(d, os.path.join(build, "app", "shopping-list"), empty)
                empty_peak[build] = app.peak_memory()
                app.kill()
                print(f"empty program {build}: {cpu:.2f} s, {empty_peak[build] / 1e6:.0f} MB", flush=True)
            for size in sizes:
                source = os.path.join(empty, f"list-{size}.xml")
                subprocess.run([os.path.join(builds[0], "bench", "list_memory"), "write", str(size), source], check=True,
                               stdout=subprocess.DEVNULL)
                for build in builds:
                    r = measure(build, size, d, empty_peak[build], builds[0], source)
                    r["empty_program_peak_mb"] = empty_peak[build] / 1e6
                    print(json.dumps(r), flush=True)
                    results.append(r)
                os.remove(source)
            shutil.rmtree(empty, ignore_errors=True)
            report["sizes"] = results
    if results:
        print(table(results))
    if sizes and not args.no_benchmarks and 1000000 in sizes:
        report["stalls"] = {build: stalls(build) for build in builds}
        print(stall_table(report["stalls"]))
    if args.household:
        print(household_table(report["household"]))
    if args.out:
        with open(args.out, "w") as f:
            json.dump(report, f, indent=1)


if __name__ == "__main__":
    main()
