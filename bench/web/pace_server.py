#!/usr/bin/python3
"""Serves a folder on 127.0.0.1 through one shared link of RATE bytes a second, as a player's
connection would: every response's body goes out in 8 KB pieces, each after the ones before
it on any connection. With --gzip, a client that accepts gzip gets each file gzipped (level
9) with Content-Encoding: gzip, compressed once before the server listens, as a host serving
precompressed files or caching its compressed answers does: compressing on each request would
hold back a response's first byte (the wasm's by about 25 ms), a cost of this server's and
not of the link or the page. As static hosts do, each file is sent with its Last-Modified
time, and a request that names it (If-Modified-Since) is answered 304, headers only. GET
/__bytes answers, as JSON, the body bytes sent so far for
each path, and starts counting afresh. Prints "port N" once it listens.

Usage: pace_server.py DIR RATE [--gzip]
"""

import functools
import gzip
import http.server
import json
import os
import sys
import threading
import time
from email.utils import formatdate, parsedate_to_datetime

PIECE = 8192


class Link:
    """One line out: a piece is sent when the pieces reserved before it have gone."""

    def __init__(self, rate):
        self.rate = rate
        self.lock = threading.Lock()
        self.free_at = 0.0

    def send(self, out, data):
        for at in range(0, len(data), PIECE):
            piece = data[at:at + PIECE]
            with self.lock:
                start = max(time.monotonic(), self.free_at)
                self.free_at = start + len(piece) / self.rate
                done = self.free_at
            delay = done - time.monotonic()
            if delay > 0:
                time.sleep(delay)
            out.write(piece)


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".webmanifest": "application/manifest+json"}

    def __init__(self, *args, link, zipped, counts, counts_lock, **kwargs):
        self.link = link
        self.zipped = zipped  # each file's path: its gzipped bytes and their file's mtime
        self.counts = counts
        self.counts_lock = counts_lock
        super().__init__(*args, **kwargs)

    def log_message(self, *args):
        pass

    def do_GET(self):
        path = self.path.split("?", 1)[0]
        if path == "/__bytes":
            with self.counts_lock:
                body = json.dumps(self.counts).encode()
                self.counts.clear()
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        file = self.translate_path(path)
        if os.path.isdir(file):
            file = os.path.join(file, "index.html")
        if not os.path.isfile(file):
            self.send_error(404)
            return
        modified = int(os.stat(file).st_mtime)
        since = self.headers.get("If-Modified-Since")
        try:
            unchanged = since is not None and parsedate_to_datetime(since).timestamp() >= modified
        except (TypeError, ValueError):
            unchanged = False
        if unchanged:
            self.send_response(304)
            self.end_headers()
            return
        encoded = self.zipped is not None and "gzip" in self.headers.get("Accept-Encoding", "")
        if encoded:
            body = zipped_body(self.zipped, file)
        else:
            with open(file, "rb") as f:
                body = f.read()
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(file))
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Last-Modified", formatdate(modified, usegmt=True))
        if encoded:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        with self.counts_lock:
            self.counts[path] = self.counts.get(path, 0) + len(body)
        self.link.send(self.wfile, body)


def gzipped(file):
    with open(file, "rb") as f:
        return gzip.compress(f.read(), compresslevel=9, mtime=0)


def zip_folder(root):
    """Each file under ROOT by its path: (its mtime, its bytes gzipped)."""
    zipped = {}
    for folder, _, names in os.walk(root):
        for name in names:
            file = os.path.join(folder, name)
            zipped[os.path.realpath(file)] = (os.stat(file).st_mtime, gzipped(file))
    return zipped


def zipped_body(zipped, file):
    """FILE gzipped: as compressed at the start, or afresh if it has changed since."""
    mtime, body = zipped.get(os.path.realpath(file), (None, None))
    return body if mtime == os.stat(file).st_mtime else gzipped(file)


def main():
    if len(sys.argv) not in (3, 4) or (len(sys.argv) == 4 and sys.argv[3] != "--gzip"):
        print("usage: pace_server.py DIR RATE [--gzip]", file=sys.stderr)
        return 2
    root, rate = sys.argv[1], float(sys.argv[2])
    handler = functools.partial(Handler, directory=root, link=Link(rate),
                                zipped=zip_folder(root) if len(sys.argv) == 4 else None,
                                counts={},
                                counts_lock=threading.Lock())
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    print(f"port {server.server_address[1]}", flush=True)
    server.serve_forever()
    return 0


if __name__ == "__main__":
    sys.exit(main())
