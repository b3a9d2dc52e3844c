"""Serves a folder of static files on 127.0.0.1 only, for the web page's
scripts. Usage: serve_site.py FOLDER [PORT]; PORT 0 (the default) takes a free
port. Prints the address once it is listening, then serves until stopped."""

import functools
import http.server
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

    def log_message(self, format, *args):  # one line a request is noise here
        pass


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: serve_site.py FOLDER [PORT]")
    folder = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) == 3 else 0
    handler = functools.partial(QuietHandler, directory=folder)
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:  # Ctrl+C is how serve-web.sh is stopped
            pass


if __name__ == "__main__":
    main()
