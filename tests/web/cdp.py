"""A small client of Chromium's DevTools protocol for the browser tests: starts Debian's
chromium headless on a page, sends commands, collects the console and the page's errors, and
dispatches real input events (keys, mouse) to the page."""

import json
import os
import shutil
import subprocess
import tempfile
import threading
import time
import urllib.request

import websocket  # Debian: python3-websocket


def find_chromium():
    path = os.environ.get("ZX_CHROMIUM") or shutil.which("chromium") or shutil.which(
        "chromium-browser")
    if not path:
        raise RuntimeError("chromium not found (install Debian's chromium or set ZX_CHROMIUM)")
    return path


class Browser:
    def __init__(self, url, width=1024, height=800, extra_flags=(), setup=()):
        """Opens `url` in a new headless browser; `setup` are (method, params) commands sent
        before the page is navigated to (to turn scripts off, say)."""
        self.profile = tempfile.mkdtemp(prefix="zx-chromium-")
        flags = [
            "--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--disable-default-apps", "--disable-extensions", "--mute-audio",
            "--autoplay-policy=no-user-gesture-required",
            "--user-data-dir=" + self.profile, "--remote-debugging-port=0",
            "--window-size=%d,%d" % (width, height),
        ]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.append("--no-sandbox")
        self.proc = subprocess.Popen([find_chromium(), *flags, *extra_flags, "about:blank"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port = self._wait_port()
        target = None
        deadline = time.time() + 20
        while time.time() < deadline and target is None:
            with urllib.request.urlopen("http://127.0.0.1:%d/json/list" % port) as r:
                pages = [t for t in json.load(r) if t.get("type") == "page"]
            target = pages[0] if pages else None
            if target is None:
                time.sleep(0.1)
        self.ws = websocket.create_connection(target["webSocketDebuggerUrl"], timeout=60,
                                              suppress_origin=True)
        self.next_id = 0
        self.lock = threading.Lock()
        self.console = []     # (level, text)
        self.exceptions = []  # texts
        self.events = []
        self.send("Runtime.enable")
        self.send("Log.enable")
        self.send("Page.enable")
        # A headless browser has no window with the system's focus: the page is told it has it,
        # as a page in front has.
        self.send("Emulation.setFocusEmulationEnabled", enabled=True)
        for method, params in setup:
            self.send(method, **params)
        self.target = target["id"]
        self.started = time.time()
        self.send("Page.navigate", url=url)

    def _wait_port(self):
        path = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.time() + 30
        while time.time() < deadline:
            if os.path.exists(path):
                with open(path) as f:
                    first = f.readline().strip()
                if first:
                    return int(first)
            if self.proc.poll() is not None:
                raise RuntimeError("chromium ended at once")
            time.sleep(0.05)
        raise RuntimeError("chromium gave no DevTools port")

    def _note(self, msg):
        method = msg.get("method")
        params = msg.get("params", {})
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in params["args"])
            self.console.append((params["type"], text))
        elif method == "Runtime.exceptionThrown":
            d = params["exceptionDetails"]
            self.exceptions.append(d.get("exception", {}).get("description", d.get("text")))
        elif method == "Log.entryAdded":
            e = params["entry"]
            self.console.append((e["level"], e.get("text", "")))
        else:
            self.events.append(msg)

    def send(self, method, **params):
        with self.lock:
            self.next_id += 1
            my_id = self.next_id
            self.ws.send(json.dumps({"id": my_id, "method": method, "params": params}))
            while True:
                msg = json.loads(self.ws.recv())
                if msg.get("id") == my_id:
                    if "error" in msg:
                        raise RuntimeError("%s: %s" % (method, msg["error"]))
                    return msg.get("result", {})
                self._note(msg)

    def eval(self, expression, await_promise=False):
        r = self.send("Runtime.evaluate", expression=expression, returnByValue=True,
                      awaitPromise=await_promise, userGesture=True)
        if "exceptionDetails" in r:
            raise RuntimeError("page: %s" % r["exceptionDetails"])
        return r["result"].get("value")

    def wait_for(self, expression, timeout=60, interval=0.05):
        deadline = time.time() + timeout
        while time.time() < deadline:
            # Before the page has loaded its names are not there yet; while it loads anew (a
            # reload, a navigation) the browser answers that the page went away.
            try:
                v = self.eval("(async () => { try { return await (%s); } catch (e) { return "
                              "false; } })()" % expression, await_promise=True)
            except RuntimeError as e:
                if "navigated or closed" not in str(e):
                    raise
                v = False
            if v:
                return v
            time.sleep(interval)
        raise TimeoutError("waited %ss for %s" % (timeout, expression))

    def navigate(self, url):
        self.send("Page.navigate", url=url)

    def open_tab(self):
        """Another tab in front of the page's: the page loses the focus and is hidden, as when
        the player switches tabs. Its target id."""
        self.send("Emulation.setFocusEmulationEnabled", enabled=False)
        return self.send("Target.createTarget", url="about:blank")["targetId"]

    def close_tab(self, target):
        """Closes the other tab: the page's is in front again, with the focus."""
        self.send("Target.closeTarget", targetId=target)
        self.send("Target.activateTarget", targetId=self.target)
        self.send("Emulation.setFocusEmulationEnabled", enabled=True)

    def screenshot(self, path, clip=None):
        import base64
        params = {"format": "png"}
        if clip:
            params["clip"] = dict(clip, scale=1)
        data = self.send("Page.captureScreenshot", **params)["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    # --- real input events ---
    # Keys as a keyboard sends them: the physical key (code), the key it types, and both virtual
    # key codes (the browser keeps some keys for itself only when the native code is there).
    KEYS = {
        # code: (key, virtual key code, text)
        "Space": (" ", 32, " "), "Escape": ("Escape", 27, ""), "Enter": ("Enter", 13, "\r"),
        "KeyQ": ("q", 81, "q"), "KeyP": ("p", 80, "p"), "KeyH": ("h", 72, "h"),
        "KeyS": ("s", 83, "s"), "KeyD": ("d", 68, "d"), "KeyF": ("f", 70, "f"), "Numpad1": ("1", 97, "1"),
        "ArrowUp": ("ArrowUp", 38, ""), "ArrowLeft": ("ArrowLeft", 37, ""),
        "F1": ("F1", 112, ""), "F2": ("F2", 113, ""), "F3": ("F3", 114, ""), "F4": ("F4", 115, ""),
        "F5": ("F5", 116, ""), "Tab": ("Tab", 9, ""),
        "AltLeft": ("Alt", 18, ""), "ShiftLeft": ("Shift", 16, ""),
    }
    MODIFIERS = {"AltLeft": 1, "ControlLeft": 2, "ShiftLeft": 8}

    def key(self, code, down, modifiers=0):
        key, vk, text = self.KEYS[code]
        if modifiers & 1 and text:  # with Alt held a key types nothing
            text = ""
        params = {"type": ("keyDown" if text else "rawKeyDown") if down else "keyUp",
                  "code": code, "key": key, "windowsVirtualKeyCode": vk,
                  "nativeVirtualKeyCode": vk, "modifiers": modifiers}
        if down and text:
            params["text"] = text
            params["unmodifiedText"] = text
        self.send("Input.dispatchKeyEvent", **params)

    def tap(self, code, hold_s=0.1, modifiers=0):
        self.key(code, True, modifiers)
        time.sleep(hold_s)
        self.key(code, False, modifiers)

    def chord(self, held, code, hold_s=0.1):
        """A key pressed while a modifier is held, as a keyboard sends it: the modifier goes
        down, then the key, then both come up."""
        bit = self.MODIFIERS[held]
        self.key(held, True, bit)
        time.sleep(0.05)
        self.tap(code, hold_s, bit)
        time.sleep(0.05)
        self.key(held, False, 0)

    def click(self, x, y, button="left", hold_s=0.1):
        """A click of human length: pressed, held, let go."""
        bits = {"left": 1, "right": 2, "middle": 4}[button]
        self.mouse("mouseMoved", x, y)
        self.mouse("mousePressed", x, y, button, bits, 1)
        time.sleep(hold_s)
        self.mouse("mouseReleased", x, y, button, 0, 1)

    def mouse(self, kind, x, y, button="none", buttons=0, click_count=0):
        self.send("Input.dispatchMouseEvent", type=kind, x=x, y=y, button=button,
                  buttons=buttons, clickCount=click_count)

    # --- the page's game ---
    def start_flight(self, args=()):
        """Loads the game with `args`, passes the title with Space and waits for the flight."""
        self.wait_for("window.zephraxon && zephraxon.ready", timeout=60)
        self.eval("zephraxon.play(%s)" % json.dumps(list(args)))
        self.wait_for("zephraxon.waiting() === 1", timeout=60)
        self.tap("Space")
        self.wait_for("zephraxon.captureWanted()", timeout=20)

    def close(self):
        try:
            self.ws.close()
        except Exception:
            pass
        self.proc.terminate()
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        shutil.rmtree(self.profile, ignore_errors=True)
