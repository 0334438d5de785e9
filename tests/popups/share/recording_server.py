"""A loopback server that remembers the last POST and answers as its path says.

Prints its port on the first line of standard output, then serves until its
standard input closes.

  POST /reply/<percent-encoded text>/...  200 with that text as the body
  POST /status500/...                     500
  POST /silent/...                        never answers
  POST /set/<mode>/<percent-encoded text> sets how every other path answers
                                          (mode reply, status500 or silent)
  POST any other path                     answers as the last /set said
  GET  /last                              JSON of the last POST: path,
                                          content_type, body_hex and the body
                                          read as form fields (a list of pairs)
"""

import json
import os
import sys
import threading
from urllib.parse import parse_qsl, unquote

# No bytecode beside the shared module: the source tree stays as checked out.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../support/net"))
import loopback_http  # noqa: E402

last = {}
count = [0]
standing = ["reply", ""]
lock = threading.Lock()


class Handler(loopback_http.Handler):
    content_type = "text/plain; charset=utf-8"

    def do_GET(self):
        with lock:
            body = json.dumps(dict(last, count=count[0]), ensure_ascii=False).encode("utf-8")
        self.reply(200, body)

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        raw = self.rfile.read(length)
        try:
            fields = parse_qsl(raw.decode("utf-8"), keep_blank_values=True)
        except UnicodeDecodeError:
            fields = []
        parts = self.path.strip("/").split("/")
        if parts[0] == "set":
            with lock:
                standing[:] = [parts[1], unquote(parts[2]) if len(parts) > 2 else ""]
            self.reply(200, b"set")
            return
        with lock:
            count[0] += 1
            last.clear()
            last.update(path=self.path, content_type=self.headers.get("Content-Type"),
                        body_hex=raw.hex(), fields=fields)
        if parts[0] not in ("reply", "status500", "silent"):
            with lock:
                parts = [standing[0], standing[1]]
            if parts[0] == "reply":
                self.reply(200, parts[1].encode("utf-8"))
                return
        if parts[0] == "reply":
            self.reply(200, unquote(parts[1]).encode("utf-8"))
        elif parts[0] == "status500":
            self.reply(500, b"no")
        elif parts[0] == "silent":
            threading.Event().wait(60)
        else:
            self.reply(404, b"unknown")


if __name__ == "__main__":
    loopback_http.serve(Handler)
