"""A loopback HTTP server of user pictures for the header's tests.

Prints its port on the first line, then serves until standard input closes.

  /face.png        a 40 x 20 PNG, red left half, blue right half
  /slow/face.png   the same once /release has been asked
  /release         lets /slow/face.png answer
  /broken.png      bytes that are no picture
"""

import os
import struct
import sys
import threading
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

released = threading.Event()


def png(width, height):
    rows = b""
    for _ in range(height):
        rows += b"\x00" + b"".join(b"\xff\x00\x00\xff" if x < width // 2 else b"\x00\x00\xff\xff"
                                   for x in range(width))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows))
            + chunk(b"IEND", b""))


FACE = png(40, 20)


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def reply(self, status, body):
        self.send_response(status)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        if self.path == "/face.png":
            self.reply(200, FACE)
        elif self.path == "/slow/face.png":
            released.wait(20)
            self.reply(200, FACE)
        elif self.path == "/release":
            released.set()
            self.reply(200, b"released")
        elif self.path == "/broken.png":
            self.reply(200, b"no picture here")
        else:
            self.reply(404, b"unknown")


class Server(ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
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
