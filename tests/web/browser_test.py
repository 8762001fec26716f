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
import shutil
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
    """The site's files; the paths in server.missing answer 404, those in server.stalled send
    their headers and their first 64 kB, then nothing more until server.release is set."""

    def log_message(self, *args):
        pass

    def do_GET(self):
        path = self.path.split("?")[0]
        if path in self.server.missing:
            self.send_error(404)
        elif path in self.server.stalled:
            with open(os.path.join(self.directory, path.lstrip("/")), "rb") as f:
                data = f.read()
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data[:65536])
            self.wfile.flush()
            self.server.release.wait(120)
            self.close_connection = True
        else:
            super().do_GET()


def serve(site, port=0, missing=(), stalled=()):
    handler = functools.partial(QuietHandler, directory=site)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    server.daemon_threads = True
    server.missing = set(missing)
    server.stalled = set(stalled)
    server.release = threading.Event()
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def stop(server):
    server.release.set()
    server.shutdown()
    server.server_close()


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


def page_run(browser, script, shots):
    """Runs the script in the page with the outputs native_run writes (the trace, the WAV file,
    the screenshots) in the page's /out; returns the exit code."""
    args = ["--trace", "/out/trace.jsonl", "--wav", "/out/sound.wav"]
    for when, shot in shots:
        args += ["--screenshot", "%s:/out/%s" % (when, shot)]
    return browser.eval("zephraxon.runScript(%s, %s)" % (
        json.dumps(read(script).decode()), json.dumps(args)), await_promise=True)


def page_output(browser, name):
    """The bytes of the page's /out/NAME."""
    return base64.b64decode(browser.eval("zephraxon.readFile(%s)" % json.dumps("/out/" + name)))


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
                started = time.time()
                web_code = page_run(browser, script, shots)
                seconds = time.time() - started
                checks.check("%s: exit code %s as native" % (name, code), web_code == code,
                             "page: %s" % web_code)
                trace = read(os.path.join(out, "trace.jsonl"))
                web_trace = page_output(browser, "trace.jsonl")
                checks.check("%s: the trace is byte for byte the native one (%d lines, %.1f s)" % (
                    name, trace.count(b"\n"), seconds), trace == web_trace and len(trace) > 0,
                    "%d vs %d bytes" % (len(web_trace), len(trace)))
                wav = read(os.path.join(out, "sound.wav"))
                web_wav = page_output(browser, "sound.wav")
                checks.check("%s: the WAV file is byte for byte the native one" % name,
                             wav == web_wav and len(wav) > 44, "%d vs %d bytes" % (
                                 len(web_wav), len(wav)))
                for _, shot in shots:
                    native = read_pixels(read(os.path.join(out, shot)))
                    page = read_pixels(page_output(browser, shot))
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
            # An output onto one of the game's data files is refused before the run, by the same
            # steps as on the command line.
            r = subprocess.run([os.path.join(build, "src", "zephraxon"), "--headless", "--data",
                                os.path.join(build, "data"), "--script", script, "--trace",
                                os.path.join(build, "data", "tt8.vcx")],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
            del browser.console[:]
            web_code = browser.eval("zephraxon.runScript(%s, %s)" % (
                json.dumps("on-wait close\n"), json.dumps(["--trace", "/data/tt8.vcx"])),
                await_promise=True)
            warned = [t for level, t in browser.console
                      if "refusing to write /data/tt8.vcx" in t]
            checks.check("--trace onto a data file: refused with exit code %d as native" %
                         r.returncode, r.returncode == 2 and web_code == r.returncode and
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


def centre(browser):
    r = canvas_rect(browser)
    return r["x"] + r["w"] / 2, r["y"] + r["h"] / 2


def watch_keys(browser):
    """From now on the page's keydowns are noted with whether the page kept them."""
    browser.eval("window.zxPrevented = []; if (!window.zxWatching) window.addEventListener("
                 "'keydown', (e) => zxPrevented.push([e.code, e.defaultPrevented])); "
                 "window.zxWatching = true")


def kept_keys(browser):
    return browser.eval("(() => { const k = zxPrevented; window.zxPrevented = []; return k; })()")


def plug_in_pad(browser, announce=True):
    """A stand-in gamepad of the standard mapping in the first slot of navigator.getGamepads
    (window.zxPad: every button up, the sticks centred); `announce`: the page is told it was
    connected."""
    browser.eval("""(() => {
        const b = () => ({pressed: false, value: 0});
        window.zxPad = {index: 0, connected: true, mapping: 'standard',
                        buttons: Array.from({length: 17}, b), axes: [0, 0, 0, 0]};
        Object.defineProperty(navigator, 'getGamepads',
                              {value: () => [zxPad, null, null, null], configurable: true});
    })()""")
    if announce:
        browser.eval("window.dispatchEvent(new Event('gamepadconnected'))")


def open_menu_with_esc(checks, browser, name):
    """Esc in flight with the pointer locked, as a keyboard sends it: Chromium keeps the key for
    itself to end the lock, and only the lock's loss reaches the page. The menu opens, once."""
    waits = browser.eval("zephraxon.waiting()")
    browser.tap("Escape")
    opened = browser.wait_for("zephraxon.waiting() === %d && !zephraxon.locked()" % (waits + 1),
                              timeout=10)
    time.sleep(1.0)
    checks.check("%s: one Esc with the pointer locked opens the menu, once, and lets the pointer "
                 "go (waits %d -> %d)" % (name, waits, browser.eval("zephraxon.waiting()")),
                 opened and browser.eval("zephraxon.waiting()") == waits + 1 and
                 not browser.eval("zephraxon.captureWanted()"))


def interactive_run(checks, url, shots_dir):
    browser = cdp.Browser(url + "?test")
    try:
        browser.wait_for("window.zephraxon && zephraxon.ready", timeout=60)
        browser.eval("zephraxon.play(['--trace', '/out/play.jsonl'])")
        # The title waits for a key once the first take-off is over.
        browser.wait_for("zephraxon.waiting() === 1", timeout=60)
        time.sleep(0.5)
        browser.screenshot(os.path.join(shots_dir, "interactive-title.png"))
        cx, cy = centre(browser)
        # Tab and Alt with a key are the browser's: Tab reaches the page's button, and neither
        # passes the title.
        browser.eval("document.getElementById('screen').focus()")
        watch_keys(browser)
        browser.tap("Tab")
        focused = browser.eval("document.activeElement.id")
        browser.chord("AltLeft", "KeyD")
        browser.chord("AltLeft", "KeyF")
        kept = kept_keys(browser)
        time.sleep(0.3)
        checks.check("interactive: Tab reaches the Fullscreen button; Tab, Alt+D and Alt+F are "
                     "left to the browser (%s, focus on %r)" % (kept, focused),
                     focused == "fullscreen" and len(kept) == 5 and
                     not any(p for _, p in kept) and browser.eval("zephraxon.waiting()") == 1 and
                     not browser.eval("zephraxon.captureWanted()"))
        # Enter on the focused button is the button's: fullscreen, not the game's Enter.
        browser.tap("Enter")
        full = browser.wait_for("document.fullscreenElement !== null", timeout=5)
        browser.eval("document.exitFullscreen()")
        back = browser.wait_for("document.fullscreenElement === null", timeout=5)
        checks.check("interactive: Enter on the focused button goes fullscreen, the title still "
                     "waits", full and back and browser.eval("zephraxon.waiting()") == 1)
        time.sleep(0.3)
        cx, cy = centre(browser)
        browser.eval("document.getElementById('screen').focus()")
        # The page keeps the game's keys from the browser: nothing scrolls or opens.
        watch_keys(browser)
        browser.tap("Space")
        browser.wait_for("zephraxon.captureWanted()", timeout=20)
        for code in ("ArrowUp", "F1"):
            browser.tap(code)
        prevented = kept_keys(browser)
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
        browser.chord("AltLeft", "Enter")
        full = browser.wait_for("document.fullscreenElement !== null", timeout=5)
        browser.eval("document.getElementById('fullscreen').click()")
        back = browser.wait_for("document.fullscreenElement === null", timeout=5)
        checks.check("interactive: Alt+Enter goes fullscreen, the button comes back", full and back)
        time.sleep(0.3)
        cx, cy = centre(browser)
        # The click that locks the pointer is not the game's.
        browser.click(cx, cy)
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
        # Both buttons fire the gun, which sounds. The barrage may have taken the helicopter
        # before or during the burst: then the game's menu comes up by itself (its wait writes no
        # trace lines), and Play on flies again.
        def fly_again():
            browser.wait_for("!zephraxon.captureWanted()", timeout=20)
            time.sleep(0.3)
            browser.tap("KeyP")
            browser.wait_for("zephraxon.captureWanted()", timeout=10)
            time.sleep(0.3)
            browser.click(cx, cy)
            browser.wait_for("zephraxon.locked()", timeout=10)
            time.sleep(0.3)

        fired, tries = [], []
        for _ in range(3):
            lines = trace_lines(browser)
            if not browser.eval("zephraxon.captureWanted()") or lines[-1]["heliLost"]:
                fly_again()
                lines = trace_lines(browser)
            browser.mouse("mousePressed", x, y, "left", 1, 1)
            browser.mouse("mousePressed", x, y, "right", 3, 1)
            time.sleep(0.4)
            browser.mouse("mouseReleased", x, y, "right", 1, 1)
            browser.mouse("mouseReleased", x, y, "left", 0, 1)
            time.sleep(0.3)
            burst = trace_lines(browser)[len(lines):]
            fired = [line["gunFiring"] for line in burst]
            lost = any(line["heliLost"] for line in burst)
            tries.append((len(burst), sum(1 for f in fired if f), lost))
            if any(fired) or (burst and not lost):
                break
        checks.check("interactive: both buttons fire the gun (frames, firing, lost: %s)" % tries,
                     any(fired))
        # The flight's progress under the picture, from the game's own figures; F3 switches it
        # and never reaches the game.
        shown = browser.wait_for("!document.getElementById('flight').hidden", timeout=10)
        text = browser.eval("document.getElementById('flight').textContent")
        watch_keys(browser)
        browser.tap("F3")
        hidden = browser.wait_for("document.getElementById('flight').hidden", timeout=5)
        browser.tap("F3")
        again = browser.wait_for("!document.getElementById('flight').hidden", timeout=5)
        f3 = kept_keys(browser)
        checks.check("interactive: the flight's progress shows under the picture (%r), F3 hides "
                     "it and shows it again, kept from the browser (%s)" % (text, f3),
                     shown and text.startswith("targets destroyed ") and
                     " of 20, helicopters lost: " in text and ", time flown " in text
                     and hidden and again and len(f3) == 2 and all(p for _, p in f3))
        open_menu_with_esc(checks, browser, "interactive")
        browser.screenshot(os.path.join(shots_dir, "interactive-menu.png"))
        # The menu waits: its picture is drawn once, then nothing more until a key.
        drawn = browser.eval("zephraxon.stats.presents")
        time.sleep(2.0)
        checks.check("interactive: at the idle menu no picture is drawn after the first (%d more "
                     "in 2 s)" % (browser.eval("zephraxon.stats.presents") - drawn),
                     browser.eval("zephraxon.stats.presents") == drawn)
        # Play on, and the same in fullscreen, where the page has the Esc key for itself.
        browser.tap("KeyP")
        browser.wait_for("zephraxon.captureWanted()", timeout=10)
        browser.chord("AltLeft", "Enter")
        full = browser.wait_for("document.fullscreenElement !== null", timeout=5)
        time.sleep(0.5)
        browser.click(*centre(browser))
        browser.wait_for("zephraxon.locked()", timeout=10)
        open_menu_with_esc(checks, browser, "interactive, fullscreen")
        browser.eval("document.exitFullscreen()")
        browser.wait_for("document.fullscreenElement === null", timeout=5)
        browser.tap("KeyQ")
        checks.check("interactive: Q ends at the text screen",
                     browser.wait_for("zephraxon.shownWidth() === 640", timeout=10))
        time.sleep(0.3)
        browser.screenshot(os.path.join(shots_dir, "interactive-end.png"))
        shown = browser.eval("(() => { const c = document.getElementById('screen'); return "
                             "[c.getBoundingClientRect().width * devicePixelRatio, "
                             "c.getBoundingClientRect().height * devicePixelRatio]; })()")
        checks.check("interactive: the text screen is drawn at a whole multiple of its 640 "
                     "columns (%.1f x %.1f)" % tuple(shown), shown[0] % 640 == 0)
        browser.tap("Space")
        checks.check("interactive: the program ends with code 0 after a key",
                     browser.wait_for("!zephraxon.running() && zephraxon.stats.exitCode === 0",
                                      timeout=10))
        time.sleep(0.2)
        # A modifier alone (the start of Alt+Tab, say) does not start the game again.
        watch_keys(browser)
        browser.tap("AltLeft")
        browser.tap("ShiftLeft")
        time.sleep(0.3)
        kept = kept_keys(browser)
        checks.check("interactive: at the end Alt and Shift alone start nothing and are the "
                     "browser's (%s)" % kept, browser.eval("zephraxon.stats.runs") == 1 and
                     len(kept) == 2 and not any(p for _, p in kept))
        browser.tap("Space")
        started = browser.wait_for("zephraxon.stats.runs === 2 && zephraxon.running()",
                                   timeout=10)
        # The run asks for the pointer as it begins and lets it go at once: the lock the
        # browser grants later is given back, and the pointer stays free through the title.
        time.sleep(0.5)
        samples = []
        deadline = time.time() + 60
        while time.time() < deadline and browser.eval("zephraxon.waiting()") < 1:
            samples.append(browser.eval("zephraxon.locked()"))
            time.sleep(0.05)
        time.sleep(0.5)
        samples.append(browser.eval("zephraxon.locked()"))
        checks.check("interactive: a key at the end starts the game again without a reload, the "
                     "pointer free through the intro and the title (%d of %d looks locked)" % (
                         sum(1 for v in samples if v), len(samples)),
                     started and browser.eval("zephraxon.waiting()") == 1 and not any(samples))
        # A gamepad of the standard mapping (the page reads navigator.getGamepads at each pump):
        # B at the title (a Space), then the left stick steers the flight.
        plug_in_pad(browser)
        time.sleep(0.2)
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
        # At the end again (Esc without the lock is a plain key), F5 is the browser's: it reloads.
        browser.tap("Escape")
        browser.wait_for("!zephraxon.captureWanted()", timeout=10)
        browser.tap("KeyQ")
        browser.wait_for("zephraxon.shownWidth() === 640", timeout=10)
        browser.tap("Space")
        browser.wait_for("!zephraxon.running()", timeout=10)
        browser.eval("window.zxBeforeReload = true")
        browser.tap("F5")
        checks.check("interactive: F5 at the end screen reloads the page",
                     browser.wait_for("!window.zxBeforeReload && window.zephraxon && "
                                      "zephraxon.ready", timeout=30) and
                     browser.eval("zephraxon.stats.runs") == 0)
    finally:
        browser.close()


def pause_run(checks, url):
    """A hidden page pauses: the trace stops, no sound is played; back in front the page says so
    and a click plays on. With pause-when-inactive=no the game runs on behind."""
    browser = cdp.Browser(url + "?test")
    try:
        browser.start_flight(["--trace", "/out/play.jsonl"])
        time.sleep(1.0)
        tab = browser.open_tab()
        hidden = browser.wait_for("document.hidden && zephraxon.paused()", timeout=10)
        time.sleep(0.5)
        lines = len(trace_lines(browser))
        samples = browser.eval("zephraxon.stats.samplesPlayed")
        time.sleep(3.0)
        lines_hidden = len(trace_lines(browser)) - lines
        samples_hidden = browser.eval("zephraxon.stats.samplesPlayed") - samples
        browser.close_tab(tab)
        browser.wait_for("!document.hidden", timeout=10)
        time.sleep(1.0)
        hint = browser.eval("document.getElementById('hint').textContent")
        lines_back = len(trace_lines(browser)) - lines
        checks.check("pause: a hidden page pauses, its trace stops (%d frames in 3 s) and it plays "
                     "no sound (%d samples)" % (lines_hidden, samples_hidden),
                     hidden and lines_hidden == 0 and samples_hidden == 0)
        checks.check("pause: back in front it says %r and stays paused until a click" % hint,
                     hint == "Paused: click to play on" and lines_back == 0 and
                     browser.eval("zephraxon.paused()"))
        browser.click(*centre(browser))
        time.sleep(1.0)
        checks.check("pause: a click plays on (%d frames in 1 s)" % (
            len(trace_lines(browser)) - lines),
            not browser.eval("zephraxon.paused()") and len(trace_lines(browser)) - lines > 10)
        page_clean(checks, "pause", browser)
    finally:
        browser.close()
    browser = cdp.Browser(url + "?test&pause-when-inactive=no")
    try:
        browser.start_flight(["--trace", "/out/play.jsonl"])
        tab = browser.open_tab()
        browser.wait_for("document.hidden", timeout=10)
        lines = len(trace_lines(browser))
        time.sleep(3.0)
        ran = len(trace_lines(browser)) - lines
        browser.close_tab(tab)
        checks.check("pause: with pause-when-inactive=no a hidden page runs on (%d frames in 3 s)"
                     % ran, ran > 0 and not browser.eval("zephraxon.paused()"))
    finally:
        browser.close()


def quick_save_run(checks, url):
    """F2 keeps the quick save in the browser's storage, so that a later visit loads it with F4
    (the flight goes back to the frame it was saved at); a damaged copy is refused with one line
    and the flight goes on."""
    browser = cdp.Browser(url + "?test")
    try:
        browser.start_flight(["--trace", "/out/play.jsonl"])
        time.sleep(0.3)
        saved_at = trace_lines(browser)[-1]["frame"]
        browser.tap("F2")
        kept = browser.wait_for("localStorage.getItem('zephraxon.quick-save') !== null", timeout=10)
        checks.check("quick save: F2 keeps the save in the browser's storage", kept)
        browser.navigate(url + "?test")
        browser.start_flight(["--trace", "/out/play.jsonl"])
        time.sleep(1.5)
        before = trace_lines(browser)[-1]["frame"]
        said_from = len(browser.console)
        browser.tap("F4")
        time.sleep(1.0)
        said = [t for _, t in browser.console[said_from:] if "saved flight" in t]
        frames = [line["frame"] for line in trace_lines(browser)]
        back = [f for f in frames if f < before and f >= saved_at]
        checks.check("quick save: a later visit loads it with F4 (saved at frame %d, frame %d "
                     "before F4, back at %s; said %s)" % (saved_at, before, back[:1], said),
                     not said and len(back) > 0)
        browser.eval("localStorage.setItem('zephraxon.quick-save', btoa('not a save\\n'))")
        browser.navigate(url + "?test")
        browser.start_flight(["--trace", "/out/play.jsonl"])
        time.sleep(0.3)
        said_from = len(browser.console)
        browser.tap("F4")
        time.sleep(1.0)
        going = len(trace_lines(browser))
        time.sleep(0.5)
        said = [t for _, t in browser.console[said_from:] if "saved flight" in t]
        checks.check("quick save: a damaged copy is refused with one line (%s) and the flight goes "
                     "on" % said, len(said) == 1 and "is not loaded" in said[0] and
                     len(trace_lines(browser)) > going)
    finally:
        browser.close()


def notice(browser):
    return browser.eval("(() => { const n = document.getElementById('notice'); return n.hidden ? "
                        "'' : n.textContent.trim(); })()")


def failures(checks, site):
    """What goes wrong is said on the page: no JavaScript, no WebAssembly, the program missing,
    the data download stalled (with its progress shown, a time limit and a way to try again)."""
    server = serve(site)
    url = "http://127.0.0.1:%d/index.html" % server.server_address[1]
    try:
        browser = cdp.Browser(url, setup=[("Emulation.setScriptExecutionDisabled",
                                           {"value": True})])
        try:
            time.sleep(2.0)
            text = browser.eval("document.body.innerText")
            checks.check("failures: with JavaScript off the page says it needs it",
                         "needs JavaScript" in " ".join(text.split()) and "Loading" not in text,
                         repr(text))
        finally:
            browser.close()
        browser = cdp.Browser(url, setup=[("Page.addScriptToEvaluateOnNewDocument",
                                           {"source": "delete window.WebAssembly;"})])
        try:
            said = browser.wait_for("(() => { const n = document.getElementById('notice'); "
                                    "return !n.hidden && document.getElementById('notice-text').textContent; })()", timeout=5)
            checks.check("failures: without WebAssembly the page says so (%r)" % said,
                         bool(said) and "WebAssembly" in said)
        finally:
            browser.close()
    finally:
        stop(server)
    server = serve(site, missing={"/zephraxon.wasm"})
    url = "http://127.0.0.1:%d/index.html" % server.server_address[1]
    try:
        browser = cdp.Browser(url)
        try:
            said = browser.wait_for("(() => { const n = document.getElementById('notice'); "
                                    "return !n.hidden && document.getElementById('notice-text').textContent; })()", timeout=5)
            checks.check("failures: with zephraxon.wasm missing the page says so (%r)" % said,
                         bool(said) and "zephraxon.wasm" in said and "404" in said)
        finally:
            browser.close()
    finally:
        stop(server)
    server = serve(site, stalled={"/zephraxon-data.bin"})
    port = server.server_address[1]
    url = "http://127.0.0.1:%d/index.html" % port
    try:
        browser = cdp.Browser(url)
        try:
            shown = browser.wait_for("(() => { const p = document.getElementById('progress'); "
                                     "return !p.hidden && p.value > 0 && p.value < p.max && [p.value, p.max, "
                                     "document.getElementById('start-line').textContent]; })()",
                                     timeout=5)
            checks.check("failures: a slow download shows its progress in bytes (%s)" % (shown,),
                         bool(shown) and shown[0] < shown[1] and "kB" in shown[2])
            started = time.time()
            said = browser.wait_for("(() => { const n = document.getElementById('notice'); "
                                    "return !n.hidden && document.getElementById('notice-text').textContent; })()", timeout=20)
            waited = time.time() - started
            retry = browser.eval("!document.getElementById('retry').hidden")
            checks.check("failures: a stalled download is said after a time limit (%.0f s: %r), "
                         "with a button to try again" % (waited, said),
                         bool(said) and "stalled" in said and retry)
            # The server comes back; the button loads the page again.
            server.stalled.clear()
            server.release.set()
            r = browser.eval("(() => { const r = document.getElementById('retry')"
                             ".getBoundingClientRect(); return [r.x + r.width / 2, "
                             "r.y + r.height / 2]; })()")
            browser.click(r[0], r[1])
            line = browser.wait_for("(() => { const t = document.getElementById('start-line')"
                                    ".textContent; return t.startsWith('Click') && t; })()",
                                    timeout=30)
            checks.check("failures: trying again loads the game (%r)" % line, bool(line))
        finally:
            browser.close()
    finally:
        stop(server)


def offline_and_update(checks, site, shots_dir):
    """The site installs as an app and, after one visit, plays with the server gone; an updated
    site replaces the old one at the next visit, all its files of the new version."""
    with tempfile.TemporaryDirectory() as copy:
        for name in os.listdir(site):
            shutil.copy(os.path.join(site, name), copy)
        server = serve(copy)
        port = server.server_address[1]
        url = "http://127.0.0.1:%d/index.html" % port
        browser = cdp.Browser(url)
        try:
            browser.wait_for("document.getElementById('start-line').textContent.startsWith("
                             "'Click')", timeout=60)
            kept = browser.wait_for("(async () => navigator.serviceWorker.controller && "
                                    "(await caches.keys()).length === 1)()", timeout=30)
            errors = browser.send("Page.getInstallabilityErrors")["installabilityErrors"]
            checks.check("offline: the page installs as an app (installability errors: %s)" %
                         errors, kept and errors == [])
            icon = browser.eval("(async () => (await fetch(document.querySelector("
                                "'link[rel=icon]').href)).headers.get('Content-Type'))()",
                                await_promise=True)
            checks.check("offline: the favicon is the project's icon (%s)" % icon,
                         icon is not None and icon.startswith("image/svg"))
            stop(server)
            browser.navigate(url)
            ready = browser.wait_for("document.getElementById('start-line').textContent."
                                     "startsWith('Click')", timeout=30)
            # A key starts the program as a click does.
            browser.tap("Space")
            title = browser.wait_for("zephraxon.waiting() === 1", timeout=60)
            browser.screenshot(os.path.join(shots_dir, "offline-title.png"))
            checks.check("offline: with the server gone the page loads again and plays to the "
                         "title", ready and title)
            # A new version: another page and another script, and so another worker.
            page = read(os.path.join(copy, "index.html")).replace(
                b"<title>Zephraxon</title>", b"<title>Zephraxon two</title>")
            with open(os.path.join(copy, "index.html"), "wb") as f:
                f.write(page)
            with open(os.path.join(copy, "page.js"), "a") as f:
                f.write("window.zxSiteVersion = 'two';\n")
            subprocess.run([sys.executable, os.path.join(HERE, "..", "..", "web", "site_worker.py"),
                            os.path.join(HERE, "..", "..", "web", "service_worker.js"), copy],
                           check=True)
            server = serve(copy, port=port)
            browser.navigate(url)
            both = browser.wait_for("document.title === 'Zephraxon two' && window.zxSiteVersion "
                                    "=== 'two' && document.getElementById('start-line')"
                                    ".textContent.startsWith('Click')", timeout=60)
            kept = browser.eval("(async () => (await caches.keys()).length)()", await_promise=True)
            checks.check("offline: the updated site replaces the old at the next visit, page and "
                         "script both new (%d version kept)" % kept, both and kept == 1)
            page_clean(checks, "offline", browser)
        finally:
            browser.close()
            stop(server)


def page_load(checks, url, build, shots_dir):
    """The page opened as a player opens it: a start screen with the title and how to play, and
    nothing run until the first click; then the intro fades in (with its sound) and the title
    waits, showing the native title picture, drawn once."""
    with tempfile.TemporaryDirectory() as out:
        script = os.path.join(out, "title.script")
        with open(script, "w") as f:
            f.write("on-wait close\n")
        native_run(build, script, out, [("wait:1", "title.png")])
        title = read_pixels(read(os.path.join(out, "title.png")))
    browser = cdp.Browser(url)
    try:
        line = browser.wait_for("(() => { const t = document.getElementById('start-line')"
                                ".textContent; return t.startsWith('Click') && t; })()", timeout=60)
        time.sleep(0.5)
        start = browser.eval("document.getElementById('start').innerText")
        browser.screenshot(os.path.join(shots_dir, "page-start.png"))
        checks.check("page: a start screen with the title and how to play (%r), nothing run "
                     "before the first click" % line, "Zephraxon" in start and "mouse" in start.lower()
                     and browser.eval("zephraxon.stats.runs") == 0 and
                     browser.eval("zephraxon.stats.presents") == 0)
        browser.click(*centre(browser))
        light = browser.wait_for("zephraxon.stats.firstLight", timeout=60)
        first = browser.eval("zephraxon.stats.firstPicture")
        checks.check("page: the intro's first picture %.0f ms, its first light %.0f ms after the "
                     "page was opened" % (first, light), 0 < first <= light)
        browser.wait_for("zephraxon.waiting() === 1", timeout=60)
        time.sleep(0.3)
        drawn = browser.eval("zephraxon.stats.presents")
        shown = read_pixels(base64.b64decode(browser.eval(
            "document.getElementById('screen').toDataURL('image/png').split(',')[1]")))
        browser.screenshot(os.path.join(shots_dir, "page-title.png"))
        checks.check("page: the title waits, showing the native title picture", shown == title)
        time.sleep(1.5)
        checks.check("page: the waiting title is drawn no more (%d pictures in 1.5 s)" % (
            browser.eval("zephraxon.stats.presents") - drawn),
            browser.eval("zephraxon.stats.presents") == drawn)
        sound = browser.eval("zephraxon.stats")
        hint = browser.eval("document.getElementById('hint').hidden")
        checks.check("page: the intro played with its sound (%d samples) and nothing covers the "
                     "picture" % sound["samplesPlayed"], sound["samplesPlayed"] > 0 and hint)
        page_clean(checks, "page load", browser)
    finally:
        browser.close()


def run_tests(label, parts):
    """The command line of the browser tests, SITE_DIR NATIVE_BUILD_DIR [--shots DIR]: serves the
    site on a free port and runs the (name, part) pairs of parts(checks, url, site, build,
    shots_dir) in turn, each to its end (a part that fails to drive the browser is a failed
    test); returns the exit status."""
    ap = argparse.ArgumentParser()
    ap.add_argument("site")
    ap.add_argument("native_build")
    ap.add_argument("--shots", default=None)
    a = ap.parse_args()
    shots_dir = a.shots or tempfile.mkdtemp(prefix="zx-%s-shots-" % label)
    os.makedirs(shots_dir, exist_ok=True)
    site = os.path.abspath(a.site)
    server = serve(site)
    url = "http://127.0.0.1:%d/index.html" % server.server_address[1]
    checks = Checks()
    try:
        for name, part in parts(checks, url, site, os.path.abspath(a.native_build), shots_dir):
            try:
                part()
            except Exception as e:  # a failure to drive the browser is a failed test
                checks.check("%s ran to the end" % name, False, repr(e))
    finally:
        server.shutdown()
    print("%s screenshots in %s" % (label, shots_dir))
    print("%d passed, %d failed" % (checks.passed, checks.failed))
    return 0 if checks.failed == 0 else 1


def site_size(checks, site):
    site_bytes = sum(os.path.getsize(os.path.join(site, n)) for n in os.listdir(site))
    # As served, before any compression of the server's: the data travels gzipped.
    checks.check("the site: %d bytes in %d files, under 3 MB" % (
        site_bytes, len(os.listdir(site))), site_bytes < 3000000)


def parts(checks, url, site, build, shots_dir):
    return [
        ("the page load", lambda: page_load(checks, url, build, shots_dir)),
        ("the scripted runs", lambda: scripted_runs(checks, url, build)),
        ("the output failures", lambda: output_failures(checks, url, build)),
        ("the interactive run", lambda: interactive_run(checks, url, shots_dir)),
        ("the clicks", lambda: click_cases.run(checks, url)),
        ("the pause", lambda: pause_run(checks, url)),
        ("the quick save", lambda: quick_save_run(checks, url)),
        ("the failures", lambda: failures(checks, site)),
        ("offline", lambda: offline_and_update(checks, site, shots_dir)),
        ("the site's size", lambda: site_size(checks, site)),
    ]


if __name__ == "__main__":
    sys.exit(run_tests("browser", parts))
