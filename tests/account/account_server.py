"""The account server on 127.0.0.1 for the account layer's tests.

Prints its port on the first line of standard output, then serves until its
standard input closes. The first segment of a POST's path picks the answer
(the client's base address carries it, as in http://127.0.0.1:PORT/ok):

  /ok/...          a signed-in user ("data") for the sign-in, the registration
                   and the user-data request; a bare success for the others
  /code2/...       errcode 2
  /ret1/../ret5/   ret 1 to 5 with errcode 0 and the user
  /rettext/...     ret given as the text "0"
  /nodata/...      errcode 0 and no "data"
  /datanumber/...  errcode 0 and "data" a number
  /noerrcode/...   the user but no errcode
  /array/...       a JSON array
  /notjson/...     an HTML page
  /status500/...   HTTP 500
  /silent/...      never answers

GET /face.png is the user's picture: a 64 x 64 yellow face.
"""

import json
import os
import struct
import sys
import threading
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


def face_png(size=64):
    rows = b""
    c = (size - 1) / 2
    for y in range(size):
        row = b"\x00"
        for x in range(size):
            dx, dy = x - c, y - c
            inside = dx * dx + dy * dy <= (size / 2) ** 2
            eye = any((x - ex) ** 2 + (y - size * 0.38) ** 2 <= (size * 0.07) ** 2 for ex in (size * 0.35, size * 0.65))
            mouth = abs((dx * dx + dy * dy) ** 0.5 - size * 0.28) < size * 0.04 and y > c + size * 0.05
            if not inside:
                row += b"\x40\x80\xc0\xff"
            elif eye or mouth:
                row += b"\x30\x20\x10\xff"
            else:
                row += b"\xff\xcc\x20\xff"
        rows += row

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows))
            + chunk(b"IEND", b""))


FACE = face_png()


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def reply(self, status, body):
        self.send_response(status)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
        self.wfile.flush()

    def user(self):
        port = self.server.server_address[1]
        return {"userid": 7, "username": "student01", "nickname": "Ann", "email": "ann@example.com",
                "usericon": "http://127.0.0.1:%d/face.png" % port, "userkey": "KEY-SECRET-123", "gender": 2,
                "groupname": "初二", "rank": "学徒", "groupname_en": "Grade 8", "rank_en": "Novice",
                "schoolname": "No. 1 School", "zhiwei": "学生", "platform": 0, "score": 5}

    def do_GET(self):
        self.reply(200, FACE) if self.path == "/face.png" else self.reply(404, b"unknown")

    def do_POST(self):
        self.rfile.read(int(self.headers.get("Content-Length") or 0))
        parts = self.path.strip("/").split("/")
        mode, op = parts[0], parts[-1]
        with_user = op in ("login", "register", "getinfo")
        if mode == "ok":
            body = {"ret": 0, "errcode": 0}
            if with_user:
                body["data"] = self.user()
        elif mode == "code2":
            body = {"ret": 0, "errcode": 2}
        elif mode.startswith("ret") and mode[3:].isdigit():
            body = {"ret": int(mode[3:]), "errcode": 0, "data": self.user()}
        elif mode == "rettext":
            body = {"ret": "0", "errcode": 0, "data": self.user()}
        elif mode == "nodata":
            body = {"ret": 0, "errcode": 0}
        elif mode == "datanumber":
            body = {"ret": 0, "errcode": 0, "data": 42}
        elif mode == "noerrcode":
            body = {"ret": 0, "data": self.user()}
        elif mode == "array":
            body = [1, 2]
        elif mode == "notjson":
            return self.reply(200, b"<html><body>not json</body></html>")
        elif mode == "status500":
            return self.reply(500, b"server error")
        elif mode == "silent":
            threading.Event().wait(60)
            return
        else:
            return self.reply(404, b"unknown")
        self.reply(200, json.dumps(body, ensure_ascii=False).encode("utf-8"))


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
