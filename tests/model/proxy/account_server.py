"""A stand-in for the account server on 127.0.0.1, for the account client's tests.

Prints its port on the first line of standard output, then serves until its
standard input closes. The first segment of the path picks the behaviour (the
client's base address carries it, as in http://127.0.0.1:PORT/echo):

  /echo/...      200, {"errcode": 0, "path": ..., "fields": {the form's fields}}
  /hold/...      as echo, but only once an /unhold request has answered
  /release/...   as echo
  /unhold/...    as echo, and then lets the held requests answer
  /notjson/...   200, an HTML page
  /number/...    200, the JSON number 42
  /odd/...       200, a JSON object with fields nobody expects
  /status500/... 500 with a short body
  /silent/...    never answers (the client's time-out ends it)
  /redirect/CODE/...?to=URL  CODE with Location: URL
"""

import json
import os
import sys
import threading
from urllib.parse import parse_qsl, urlsplit

# No bytecode beside the shared module: the source tree stays as checked out.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../support/net"))
import loopback_http  # noqa: E402

released = threading.Event()


class Handler(loopback_http.Handler):
    content_type = "text/plain; charset=utf-8"

    def echo(self, fields):
        body = {"errcode": 0, "path": self.path, "fields": fields}
        return json.dumps(body, ensure_ascii=False).encode("utf-8")

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        raw = self.rfile.read(length).decode("utf-8")
        fields = dict(parse_qsl(raw, keep_blank_values=True))
        mode = self.path.strip("/").split("/")[0]
        if mode == "echo":
            self.reply(200, self.echo(fields))
        elif mode == "hold":
            released.wait(20)
            self.reply(200, self.echo(fields))
        elif mode == "release":
            self.reply(200, self.echo(fields))
        elif mode == "unhold":
            self.reply(200, self.echo(fields))
            released.set()
        elif mode == "notjson":
            self.reply(200, b"<html><body>secret-reply-text</body></html>")
        elif mode == "number":
            self.reply(200, b"42")
        elif mode == "odd":
            self.reply(200, b'{"weird": [1, 2], "errcode": "x"}')
        elif mode == "status500":
            self.reply(500, b"secret-reply-text")
        elif mode == "redirect":
            code = int(self.path.strip("/").split("/")[1])
            target = dict(parse_qsl(urlsplit(self.path).query))["to"]
            self.reply(code, b"moved", [("Location", target)])
        elif mode == "silent":
            threading.Event().wait(60)
        else:
            self.reply(404, b"unknown")


if __name__ == "__main__":
    loopback_http.serve(Handler)
