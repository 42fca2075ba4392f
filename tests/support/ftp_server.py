"""FTP server for the delivery tests.

Usage: ftp_server.py [--user U PASSWORD HOMEDIR PERM]... [--tls CERT KEY] [--host ADDRESS]
                     [--logins FILE] [--disk-limit BYTES] [--tls13-only]
Prints "PORT <n>" once it listens on ADDRESS (127.0.0.1 by default); runs until terminated.
With --tls the server offers explicit FTPS and insists on it. With --logins every USER and
PASS command adds a line ("USER name" or "PASS") to FILE. With --disk-limit every file
written stops with "No space left on device" once it holds BYTES bytes. With --tls13-only the
server refuses every TLS version before 1.3.
"""
import errno
import argparse
import signal
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler, TLS_DTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--user", nargs=4, action="append", default=[])
    ap.add_argument("--tls", nargs=2)
    ap.add_argument("--host", default="127.0.0.1")
    ap.add_argument("--logins")
    ap.add_argument("--disk-limit", type=int)
    ap.add_argument("--tls13-only", action="store_true")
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
        if args.tls13_only:
            from OpenSSL import SSL
            handler.ssl_options |= SSL.OP_NO_TLSv1 | SSL.OP_NO_TLSv1_1 | SSL.OP_NO_TLSv1_2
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

    if args.disk_limit is not None:
        limit = args.disk_limit

        class FullFile:
            def __init__(self, f):
                self._f = f
                self._size = 0

            def write(self, data):
                room = max(0, limit - self._size)
                self._f.write(data[:room])
                self._size += min(room, len(data))
                if len(data) > room:
                    raise OSError(errno.ENOSPC, "No space left on device")
                return len(data)

            def __getattr__(self, name):
                return getattr(self._f, name)

        class FullDisk(AbstractedFS):
            def open(self, filename, mode):
                f = super().open(filename, mode)
                return FullFile(f) if ("w" in mode or "a" in mode) else f

        handler.abstracted_fs = FullDisk

    handler.authorizer = authorizer
    handler.auth_failed_timeout = 0
    handler.passive_ports = None

    server = FTPServer((args.host, 0), handler)
    print("PORT %d" % server.socket.getsockname()[1], flush=True)
    signal.signal(signal.SIGTERM, lambda *a: sys.exit(0))
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    main()
