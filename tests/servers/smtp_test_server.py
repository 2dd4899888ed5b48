#!/usr/bin/python3
"""A mail submission server on 127.0.0.1 for the mail tests, and the certificates it serves.

  smtp_test_server.py certs DIR
      makes DIR/{ca,other-ca}.{crt,key} and server certificates signed by them:
      trusted.{crt,key} (127.0.0.1 by ca), stranger.{crt,key} (127.0.0.1 by other-ca) and
      wronghost.{crt,key} (mail.example.test by ca).
  smtp_test_server.py serve --out DIR [--cert C --key K] [--user U --password P] [--hang]
                     [--port N]
      listens on port N (default: a free one), prints "port N" once it listens, then serves until its standard input closes. With a
      certificate it offers STARTTLS and requires it before AUTH and mail; without one it offers
      neither. --hang accepts connections and never answers. Each message received becomes
      DIR/mail-N.json (envelope and content); each AUTH attempt a line of DIR/auth.jsonl.
"""
import argparse
import json
import os
import socket
import ssl
import subprocess
import sys
import threading
import warnings

warnings.filterwarnings("ignore", message=".*login_data.*")

LEAF_EXTENSIONS = ["-addext", "basicConstraints=critical,CA:FALSE",
                   "-addext", "extendedKeyUsage=serverAuth"]


def openssl(*args):
    subprocess.run(["openssl", *args], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)


def make_certs(folder):
    def key(name):
        openssl("genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256",
                "-out", os.path.join(folder, name + ".key"))

    for ca in ("ca", "other-ca"):
        key(ca)
        openssl("req", "-x509", "-new", "-key", os.path.join(folder, ca + ".key"), "-days", "2",
                "-subj", "/CN=Flick Goal test " + ca, "-out", os.path.join(folder, ca + ".crt"),
                "-addext", "basicConstraints=critical,CA:TRUE",
                "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    for leaf, ca, names in (("trusted", "ca", "IP:127.0.0.1"),
                            ("stranger", "other-ca", "IP:127.0.0.1"),
                            ("wronghost", "ca", "DNS:mail.example.test")):
        key(leaf)
        openssl("req", "-x509", "-new", "-key", os.path.join(folder, leaf + ".key"),
                "-days", "2", "-subj", "/CN=" + leaf,
                "-CA", os.path.join(folder, ca + ".crt"),
                "-CAkey", os.path.join(folder, ca + ".key"),
                "-addext", "subjectAltName=" + names, *LEAF_EXTENSIONS,
                "-out", os.path.join(folder, leaf + ".crt"))


class Recorder:
    def __init__(self, out):
        self.out = out
        self.count = 0
        self.lock = threading.Lock()

    async def handle_DATA(self, server, session, envelope):
        with self.lock:
            self.count += 1
            name = os.path.join(self.out, "mail-%d.json" % self.count)
        record = {"from": envelope.mail_from, "to": envelope.rcpt_tos,
                  "content": envelope.original_content.decode("utf-8", "replace")}
        with open(name + ".part", "w") as f:
            json.dump(record, f)
        os.rename(name + ".part", name)
        return "250 Message accepted"


def authenticator(out, user, password):
    from aiosmtpd.smtp import AuthResult, LoginPassword

    def check(server, session, envelope, mechanism, data):
        ok = (isinstance(data, LoginPassword) and data.login.decode() == user
              and data.password.decode() == password)
        with open(os.path.join(out, "auth.jsonl"), "a") as f:
            f.write(json.dumps({"mechanism": mechanism, "success": ok}) + "\n")
        return AuthResult(success=ok, handled=False)
    return check


def hang(listener):
    held = []
    while True:
        conn, _ = listener.accept()
        held.append(conn)  # never answered, never closed


def serve(args):
    listener = socket.socket()
    listener.bind(("127.0.0.1", args.port))
    port = listener.getsockname()[1]
    if args.hang:
        listener.listen(8)
        threading.Thread(target=hang, args=(listener,), daemon=True).start()
        controller = None
    else:
        listener.close()
        from aiosmtpd.controller import Controller
        options = {}
        if args.cert:
            context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
            context.load_cert_chain(args.cert, args.key)
            options = {"tls_context": context, "require_starttls": True,
                       "auth_required": True, "auth_require_tls": True,
                       "authenticator": authenticator(args.out, args.user, args.password)}
        controller = Controller(Recorder(args.out), hostname="127.0.0.1", port=port,
                                server_hostname="127.0.0.1", **options)
        controller.start()
    print("port %d" % port, flush=True)
    sys.stdin.read()
    if controller:
        controller.stop()


def main():
    parser = argparse.ArgumentParser()
    sub = parser.add_subparsers(dest="command", required=True)
    certs = sub.add_parser("certs")
    certs.add_argument("folder")
    run = sub.add_parser("serve")
    run.add_argument("--out", required=True)
    run.add_argument("--cert")
    run.add_argument("--key")
    run.add_argument("--user", default="")
    run.add_argument("--password", default="")
    run.add_argument("--hang", action="store_true")
    run.add_argument("--port", type=int, default=0)
    args = parser.parse_args()
    if args.command == "certs":
        make_certs(args.folder)
    else:
        serve(args)


if __name__ == "__main__":
    main()
