"""Headless Chromium driven over the DevTools protocol, serving the web build on 127.0.0.1.

Standard library only: a small WebSocket client (RFC 6455, client side), a static file
server on a thread, and a PNG reader for the screenshots.
"""
import base64
import http.server
import json
import os
import shutil
import socket
import struct
import subprocess
import tempfile
import threading
import time
import urllib.request
import zlib


class WebSocket:
    def __init__(self, url):
        assert url.startswith("ws://")
        host_port, _, path = url[5:].partition("/")
        host, _, port = host_port.partition(":")
        self.sock = socket.create_connection((host, int(port)))
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall((f"GET /{path} HTTP/1.1\r\nHost: {host_port}\r\nUpgrade: websocket\r\n"
                           f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\n"
                           "Sec-WebSocket-Version: 13\r\n\r\n").encode())
        response = b""
        while b"\r\n\r\n" not in response:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise ConnectionError("the browser closed the connection during the handshake")
            response += chunk
        head, _, self.pending = response.partition(b"\r\n\r\n")
        if b" 101 " not in head.split(b"\r\n")[0]:
            raise ConnectionError(f"no WebSocket upgrade: {head[:200]!r}")

    def _read(self, n):
        while len(self.pending) < n:
            chunk = self.sock.recv(1 << 20)
            if not chunk:
                raise ConnectionError("the browser closed the connection")
            self.pending += chunk
        data, self.pending = self.pending[:n], self.pending[n:]
        return data

    def _send_frame(self, opcode, payload):
        head = bytes([0x80 | opcode])
        n = len(payload)
        if n < 126:
            head += bytes([0x80 | n])
        elif n < 1 << 16:
            head += bytes([0x80 | 126]) + struct.pack(">H", n)
        else:
            head += bytes([0x80 | 127]) + struct.pack(">Q", n)
        mask = os.urandom(4)
        self.sock.sendall(head + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(payload)))

    def send(self, text):
        self._send_frame(0x1, text.encode())

    def receive(self):
        message = b""
        while True:
            first, second = self._read(2)
            n = second & 0x7F
            if n == 126:
                n = struct.unpack(">H", self._read(2))[0]
            elif n == 127:
                n = struct.unpack(">Q", self._read(8))[0]
            payload = self._read(n)
            opcode = first & 0x0F
            if opcode == 0x9:
                self._send_frame(0xA, payload)
                continue
            if opcode == 0x8:
                raise ConnectionError("the browser closed the connection")
            message += payload
            if first & 0x80:
                return message.decode()

    def close(self):
        self.sock.close()


class Page:
    """One tab: calls, the events seen so far, and the errors the page reported."""

    def __init__(self, ws_url):
        self.ws = WebSocket(ws_url)
        self.next_id = 0
        self.errors = []
        for domain in ("Page", "Runtime", "Log"):
            self.call(f"{domain}.enable")

    def _note(self, message):
        method, params = message.get("method"), message.get("params", {})
        if method == "Runtime.exceptionThrown":
            details = params["exceptionDetails"]
            self.errors.append("exception: " + details.get("exception", {}).get("description", details.get("text", "")))
        elif method == "Runtime.consoleAPICalled" and params.get("type") == "error":
            self.errors.append("console.error: " + " ".join(str(a.get("value", a.get("description", "")))
                                                            for a in params.get("args", [])))
        elif method == "Log.entryAdded" and params["entry"].get("level") == "error":
            entry = params["entry"]
            self.errors.append(f"log: {entry.get('text', '')} ({entry.get('url', '')})")

    def call(self, method, **params):
        self.next_id += 1
        self.ws.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.receive())
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            self._note(message)

    def wait_event(self, method):
        while True:
            message = json.loads(self.ws.receive())
            self._note(message)
            if message.get("method") == method:
                return message.get("params", {})

    def js(self, expression, await_promise=False):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=await_promise)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def key(self, key, code, key_code, modifiers=0, text=None):
        """modifiers: 1 Alt, 2 Ctrl, 4 Meta, 8 Shift. A text makes Enter or Space activate a button."""
        for kind in ("keyDown", "keyUp"):
            extra = {"text": text} if text and kind == "keyDown" else {}
            self.call("Input.dispatchKeyEvent", type=kind, key=key, code=code, windowsVirtualKeyCode=key_code,
                      modifiers=modifiers, **extra)

    def click(self, x, y, count=1):
        """count > 1: the count-th click of a double or triple click."""
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=count)

    def screenshot(self):
        return decode_png(base64.b64decode(self.call("Page.captureScreenshot", format="png")["data"]))

    def exit_status(self):
        return self.js("document.body.dataset.exitStatus ?? null")

    def wait_for_exit(self, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            status = self.exit_status()
            if status is not None:
                return status
            time.sleep(0.2)
        return None


class Image:
    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return self.rgb[i], self.rgb[i + 1], self.rgb[i + 2]


def decode_png(data):
    """8-bit RGB or RGBA, not interlaced: what Chromium and tovira-capture write."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, "unsupported PNG layout"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows.append(bytes(line))
        previous = line
    pixels = b"".join(rows)
    if channels == 4:
        pixels = bytes(b for i, b in enumerate(pixels) if i % 4 != 3)
    return Image(width, height, pixels)


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    """The session's site, counting requests by path, with the answers a case asks for:
    a delay, an error status, or another content type."""

    def __init__(self, *args, session, **kwargs):
        self.session = session
        self.rule = {}
        super().__init__(*args, directory=session.root, **kwargs)

    def log_message(self, *args):
        pass

    def do_GET(self):
        path = self.path.split("?", 1)[0]
        self.session.requests[path] = self.session.requests.get(path, 0) + 1
        self.rule = self.session.rules.get(path, {})
        if self.rule.get("delay"):
            time.sleep(self.rule["delay"])
        if self.rule.get("status"):
            self.send_error(self.rule["status"])
            return
        super().do_GET()

    def guess_type(self, path):
        return self.rule.get("content_type") or super().guess_type(path)


class QuietServer(http.server.ThreadingHTTPServer):
    # A page that gave up on a slow answer has closed its connection; that is expected.
    def handle_error(self, request, client_address):
        pass


class Session:
    """A served copy of the page with its own shader files, and a headless Chromium. web_dir
    is the site as installed (the web zip's folder) or the web build's own folder."""

    def __init__(self, web_dir, source_dir, width=160, height=90):
        self.work = tempfile.mkdtemp(prefix="tovira-web-")
        self.browser = self.server = self.page = None
        try:
            self._start(web_dir, source_dir, width, height)
        except BaseException:
            self.close()
            raise

    def _start(self, web_dir, source_dir, width, height):
        self.root = os.path.join(self.work, "site")
        os.makedirs(os.path.join(self.root, "src", "shaders"))
        # The site as installed, with shader files of the session's own.
        for name in os.listdir(web_dir):
            if name != "src":
                os.symlink(os.path.join(web_dir, name), os.path.join(self.root, name))
        for name in ("vertex.glsl", "fragment.glsl"):
            shutil.copy(os.path.join(source_dir, "src", "shaders", name), self.shader_path(name))
        self.requests = {}
        self.rules = {}
        handler = lambda *a, **k: SiteHandler(*a, session=self, **k)
        self.server = QuietServer(("127.0.0.1", 0), handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.address = f"http://127.0.0.1:{self.server.server_address[1]}/"
        self.browser = start_chromium(os.path.join(self.work, "profile"), os.path.join(self.work, "tmp"))
        self.page = Page(page_socket(os.path.join(self.work, "profile")))
        self.page.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=1,
                       mobile=False)

    def answer(self, path, **rule):
        """From now on the site answers `path` (such as /tovira.wasm) as the rule says:
        delay (seconds), status (an HTTP error), content_type."""
        self.rules[path] = rule

    def shader_path(self, name):
        return os.path.join(self.root, "src", "shaders", name)

    def open(self, query=""):
        self.page.call("Page.navigate", url=self.address + query)
        self.page.wait_event("Page.loadEventFired")

    def close(self):
        """Ends the browser and the server and removes the session's folder, the browser's
        own temporary files with it."""
        try:
            if self.page:
                self.page.ws.close()
        finally:
            if self.browser:
                self.browser.terminate()
                try:
                    self.browser.wait(10)
                except subprocess.TimeoutExpired:
                    self.browser.kill()
                    self.browser.wait()
            if self.server:
                self.server.shutdown()
            shutil.rmtree(self.work, ignore_errors=True)


def start_chromium(profile, tmp):
    """Chromium with its profile and its temporary files (TMPDIR) in folders of the caller's."""
    os.makedirs(tmp)
    flags = [os.environ.get("CHROMIUM", "chromium"), "--headless=new", f"--user-data-dir={profile}",
             "--remote-debugging-port=0", "--no-first-run", "--no-default-browser-check",
             # ANGLE on Mesa rounds as the desktop does; Chromium's own SwiftShader does not.
             "--use-angle=gl-egl", "--ignore-gpu-blocklist", "--force-color-profile=srgb",
             "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
             "--disable-backgrounding-occluded-windows", "--disable-extensions", "about:blank"]
    if os.geteuid() == 0:
        flags.insert(1, "--no-sandbox")
    return subprocess.Popen(flags, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            env=dict(os.environ, TMPDIR=tmp))


def page_socket(profile):
    port_file = os.path.join(profile, "DevToolsActivePort")
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        try:
            with open(port_file) as f:
                port = int(f.readline())
            with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list") as response:
                for target in json.load(response):
                    if target["type"] == "page":
                        return target["webSocketDebuggerUrl"]
        except (OSError, ValueError):
            pass
        time.sleep(0.1)
    raise RuntimeError("Chromium did not open its DevTools port")
