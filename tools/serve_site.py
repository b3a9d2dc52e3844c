# SPDX-License-Identifier: MIT
"""Serves a folder of static files on 127.0.0.1 only, for the web page's
scripts. Usage: serve_site.py FOLDER [PORT]; PORT 0 (the default) takes a free
port. Prints the address once it is listening, then serves until stopped.
A bad folder or port, or a port that is taken, is one line on standard error
and status 1."""

import functools
import http
import http.server
import os
import sys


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

    def send_head(self):
        # A path no file can have (a NUL byte, text that is no file name
        # here) is the request's fault, not a failure of the server.
        try:
            return super().send_head()
        except ValueError:
            self.send_error(http.HTTPStatus.BAD_REQUEST, "No file can have this name")
            return None

    def log_message(self, format, *args):  # one line a request is noise here
        pass


def port_from(text):
    if not text.isascii() or not text.isdigit() or int(text) > 65535:
        sys.exit(f"serve_site.py: PORT {text!r} is not a port number (0 to 65535; 0 takes a free one)")
    return int(text)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: serve_site.py FOLDER [PORT]")
    folder = sys.argv[1]
    if not os.path.isdir(folder):
        sys.exit(f"serve_site.py: {folder!r} is not a folder")
    port = port_from(sys.argv[2]) if len(sys.argv) == 3 else 0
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
