"""Headless Chromium driven through its remote debugging protocol, and a static server for a page.

Standard library only: a small WebSocket client (the protocol's transport), the browser process,
one page with its console, input and screenshots, and a quiet HTTP server on 127.0.0.1 that serves
a built folder with the MIME types a WebAssembly page needs.
"""

import base64
import functools
import http.server
import json
import os
import re
import shutil
import signal
import socket
import struct
import subprocess
import tempfile
import threading
import time
import urllib.request

CHROMIUM_NAMES = ("chromium-headless-shell", "chromium", "chromium-browser")


def find_chromium():
    """The Chromium to drive: $SOLITAIRE_CHROMIUM, else the first of Debian's names on PATH."""
    chosen = os.environ.get("SOLITAIRE_CHROMIUM")
    if chosen:
        return shutil.which(chosen)
    for name in CHROMIUM_NAMES:
        path = shutil.which(name)
        if path:
            return path
    return None


class BrowserError(RuntimeError):
    pass


class ProtocolError(BrowserError):
    """The browser answered a call with an error (for example no page context during a reload)."""


class WebSocket:
    """A client for text messages (RFC 6455), enough for the debugging protocol on localhost."""

    def __init__(self, url, timeout=30):
        m = re.match(r"ws://([^/:]+):(\d+)(/.*)", url)
        if not m:
            raise BrowserError(f"not a ws:// address: {url}")
        host, port, path = m.group(1), int(m.group(2)), m.group(3)
        self.sock = socket.create_connection((host, port), timeout=timeout)
        key = base64.b64encode(os.urandom(16)).decode()
        request = (f"GET {path} HTTP/1.1\r\nHost: {host}:{port}\r\nUpgrade: websocket\r\n"
                   f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n")
        self.sock.sendall(request.encode())
        head = b""
        while b"\r\n\r\n" not in head:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise BrowserError("the debugging socket closed during the handshake")
            head += chunk
        status, _, rest = head.partition(b"\r\n\r\n")
        self.buffer = bytearray(rest)
        self.partial = bytearray()
        if b" 101 " not in status.split(b"\r\n")[0]:
            raise BrowserError(f"no WebSocket upgrade: {status.decode(errors='replace')}")

    def send(self, text):
        payload = text.encode()
        n = len(payload)
        header = bytes([0x81])  # final fragment, text
        if n < 126:
            header += bytes([0x80 | n])
        elif n < 1 << 16:
            header += bytes([0x80 | 126]) + struct.pack(">H", n)
        else:
            header += bytes([0x80 | 127]) + struct.pack(">Q", n)
        mask = os.urandom(4)
        # Clients must mask; XOR as one big integer keeps it quick for long messages.
        repeated = (mask * (n // 4 + 1))[:n]
        masked = (int.from_bytes(payload, "big") ^ int.from_bytes(repeated, "big")).to_bytes(n, "big")
        self.sock.sendall(header + mask + masked)

    def _need(self, n, deadline):
        """Reads until the buffer holds `n` bytes; a timeout leaves what was read in the buffer."""
        while len(self.buffer) < n:
            left = deadline - time.monotonic()
            if left <= 0:
                raise socket.timeout()
            self.sock.settimeout(left)
            chunk = self.sock.recv(1 << 20)
            if not chunk:
                raise BrowserError("the debugging socket closed")
            self.buffer += chunk

    def receive(self, timeout):
        """The next text message, or None when none arrives within `timeout` seconds."""
        deadline = time.monotonic() + timeout
        try:
            while True:
                # A frame leaves the buffer only once it is whole, so a timeout never loses a byte.
                self._need(2, deadline)
                b0, b1 = self.buffer[0], self.buffer[1]
                n, at = b1 & 0x7F, 2
                if n == 126:
                    self._need(4, deadline)
                    n, at = struct.unpack_from(">H", self.buffer, 2)[0], 4
                elif n == 127:
                    self._need(10, deadline)
                    n, at = struct.unpack_from(">Q", self.buffer, 2)[0], 10
                mask = None
                if b1 & 0x80:
                    self._need(at + 4, deadline)
                    mask, at = bytes(self.buffer[at:at + 4]), at + 4
                self._need(at + n, deadline)
                data = bytes(self.buffer[at:at + n])
                del self.buffer[:at + n]
                if mask:
                    data = bytes(b ^ mask[i % 4] for i, b in enumerate(data))
                opcode = b0 & 0x0F
                if opcode == 8:
                    raise BrowserError("the browser closed the debugging connection")
                if opcode in (0, 1, 2):
                    self.partial += data
                    if b0 & 0x80:
                        message, self.partial = bytes(self.partial), bytearray()
                        return message.decode()
                # Pings and pongs carry nothing for us.
        except socket.timeout:
            return None

    def close(self):
        try:
            self.sock.close()
        except OSError:
            pass


class Page:
    """One browser tab: protocol calls, events, console lines, input and screenshots."""

    def __init__(self, ws):
        self.ws = ws
        self.next_id = 0
        self.console = []      # (seconds since the start, text), in arrival order
        self.exceptions = []   # uncaught page errors, as text
        self.loaded = 0        # load events seen
        self.started = time.monotonic()

    def _dispatch(self, message):
        method = message.get("method")
        params = message.get("params", {})
        if method == "Runtime.consoleAPICalled":
            parts = []
            for arg in params.get("args", []):
                parts.append(str(arg.get("value", arg.get("description", ""))))
            self.console.append((time.monotonic() - self.started, " ".join(parts)))
        elif method == "Runtime.exceptionThrown":
            details = params.get("exceptionDetails", {})
            text = details.get("exception", {}).get("description") or details.get("text", "")
            self.exceptions.append(text)
        elif method == "Page.loadEventFired":
            self.loaded += 1

    def pump(self, seconds):
        """Handles events for `seconds`."""
        end = time.monotonic() + seconds
        while True:
            left = end - time.monotonic()
            if left <= 0:
                return
            text = self.ws.receive(left)
            if text is not None:
                self._dispatch(json.loads(text))

    def call(self, method, params=None, timeout=60):
        self.next_id += 1
        wanted = self.next_id
        self.ws.send(json.dumps({"id": wanted, "method": method, "params": params or {}}))
        end = time.monotonic() + timeout
        while True:
            left = end - time.monotonic()
            text = self.ws.receive(left) if left > 0 else None
            if text is None:
                raise BrowserError(f"{method}: no answer within {timeout} s")
            message = json.loads(text)
            if message.get("id") == wanted:
                if "error" in message:
                    raise ProtocolError(f"{method}: {message['error'].get('message')}")
                return message.get("result", {})
            self._dispatch(message)

    def evaluate(self, expression, timeout=30):
        """The value of a JavaScript expression (JSON-able), or None when it threw."""
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True}, timeout)
        if "exceptionDetails" in result:
            return None
        return result.get("result", {}).get("value")

    def wait_until(self, expression, timeout, poll=0.1):
        """Polls a JavaScript expression until it is truthy; its value, or None on timeout."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            try:
                value = self.evaluate(expression)
            except ProtocolError:  # between two documents
                value = None
            if value:
                return value
            self.pump(poll)
        return None

    def navigate(self, url):
        self.call("Page.navigate", {"url": url})

    def reload(self):
        self.call("Page.reload", {"ignoreCache": False})

    def set_size(self, width, height, mobile=True):
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": mobile})
        self.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 1})

    def click(self, x, y):
        """A mouse press and release at a point in CSS pixels of the viewport."""
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            params = {"type": kind, "x": x, "y": y}
            if kind != "mouseMoved":
                params.update(button="left", buttons=1 if kind == "mousePressed" else 0, clickCount=1)
            self.call("Input.dispatchMouseEvent", params)
            self.pump(0.05)

    def touch(self, x, y):
        """A finger down and up at a point in CSS pixels of the viewport."""
        self.call("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
        self.pump(0.08)
        self.call("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        self.pump(0.05)

    def screenshot(self):
        """The viewport as PNG bytes."""
        result = self.call("Page.captureScreenshot", {"format": "png", "fromSurface": True})
        return base64.b64decode(result["data"])

    def console_since(self, index):
        return [text for _, text in self.console[index:]]


class Chromium:
    """A headless Chromium with its own throw-away profile and one page, closed with `close()`."""

    def __init__(self, executable, width, height, log_path=None, extra_args=()):
        self.profile = tempfile.mkdtemp(prefix="solitaire-chromium-")
        args = [
            executable,
            "--headless",
            "--remote-debugging-port=0",
            f"--user-data-dir={self.profile}",
            f"--window-size={width},{height}",
            "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
            "--disable-extensions", "--disable-sync", "--disable-component-update", "--mute-audio",
            "--hide-scrollbars",
            # Containers and CI machines have no usable sandbox (often as root) and a small /dev/shm.
            "--no-sandbox", "--disable-dev-shm-usage",
            # WebGL without a GPU: Chromium's software rasteriser.
            "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
            # Real frame timing even when nothing on screen changes, and no throttling in the background.
            "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
            *extra_args,
            "about:blank",
        ]
        self.log = open(log_path or os.devnull, "wb")
        # Its own process group: the browser's helpers (zygote, renderer, GPU) outlive a terminated
        # main process, so close() ends the whole group.
        self.process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=self.log,
                                        stderr=subprocess.PIPE, start_new_session=True)
        self.ws = None
        self.drain = None
        try:
            port = self._debugging_port(timeout=30)
            self.page = self._connect_page(port)
        except Exception:
            self.close()
            raise

    def _debugging_port(self, timeout):
        # Chromium prints "DevTools listening on ws://127.0.0.1:PORT/..." on stderr once it is up.
        end = time.monotonic() + timeout
        seen = []
        while time.monotonic() < end:
            line = self.process.stderr.readline()
            if not line:
                if self.process.poll() is not None:
                    break
                continue
            seen.append(line.decode(errors="replace").rstrip())
            m = re.search(rb"DevTools listening on ws://[^:]+:(\d+)/", line)
            if m:
                # Keep draining stderr so a chatty browser never blocks on a full pipe.
                self.drain = threading.Thread(target=self._drain, daemon=True)
                self.drain.start()
                return int(m.group(1))
        raise BrowserError("Chromium did not open its debugging port:\n" + "\n".join(seen[-20:]))

    def _drain(self):
        try:
            for line in self.process.stderr:
                self.log.write(line)
        except (OSError, ValueError):  # the log closed; a helper process may keep the pipe open
            pass

    def _connect_page(self, port):
        with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=10) as answer:
            targets = json.load(answer)
        pages = [t for t in targets if t.get("type") == "page"]
        if not pages:
            raise BrowserError("Chromium has no page to drive")
        self.ws = WebSocket(pages[0]["webSocketDebuggerUrl"])
        page = Page(self.ws)
        for domain in ("Page", "Runtime"):
            page.call(f"{domain}.enable")
        return page

    def _signal_group(self, sig):
        try:
            os.killpg(self.process.pid, sig)
        except (ProcessLookupError, PermissionError):
            pass  # the group is gone already

    def close(self):
        if self.ws:
            self.ws.close()
        self._signal_group(signal.SIGTERM)
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        # Helpers still running after the main process ended are killed with their group.
        self._signal_group(signal.SIGKILL)
        if self.drain:
            self.drain.join(timeout=1)
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".html": "text/html",
    }

    def end_headers(self):
        # Every load fetches the build as it is on disk now.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, *args):
        pass


class StaticServer:
    """Serves `folder` on 127.0.0.1 at a free port, on a thread, until `close()`."""

    def __init__(self, folder):
        handler = functools.partial(_QuietHandler, directory=str(folder))
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def url(self, path=""):
        return f"http://127.0.0.1:{self.port}/{path}"

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()
