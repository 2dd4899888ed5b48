"""The serving loop of the tests' HTTPS servers on 127.0.0.1.

serve(handler, cert, key) listens on a free port with the certificate and key, prints
"port N" once it listens, serves each request on a thread of its own, and ends the process
when its standard input ends (tests/support/server_process.h closes it).
serve_from_command_line(handler, OPTION...) takes the certificate, the key and each option
from the command line (--cert C --key K --OPTION VALUE, all required), sets them on the
handler's class as attributes of the option's name, and serves.
"""
import argparse
import http.server
import os
import ssl
import sys
import threading


def serve(handler, cert, key):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print("port %d" % server.server_address[1], flush=True)
    sys.stdin.read()
    os._exit(0)  # replies still running (an endless one) never end by themselves


def serve_from_command_line(handler, *options):
    parser = argparse.ArgumentParser()
    for name in ("cert", "key") + options:
        parser.add_argument("--" + name, required=True)
    args = parser.parse_args()
    for name in options:
        setattr(handler, name, getattr(args, name))
    serve(handler, args.cert, args.key)
