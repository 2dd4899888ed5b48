"""An HTTPS server on 127.0.0.1 for the HTTP client and launch tests.

  http_test_server.py --cert C --key K --root DIR
      prints "port N" once it listens, and serves until its standard input ends:
      /files/NAME           the file DIR/NAME, 200 (404 with a page when it is missing)
      /status/CODE/NAME     the file DIR/NAME with status CODE
      /slow/SECONDS/NAME    the file DIR/NAME after SECONDS
      /endless              a chunked reply of one byte every 0.1 s, never ending
      /size/BYTES           BYTES bytes, with Content-Length
      /chunked/BYTES        BYTES bytes, chunked, no Content-Length
      /redirect/N/NAME      N redirects (N >= 1), then /files/NAME
      /loop                 a redirect to itself
      /garbage              bytes that are not HTTP
      POST /echo            a JSON object of the request: method, content_type, body, and the
                            headers named X-* ({"x-authorization": ...})
"""
import json
import http.server
import os
import ssl
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import https_serving  # noqa: E402


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    root = "."

    def log_message(self, *args):
        pass

    def send_body(self, code, body):
        self.send_response(code)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def file(self, name):
        path = os.path.join(self.root, os.path.basename(name))
        with open(path, "rb") as f:
            return f.read()

    def do_GET(self):
        parts = self.path.strip("/").split("/")
        try:
            getattr(self, "route_" + parts[0])(*parts[1:])
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
            pass

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length).decode("utf-8", "replace")
        if self.path != "/echo":
            self.send_body(404, b"{}")
            return
        extra = {k.lower(): v for k, v in self.headers.items() if k.lower().startswith("x-")}
        reply = {"method": "POST", "content_type": self.headers.get("Content-Type"),
                 "body": body, "headers": extra}
        self.send_body(200, json.dumps(reply).encode())

    def route_files(self, name):
        try:
            self.send_body(200, self.file(name))
        except FileNotFoundError:
            self.send_body(404, b"<html>not found</html>")

    def route_status(self, code, name):
        self.send_body(int(code), self.file(name))

    def route_slow(self, seconds, name):
        time.sleep(float(seconds))
        self.send_body(200, self.file(name))

    def route_endless(self):
        self.send_response(200)
        self.send_header("Transfer-Encoding", "chunked")
        self.end_headers()
        while True:
            self.wfile.write(b"1\r\nx\r\n")
            self.wfile.flush()
            time.sleep(0.1)

    def route_size(self, n):
        self.send_body(200, b"x" * int(n))

    def route_chunked(self, n):
        self.send_response(200)
        self.send_header("Transfer-Encoding", "chunked")
        self.end_headers()
        left = int(n)
        while left > 0:
            piece = min(left, 65536)
            self.wfile.write(b"%x\r\n" % piece + b"x" * piece + b"\r\n")
            left -= piece
        self.wfile.write(b"0\r\n\r\n")

    def route_redirect(self, n, name):
        n = int(n)
        target = "/files/" + name if n <= 1 else "/redirect/%d/%s" % (n - 1, name)
        self.redirect(target)

    def route_loop(self):
        self.redirect("/loop")

    def redirect(self, target):
        self.send_response(302)
        self.send_header("Location", target)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def route_garbage(self):
        self.wfile.write(b"\x00\x01\x02 this is no HTTP \xff\xfe\r\n\r\n")
        self.close_connection = True


def main():
    https_serving.serve_from_command_line(Handler, "root")


if __name__ == "__main__":
    main()
