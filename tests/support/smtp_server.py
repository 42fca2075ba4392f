"""SMTP server for the delivery tests: stores every accepted mail as JSON.

Usage: smtp_server.py OUTDIR [--user U --password P] [--tls CERT KEY] [--require-starttls]
       [--reject-rcpt ADDRESS] [--host ADDRESS]
Prints "PORT <n>" once it listens on ADDRESS (127.0.0.1 by default); runs until terminated.
Every login attempt, good or bad, adds its user name as a line to OUTDIR/logins.txt.
"""
import argparse
import asyncio
import email
import email.policy
import json
import os
import signal
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("outdir")
    ap.add_argument("--user")
    ap.add_argument("--password")
    ap.add_argument("--tls", nargs=2)
    ap.add_argument("--require-starttls", action="store_true")
    ap.add_argument("--reject-rcpt")
    ap.add_argument("--host", default="127.0.0.1")
    args = ap.parse_args()
    count = [0]

    def authenticator(server, session, envelope, mechanism, auth_data):
        with open(os.path.join(args.outdir, "logins.txt"), "a", encoding="utf-8") as f:
            login = getattr(auth_data, "login", b"?")
            f.write(login.decode("utf-8", "replace") + "\n")
        ok = (isinstance(auth_data, LoginPassword) and args.user is not None
              and auth_data.login.decode() == args.user
              and auth_data.password.decode() == args.password)
        return AuthResult(success=ok, handled=False, auth_data=auth_data.login.decode() if ok else None)

    class Handler:
        async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
            if args.reject_rcpt and address == args.reject_rcpt:
                return "550 5.1.1 No such user here"
            envelope.rcpt_tos.append(address)
            return "250 OK"

        async def handle_DATA(self, server, session, envelope):
            msg = email.message_from_bytes(envelope.content, policy=email.policy.default)
            count[0] += 1
            record = {
                "from": envelope.mail_from,
                "rcpt": envelope.rcpt_tos,
                "authenticated": bool(session.authenticated),
                "login": session.auth_data if session.authenticated else None,
                "tls": session.ssl is not None,
                "subject": str(msg["subject"] or ""),
                "to": str(msg["to"] or ""),
                "headers": list(msg.keys()),
                "body": msg.get_content(),
                "raw": envelope.content.decode("utf-8", "replace"),
            }
            path = os.path.join(args.outdir, "mail%03d.json" % count[0])
            with open(path + ".tmp", "w", encoding="utf-8") as f:
                json.dump(record, f)
            os.replace(path + ".tmp", path)
            return "250 Message accepted"

    context = None
    if args.tls:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.tls[0], args.tls[1])

    def factory():
        return SMTP(Handler(), hostname="localhost", authenticator=authenticator,
                    auth_require_tls=False, tls_context=context,
                    require_starttls=args.require_starttls)

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    server = loop.run_until_complete(loop.create_server(factory, args.host, 0))
    print("PORT %d" % server.sockets[0].getsockname()[1], flush=True)
    loop.add_signal_handler(signal.SIGTERM, loop.stop)
    loop.run_forever()
    server.close()
    sys.exit(0)


if __name__ == "__main__":
    main()
