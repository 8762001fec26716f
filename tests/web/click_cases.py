"""Clicks in the page as devices give them: a click of 0 ms (press and release in the same
moment, as a touchpad's tap-to-click or a quick finger sends it) and a tap on a touch screen
pass the title and end a picture's wait; a mouse button held while the player switches to
another tab is up when the player comes back, also after the click that locks the pointer again.
Run by browser_test.py."""

import base64
import json
import time

import cdp

def centre(browser):
    r = browser.eval("(() => { const r = document.getElementById('screen')"
                     ".getBoundingClientRect(); return {x: r.x + r.width / 2, "
                     "y: r.y + r.height / 2}; })()")
    return r["x"], r["y"]


def send_together(browser, commands):
    """Sends the commands one right after the other, before any answer: the browser gets them in
    the same moment, as a device's press and release of 0 ms."""
    with browser.lock:
        ids = []
        for method, params in commands:
            browser.next_id += 1
            ids.append(browser.next_id)
            browser.ws.send(json.dumps({"id": browser.next_id, "method": method,
                                        "params": params}))
        waiting = set(ids)
        while waiting:
            msg = json.loads(browser.ws.recv())
            if msg.get("id") in waiting:
                if "error" in msg:
                    raise RuntimeError("%s" % msg["error"])
                waiting.discard(msg["id"])
            else:
                browser._note(msg)


def click(browser, button="left", held_s=0.0):
    x, y = centre(browser)
    bits = {"left": 1, "right": 2}[button]
    press = {"type": "mousePressed", "x": x, "y": y, "button": button, "buttons": bits,
             "clickCount": 1}
    release = dict(press, type="mouseReleased", buttons=0)
    if not held_s:
        send_together(browser, [("Input.dispatchMouseEvent", press),
                                ("Input.dispatchMouseEvent", release)])
        return
    browser.send("Input.dispatchMouseEvent", **press)
    time.sleep(held_s)
    browser.send("Input.dispatchMouseEvent", **release)


def tap(browser):
    x, y = centre(browser)
    send_together(browser, [
        ("Input.dispatchTouchEvent", {"type": "touchStart",
                                      "touchPoints": [{"x": x, "y": y, "id": 1}]}),
        ("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})])


def trace_tail(browser, lines):
    path = browser.eval("(() => { const n = Module.FS.readdir('/out').find((f) => "
                        "f.startsWith('.clicks.jsonl.')); return n ? '/out/' + n : ''; })()")
    if not path:
        return []
    text = base64.b64decode(browser.eval("zephraxon.readFile(%s)" % json.dumps(path))).decode()
    return [json.loads(line) for line in text.split("\n")[:-1][-lines:] if line]


def until(browser, expression, timeout):
    try:
        return bool(browser.wait_for(expression, timeout=timeout))
    except TimeoutError:
        return False


def run(checks, url):
    clicks(checks, url)
    tap_at_the_title(checks, url)


def play_to_the_title(browser, args, touches=False):
    """Starts the game in the page, in front and with the focus as a player's tab (a touch
    screen's with `touches`), and waits until the title waits."""
    browser.wait_for("window.zephraxon && zephraxon.ready", timeout=60)
    browser.send("Page.bringToFront")
    if touches:
        browser.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
    browser.eval("zephraxon.play(%s)" % json.dumps(args))
    browser.wait_for("zephraxon.waiting() === 1", timeout=60)
    time.sleep(0.3)


def tap_at_the_title(checks, url):
    browser = cdp.Browser(url + "?test")
    try:
        play_to_the_title(browser, [], touches=True)
        tap(browser)
        checks.check("clicks: a tap passes the title",
                     until(browser, "zephraxon.captureWanted()", 10))
    finally:
        browser.close()


def clicks(checks, url):
    browser = cdp.Browser(url + "?test")
    try:
        play_to_the_title(browser, ["--trace", "/out/clicks.jsonl"])
        click(browser)
        checks.check("clicks: a click of 0 ms passes the title",
                     until(browser, "zephraxon.captureWanted()", 10))
        if not browser.eval("zephraxon.captureWanted()"):  # each case on its own
            click(browser, "left", 0.1)
            until(browser, "zephraxon.captureWanted()", 10)

        # The help picture waits for a key or a click: quick clicks end it.
        ended = 0
        for n in range(2):
            time.sleep(0.3)
            waits = browser.eval("zephraxon.waiting()")
            browser.tap("F1")
            if not until(browser, "zephraxon.waiting() === %d && !zephraxon.captureWanted()" %
                         (waits + 1), 10):
                break
            time.sleep(0.3)
            click(browser)
            if until(browser, "zephraxon.captureWanted()", 5):
                ended += 1
            else:
                click(browser, "left", 0.1)
                until(browser, "zephraxon.captureWanted()", 5)
        checks.check("clicks: clicks of 0 ms end two help pictures (%d)" % ended, ended == 2)

        # A right button held into a tab switch: the page loses the focus, the release goes
        # elsewhere. Back in the tab, the click that locks the pointer again is not the game's,
        # and the right button is up.
        click(browser, "left", 0.1)
        locked = until(browser, "zephraxon.locked()", 10)
        x, y = centre(browser)
        browser.mouse("mousePressed", x, y, "right", 2, 1)
        time.sleep(0.5)
        held = any(line["mouseButtons"] & 2 for line in trace_tail(browser, 5))
        tab = browser.open_tab()
        away = until(browser, "document.hidden", 5)
        time.sleep(0.5)
        browser.close_tab(tab)
        until(browser, "!document.hidden", 5)
        time.sleep(0.3)
        # A page that paused while it was away plays on at a click of its own first.
        if browser.eval("zephraxon.paused && zephraxon.paused()"):
            click(browser, "left", 0.1)
            until(browser, "!zephraxon.paused()", 5)
            time.sleep(0.3)
        if not browser.eval("zephraxon.locked()"):
            click(browser, "left", 0.1)
        relocked = until(browser, "zephraxon.locked()", 10)
        time.sleep(0.7)
        after = [line["mouseButtons"] for line in trace_tail(browser, 5)]
        checks.check("clicks: a right button held across a tab switch is up after it (held %s, "
                     "locked %s, away %s, locked again %s, buttons read after: %s)" % (
                         held, locked, away, relocked, after),
                     held and away and relocked and after and not any(b & 2 for b in after))
    finally:
        browser.close()
