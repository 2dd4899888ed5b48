#!/usr/bin/env python3
"""An HTTPS server on 127.0.0.1 for the page's tests: the network the page reaches through the
browser's fetch, allowing the page's origin (CORS: http://127.0.0.1:PORT only).

  https_stand_in.py --cert C --key K --root DIR
      prints "port N" once it listens, then one JSON line per request it answers ({"method",
      "path", "body"}), and serves until its standard input ends:
      GET /NAME        the file DIR/NAME (404 when missing)
      POST /relay      a mail relay: {"sent": true}
      POST /ANYTHING   {} (a cloud call's empty reply)
      OPTIONS          the CORS preflight's answer
"""
import json
import http.server
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import https_serving  # noqa: E402

PAGE_ORIGIN = re.compile(r"^http://127\.0\.0\.1:\d+$")


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    root = "."

    def log_message(self, *args):
        pass

    def record(self, body=""):
        print(json.dumps({"method": self.command, "path": self.path, "body": body}), flush=True)

    def reply(self, code, body, content_type="application/json"):
        self.send_response(code)
        origin = self.headers.get("Origin", "")
        if PAGE_ORIGIN.match(origin):
            self.send_header("Access-Control-Allow-Origin", origin)
            self.send_header("Vary", "Origin")
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_OPTIONS(self):
        self.send_response(204)
        origin = self.headers.get("Origin", "")
        if PAGE_ORIGIN.match(origin):
            self.send_header("Access-Control-Allow-Origin", origin)
            self.send_header("Access-Control-Allow-Methods", "GET, POST")
            self.send_header("Access-Control-Allow-Headers",
                             self.headers.get("Access-Control-Request-Headers", ""))
        self.send_header("Content-Length", "0")
        self.end_headers()

    def do_GET(self):
        self.record()
        path = os.path.join(self.root, os.path.basename(self.path))
        if not os.path.isfile(path):
            return self.reply(404, b"{}")
        with open(path, "rb") as f:
            self.reply(200, f.read())

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0"))).decode()
        self.record(body)
        self.reply(200, b'{"sent": true}' if self.path == "/relay" else b"{}")


def main():
    https_serving.serve_from_command_line(Handler, "root")


if __name__ == "__main__":
    main()
