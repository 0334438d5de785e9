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
import sys
import threading

# No bytecode beside the shared module: the source tree stays as checked out.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../support/net"))
import loopback_http  # noqa: E402


def face_png(size=64):
    rows = []
    c = (size - 1) / 2
    for y in range(size):
        row = b""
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
        rows.append(row)
    return loopback_http.png(size, size, rows)


FACE = face_png()


class Handler(loopback_http.Handler):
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


if __name__ == "__main__":
    loopback_http.serve(Handler)
