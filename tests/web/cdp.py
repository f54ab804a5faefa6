"""A headless Chromium driven through the DevTools protocol over a pipe, and the page of the
WebAssembly build served from 127.0.0.1: just what the browser tests and the first-paint
benchmark need. Every wait is bounded.

Chromium(site_dir) starts the browser with a fresh profile and a server for site_dir;
new_page(query) opens the page in a new tab and returns a Page to click, type and evaluate in."""
import functools
import http.server
import json
import os
import select
import shutil
import subprocess
import tempfile
import threading
import time

class Timeout(Exception):
    pass


def chromium_path():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    raise SystemExit("no chromium on PATH; install the Debian package chromium")


class Server:
    """The build's web folder over HTTP on 127.0.0.1, on a free port."""

    def __init__(self, site_dir):
        handler = functools.partial(QuietHandler, directory=site_dir)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = f"http://127.0.0.1:{self.httpd.server_address[1]}/"
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def log_message(self, *args):
        pass


class Chromium:
    def __init__(self, site_dir):
        self.server = Server(site_dir)
        self.profile = tempfile.mkdtemp(prefix="orva-chromium-")
        args = [chromium_path(), "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--disable-dev-shm-usage", f"--user-data-dir={self.profile}",
                "--remote-debugging-pipe",
                "--window-size=800,600", "about:blank"]
        # Chromium will not start as root with its sandbox on; as any other user it keeps it.
        # The tests run either way.
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        # The browser reads commands on its fd 3 and writes answers on fd 4.
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()
        keep = [os.dup(fd) for fd in (to_browser_r, from_browser_w)]

        def place_fds():
            os.dup2(keep[0], 3)
            os.dup2(keep[1], 4)

        self.process = subprocess.Popen(args, pass_fds=(3, 4, *keep), preexec_fn=place_fds,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for fd in (to_browser_r, from_browser_w, *keep):
            os.close(fd)
        self.buffer = b""
        self.next_id = 0
        self.events = []

    def close(self):
        try:
            self.send("Browser.close", timeout=5)
        except Exception:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.to_browser)
        os.close(self.from_browser)
        self.server.stop()
        shutil.rmtree(self.profile, ignore_errors=True)

    def _read_message(self, deadline):
        while b"\0" not in self.buffer:
            if time.monotonic() > deadline:
                raise Timeout("the browser did not answer")
            ready, _, _ = select.select([self.from_browser], [], [], 0.5)
            if ready:
                chunk = os.read(self.from_browser, 1 << 16)
                if not chunk:
                    raise Timeout("the browser ended")
                self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def send(self, method, params=None, session=None, timeout=30):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            answer = self._read_message(deadline)
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    raise RuntimeError(f"{method}: {answer['error']}")
                return answer.get("result", {})
            self.events.append(answer)

    def wait_event(self, method, session, timeout=20):
        """The parameters of the first event of method in session, waiting for it."""
        deadline = time.monotonic() + timeout
        while True:
            for i, event in enumerate(self.events):
                if event.get("method") == method and event.get("sessionId") == session:
                    del self.events[i]
                    return event.get("params", {})
            self.events.append(self._read_message(deadline))

    def new_page(self, query="?scale=1", before_load=None):
        target = self.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        page = Page(self, target, session)
        self.last_page = page
        page.call("Page.enable")
        page.call("Runtime.enable")
        page.call("Emulation.setFocusEmulationEnabled", {"enabled": True})
        if before_load:
            page.call("Page.addScriptToEvaluateOnNewDocument", {"source": before_load})
        page.call("Page.navigate", {"url": self.server.url + "index.html" + query})
        return page


class Page:
    def __init__(self, browser, target, session):
        self.browser, self.target, self.session = browser, target, session

    def call(self, method, params=None):
        return self.browser.send(method, params, self.session)

    def eval(self, expression):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True})
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def wait_for(self, expression, timeout=20):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            value = self.eval(expression)
            if value:
                return value
            time.sleep(0.05)
        raise Timeout(f"never true: {expression}")

    def wait_running(self):
        """Until the program runs and has drawn the desktop."""
        self.wait_for("typeof page !== 'undefined' && page.running && "
                      "!document.getElementById('bar').hidden")
        time.sleep(1.2)

    def _page_xy(self, x, y):
        r = self.eval("(function(){var c=document.getElementById('screen'),"
                      "r=c.getBoundingClientRect();"
                      "return [r.left, r.top, r.width, r.height, c.width, c.height];})()")
        return r[0] + (x + 0.5) * r[2] / r[4], r[1] + (y + 0.5) * r[3] / r[5]

    def mouse(self, kind, x, y, clicks=1):
        px, py = self._page_xy(x, y)
        params = {"type": kind, "x": px, "y": py, "button": "left", "clickCount": clicks}
        if kind == "mouseMoved":
            params["button"] = "none"
        self.call("Input.dispatchMouseEvent", params)

    def click(self, x, y, pause=0.3):
        self.mouse("mouseMoved", x, y)
        self.mouse("mousePressed", x, y)
        self.mouse("mouseReleased", x, y)
        time.sleep(pause)

    def type(self, text, pause=0.2):
        self.call("Input.insertText", {"text": text})
        time.sleep(pause)

    def key(self, name, code, pause=0.2):
        for kind in ("rawKeyDown", "keyUp"):
            self.call("Input.dispatchKeyEvent", {"type": kind, "key": name, "code": name,
                                                 "windowsVirtualKeyCode": code})
        time.sleep(pause)

    def file(self, path):
        """A file of the drive as the program sees it, or None."""
        return self.eval(f"(function(){{try{{return Array.from(Module.FS.readFile('{path}'));}}"
                         f"catch(e){{return null;}}}})()")

    def accept_dialog(self):
        """Answers OK to the confirm() the page shows next."""
        self.browser.wait_event("Page.javascriptDialogOpening", self.session)
        self.call("Page.handleJavaScriptDialog", {"accept": True})

    def close(self):
        self.browser.send("Target.closeTarget", {"targetId": self.target})
