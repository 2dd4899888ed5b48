"""An HTTPS stand-in for the push service's create-notification endpoint, on 127.0.0.1.

  push_test_server.py --cert C --key K --out DIR
      prints "port N" once it listens, and serves until its standard input ends:
      POST /ok/notifications        200 {"id": ..., "recipients": 1}
      POST /rejected/notifications  400 {"errors": ["All included players are not subscribed"]}
      anything else                 404 {}
      Each POST body is appended to DIR/posted.jsonl, one line each, with its Content-Type.
"""
import http.server
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import https_serving  # noqa: E402


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    out = "."

    def log_message(self, *args):
        pass

    def reply(self, code, obj):
        body = json.dumps(obj).encode()
        self.send_response(code)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length).decode("utf-8", "replace")
        with open(os.path.join(self.out, "posted.jsonl"), "a") as f:
            f.write(json.dumps({"path": self.path, "content_type": self.headers.get("Content-Type"),
                                "body": body}) + "\n")
        if self.path == "/ok/notifications":
            self.reply(200, {"id": "b98881cc-1e94-4366-bbd9-db8f3429292b", "recipients": 1})
        elif self.path == "/rejected/notifications":
            self.reply(400, {"errors": ["All included players are not subscribed"]})
        else:
            self.reply(404, {})


def main():
    https_serving.serve_from_command_line(Handler, "out")


if __name__ == "__main__":
    main()
