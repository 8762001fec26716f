#!/usr/bin/env python3
"""The whole program in a real window, as a player runs it: what it costs in flight and waiting.

Runs the game in a window on an X display that has a window manager (window_bench.sh starts
Xvfb and openbox), plays a fixed course of input through the X server's test extension (the same
path as a real keyboard and mouse), and reads the program's CPU from /proc. A run:

  the intro, then Space at the title picture, then FLIGHT seconds of flight with the pointer
  circling (a key press that the game ignores every second: key-to-picture time), then Escape
  and WAIT seconds at the menu (then key presses: key-to-read time), then Q and WAIT seconds at
  the text screen, then Space: the program ends.

For each run it prints the program's CPU per second of flight and of waiting, in % of one core:
all threads from the scheduler's per-thread run times, with the busiest threads, and the whole
process as a system monitor reads it (utime + stime of /proc/PID/stat, over the whole stretch,
in clock ticks); the X server's CPU over the same stretches (--server-pid); the
intervals between the frames of the game loop; how late the frame clock's sleeps ended; the
time from a key press to the picture made after it; and the peak resident memory. With several
runs it prints the median of each figure last. It only reports: it never fails on a figure.
"""

import argparse
import ctypes
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
import math
import random

CLOCK = time.CLOCK_MONOTONIC


def now_ns():
    return time.clock_gettime_ns(CLOCK)


class XTest:
    """Key presses and relative pointer motion through XTest, as a keyboard and mouse make."""

    def __init__(self, display):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                ctypes.c_ulong]
        self.xtst.XTestFakeRelativeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int,
                                                           ctypes.c_int, ctypes.c_ulong]
        self.dpy = self.x11.XOpenDisplay(display.encode())
        if not self.dpy:
            raise RuntimeError(f"cannot open display {display}")

    def key(self, name, down):
        code = self.x11.XKeysymToKeycode(self.dpy, self.x11.XStringToKeysym(name.encode()))
        sent = now_ns()  # the program may read the key before the server's answer comes back
        self.xtst.XTestFakeKeyEvent(self.dpy, code, 1 if down else 0, 0)
        self.x11.XSync(self.dpy, 0)
        return sent

    def tap(self, name, hold_s=0.1):
        """A press of human length; returns when the press reached the server."""
        t = self.key(name, True)
        time.sleep(hold_s)
        self.key(name, False)
        return t

    def move(self, dx, dy):
        self.xtst.XTestFakeRelativeMotionEvent(self.dpy, dx, dy, 0)
        self.x11.XFlush(self.dpy)


def task_cpu_ns(pid):
    """Run time of each thread (name, ns) from /proc/PID/task/*/schedstat."""
    out = {}
    try:
        tids = os.listdir(f"/proc/{pid}/task")
    except OSError:
        return out
    for tid in tids:
        try:
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                run_ns = int(f.read().split()[0])
            with open(f"/proc/{pid}/task/{tid}/comm") as f:
                name = f.read().strip()
            switches = 0
            with open(f"/proc/{pid}/task/{tid}/status") as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        switches += int(line.split()[1])
        except OSError:
            continue
        out[tid] = (name, run_ns, switches)
    return out


CLK_TCK = os.sysconf("SC_CLK_TCK")


def process_cpu_ticks(pid):
    """utime + stime of the whole process (all threads, in clock ticks), from /proc/PID/stat: the
    figure a system monitor shows."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
    except OSError:
        return 0
    return int(fields[11]) + int(fields[12])


def cpu_between(before, after, seconds):
    """% of one core over the stretch, in all and by thread name; wake-ups a second by thread."""
    by_name = {}
    wakes = {}
    total = 0
    for tid, (name, ns, sw) in after.items():
        _, ns0, sw0 = before.get(tid, (name, 0, 0))
        total += ns - ns0
        by_name[name] = by_name.get(name, 0) + ns - ns0
        wakes[name] = wakes.get(name, 0) + (sw - sw0) / seconds
    pct = lambda ns: 100.0 * ns / 1e9 / seconds
    return pct(total), {n: pct(v) for n, v in by_name.items()}, wakes


def peak_rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def percentile(values, p):
    if not values:
        return float("nan")
    v = sorted(values)
    return v[min(len(v) - 1, int(p * len(v)))]


def read_log(path):
    log = {"present": [], "frame": [], "key": [], "sleep": [], "pace": []}
    with open(path) as f:
        for line in f:
            w = line.split()
            if w[0] in ("sleep", "pace"):
                log[w[0]].append((int(w[1]), int(w[2])))
            elif w[0] in log:
                log[w[0]].append(int(w[1]))
    return log


def first_after(times, t):
    for x in times:
        if x >= t:
            return x
    return None


def one_run(args, display, run_dir):
    x = XTest(display)
    env = dict(os.environ)
    home = os.path.join(run_dir, "home")
    os.makedirs(home, exist_ok=True)
    log_path = os.path.join(run_dir, "timing.log")
    # The run's own folders: the player's settings, screenshots and remembered window are
    # neither read (the window opens at its default size) nor written.
    env.update({"DISPLAY": display, "HOME": home, "XDG_CONFIG_HOME": os.path.join(home, "config"),
                "XDG_DATA_HOME": os.path.join(home, "data"),
                "XDG_STATE_HOME": os.path.join(home, "state"), "ZEPHRAXON_TIMING_LOG": log_path,
                "SDL_AUDIODRIVER": args.audio})
    cmd = [args.binary, "--data", args.data] + args.game_args
    r0 = now_ns()
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL if args.quiet else None)
    pid = proc.pid
    r = {"start": r0}
    try:
        time.sleep(args.intro_s)
        x.tap("space")  # the title picture
        time.sleep(1.5)  # the rest of the take-off

        # Flight: the pointer circles, one motion every 1/60 s; about once a second P, which the
        # game ignores in flight and which plays again after a loss. The CPU is read every half
        # second; the half seconds with the game loop's frames in them count as flight.
        keys_flight = []
        server = args.server_pid
        samples = [(now_ns(), task_cpu_ns(pid))]
        server_samples = [task_cpu_ns(server) if server else {}]
        t0 = samples[0][0]
        p0 = process_cpu_ticks(pid)
        x0 = process_cpu_ticks(server) if server else 0
        profiler = None
        if args.profile and not os.path.exists(args.profile):
            # The first run's flight, every thread of the process, kernel included, with call
            # graphs read from the stack (the program has no frame pointers).
            profiler = subprocess.Popen(
                ["perf", "record", "-q", "-F", str(args.profile_hz), "--call-graph", "dwarf,16384",
                 "-p", str(pid), "-o", args.profile, "--", "sleep", str(args.flight_s)],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        step = 0
        end = t0 + int(args.flight_s * 1e9)
        next_key = t0 + int(0.5e9)
        next_sample = t0 + int(0.5e9)
        release = 0
        pace = random.Random(20)
        while now_ns() < end:
            a = step * 2 * math.pi / 120.0  # a circle every 2 s
            x.move(int(round(6 * math.cos(a))), int(round(6 * math.sin(a))))
            step += 1
            t = now_ns()
            if t >= next_key:
                keys_flight.append(x.key("p", True))
                release = t + int(0.1e9)
                next_key += int(pace.uniform(0.8e9, 1.2e9))  # at every phase of a frame
            elif release and t >= release:
                x.key("p", False)
                release = 0
            if t >= next_sample:
                samples.append((t, task_cpu_ns(pid)))
                server_samples.append(task_cpu_ns(server) if server else {})
                next_sample += int(0.5e9)
            time.sleep(1 / 60)
        if release:
            x.key("p", False)
        flight_wall_s = (now_ns() - t0) / 1e9
        r["flight_process"] = 100.0 * (process_cpu_ticks(pid) - p0) / CLK_TCK / flight_wall_s
        r["flight_server_process"] = (100.0 * (process_cpu_ticks(server) - x0) / CLK_TCK /
                                      flight_wall_s if server else float("nan"))
        if profiler:
            profiler.wait()
        r["flight_samples"] = samples
        r["flight_server_samples"] = server_samples
        r["keys_flight"] = keys_flight

        # The menu.
        x.tap("Escape")
        time.sleep(1.5)
        w0, d0, q0 = now_ns(), task_cpu_ns(pid), process_cpu_ticks(pid)
        v0 = task_cpu_ns(server) if server else {}
        time.sleep(args.wait_s)
        w1, d1, q1 = now_ns(), task_cpu_ns(pid), process_cpu_ticks(pid)
        v1 = task_cpu_ns(server) if server else {}
        r["menu"] = cpu_between(d0, d1, (w1 - w0) / 1e9)
        r["menu_server"] = cpu_between(v0, v1, (w1 - w0) / 1e9)[0] if server else float("nan")
        r["menu_process"] = 100.0 * (q1 - q0) / CLK_TCK / ((w1 - w0) / 1e9)
        keys_menu = []
        for _ in range(5):
            keys_menu.append(x.tap("z"))
            time.sleep(0.3)
        r["keys_menu"] = keys_menu
        r["menu_window"] = (w0, w1)

        # The text screen at the end.
        x.tap("q")
        time.sleep(1.5)
        s0, e0, q0 = now_ns(), task_cpu_ns(pid), process_cpu_ticks(pid)
        time.sleep(args.wait_s)
        s1, e1, q1 = now_ns(), task_cpu_ns(pid), process_cpu_ticks(pid)
        r["text"] = cpu_between(e0, e1, (s1 - s0) / 1e9)
        r["text_process"] = 100.0 * (q1 - q0) / CLK_TCK / ((s1 - s0) / 1e9)
        r["peak_rss_kib"] = peak_rss_kib(pid)
        x.tap("space")
        proc.wait(timeout=10)
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
    r["exit"] = proc.returncode

    log = read_log(log_path)
    # Flight: the half seconds that hold at least 90 % of their frames.
    fps = 30.0
    spans = []
    before = {}
    after = {}
    server_after = {}

    def add(into, ca, cb):
        for tid, (name, ns, sw) in cb.items():
            _, ns0, sw0 = ca.get(tid, (name, 0, 0))
            _, ns1, sw1 = into.get(tid, (name, 0, 0))
            into[tid] = (name, ns1 + ns - ns0, sw1 + sw - sw0)

    ss = r["flight_server_samples"]
    for i, ((ta, ca), (tb, cb)) in enumerate(zip(r["flight_samples"], r["flight_samples"][1:])):
        n = len([t for t in log["frame"] if ta <= t < tb])
        if n >= 0.9 * fps * (tb - ta) / 1e9:
            spans.append((ta, tb))
            add(after, ca, cb)
            add(server_after, ss[i], ss[i + 1])
    flight_s = sum(tb - ta for ta, tb in spans) / 1e9
    r["flight"] = cpu_between(before, after, flight_s) if flight_s > 0 else (float("nan"), {}, {})
    r["flight_server"] = (cpu_between({}, server_after, flight_s)[0]
                          if flight_s > 0 and args.server_pid else float("nan"))
    r["flight_s"] = flight_s
    inside = lambda t: any(ta <= t < tb for ta, tb in spans)
    frames = [t for t in log["frame"] if inside(t)]
    r["frames"] = len(frames)
    r["intervals_ms"] = [(b - a) / 1e6 for a, b in zip(frames, frames[1:])
                         if inside(a) and inside(b) and b - a < 0.5e9]
    r["pace_late_us"] = [late / 1e3 for t, late in log["pace"] if inside(t)]
    r["sleep_late_us"] = [late / 1e3 for t, late in log["sleep"] if inside(t)]
    # The frame clock's own cadence: the moments its sleeps ended, one frame period apart when
    # the frame between them was on time (the game's sound effects wait 2 to 20 ms inside some
    # frames; the frame after a late one starts at once, without a sleep).
    paced = [t for t, _ in log["pace"] if inside(t)]
    r["paced_intervals_ms"] = [(b - a) / 1e6 for a, b in zip(paced, paced[1:])
                               if b - a < 1.5e9 / fps]
    lat = []
    for k in r["keys_flight"]:
        if not inside(k):
            continue
        read = first_after(log["key"], k)
        if read is None:
            continue
        shown = first_after(log["frame"], read)
        if shown is not None and shown - k < 0.2e9:
            lat.append((shown - k) / 1e6)
    r["key_to_picture_ms"] = lat
    r["key_to_read_ms"] = [(first_after(log["key"], k) - k) / 1e6 for k in r["keys_menu"]
                           if first_after(log["key"], k) is not None]
    r["presents_menu"] = len([t for t in log["present"] if w0 <= t <= w1])
    r["frames_menu"] = len([t for t in log["frame"] if w0 <= t <= w1])
    return r


def summary(r):
    iv = r["intervals_ms"]
    out = {
        "flight CPU %": r["flight"][0],
        "menu CPU %": r["menu"][0],
        "text screen CPU %": r["text"][0],
        "flight CPU % (process, /proc/PID/stat)": r["flight_process"],
        "flight, X server CPU %": r["flight_server"],
        "flight, process + X server CPU %": r["flight"][0] + r["flight_server"],
        "flight, X server CPU % (/proc/PID/stat)": r["flight_server_process"],
        "menu, X server CPU %": r["menu_server"],
        "menu CPU % (process, /proc/PID/stat)": r["menu_process"],
        "text screen CPU % (process, /proc/PID/stat)": r["text_process"],
        "flight wake-ups/s": sum(r["flight"][2].values()),
        "menu wake-ups/s": sum(r["menu"][2].values()),
        "seconds of flight": r["flight_s"],
        "frames/s": r["frames"] / r["flight_s"] if r["flight_s"] else float("nan"),
        "frame interval median ms": percentile(iv, 0.5),
        "frame interval p1 ms": percentile(iv, 0.01),
        "frame interval p99 ms": percentile(iv, 0.99),
        "frame interval max ms": max(iv) if iv else float("nan"),
        "frame clock: sleeps ended apart p1 ms": percentile(r["paced_intervals_ms"], 0.01),
        "frame clock: sleeps ended apart median ms": percentile(r["paced_intervals_ms"], 0.5),
        "frame clock: sleeps ended apart p99 ms": percentile(r["paced_intervals_ms"], 0.99),
        "frame clock late median us": percentile(r["pace_late_us"], 0.5),
        "frame clock late p99 us": percentile(r["pace_late_us"], 0.99),
        "timed waits/s in flight": len(r["sleep_late_us"]) / r["flight_s"]
                                   if r["flight_s"] else float("nan"),
        "timed waits late median us": percentile(r["sleep_late_us"], 0.5),
        "key to picture median ms": percentile(r["key_to_picture_ms"], 0.5),
        "key to read at menu median ms": percentile(r["key_to_read_ms"], 0.5),
        "key to read at menu max ms": max(r["key_to_read_ms"]) if r["key_to_read_ms"] else float("nan"),
        "presents at the idle menu": r["presents_menu"],
        "frames at the idle menu (0: it was the menu)": r["frames_menu"],
        "peak RSS MiB": r["peak_rss_kib"] / 1024.0,
    }
    return out


def threads_line(cpu):
    total, by, wakes = cpu
    top = sorted(by.items(), key=lambda kv: -kv[1])[:4]
    return (f"{total:.3f} % of a core (" + ", ".join(f"{n} {v:.3f}" for n, v in top) +
            "); wake-ups/s: " + ", ".join(f"{n} {wakes[n]:.0f}" for n, _ in top))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--binary", required=True)
    ap.add_argument("--data", required=True, help="the game's data directory")
    ap.add_argument("--display", default=os.environ.get("DISPLAY", ":20"))
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--flight-s", type=float, default=20.0)
    ap.add_argument("--wait-s", type=float, default=10.0)
    ap.add_argument("--intro-s", type=float, default=8.0)
    ap.add_argument("--keep", action="store_true", help="keep each run's folder (timing log)")
    ap.add_argument("--quiet", action="store_true", help="hide the game's standard error")
    ap.add_argument("--audio", default="dummy", help="SDL_AUDIODRIVER for the run")
    ap.add_argument("--profile", help="record the first run's flight with perf into this file")
    ap.add_argument("--server-pid", type=int, default=0,
                    help="the X server's process: its CPU over the same stretches")
    ap.add_argument("--profile-hz", type=int, default=4000, help="perf's samples a second")
    ap.add_argument("game_args", nargs="*", help="after --: arguments for the game")
    args = ap.parse_args()
    # Stopped from outside (CI's time limit): the game is stopped too, on the way out.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))

    results = []
    for n in range(args.runs):
        run_dir = tempfile.mkdtemp(prefix="zx-window-bench-")
        try:
            r = one_run(args, args.display, run_dir)
        finally:
            if args.keep:
                print(f"  kept: {run_dir}")
            else:
                shutil.rmtree(run_dir, ignore_errors=True)
        s = summary(r)
        results.append(s)
        print(f"run {n + 1}: exit {r['exit']}, {r['frames']} frames in {r['flight_s']:.1f} s of flight")
        print(f"  flight: {threads_line(r['flight'])}")
        print(f"  menu:   {threads_line(r['menu'])}")
        print(f"  text:   {threads_line(r['text'])}")
        for k, v in s.items():
            print(f"  {k}: {v:.3f}")
        sys.stdout.flush()
    if len(results) > 1:
        print(f"median of {len(results)} runs:")
        for k in results[0]:
            print(f"  {k}: {statistics.median(s[k] for s in results):.3f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
