"""A stand-in of the cloud service's Client API over HTTPS on 127.0.0.1, for the PlayFab tests.

  playfab_test_server.py --cert C --key K --root DIR --title TITLE
      prints "port N" once it listens, and serves until its standard input ends:
      POST [/MODE...]/Client/NAME   NAME one of LoginWithCustomID, GetTitleData,
                                    UpdateUserData, GetUserData, GetAccountInfo

  MODEs, path segments before "Client" (the API address a test gives the game); a MODE applies
  to every call, NAME.MODE ("GetTitleData.slow-3") to the calls of NAME only:
      slow-SECONDS       the answer comes after SECONDS
      refuse-login       the login answers AccountNotFound
      garbage            every answer is text that is not JSON
      error              every answer is an error object with details
      wrongtype          every answer's data holds members of the wrong type
      badticket          the login's session ticket holds a line break and a header
      titledata-NAME     GetTitleData answers the map in DIR/NAME.json (none there: no "Data")
      dead-CODE          the first session ticket given is dead: a call with it answers the
                         session error CODE (1074, 1100, 1153, or any other code)
      alldead-CODE       every session ticket is dead
      published          every request is held against the published models
                         (tests/servers/published_playfab.py): one that does not fit answers
                         InvalidParams with the faults as errorDetails, and they are kept
                         in requests.jsonl as "problems"
      drop-NAME          a reply's member NAME is left out wherever it is (optional members)
      extra              every object of a reply carries a member no model names
      reply-NAME         the answer is the bytes of DIR/NAME.reply as they are, status 200

  The store is in memory: players by custom id and their data; their accounts, made by custom id,
  have no user name, so GetAccountInfo finds the caller's own account when it names no one and
  no account for a user name. Each request is checked (JSON content, the title id, a custom id
  starting with "a", account creation on, a session ticket the server gave, the permission
  Public); a failed check answers InvalidParams naming it. Every request is appended to
  DIR/requests.jsonl as {"api", "path", "body", "ticket"}.
"""
import hashlib
import http.server
import json
import os
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import https_serving  # noqa: E402
import published_playfab  # noqa: E402

LOCK = threading.Lock()
PLAYERS = {}  # custom id -> {"id": PlayFabId, "data": {key: value}, "permission": {key: p}}
TICKETS = {}  # session ticket -> custom id
SESSION_ERRORS = {1074: (401, "Unauthorized", "NotAuthenticated"),
                  1100: (401, "Unauthorized", "InvalidSessionTicket"),
                  1153: (401, "Unauthorized", "ExpiredAuthToken")}


def dead_session(ticket, modes):
    """The error object of a call made with a dead ticket, or None."""
    for mode in modes:
        kind, _, code = mode.partition("-")
        if kind not in ("dead", "alldead") or not code.isdigit():
            continue
        if kind == "dead" and not ticket.endswith("-1-TICKET"):
            continue
        status, name, error = SESSION_ERRORS.get(int(code), (400, "BadRequest", "InvalidParams"))
        return error_object(status, name, error, int(code), "the session is dead")
    return None


def error_object(code, status, error, number, message, details=None):
    body = {"code": code, "status": status, "error": error, "errorCode": number,
            "errorMessage": message}
    if details:
        body["errorDetails"] = details
    return code, body


def ok(data):
    return 200, {"code": 200, "status": "OK", "data": data}


def invalid(message):
    return error_object(400, "BadRequest", "InvalidParams", 1000, message)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    root = "."
    title = ""

    def log_message(self, *args):
        pass

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        raw = self.rfile.read(length)
        parts = self.path.strip("/").split("/")
        if len(parts) < 2 or parts[-2] != "Client":
            return self.send(404, b"<html>no such page</html>")
        api = parts[-1]
        modes = [m.split(".", 1)[-1] for m in parts[:-2]
                 if "." not in m or m.split(".", 1)[0] == api]
        ticket = self.headers.get("X-Authorization", "")
        try:
            body = json.loads(raw)
        except ValueError:
            body = None
        entry = {"api": api, "path": self.path, "body": body, "ticket": ticket}
        problems = []
        if "published" in modes:
            problems = published_playfab.request_problems(api, body, self.headers)
            entry["problems"] = problems
        with open(os.path.join(self.root, "requests.jsonl"), "a") as log:
            log.write(json.dumps(entry) + "\n")
        for mode in modes:
            if mode.startswith("slow-"):
                time.sleep(float(mode[5:]))
        if "garbage" in modes:
            return self.send(200, b"<html>\x00 not the service \xff</html>")
        raw = next((m[6:] for m in modes if m.startswith("reply-")), None)
        if raw is not None:
            with open(os.path.join(self.root, os.path.basename(raw) + ".reply"), "rb") as f:
                return self.send(200, f.read())
        if "error" in modes:
            code, reply = error_object(
                400, "BadRequest", "InvalidParams", 1000, "Invalid input parameters",
                {"Keys": ["The Keys field is not valid.", "Too many keys."]})
        elif "wrongtype" in modes:
            code, reply = ok({"Data": [1, 2], "PlayFabId": 7, "SessionTicket": [],
                              "AccountInfo": "none"})
        elif problems:
            code, reply = error_object(400, "BadRequest", "InvalidParams", 1000,
                                       "Invalid input parameters",
                                       {p.split(":")[0]: [p] for p in problems})
        elif self.headers.get("Content-Type") != "application/json" or not isinstance(body, dict):
            code, reply = invalid("the request is not a JSON object")
        else:
            with LOCK:
                code, reply = self.answer(api, body, ticket, modes)
        if code == 200 and isinstance(reply.get("data"), dict):
            reply["data"] = published_playfab.shape(reply["data"], modes)
        self.send(code, json.dumps(reply).encode())

    def send(self, code, body):
        self.send_response(code)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def answer(self, api, body, ticket, modes):
        if api == "LoginWithCustomID":
            return self.login(body, modes)
        dead = dead_session(ticket, modes)
        if dead:
            return dead
        custom = TICKETS.get(ticket)
        if custom is None:
            return error_object(401, "Unauthorized", "NotAuthenticated", 1074,
                                "This API method requires a valid session ticket")
        player = PLAYERS[custom]
        if api == "GetTitleData":
            return self.title_data(modes)
        if api == "UpdateUserData":
            if body.get("Permission") != "Public":
                return invalid("the permission is not Public")
            for key, value in body.get("Data", {}).items():
                player["data"][key] = value
                player["permission"][key] = "Public"
            return ok({"DataVersion": len(player["data"])})
        if api == "GetUserData":
            wanted = body.get("PlayFabId", player["id"])
            owner = next((p for p in PLAYERS.values() if p["id"] == wanted), None)
            if owner is None:
                return error_object(400, "BadRequest", "AccountNotFound", 1001,
                                    "User not found")
            return ok({"Data": {k: {"Value": v, "Permission": owner["permission"][k],
                                    "LastUpdated": "2026-01-01T00:00:00Z"}
                                for k, v in owner["data"].items()}, "DataVersion": 1})
        if api == "GetAccountInfo":
            if "Username" in body:
                return error_object(400, "BadRequest", "AccountNotFound", 1001,
                                    "User not found")
            return ok({"AccountInfo": {"PlayFabId": player["id"],
                                       "Created": "2026-01-01T00:00:00Z",
                                       "CustomIdInfo": {"CustomId": custom}}})
        return error_object(404, "NotFound", "APINotFound", 1133, "no such API " + api)

    def login(self, body, modes):
        if body.get("TitleId") != self.title:
            return error_object(400, "BadRequest", "InvalidTitleId", 1004, "Invalid title id")
        custom = body.get("CustomId")
        if not isinstance(custom, str) or not custom.startswith("a"):
            return invalid("the custom id does not start with \"a\"")
        if body.get("CreateAccount") is not True:
            return invalid("account creation is off")
        if "refuse-login" in modes:
            return error_object(400, "BadRequest", "AccountNotFound", 1001, "User not found")
        created = custom not in PLAYERS
        if created:
            number = hashlib.sha1(custom.encode()).hexdigest()[:16].upper()
            PLAYERS[custom] = {"id": number, "data": {}, "permission": {}}
        ticket = "%s-%d-TICKET" % (PLAYERS[custom]["id"], len(TICKETS) + 1)
        if "badticket" in modes:
            ticket += "\r\nX-Injected: 1"
        TICKETS[ticket] = custom
        return ok({"PlayFabId": PLAYERS[custom]["id"], "SessionTicket": ticket,
                   "NewlyCreated": created})

    def title_data(self, modes):
        name = next((m[10:] for m in modes if m.startswith("titledata-")), "title_data")
        try:
            with open(os.path.join(self.root, os.path.basename(name) + ".json")) as f:
                return ok({"Data": json.load(f)})
        except FileNotFoundError:
            return ok({})


def main():
    https_serving.serve_from_command_line(Handler, "root", "title")


if __name__ == "__main__":
    main()
