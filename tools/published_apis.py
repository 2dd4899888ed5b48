#!/usr/bin/python3
"""What `flickgoal sim` does against the stand-ins that hold the cloud and push requests to the
services' published models (tests/data/published/), one line a case:

  tools/published_apis.py [FLICKGOAL] [--legacy]

FLICKGOAL defaults to build/debug/flickgoal. --legacy leaves out the settings a build without
push.targeting and push.restKeyFile refuses (an older build). Everything runs on 127.0.0.1:
the stand-ins are started here and stopped at the end.
"""
import json
import os
import stat
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PYTHON = "/usr/bin/python3"
REST_KEY = "published-apis-rest-key"
START = 1767225600  # the shipped settings' clock


class Server:
    def __init__(self, args):
        self.process = subprocess.Popen([PYTHON] + args, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True)
        self.port = int(self.process.stdout.readline().split()[1])

    def stop(self):
        self.process.stdin.close()
        self.process.wait(timeout=10)


def lines(path):
    if not os.path.exists(path):
        return []
    with open(path) as f:
        return [json.loads(line) for line in f]


class Runs:
    def __init__(self, flickgoal, legacy, folder):
        self.flickgoal, self.legacy, self.folder = flickgoal, legacy, folder
        certs = os.path.join(folder, "certs")
        os.makedirs(certs)
        subprocess.run([PYTHON, os.path.join(ROOT, "tests/servers/smtp_test_server.py"),
                        "certs", certs], check=True)
        self.ca = os.path.join(certs, "ca.crt")
        tls = ["--cert", os.path.join(certs, "trusted.crt"), "--key",
               os.path.join(certs, "trusted.key")]
        self.cloud_dir = os.path.join(folder, "cloud")
        self.push_dir = os.path.join(folder, "push")
        os.makedirs(self.cloud_dir)
        os.makedirs(self.push_dir)
        self.cloud_args = [os.path.join(ROOT, "tests/servers/playfab_test_server.py")] + tls + \
            ["--root", self.cloud_dir, "--title", "F1C60"]
        self.cloud = Server(self.cloud_args)
        self.push = Server([os.path.join(ROOT, "tests/servers/push_test_server.py")] + tls +
                           ["--out", self.push_dir, "--restkey", REST_KEY])
        self.key_file = os.path.join(folder, "rest.key")
        with open(self.key_file, "w") as f:
            f.write(REST_KEY + "\n")
        os.chmod(self.key_file, stat.S_IRUSR | stat.S_IWUSR)
        self.count = 0

    def sim(self, script, seconds, playfab=None, push=None):
        self.count += 1
        run = os.path.join(self.folder, "run%d" % self.count)
        os.makedirs(run)
        with open(os.path.join(ROOT, "settings/default.json")) as f:
            settings = json.load(f)
        settings["http"] = {"caBundle": self.ca, "connectTimeout": 1, "totalTimeout": 2}
        if playfab:
            settings["playfab"] = playfab
        if push:
            settings["push"] = push
        paths = {name: os.path.join(run, name) for name in ("s.json", "script.txt", "r.json")}
        with open(paths["s.json"], "w") as f:
            json.dump(settings, f)
        with open(paths["script.txt"], "w") as f:
            f.write(script)
        subprocess.run([self.flickgoal, "sim", "--seconds", str(seconds), "--settings",
                        paths["s.json"], "--script", paths["script.txt"], "--prefs",
                        os.path.join(run, "prefs.sqlite"), "--report", paths["r.json"]],
                       check=True, stdout=subprocess.DEVNULL)
        with open(paths["r.json"]) as f:
            return json.load(f)

    def cloud_run(self, modes, script, fresh=False):
        if fresh:  # a stand-in of its own: its first session ticket is this run's
            self.cloud.stop()
            self.cloud = Server(self.cloud_args)
        before = len(lines(os.path.join(self.cloud_dir, "requests.jsonl")))
        url = "https://127.0.0.1:%d/%s" % (self.cloud.port, modes)
        report = self.sim(script, 5, playfab={"apiUrl": url})
        requests = lines(os.path.join(self.cloud_dir, "requests.jsonl"))[before:]
        return report, requests

    def push_run(self, route, targeting=None, key=False):
        before = len(lines(os.path.join(self.push_dir, "posted.jsonl")))
        push = {"apiUrl": "https://127.0.0.1:%d/%s" % (self.push.port, route)}
        if not self.legacy:
            push["targeting"] = targeting or "playerIds"
            if key:
                push["restKeyFile"] = self.key_file
        report = self.sim("0.2 dialog yes\n0.3 dialog yes\n1 call OneSignalManager.manualNotification\n",
                          33, push=push)
        posted = lines(os.path.join(self.push_dir, "posted.jsonl"))[before:]
        return report, posted[-1] if posted else {}

    def stop(self):
        self.cloud.stop()
        self.push.stop()


def after(log, text):
    texts = [entry["text"] for entry in log]
    return texts[texts.index(text) + 1] if text in texts and texts.index(text) + 1 < len(texts) \
        else ""


def logged(log, *candidates):
    texts = [entry["text"] for entry in log]
    for c in candidates:
        for t in texts:
            if t == c or (c.endswith("*") and t.startswith(c[:-1])) or \
                    (c.startswith("*") and c[1:] in t):
                return t
    return "-"


def cloud_rows(runs):
    user = "1 call PlayFabManager.SetUserData\n2 call PlayFabManager.GetUserData\n"
    report, requests = runs.cloud_run("published", user + "3 call PlayFabManager.GetingPlayFabIdForUser\n")
    login_id = next((r["ticket"].split("-")[0] for r in requests if r["ticket"]), "?")
    get = next((r["body"] for r in requests if r["api"] == "GetUserData"), {})
    account = next((r["body"] for r in requests if r["api"] == "GetAccountInfo"), {})
    log = report["log"]
    yield "C1", "GetUserData %s (login's id %s) -> %s" % (
        json.dumps(get), login_id, logged(log, "Ancestor: *", "No Ancestor",
                                          "Got error retrieving user data:"))
    yield "C2", "GetAccountInfo %s -> %s" % (json.dumps(account), logged(log, "id *"))
    report, _ = runs.cloud_run("published/drop-PlayFabId",
                               "2 call PlayFabManager.ClientGetTitleData\n")
    yield "C3", "login reply without PlayFabId, then title data -> %s" % (
        after(report["log"], "Got error getting titleData:") or
        logged(report["log"], "* got data: "))
    report, _ = runs.cloud_run("published/drop-Value", user)
    yield "C4", "records without Value -> %s" % logged(
        report["log"], "Ancestor: *", "No Ancestor", "Got error retrieving user data:")
    if "Got error retrieving user data:" in [e["text"] for e in report["log"]]:
        yield "C4", "  report: " + after(report["log"], "Got error retrieving user data:")
    report, requests = runs.cloud_run("published/dead-1100",
                                      "2 call PlayFabManager.ClientGetTitleData\n"
                                      "3 call PlayFabManager.ClientGetTitleData\n", fresh=True)
    yield "C5", "ticket dead (1100): requests %s -> %s" % (
        " ".join(r["api"] for r in requests),
        after(report["log"], "Got error getting titleData:") or "title data arrived")
    problems = [p for r in requests for p in r.get("problems", [])]
    yield "C*", "requests the Client API models did not allow: %d" % len(problems)


def push_outcome(report):
    status = report["push"]["statusLine"]
    pushes = [o for o in report["outputs"] if o["kind"] == "push"]
    shown = "shown at %.1f s" % pushes[0]["time"] if pushes else "nothing shown"
    return "%s / %s" % (status.split("\n")[0], shown)


def push_rows(runs):
    report, post = runs.push_run("published-1.4.0-example")
    body = json.loads(post.get("body", "{}"))
    target = [k for k in body if k.startswith("include")]
    yield "P1", "targeting sent %s; 1.4.0 problems %s" % (target, post.get("problems"))
    report5, post5 = runs.push_run("published-5.12.0-example", "subscriptionIds", key=True)
    yield "P1", "current model (5.12.0): targeting %s, problems %s" % (
        [k for k in json.loads(post5.get("body", "{}")) if k.startswith("include")],
        post5.get("problems"))
    yield "P2", "Authorization sent: %s (5.12.0: %s)" % (post.get("authorization"),
                                                         post5.get("authorization"))
    late = post.get("deliver_at", 0) - (START + 31)
    yield "P3", "send_after %r: the service delivers %d s after the 30 s meant" % (
        body.get("send_after"), late)
    yield "P4", "reply {id, errors: null} -> " + push_outcome(report)
    report, _ = runs.push_run("published-1.4.0-invalid")
    yield "P5", "reply {id, errors: {invalid_player_ids}} -> " + push_outcome(report)
    report, _ = runs.push_run("published-1.4.0-emptyid")
    yield "P6", "reply {id: \"\", recipients: 0} -> " + push_outcome(report)
    report, _ = runs.push_run("published-1.4.0-noid")
    yield "P6", "reply {recipients: 0} (no id) -> " + push_outcome(report)
    report, _ = runs.push_run("published-1.4.0-unsubscribed")
    yield "P6", "reply {id: \"\", errors: [...]} -> " + push_outcome(report)


def main():
    args = [a for a in sys.argv[1:] if a != "--legacy"]
    flickgoal = os.path.abspath(args[0]) if args else os.path.join(ROOT, "build/debug/flickgoal")
    with tempfile.TemporaryDirectory() as folder:
        runs = Runs(flickgoal, "--legacy" in sys.argv, folder)
        try:
            for row, text in list(cloud_rows(runs)) + list(push_rows(runs)):
                print("%s  %s" % (row, text))
        finally:
            runs.stop()


if __name__ == "__main__":
    main()
