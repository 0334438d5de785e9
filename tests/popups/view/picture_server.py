"""A loopback HTTP server of user pictures for the header's tests.

Prints its port on the first line, then serves until standard input closes.

  /face.png        a 40 x 20 PNG, red left half, blue right half
  /slow/face.png   the same once /release has been asked
  /release         lets /slow/face.png answer
  /broken.png      bytes that are no picture
"""

import os
import sys
import threading

# No bytecode beside the shared module: the source tree stays as checked out.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../support/net"))
import loopback_http  # noqa: E402

released = threading.Event()


def halves(width, height):
    row = b"".join(b"\xff\x00\x00\xff" if x < width // 2 else b"\x00\x00\xff\xff" for x in range(width))
    return loopback_http.png(width, height, [row] * height)


FACE = halves(40, 20)


class Handler(loopback_http.Handler):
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


if __name__ == "__main__":
    loopback_http.serve(Handler)
