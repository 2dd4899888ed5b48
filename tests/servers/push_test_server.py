"""An HTTPS stand-in for the push service's create-notification endpoint, on 127.0.0.1.

  push_test_server.py --cert C --key K --out DIR --restkey KEY
      prints "port N" once it listens, and serves until its standard input ends:
      POST /ok/notifications        200 {"id": ..., "recipients": 1}
      POST /rejected/notifications  400 {"errors": ["All included players are not subscribed"]}
      POST /published-VERSION-REPLY/notifications
                                    the body held against the published model VERSION
                                    (tests/servers/published_push.py: "1.4.0" or "5.12.0",
                                    the REST key KEY where the targeting needs one); a body
                                    it allows is answered 200 with the reply REPLY of
                                    tests/data/published/onesignal_notification.json
      anything else                 404 {}
      Each POST body is appended to DIR/posted.jsonl, one line each, with its Content-Type,
      whether it carried an Authorization header, and for a published route what the model
      found ("problems") and when the service would deliver it ("deliver_at").
"""
import http.server
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import https_serving  # noqa: E402
import published_push  # noqa: E402


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    out = "."
    restkey = ""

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
        entry = {"path": self.path, "content_type": self.headers.get("Content-Type"),
                 "body": body, "authorization": "Authorization" in self.headers}
        parts = self.path.strip("/").split("/")
        published = None
        if len(parts) == 2 and parts[0].startswith("published-") and parts[1] == "notifications":
            _, version, answer = parts[0].split("-", 2)
            try:
                parsed = json.loads(body)
            except ValueError:
                parsed = None
            status, failure, record = published_push.check(version, parsed, self.headers,
                                                           self.restkey)
            entry.update(record)
            published = (status, failure) if status else (200, published_push.reply(answer))
        with open(os.path.join(self.out, "posted.jsonl"), "a") as f:
            f.write(json.dumps(entry) + "\n")
        if published:
            self.reply(*published)
        elif self.path == "/ok/notifications":
            self.reply(200, {"id": "b98881cc-1e94-4366-bbd9-db8f3429292b", "recipients": 1})
        elif self.path == "/rejected/notifications":
            self.reply(400, {"errors": ["All included players are not subscribed"]})
        else:
            self.reply(404, {})


def main():
    https_serving.serve_from_command_line(Handler, "out", "restkey")


if __name__ == "__main__":
    main()
