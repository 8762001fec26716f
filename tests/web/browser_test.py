#!/usr/bin/python3
"""The browser tests of the web build: the site served on a local port and opened in Debian's
chromium, headless, driven through the DevTools protocol.

- Scripted runs in the page (the same script format, the virtual clock) give byte for byte the
  trace and the WAV file of the native headless run of the same script on the same data, and
  screenshots with the same pixels (the page's PNG encoder is another one).
- An interactive run with real input events: the title is passed, the helicopter follows the
  locked pointer, Esc opens the menu, Q ends at the text screen, a key starts the game again.
- The page's console shows no error and no warning.

Usage: browser_test.py SITE_DIR NATIVE_BUILD_DIR [--shots DIR]"""

import argparse
import base64
import functools
import http.server
import json
import os
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import click_cases  # noqa: E402
from png_pixels import read_pixels  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
REPLAYS = os.path.join(HERE, "..", "replays")


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(site):
    handler = functools.partial(QuietHandler, directory=site)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def native_run(build, script, out, shots):
    args = [os.path.join(build, "src", "zephraxon"), "--headless", "--data",
            os.path.join(build, "data"), "--script", script, "--trace",
            os.path.join(out, "trace.jsonl"), "--wav", os.path.join(out, "sound.wav")]
    for when, name in shots:
        args += ["--screenshot", "%s:%s" % (when, os.path.join(out, name))]
    r = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=300)
    return r.returncode, r.stdout


def read(path):
    with open(path, "rb") as f:
        return f.read()


class Checks:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def check(self, name, ok, detail=""):
        if ok:
            self.passed += 1
            print("ok   %s" % name)
        else:
            self.failed += 1
            print("FAIL %s %s" % (name, detail))
        sys.stdout.flush()
        return ok


def page_clean(checks, name, browser):
    bad = [c for c in browser.console if c[0] in ("error", "warning", "warn", "assert")]
    checks.check("%s: the console has no error or warning" % name, not bad and not
                 browser.exceptions, "%s %s" % (bad, browser.exceptions))


def data_files(checks, browser, build):
    """The page unpacked its gzipped data into /data: the native build's data files (its
    folders, the window's icons, stay out), each byte for byte."""
    data = os.path.join(build, "data")
    names = sorted(n for n in os.listdir(data) if os.path.isfile(os.path.join(data, n)))
    web_names = sorted(n for n in browser.eval("Module.FS.readdir('/data')")
                       if n not in (".", ".."))
    differing = [n for n in names if n in web_names and base64.b64decode(
        browser.eval("zephraxon.readFile(%s)" % json.dumps("/data/" + n))) != read(
            os.path.join(data, n))]
    checks.check("data: /data in the page holds the %d data files, byte for byte" % len(names),
                 web_names == names and not differing and len(names) > 0,
                 "page: %s; differing: %s" % (web_names, differing))


def scripted_runs(checks, url, build):
    runs = [("scripted_run.script", os.path.join(HERE, "scripted_run.script"),
             [("60", "flight.png"), ("wait:1", "title.png"), ("wait:2", "menu.png"),
              ("wait:3", "help.png"), ("exit", "end.png")])]
    for name in ("keypad_and_speed", "loss_and_menu", "weapons_on_targets"):
        runs.append((name + ".rec", os.path.join(REPLAYS, name + ".rec"), [("exit", "end.png")]))
    browser = cdp.Browser(url + "?test")
    try:
        browser.wait_for("window.zephraxon && zephraxon.ready", timeout=60)
        data_files(checks, browser, build)
        for name, script, shots in runs:
            with tempfile.TemporaryDirectory() as out:
                code, stdout = native_run(build, script, out, shots)
                args = ["--trace", "/out/trace.jsonl", "--wav", "/out/sound.wav"]
                for when, shot in shots:
                    args += ["--screenshot", "%s:/out/%s" % (when, shot)]
                started = time.time()
                web_code = browser.eval("zephraxon.runScript(%s, %s)" % (
                    json.dumps(read(script).decode()), json.dumps(args)), await_promise=True)
                seconds = time.time() - started
                checks.check("%s: exit code %s as native" % (name, code), web_code == code,
                             "page: %s" % web_code)
                trace = read(os.path.join(out, "trace.jsonl"))
                web_trace = base64.b64decode(browser.eval("zephraxon.readFile('/out/trace.jsonl')"))
                checks.check("%s: the trace is byte for byte the native one (%d lines, %.1f s)" % (
                    name, trace.count(b"\n"), seconds), trace == web_trace and len(trace) > 0,
                    "%d vs %d bytes" % (len(web_trace), len(trace)))
                wav = read(os.path.join(out, "sound.wav"))
                web_wav = base64.b64decode(browser.eval("zephraxon.readFile('/out/sound.wav')"))
                checks.check("%s: the WAV file is byte for byte the native one" % name,
                             wav == web_wav and len(wav) > 44, "%d vs %d bytes" % (
                                 len(web_wav), len(wav)))
                for _, shot in shots:
                    native = read_pixels(read(os.path.join(out, shot)))
                    page = read_pixels(base64.b64decode(
                        browser.eval("zephraxon.readFile('/out/%s')" % shot)))
                    checks.check("%s: screenshot %s has the native pixels (%dx%d)" % (
                        name, shot, native[0], native[1]), native == page)
                web_out = "".join(line + "\n" for line in browser.eval("zephraxon.output"))
                checks.check("%s: the console text is the native one" % name,
                             web_out.encode() == stdout, repr(web_out[-200:]))
        page_clean(checks, "scripted runs", browser)
    finally:
        browser.close()


def output_failures(checks, url, build):
    """An output the page cannot write (a directory named as the file) is said on the console
    and gives the native exit code, as on the command line."""
    browser = cdp.Browser(url + "?test")
    try:
        browser.wait_for("window.zephraxon && zephraxon.ready", timeout=60)
        with tempfile.TemporaryDirectory() as out:
            script = os.path.join(out, "title.script")
            with open(script, "w") as f:
                f.write("on-wait close\n")
            for option, said in (("--wav", "cannot write the WAV file /out"),
                                 ("--trace", "cannot write the trace /out")):
                r = subprocess.run([os.path.join(build, "src", "zephraxon"), "--headless",
                                    "--data", os.path.join(build, "data"), "--script", script,
                                    option, out], stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, timeout=300)
                del browser.console[:]
                web_code = browser.eval("zephraxon.runScript(%s, %s)" % (
                    json.dumps("on-wait close\n"), json.dumps([option, "/out"])),
                    await_promise=True)
                warned = [t for level, t in browser.console if said in t]
                checks.check("%s to a directory: exit code %d as native, said on the console" % (
                    option, r.returncode), r.returncode != 0 and web_code == r.returncode and
                    len(warned) == 1, "page: %s, console %s" % (web_code, browser.console))
    finally:
        browser.close()


def canvas_rect(browser):
    return browser.eval("(() => { const r = document.getElementById('screen')"
                        ".getBoundingClientRect(); return {x: r.x, y: r.y, w: r.width,"
                        " h: r.height}; })()")


def trace_lines(browser):
    # Until the run ends, the trace is written to a temporary file beside its name (".play.jsonl."
    # and six letters), renamed to it when complete; its last line may not be complete yet.
    # A run started again writes a new temporary while the last run's file is still there.
    path = browser.eval("(() => { const names = Module.FS.readdir('/out'); const n = names.find("
                        "(f) => f.startsWith('.play.jsonl.')) || names.find((f) => f === "
                        "'play.jsonl'); return n ? '/out/' + n : ''; })()")
    if not path:
        raise RuntimeError("the page has no trace in /out")
    text = base64.b64decode(browser.eval("zephraxon.readFile(%s)" % json.dumps(path))).decode()
    return [json.loads(line) for line in text.split("\n")[:-1] if line]


def interactive_run(checks, url, shots_dir):
    browser = cdp.Browser(url + "?test")
    try:
        browser.wait_for("window.zephraxon && zephraxon.ready", timeout=60)
        browser.eval("zephraxon.play(['--trace', '/out/play.jsonl'])")
        # The title waits for a key once the first take-off is over.
        browser.wait_for("zephraxon.waiting() === 1", timeout=60)
        time.sleep(0.5)
        r = canvas_rect(browser)
        browser.screenshot(os.path.join(shots_dir, "interactive-title.png"))
        cx, cy = r["x"] + r["w"] / 2, r["y"] + r["h"] / 2
        # The page keeps the game's keys from the browser: nothing scrolls or opens.
        browser.eval("window.zxPrevented = []; window.addEventListener('keydown', "
                     "(e) => zxPrevented.push([e.code, e.defaultPrevented]))")
        browser.tap("Space")
        browser.wait_for("zephraxon.captureWanted()", timeout=20)
        for code in ("ArrowUp", "F1"):
            browser.tap(code)
        prevented = browser.eval("zxPrevented")
        checks.check("interactive: Space, the arrows and the F-keys are the game's (%s)" %
                     prevented, len(prevented) == 3 and all(p for _, p in prevented))
        # The window's default key bindings hold in the page: F1 is keypad 5, the help picture.
        checks.check("interactive: F1 shows the help picture (bound to keypad 5 as in the window)",
                     browser.wait_for("zephraxon.waiting() === 2", timeout=10))
        time.sleep(0.3)
        browser.screenshot(os.path.join(shots_dir, "interactive-help.png"))
        browser.tap("KeyH")
        browser.wait_for("zephraxon.captureWanted()", timeout=10)
        # Alt+Enter and the page's button: fullscreen and back.
        browser.send("Input.dispatchKeyEvent", type="rawKeyDown", code="Enter", key="Enter",
                     windowsVirtualKeyCode=13, modifiers=1)
        browser.send("Input.dispatchKeyEvent", type="keyUp", code="Enter", key="Enter",
                     windowsVirtualKeyCode=13, modifiers=1)
        full = browser.wait_for("document.fullscreenElement !== null", timeout=5)
        browser.eval("document.getElementById('fullscreen').click()")
        back = browser.wait_for("document.fullscreenElement === null", timeout=5)
        checks.check("interactive: Alt+Enter goes fullscreen, the button comes back", full and back)
        time.sleep(0.3)
        r = canvas_rect(browser)
        cx, cy = r["x"] + r["w"] / 2, r["y"] + r["h"] / 2
        # The click that locks the pointer is not the game's.
        browser.mouse("mousePressed", cx, cy, "left", 1, 1)
        time.sleep(0.1)
        browser.mouse("mouseReleased", cx, cy, "left", 0, 1)
        checks.check("interactive: a click on the picture locks the pointer while flying",
                     browser.wait_for("zephraxon.locked()", timeout=10))
        time.sleep(0.5)
        before_lines = trace_lines(browser)
        before = before_lines[-1]
        x, y = cx, cy
        for _ in range(30):
            x += 6
            y -= 3
            browser.mouse("mouseMoved", x, y)
            time.sleep(0.02)
        time.sleep(0.5)
        after = trace_lines(browser)[-1]
        browser.screenshot(os.path.join(shots_dir, "interactive-flight.png"))
        checks.check("interactive: the helicopter follows the locked pointer (mouseX %d -> %d, "
                     "mouseY %d -> %d)" % (before["mouseX"], after["mouseX"], before["mouseY"],
                                           after["mouseY"]),
                     after["mouseX"] > before["mouseX"] and after["mouseY"] < before["mouseY"])
        # Both buttons fire the gun, which sounds.
        browser.mouse("mousePressed", x, y, "left", 1, 1)
        browser.mouse("mousePressed", x, y, "right", 3, 1)
        time.sleep(0.4)
        browser.mouse("mouseReleased", x, y, "right", 1, 1)
        browser.mouse("mouseReleased", x, y, "left", 0, 1)
        time.sleep(0.3)
        fired = [line["gunFiring"] for line in trace_lines(browser)[len(before_lines):]]
        checks.check("interactive: both buttons fire the gun", any(fired))
        waits = browser.eval("zephraxon.waiting()")
        browser.tap("Escape")
        checks.check("interactive: Esc opens the menu and lets the pointer go",
                     browser.wait_for("zephraxon.waiting() === %d && !zephraxon.locked()" % (
                         waits + 1), timeout=10))
        time.sleep(0.3)
        browser.screenshot(os.path.join(shots_dir, "interactive-menu.png"))
        browser.tap("KeyQ")
        checks.check("interactive: Q ends at the text screen",
                     browser.wait_for("zephraxon.shownWidth() === 640", timeout=10))
        time.sleep(0.3)
        browser.screenshot(os.path.join(shots_dir, "interactive-end.png"))
        browser.tap("Space")
        checks.check("interactive: the program ends with code 0 after a key",
                     browser.wait_for("!zephraxon.running() && zephraxon.stats.exitCode === 0",
                                      timeout=10))
        time.sleep(0.2)
        browser.tap("Space")
        checks.check("interactive: a key at the end starts the game again without a reload",
                     browser.wait_for("zephraxon.stats.runs === 2 && zephraxon.running() && "
                                      "zephraxon.waiting() === 1", timeout=60))
        # A gamepad of the standard mapping (the page reads navigator.getGamepads at each pump):
        # B at the title (a Space), then the left stick steers the flight.
        browser.eval("""(() => {
            const b = () => ({pressed: false, value: 0});
            window.zxPad = {index: 0, connected: true, mapping: 'standard',
                            buttons: Array.from({length: 17}, b), axes: [0, 0, 0, 0]};
            Object.defineProperty(navigator, 'getGamepads',
                                  {value: () => [zxPad, null, null, null], configurable: true});
        })()""")
        browser.eval("zxPad.buttons[1] = {pressed: true, value: 1}")
        time.sleep(0.1)
        browser.eval("zxPad.buttons[1] = {pressed: false, value: 0}")
        passed = browser.wait_for("zephraxon.captureWanted()", timeout=20)
        time.sleep(0.3)
        before = trace_lines(browser)[-1]
        browser.eval("zxPad.axes[0] = 1")
        time.sleep(0.5)
        browser.eval("zxPad.axes[0] = 0")
        time.sleep(0.2)
        after = trace_lines(browser)[-1]
        checks.check("interactive: a gamepad passes the title and its stick steers (mouseX %d -> "
                     "%d)" % (before["mouseX"], after["mouseX"]),
                     passed and after["mouseX"] > before["mouseX"])
        sound = browser.eval("zephraxon.stats")
        checks.check("interactive: the sound played after the first key (%d samples, %d loud)" % (
            sound["samplesPlayed"], sound["loudSamples"]),
            sound["samplesPlayed"] > 48000 and sound["loudSamples"] > 0)
        page_clean(checks, "interactive run", browser)
    finally:
        browser.close()


def page_load(checks, url, build, shots_dir):
    """The page opened as a player opens it: the intro fades in, the title waits; the canvas
    then shows the native title picture."""
    with tempfile.TemporaryDirectory() as out:
        script = os.path.join(out, "title.script")
        with open(script, "w") as f:
            f.write("on-wait close\n")
        native_run(build, script, out, [("wait:1", "title.png")])
        title = read_pixels(read(os.path.join(out, "title.png")))
    browser = cdp.Browser(url)
    try:
        light = browser.wait_for("zephraxon.stats.firstLight", timeout=60)
        first = browser.eval("zephraxon.stats.firstPicture")
        browser.wait_for("zephraxon.waiting() === 1", timeout=60)
        time.sleep(0.3)
        shown = read_pixels(base64.b64decode(browser.eval(
            "document.getElementById('screen').toDataURL('image/png').split(',')[1]")))
        browser.screenshot(os.path.join(shots_dir, "page-title.png"))
        checks.check("page: the intro's first picture %.0f ms, its first light %.0f ms after the "
                     "page was opened" % (first, light), 0 < first <= light)
        checks.check("page: the title waits, showing the native title picture", shown == title)
        hint = browser.eval("document.getElementById('hint').textContent")
        checks.check("page: it asks for a click to start the sound (%r)" % hint,
                     hint == "Click to start")
        page_clean(checks, "page load", browser)
    finally:
        browser.close()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("site")
    ap.add_argument("native_build")
    ap.add_argument("--shots", default=None)
    a = ap.parse_args()
    shots_dir = a.shots or tempfile.mkdtemp(prefix="zx-web-shots-")
    os.makedirs(shots_dir, exist_ok=True)
    server = serve(os.path.abspath(a.site))
    url = "http://127.0.0.1:%d/index.html" % server.server_address[1]
    checks = Checks()
    try:
        page_load(checks, url, os.path.abspath(a.native_build), shots_dir)
        scripted_runs(checks, url, os.path.abspath(a.native_build))
        output_failures(checks, url, os.path.abspath(a.native_build))
        interactive_run(checks, url, shots_dir)
        click_cases.run(checks, url)
    except Exception as e:  # a failure to drive the browser is a failed test
        checks.check("the browser tests ran to the end", False, repr(e))
    finally:
        server.shutdown()
    site_bytes = sum(os.path.getsize(os.path.join(a.site, n)) for n in os.listdir(a.site))
    # As served, before any compression of the server's: the data travels gzipped.
    checks.check("the site: %d bytes in %d files, under 3 MB" % (
        site_bytes, len(os.listdir(a.site))), site_bytes < 3000000)
    print("browser screenshots in %s" % shots_dir)
    print("%d passed, %d failed" % (checks.passed, checks.failed))
    return 0 if checks.failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
