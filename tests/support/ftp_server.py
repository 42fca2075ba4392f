"""FTP server for the delivery tests.

Usage: ftp_server.py [--user U PASSWORD HOMEDIR PERM]... [--tls CERT KEY] [--host ADDRESS]
                     [--logins FILE]
Prints "PORT <n>" once it listens on ADDRESS (127.0.0.1 by default); runs until terminated.
With --tls the server offers explicit FTPS and insists on it. With --logins every USER and
PASS command adds a line ("USER name" or "PASS") to FILE.
"""
import argparse
import signal
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_DTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--user", nargs=4, action="append", default=[])
    ap.add_argument("--tls", nargs=2)
    ap.add_argument("--host", default="127.0.0.1")
    ap.add_argument("--logins")
    args = ap.parse_args()

    authorizer = DummyAuthorizer()
    for name, password, home, perm in args.user:
        authorizer.add_user(name, password, home, perm=perm)

    if args.tls:
        class DataHandler(TLS_DTPHandler):
            # pyftpdlib drops a data connection that speaks before the transfer command;
            # a TLS client may start its handshake right after connecting.
            def readable(self):
                if self._ssl_accepting:
                    return True
                if self._ssl_established and not self.receive and not self._initialized:
                    return False
                return super().readable()

        handler = TLS_FTPHandler
        handler.dtp_handler = DataHandler
        handler.certfile = args.tls[0]
        handler.keyfile = args.tls[1]
        handler.tls_control_required = True
        handler.tls_data_required = True
    else:
        handler = FTPHandler
    if args.logins:
        base = handler

        class handler(base):
            def _note(self, line):
                with open(args.logins, "a", encoding="utf-8") as f:
                    f.write(line + "\n")

            def ftp_USER(self, line):
                self._note("USER " + line)
                return super().ftp_USER(line)

            def ftp_PASS(self, line):
                self._note("PASS")
                return super().ftp_PASS(line)

    handler.authorizer = authorizer
    handler.auth_failed_timeout = 0
    handler.passive_ports = None

    server = FTPServer((args.host, 0), handler)
    print("PORT %d" % server.socket.getsockname()[1], flush=True)
    signal.signal(signal.SIGTERM, lambda *a: sys.exit(0))
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    main()
