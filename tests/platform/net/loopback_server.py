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
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit

releases = {}
releases_lock = threading.Lock()


def release_event(key):
    with releases_lock:
        return releases.setdefault(key, threading.Event())


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def reply(self, status, body, headers=()):
        self.send_response(status)
        self.send_header("Content-Length", str(len(body)))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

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


class Server(ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A client that hung up (a cancelled transfer) is no error here.
        pass


def main():
    server = Server(("127.0.0.1", 0), Handler)
    print(server.server_address[1], flush=True)

    def watch_stdin():
        sys.stdin.read()
        os._exit(0)

    threading.Thread(target=watch_stdin, daemon=True).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
