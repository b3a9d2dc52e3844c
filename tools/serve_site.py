# SPDX-License-Identifier: MIT
"""Serves a folder of static files on 127.0.0.1 only, for the web page's
scripts. Usage: serve_site.py [--log] FOLDER [PORT]; PORT 0 (the default)
takes a free port. Prints the address once it is listening, then serves until
stopped; with --log, one line a request after it ("GET /path 200 1234": the
status and the bytes of the body sent). Text, the program and the scenes go
gzip-compressed to a browser that accepts it. A bad folder or port, or a port
that is taken, is one line on standard error and status 1."""

import email.utils
import functools
import gzip
import http
import http.server
import io
import os
import sys
import threading

# What is worth compressing: the page's text, its program and the scenes
# (mostly runs of one colour). The icons are PNGs, compressed already.
LOG_LOCK = threading.Lock()
COMPRESSED_ENDINGS = (".html", ".js", ".css", ".json", ".webmanifest", ".wasm", ".raw", ".col")


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    # The page loads its program with WebAssembly's streaming compile, which
    # wants this type; the scenes are plain bytes.
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".raw": "application/octet-stream",
        ".webmanifest": "application/manifest+json",
    }

    log_requests = False
    # Compressed bodies by path, kept while the file's size and time stay.
    compressed = {}

    def send_head(self):
        # A path no file can have (a NUL byte, text that is no file name
        # here) is the request's fault, not a failure of the server.
        try:
            answered, body = self.compressed_head()
            return body if answered else super().send_head()
        except ValueError:
            self.send_error(http.HTTPStatus.BAD_REQUEST, "No file can have this name")
            return None

    def compressed_head(self):
        """Sends the head of a gzip answer: (True, its body as a file, or None
        for a 304); (False, None) where the plain answer is the one to give."""
        if "gzip" not in self.headers.get("Accept-Encoding", ""):
            return False, None
        path = self.translate_path(self.path)
        if not path.endswith(COMPRESSED_ENDINGS) or not os.path.isfile(path):
            return False, None
        try:
            with open(path, "rb") as file:
                status = os.fstat(file.fileno())
                key = (status.st_size, status.st_mtime_ns)
                kept = self.compressed.get(path)
                if kept is None or kept[0] != key:
                    kept = (key, gzip.compress(file.read(), mtime=0))
                    self.compressed[path] = kept
        except OSError:
            return False, None  # the plain path gives the right error answer
        modified = email.utils.formatdate(status.st_mtime, usegmt=True)
        if self.not_modified_since(int(status.st_mtime)):
            self.send_response(http.HTTPStatus.NOT_MODIFIED)
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return True, None
        body = kept[1]
        self.send_response(http.HTTPStatus.OK)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Last-Modified", modified)
        self.end_headers()
        return True, io.BytesIO(body)

    def not_modified_since(self, modified):
        """Whether the request's If-Modified-Since is at or after `modified`
        (seconds), as the plain answer judges it."""
        since = self.headers.get("If-Modified-Since")
        if since is None or "If-None-Match" in self.headers:
            return False
        try:
            return email.utils.parsedate_to_datetime(since).timestamp() >= modified
        except (TypeError, ValueError, IndexError, OverflowError):
            return False

    answer = (0, 0)  # the status and the body's length, as sent

    def send_response(self, code, message=None):
        self.answer = (int(code), 0)
        super().send_response(code, message)

    def send_header(self, keyword, value):
        if keyword.lower() == "content-length":
            self.answer = (self.answer[0], int(value))
        super().send_header(keyword, value)

    def end_headers(self):
        # Logged before any byte of the answer goes, so that whoever reads
        # the log after the answer has the line.
        if self.log_requests and self.command == "GET":
            status, length = self.answer
            line = f"GET {self.path} {status} {length if status == 200 else 0}\n"
            with LOG_LOCK:  # one whole line at a time, whichever thread answers
                sys.stdout.write(line)
                sys.stdout.flush()
        super().end_headers()

    def log_request(self, code="-", size="-"):  # end_headers logs, with the body's size
        pass

    def log_message(self, format, *args):  # errors reach the test as statuses
        pass


def port_from(text):
    if not text.isascii() or not text.isdigit() or int(text) > 65535:
        sys.exit(f"serve_site.py: PORT {text!r} is not a port number (0 to 65535; 0 takes a free one)")
    return int(text)


def main():
    arguments = sys.argv[1:]
    log = bool(arguments) and arguments[0] == "--log"
    if log:
        arguments = arguments[1:]
    if len(arguments) not in (1, 2):
        sys.exit("usage: serve_site.py [--log] FOLDER [PORT]")
    folder = arguments[0]
    if not os.path.isdir(folder):
        sys.exit(f"serve_site.py: {folder!r} is not a folder")
    port = port_from(arguments[1]) if len(arguments) == 2 else 0
    QuietHandler.log_requests = log
    handler = functools.partial(QuietHandler, directory=folder)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    except OSError as error:
        sys.exit(f"serve_site.py: cannot listen on 127.0.0.1 port {port}: {error.strerror}")
    with server:
        print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:  # Ctrl+C is how serve-web.sh is stopped
            pass


if __name__ == "__main__":
    main()
