#!/usr/bin/python3
"""The CPU the page costs: every process of a headless Chromium showing the game, read from
/proc, at the idle menu and in flight. A measurement, not a test: it prints the figures.

Usage: page_cpu.py SITE_DIR [--seconds N]"""

import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
from browser_test import serve  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")


def processes(root):
    """The process `root` and all its descendants: pid -> (kind, cpu seconds so far)."""
    children = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % name) as f:
                stat = f.read()
        except OSError:
            continue
        fields = stat[stat.rindex(")") + 2:].split()
        children.setdefault(int(fields[1]), []).append(int(name))
    found = {}
    todo = [root]
    while todo:
        pid = todo.pop()
        try:
            with open("/proc/%d/stat" % pid) as f:
                stat = f.read()
            with open("/proc/%d/cmdline" % pid, "rb") as f:
                # A child process writes its arguments back as one line.
                args = f.read().replace(b"\0", b" ").split()
        except OSError:
            continue
        fields = stat[stat.rindex(")") + 2:].split()
        kind = "browser"
        for a in args:
            if a.startswith(b"--type="):
                kind = a[len(b"--type="):].decode()
        found[pid] = (kind, (int(fields[11]) + int(fields[12])) / TICKS)
        todo += children.get(pid, [])
    return found


def measure(root, seconds, meanwhile=None):
    """CPU of every process per kind, in % of one core, over `seconds`; `meanwhile` is called
    twice a second."""
    before = processes(root)
    start = time.time()
    while time.time() - start < seconds:
        time.sleep(0.5)
        if meanwhile:
            meanwhile()
    after = processes(root)
    wall = time.time() - start
    by_kind = {}
    for pid, (kind, cpu) in after.items():
        used = cpu - before.get(pid, (kind, 0.0))[1]
        by_kind[kind] = by_kind.get(kind, 0.0) + used
    return {k: 100.0 * v / wall for k, v in sorted(by_kind.items())}


def show(name, figures, pictures):
    total = sum(figures.values())
    parts = ", ".join("%s %.1f %%" % (k, v) for k, v in figures.items() if v >= 0.05)
    print("%-10s all processes %5.1f %% of one core (%s); %.1f pictures a second" % (
        name, total, parts, pictures))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("site")
    ap.add_argument("--seconds", type=float, default=10.0)
    a = ap.parse_args()
    server = serve(os.path.abspath(a.site))
    url = "http://127.0.0.1:%d/index.html?test" % server.server_address[1]
    browser = cdp.Browser(url)
    try:
        browser.start_flight()
        time.sleep(1.0)
        flying = {"waits": browser.eval("zephraxon.waiting()")}

        def play_on():
            # A helicopter lost on its own: play on from the loss menu.
            if browser.eval("zephraxon.waiting()") > flying["waits"]:
                browser.tap("KeyP")
                flying["waits"] = browser.eval("zephraxon.waiting()")
        drawn = browser.eval("zephraxon.stats.presents")
        figures = measure(browser.proc.pid, a.seconds, play_on)
        show("in flight", figures, (browser.eval("zephraxon.stats.presents") - drawn) / a.seconds)
        waits = browser.eval("zephraxon.waiting()")
        browser.tap("Escape")
        browser.wait_for("zephraxon.waiting() === %d" % (waits + 1), timeout=20)
        time.sleep(1.0)
        drawn = browser.eval("zephraxon.stats.presents")
        figures = measure(browser.proc.pid, a.seconds)
        show("idle menu", figures, (browser.eval("zephraxon.stats.presents") - drawn) / a.seconds)
    finally:
        browser.close()
        server.shutdown()
    return 0


if __name__ == "__main__":
    sys.exit(main())
