"""A small HTTP server on 127.0.0.1 for the network tests.

Prints its port on the first line of standard output, then serves until its
standard input closes (the test process ended), so it never outlives a test.

  /echo                 the request body back; X-Method, X-Path and
                        X-Content-Type tell what arrived
  /status/N             status N with a short body
  /wait/KEY             answers "wait KEY" once /release/KEY has been asked
  /release/KEY          answers "release KEY" and lets /wait/KEY answer
  /bytes/N              N bytes, sent in pieces
  /redirect?to=URL      302 to URL
"""

import os
import sys
import threading
from urllib.parse import parse_qs, urlsplit

# No bytecode beside the shared module: the source tree stays as checked out.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../support/net"))
import loopback_http  # noqa: E402

releases = {}
releases_lock = threading.Lock()


def release_event(key):
    with releases_lock:
        return releases.setdefault(key, threading.Event())


class Handler(loopback_http.Handler):
    def handle_any(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        url = urlsplit(self.path)
        parts = url.path.strip("/").split("/")
        if parts[0] == "echo":
            self.reply(200, body, [("X-Method", self.command), ("X-Path", self.path),
                                   ("X-Content-Type", self.headers.get("Content-Type", ""))])
        elif parts[0] == "status":
            status = int(parts[1])
            self.reply(status, b"" if status in (204, 304) else b"status body")
        elif parts[0] == "wait":
            release_event(parts[1]).wait(20)
            self.reply(200, ("wait " + parts[1]).encode())
        elif parts[0] == "release":
            release_event(parts[1]).set()
            self.reply(200, ("release " + parts[1]).encode())
        elif parts[0] == "bytes":
            n = int(parts[1])
            self.send_response(200)
            self.send_header("Content-Length", str(n))
            self.end_headers()
            piece = 16384
            for start in range(0, n, piece):
                self.wfile.write(bytes(i % 251 for i in range(start, min(n, start + piece))))
                self.wfile.flush()
        elif parts[0] == "redirect":
            target = parse_qs(url.query)["to"][0]
            self.reply(302, b"", [("Location", target)])
        else:
            self.reply(404, b"unknown")

    do_GET = handle_any
    do_POST = handle_any


if __name__ == "__main__":
    loopback_http.serve(Handler)
