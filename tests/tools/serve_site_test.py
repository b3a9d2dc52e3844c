# SPDX-License-Identifier: MIT
"""tools/serve_site.py on 127.0.0.1 with a free port: files are served, a
path no file can have is a 400 or 404 answer and the server goes on; the
site's files go compressed to a client that asks, and an unchanged file is
not sent again; a bad port or folder, or a taken port, is one line on
standard error and no traceback."""

import gzip
import http.client
import os
import socket
import subprocess
import sys
import tempfile
import unittest

SERVER = os.path.join(os.path.dirname(__file__), "..", "..", "tools", "serve_site.py")


def start(folder, *arguments):
    return subprocess.Popen([sys.executable, SERVER, folder, *arguments],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


class ServeSiteTest(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory()
        self.folder = os.path.join(self.scratch.name, "site")
        os.mkdir(self.folder)
        with open(os.path.join(self.folder, "index.html"), "w") as page:
            page.write("<p>hello</p>")
        with open(os.path.join(self.scratch.name, "outside.txt"), "w") as secret:
            secret.write("not served")

    def tearDown(self):
        self.scratch.cleanup()

    def refused(self, *arguments):
        """Runs the server expecting it to refuse; returns its one line."""
        run = subprocess.run([sys.executable, SERVER, *arguments], capture_output=True, text=True,
                             timeout=30)
        self.assertNotEqual(run.returncode, 0)
        self.assertEqual(run.stdout, "")
        self.assertNotIn("Traceback", run.stderr)
        lines = run.stderr.splitlines()
        self.assertEqual(len(lines), 1, run.stderr)
        return lines[0]

    def test_answers_bad_paths_and_keeps_serving(self):
        server = start(self.folder, "0")
        try:
            address = server.stdout.readline().strip()
            self.assertRegex(address, r"^http://127\.0\.0\.1:[0-9]+/$")
            port = int(address.rsplit(":", 1)[1].rstrip("/"))
            cases = [
                ("/index.html", {200}),
                ("/%00", {400, 404}),
                ("/index.html%00.txt", {400, 404}),
                ("/%ed%a0%80", {400, 404}),  # a lone surrogate
                ("/%ff", {400, 404}),
                ("/../outside.txt", {400, 404}),
                ("/%2e%2e/outside.txt", {400, 404}),
                ("/index.html", {200}),  # still serving
            ]
            for path, statuses in cases:
                with self.subTest(path=path):
                    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
                    connection.request("GET", path)
                    answer = connection.getresponse()
                    body = answer.read()
                    connection.close()
                    self.assertIn(answer.status, statuses)
                    self.assertNotIn(b"not served", body)
        finally:
            server.terminate()
            _, errors = server.communicate(timeout=10)
        self.assertNotIn("Traceback", errors)
        self.assertEqual(errors, "")

    def test_compresses_for_clients_that_ask_and_logs_what_it_sent(self):
        scene = bytes(range(256)) + bytes(64800)
        with open(os.path.join(self.folder, "basin.raw"), "wb") as file:
            file.write(scene)
        icon = b"\x89PNG not compressed again"
        with open(os.path.join(self.folder, "icon.png"), "wb") as file:
            file.write(icon)
        server = start("--log", self.folder, "0")
        try:
            port = int(server.stdout.readline().strip().rsplit(":", 1)[1].rstrip("/"))

            def get(path, **headers):
                connection = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
                connection.request("GET", path, headers=headers)
                answer = connection.getresponse()
                result = (answer.status, dict(answer.getheaders()), answer.read())
                connection.close()
                return result

            status, headers, body = get("/basin.raw", **{"Accept-Encoding": "gzip, deflate"})
            self.assertEqual(status, 200)
            self.assertEqual(headers.get("Content-Encoding"), "gzip")
            self.assertEqual(gzip.decompress(body), scene)
            self.assertLess(len(body), len(scene) // 20)
            modified = headers["Last-Modified"]
            self.assertEqual(get("/basin.raw", **{"Accept-Encoding": "gzip",
                                                  "If-Modified-Since": modified})[0], 304)
            status, headers, body = get("/basin.raw")
            self.assertEqual((status, "Content-Encoding" in headers, body), (200, False, scene))
            status, headers, body = get("/icon.png", **{"Accept-Encoding": "gzip"})
            self.assertEqual((status, "Content-Encoding" in headers), (200, False))
            self.assertEqual(get("/nosuch.raw", **{"Accept-Encoding": "gzip"})[0], 404)
        finally:
            server.terminate()
            output, errors = server.communicate(timeout=10)
        self.assertEqual(errors, "")
        self.assertEqual(output.splitlines(), [
            f"GET /basin.raw 200 {len(gzip.compress(scene, mtime=0))}",
            "GET /basin.raw 304 0",
            f"GET /basin.raw 200 {len(scene)}",
            f"GET /icon.png 200 {len(icon)}",
            "GET /nosuch.raw 404 0",
        ])

    def test_a_bad_port_is_one_line_naming_it(self):
        for port in ["abc", "-1", "65536", "８０", "80 ", ""]:
            with self.subTest(port=port):
                line = self.refused(self.folder, port)
                self.assertIn(repr(port), line)
                self.assertIn("not a port number", line)

    def test_a_taken_port_or_a_missing_folder_is_one_line(self):
        with socket.socket() as taken:
            taken.bind(("127.0.0.1", 0))
            taken.listen()
            port = str(taken.getsockname()[1])
            self.assertIn(f"port {port}", self.refused(self.folder, port))
        self.assertIn("is not a folder", self.refused(os.path.join(self.scratch.name, "nosuch")))


if __name__ == "__main__":
    unittest.main()
