#!/usr/bin/python3
"""The page on a phone: Debian's chromium, headless, emulating a phone (390 x 844 CSS pixels at a
device scale of 3, a touch screen) and driven by touches as a finger gives them (touches of
about 100 ms, moves at 60 a second), through the DevTools protocol.

- A tap passes the title; a drag on the picture steers (the trace's pointer moves both ways on
  both axes) and a finger put down again does not jump; steering while the other thumb holds the
  gun fires it; each button gives its weapon or command; at the menu the buttons give S, P, H and
  Q; Quit ends at the text screen and taps end the program and start it again.
- Nothing scrolls or zooms under these gestures; turning the phone in flight keeps the flight and
  the picture inside the screen; screenshots of both layouts in flight and at the menu.
- A scripted run in the phone-sized page gives the native trace and WAV file byte for byte.

Usage: touch_test.py SITE_DIR NATIVE_BUILD_DIR [--shots DIR]"""

import json
import os
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # browser_test is imported: no __pycache__ in the tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
from browser_test import (native_run, page_clean, page_output, page_run,  # noqa: E402
                          plug_in_pad, read, run_tests, trace_lines)
from png_pixels import read_pixels  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
UPRIGHT = (390, 844, "portraitPrimary", 0)
SIDEWAYS = (844, 390, "landscapePrimary", 90)
MOVE_S = 1 / 60   # a finger's moves come at 60 a second
TAP_S = 0.1       # a tap of human length


def phone(browser, shape):
    w, h, orientation, angle = shape
    browser.send("Emulation.setDeviceMetricsOverride", width=w, height=h, deviceScaleFactor=3,
                 mobile=True, screenOrientation={"type": orientation, "angle": angle})


def open_phone(url):
    browser = cdp.Browser("about:blank", width=900, height=900)
    phone(browser, UPRIGHT)
    browser.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    browser.send("Page.navigate", url=url)
    return browser


class Fingers:
    """Touches as a touch screen reports them: every event lists the fingers still down."""

    def __init__(self, browser):
        self.browser = browser
        self.down = {}

    def _send(self, kind):
        points = [{"x": x, "y": y, "id": n, "radiusX": 6, "radiusY": 6, "force": 1}
                  for n, (x, y) in self.down.items()]
        self.browser.send("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def put(self, n, x, y):
        self.down[n] = (x, y)
        self._send("touchStart")

    def lift(self, n):
        del self.down[n]
        self._send("touchEnd")

    def drag(self, n, dx, dy, steps):
        """Moves finger n by (dx, dy) CSS pixels each step, 60 steps a second."""
        for _ in range(steps):
            x, y = self.down[n]
            self.down[n] = (x + dx, y + dy)
            self._send("touchMove")
            time.sleep(MOVE_S)

    def tap(self, x, y, n=9, hold_s=TAP_S):
        self.put(n, x, y)
        time.sleep(hold_s)
        self.lift(n)


def rect(browser, selector):
    return browser.eval("(() => { const r = document.querySelector(%s).getBoundingClientRect(); "
                        "return {x: r.x, y: r.y, w: r.width, h: r.height}; })()" %
                        json.dumps(selector))


def centre(r):
    return r["x"] + r["w"] / 2, r["y"] + r["h"] / 2


def control(browser, name):
    shown = [c for c in browser.eval("zephraxonTouch.controls()")
             if c["name"] == name and c["w"] > 0]
    if not shown:
        last = trace_lines(browser)[-1]
        raise RuntimeError("no %s button shown (%s; frame %d, heliLost %d)" % (
            name, browser.eval("zephraxonTouch.state()"), last["frame"], last["heliLost"]))
    return centre(shown[0])


def viewport(browser):
    return browser.eval("({x: scrollX, y: scrollY, top: document.scrollingElement.scrollTop, "
                        "scale: visualViewport.scale, w: innerWidth, h: innerHeight})")


def since(browser, count):
    return trace_lines(browser)[count:]


def fly_on(fingers, browser):
    """Should the helicopter have been lost meanwhile (the game's menu comes up by itself), the
    menu's Play on button flies on."""
    if browser.eval("zephraxonTouch.state()") == "flight" and \
            not trace_lines(browser)[-1]["heliLost"]:
        return
    browser.wait_for("zephraxonTouch.state() === 'menu'", timeout=20)
    time.sleep(0.2)
    x, y = control(browser, "playOn")
    fingers.tap(x, y)
    browser.wait_for("zephraxon.captureWanted()", timeout=10)
    time.sleep(0.3)


def given_by(fingers, browser, name, given, hold_s=0.4):
    """Holds a button in flight until it gave what it gives (a second try when the helicopter
    was lost meanwhile)."""
    for _ in range(2):
        fly_on(fingers, browser)
        lines = press(fingers, browser, name, hold_s)
        if lines and given(lines):
            return True
    return False


def press(fingers, browser, name, hold_s=0.4):
    """Holds a button with a thumb; returns the trace lines written meanwhile."""
    before = len(trace_lines(browser))
    x, y = control(browser, name)
    fingers.put(5, x, y)
    time.sleep(hold_s)
    fingers.lift(5)
    time.sleep(0.25)
    return since(browser, before)


def layout_ok(browser, upright, inset_h=0):
    """The picture 4:3 and inside the screen; the pads beside it (below it upright), not over;
    `inset_h`: the safe areas' height at the top and bottom together."""
    c = rect(browser, "#screen")
    v = viewport(browser)
    left, right = rect(browser, ".zx-pad-left"), rect(browser, ".zx-pad-right")
    inside = c["x"] >= -0.5 and c["y"] >= -0.5 and c["x"] + c["w"] <= v["w"] + 0.5 and \
        c["y"] + c["h"] <= v["h"] + 0.5
    ratio = abs(c["w"] * 3 - c["h"] * 4) <= 4
    if upright:
        beside = left["y"] >= c["y"] + c["h"] - 0.5 and right["y"] >= c["y"] + c["h"] - 0.5
        full = c["w"] >= v["w"] - 1
    else:
        beside = left["x"] + left["w"] <= c["x"] + 0.5 and right["x"] >= c["x"] + c["w"] - 0.5
        full = c["h"] >= v["h"] - inset_h - 1
    return inside and ratio and beside and full, "canvas %s, viewport %s, pads %s %s" % (
        c, v, left, right)


def play_by_touch(checks, url, shots_dir):
    browser = open_phone(url + "?test")
    try:
        browser.wait_for("window.zephraxon && zephraxon.ready", timeout=60)
        fingers = Fingers(browser)
        browser.eval("zephraxon.play(['--trace', '/out/play.jsonl'])")
        browser.wait_for("zephraxon.waiting() === 1", timeout=60)
        time.sleep(0.3)
        at_start = viewport(browser)
        browser.eval("window.zxMenus = [0, 0]; document.addEventListener('contextmenu', "
                     "(e) => { ++zxMenus[e.defaultPrevented ? 0 : 1]; })")
        checks.check("touch: a phone's page shows the touch layout", browser.eval(
            "zephraxonTouch.active() && document.body.classList.contains('zx-upright')"))
        # A tap on the picture passes the title (it is the click; the first tap starts the sound).
        cx, cy = centre(rect(browser, "#screen"))
        fingers.tap(cx, cy)
        checks.check("touch: a tap passes the title",
                     browser.wait_for("zephraxon.captureWanted()", timeout=20))
        checks.check("touch: no pointer lock is asked of a finger (hint %r)" % browser.eval(
            "document.getElementById('hint').textContent"),
            browser.eval("!zephraxon.locked() && document.getElementById('hint').hidden"))
        time.sleep(1.0)
        app = browser.eval("({full: document.fullscreenElement !== null, awake: "
                           "zephraxonTouch.wakeLocked(), sound: zephraxon.stats.samplesPlayed})")
        checks.check("touch: the first tap started the sound and went fullscreen; the screen is "
                     "kept awake while flying (%s)" % app,
                     app["full"] and app["awake"] and app["sound"] > 0)

        # A drag on the picture steers: right and down, then left and up.
        def position():
            line = trace_lines(browser)[-1]
            return line["mouseX"], line["mouseY"]
        x0, y0 = position()
        fingers.put(1, cx, cy)
        fingers.drag(1, 3, 2, 20)
        time.sleep(0.2)
        x1, y1 = position()
        fingers.drag(1, -3, -2, 30)
        time.sleep(0.2)
        x2, y2 = position()
        fingers.lift(1)
        checks.check("touch: a drag steers both ways on both axes (x %d -> %d -> %d, y %d -> %d "
                     "-> %d)" % (x0, x1, x2, y0, y1, y2), x1 > x0 and y1 > y0 and x2 < x1 and
                     y2 < y1)
        # Put down again far away and held still: the helicopter stays where it was.
        fingers.put(1, cx - 120, cy + 60)
        time.sleep(0.3)
        x3, y3 = position()
        fingers.lift(1)
        checks.check("touch: a finger put down again does not jump (%d,%d -> %d,%d)" % (
            x2, y2, x3, y3), (x3, y3) == (x2, y2))

        # Two thumbs: one steers, the other holds the gun.
        def steer_and_fire(lines):
            return any(line["gunFiring"] for line in lines) and \
                lines[-1]["mouseX"] > lines[0]["mouseX"]
        fired = False
        for _ in range(2):
            fly_on(fingers, browser)
            before = len(trace_lines(browser))
            gx, gy = control(browser, "gun")
            fingers.put(1, cx, cy)
            fingers.put(2, gx, gy)
            fingers.drag(1, 2, 1, 24)
            if not fired:
                browser.screenshot(os.path.join(shots_dir, "touch-upright-flight.png"))
            fingers.lift(2)
            fingers.lift(1)
            time.sleep(0.2)
            fired = steer_and_fire(since(browser, before))
            if fired:
                break
        checks.check("touch: steering with one thumb while the other holds the gun fires it",
                     fired)

        # Each button gives its weapon or command.
        gives = [
            ("climb", lambda ls: any(line["mouseButtons"] == 1 for line in ls)),
            ("descend", lambda ls: any(line["mouseButtons"] == 2 for line in ls)),
            ("rockets", lambda ls: any(line["enterKey"] for line in ls)),
            ("bomb", lambda ls: any(line["spaceKey"] for line in ls)),
            ("missile", lambda ls: any(line["missileLive"] for line in ls) or
             len({line["missileStep"] for line in ls}) > 1),
        ]
        for name, given in gives:
            checks.check("touch: the %s button gives its weapon (trace)" % name,
                         given_by(fingers, browser, name, given))
        fly_on(fingers, browser)
        waits = browser.eval("zephraxon.waiting()")
        press(fingers, browser, "help", 0.1)
        shown = browser.wait_for("zephraxon.waiting() === %d" % (waits + 1), timeout=10)
        time.sleep(0.3)
        fingers.tap(cx, cy)
        back = browser.wait_for("zephraxon.captureWanted()", timeout=10)
        checks.check("touch: the help button shows the help picture, a tap goes on",
                     shown and back)

        def to_menu():
            fly_on(fingers, browser)
            n = browser.eval("zephraxon.waiting()")
            press(fingers, browser, "menu", 0.1)
            return browser.wait_for("zephraxon.waiting() === %d && zephraxonTouch.state() === "
                                    "'menu'" % (n + 1), timeout=10)

        checks.check("touch: the menu button opens the menu, with its buttons", to_menu())
        time.sleep(0.3)
        browser.screenshot(os.path.join(shots_dir, "touch-upright-menu.png"))
        ok, detail = layout_ok(browser, True)
        checks.check("touch: upright, the picture across the top, the controls below", ok, detail)
        sound = trace_lines(browser)[-1]["soundOn"]
        press(fingers, browser, "sound", 0.1)
        browser.wait_for("zephraxon.captureWanted()", timeout=10)
        time.sleep(0.4)
        checks.check("touch: Sound at the menu is S (the sound switched, the flight goes on)",
                     trace_lines(browser)[-1]["soundOn"] != sound)

        # Turned sideways in flight: the flight goes on, the picture inside the screen.
        frame = trace_lines(browser)[-1]["frame"]
        phone(browser, SIDEWAYS)
        time.sleep(0.8)
        ok, detail = layout_ok(browser, False)
        flying = browser.eval("zephraxon.captureWanted()") and \
            trace_lines(browser)[-1]["frame"] > frame + 10
        checks.check("touch: turned sideways in flight, the flight goes on", flying)
        checks.check("touch: sideways, the picture in the middle, the controls left and right",
                     ok, detail)
        browser.screenshot(os.path.join(shots_dir, "touch-sideways-flight.png"))
        # A notch on the left and a bar at the bottom (the safe areas, as env(safe-area-inset-*)
        # gives them): the picture and the controls keep out of them.
        browser.eval("document.querySelector('.zx-safe-probe').style.padding = '0 0 21px 47px';"
                     "zephraxonTouch.layout()")
        time.sleep(0.3)
        ok, detail = layout_ok(browser, False, 21)
        c, pad = rect(browser, "#screen"), rect(browser, ".zx-pad-left")
        checks.check("touch: sideways with a notch, everything inside the safe area", ok and
                     pad["x"] >= 47 and c["y"] + c["h"] <= 390 - 21 + 0.5, detail)
        browser.eval("document.querySelector('.zx-safe-probe').style.padding = '';"
                     "zephraxonTouch.layout()")
        cx, cy = centre(rect(browser, "#screen"))
        x0, _ = position()
        fingers.put(1, cx, cy)
        fingers.drag(1, 4, 0, 15)
        fingers.lift(1)
        time.sleep(0.2)
        checks.check("touch: sideways, a drag still steers", position()[0] > x0)

        checks.check("touch: sideways, the menu button opens the menu", to_menu())
        time.sleep(0.3)
        browser.screenshot(os.path.join(shots_dir, "touch-sideways-menu.png"))
        press(fingers, browser, "playOn", 0.1)
        checks.check("touch: Play on at the menu is P (the flight goes on)",
                     browser.wait_for("zephraxon.captureWanted()", timeout=10))
        time.sleep(0.3)
        to_menu()
        n = browser.eval("zephraxon.waiting()")
        press(fingers, browser, "keys", 0.1)
        shown = browser.wait_for("zephraxon.waiting() === %d && zephraxonTouch.state() === "
                                 "'wait'" % (n + 1), timeout=10)
        time.sleep(0.3)
        fingers.tap(cx, cy)
        checks.check("touch: Keys at the menu is H (the help picture; a tap goes on)",
                     shown and browser.wait_for("zephraxon.captureWanted()", timeout=10))
        time.sleep(0.3)
        to_menu()
        press(fingers, browser, "quit", 0.1)
        checks.check("touch: Quit at the menu is Q (the text screen)",
                     browser.wait_for("zephraxon.shownWidth() === 640", timeout=10))
        time.sleep(0.3)
        fingers.tap(cx, cy)
        checks.check("touch: a tap at the text screen ends the program",
                     browser.wait_for("!zephraxon.running() && zephraxon.stats.exitCode === 0",
                                      timeout=10))
        time.sleep(0.2)
        fingers.tap(cx, cy)
        checks.check("touch: a tap at the end starts the game again",
                     browser.wait_for("zephraxon.stats.runs === 2 && zephraxon.running() && "
                                      "zephraxon.waiting() === 1", timeout=60))

        # A pinch, a double tap and a long press: nothing zooms, scrolls or opens a menu.
        fingers.put(1, cx - 20, cy)
        fingers.put(2, cx + 20, cy)
        for _ in range(20):
            (x1_, y1_), (x2_, y2_) = fingers.down[1], fingers.down[2]
            fingers.down[1] = (x1_ - 4, y1_ - 2)
            fingers.down[2] = (x2_ + 4, y2_ + 2)
            fingers._send("touchMove")
            time.sleep(MOVE_S)
        fingers.lift(2)
        fingers.lift(1)
        px, py = control(browser, "gun") if browser.eval("zephraxon.captureWanted()") else (cx, cy)
        fingers.tap(px, py, hold_s=0.08)
        time.sleep(0.1)
        fingers.tap(px, py, hold_s=0.08)
        fingers.tap(cx, cy + 40, hold_s=1.2)
        fingers.put(1, cx, cy)
        fingers.drag(1, 0, -8, 20)  # a swipe that would scroll a page
        fingers.lift(1)
        time.sleep(0.3)
        phone(browser, UPRIGHT)
        time.sleep(0.3)
        at_end = viewport(browser)
        checks.check("touch: nothing scrolled or zoomed under the gestures (%s -> %s)" % (
            at_start, at_end), all(at_start[k] == at_end[k] for k in ("x", "y", "top", "scale")))
        # The page keeps the menu a long press opens (headless Chromium opens none for an
        # emulated long touch: the right button, which opens the same menu, shows it is kept).
        lx, ly = centre(rect(browser, ".zx-pad-left"))
        browser.mouse("mousePressed", lx, ly, "right", 2, 1)
        time.sleep(0.1)
        browser.mouse("mouseReleased", lx, ly, "right", 0, 1)
        time.sleep(0.1)
        menus = browser.eval("zxMenus")
        checks.check("touch: the page opens no context menu over the game (%d kept, %d let "
                     "through)" % tuple(menus), menus[0] >= 1 and menus[1] == 0)
        fingers.tap(5, 5)

        # A keyboard used: the on-screen controls hide; the next touch brings them back.
        browser.tap("Space")
        hidden = browser.eval("!zephraxonTouch.active()")
        fingers.tap(5, 5)
        checks.check("touch: a key hides the on-screen controls, a touch brings them back",
                     hidden and browser.eval("zephraxonTouch.active()"))
        browser.mouse("mouseMoved", 100, 100)
        hidden = browser.eval("!zephraxonTouch.active() && !document.body.classList.contains("
                              "'zx-touch')")
        fingers.tap(5, 5)
        checks.check("touch: a mouse hides them, a touch brings them back",
                     hidden and browser.eval("zephraxonTouch.active()"))
        plug_in_pad(browser, announce=False)
        time.sleep(0.2)
        browser.eval("zxPad.buttons[3] = {pressed: true, value: 1}")
        hidden = browser.wait_for("!zephraxonTouch.active()", timeout=5)
        browser.eval("zxPad.buttons[3] = {pressed: false, value: 0}")
        time.sleep(0.2)
        browser.eval("zxPad.axes[1] = 0.02")  # a resting stick's noise is no use of the pad
        fingers.tap(5, 5)
        time.sleep(0.2)
        checks.check("touch: a gamepad hides them, a touch brings them back",
                     hidden and browser.eval("zephraxonTouch.active()"))
        page_clean(checks, "touch run", browser)
    except Exception:
        browser.screenshot(os.path.join(shots_dir, "touch-failure.png"))
        raise
    finally:
        browser.close()


def page_on_a_phone(checks, url, shots_dir):
    """The page opened on a phone as a player opens it: the start screen says how to play by
    touch and asks for a tap; the tap starts the game with its sound, a tap passes the title."""
    browser = open_phone(url)
    try:
        line = browser.wait_for("(() => { const t = document.getElementById('start-line')"
                                ".textContent; return t.startsWith('Tap') && t; })()", timeout=60)
        time.sleep(0.3)
        start = browser.eval("document.getElementById('start').innerText")
        browser.screenshot(os.path.join(shots_dir, "touch-start.png"))
        checks.check("touch: the start screen says how to play by touch (%r)" % line,
                     "Drag a finger" in start and "mouse" not in start.lower())
        fingers = Fingers(browser)
        fingers.tap(*centre(rect(browser, "#stage")))
        browser.wait_for("zephraxon.waiting() === 1", timeout=60)
        time.sleep(0.3)
        fingers.tap(*centre(rect(browser, "#screen")))
        checks.check("touch: a tap starts the game with its sound, a tap passes the title",
                     browser.wait_for("zephraxon.captureWanted() && document.getElementById("
                                      "'hint').hidden && zephraxon.stats.samplesPlayed > 0",
                                      timeout=20))
        page_clean(checks, "touch page load", browser)
        # The helicopter's picture taken away in flight: the game stops on its text screen
        # ("Cannot find a file"), which waits for a key only; a tap goes on there too.
        browser.eval("(() => { const n = Module.FS.readdir('/data').find("
                     "(f) => f.toLowerCase() === 'cop1.vcx'); Module.FS.unlink('/data/' + n); })()")
        try:
            stopped = browser.wait_for("zephraxon.shownWidth() === 640 && "
                                       "zephraxon.waiting() === 2", timeout=20)
        except TimeoutError:
            stopped = False
        time.sleep(0.3)
        said = browser.eval("document.querySelector('.zx-note') ? "
                            "document.querySelector('.zx-note').textContent : ''")
        fingers.tap(*centre(rect(browser, "#screen")))
        checks.check("touch: the stop for a missing file says %r, and a tap ends the program" % said,
                     stopped and said == "Tap to go on" and browser.wait_for(
                         "!zephraxon.running() && zephraxon.stats.exitCode === 1", timeout=10))
        # The same tap, lifted, does not start the game again.
        time.sleep(1)
        checks.check("touch: the tap that ended the program does not start it again (%d runs)" %
                     browser.eval("zephraxon.stats.runs"),
                     not browser.eval("zephraxon.running()") and
                     browser.eval("zephraxon.stats.runs") == 1)
    finally:
        browser.close()


def scripted_on_a_phone(checks, url, build):
    """The page on a phone-sized screen runs the game as the native build does."""
    script = os.path.join(HERE, "scripted_run.script")
    shots = [("60", "flight.png"), ("wait:2", "menu.png")]
    browser = open_phone(url + "?test")
    try:
        browser.wait_for("window.zephraxon && zephraxon.ready", timeout=60)
        with tempfile.TemporaryDirectory() as out:
            code, _ = native_run(build, script, out, shots)
            web_code = page_run(browser, script, shots)
            same = web_code == code
            for name in ("trace.jsonl", "sound.wav"):
                same = same and read(os.path.join(out, name)) == page_output(browser, name)
            for _, shot in shots:
                same = same and read_pixels(read(os.path.join(out, shot))) == read_pixels(
                    page_output(browser, shot))
            checks.check("touch: a scripted run on a phone gives the native trace, WAV and "
                         "screenshots", same)
    finally:
        browser.close()


def parts(checks, url, site, build, shots_dir):
    return [
        ("the page on a phone", lambda: page_on_a_phone(checks, url, shots_dir)),
        ("the scripted run on a phone", lambda: scripted_on_a_phone(checks, url, build)),
        ("the play by touch", lambda: play_by_touch(checks, url, shots_dir)),
    ]


if __name__ == "__main__":
    sys.exit(run_tests("touch", parts))
