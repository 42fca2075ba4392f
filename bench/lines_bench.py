#!/usr/bin/python3
"""Several lines at once against the logger simulator, on the real clock.

Runs `veruzudive A` over N locations (three files each) once with one line and once with
L lines, and prints the wall time of each run and their ratio. Every location's waits are
the program's own (5 s between a line's locations, 2 s after the copy, the packet pauses).

  bench/lines_bench.py BUILD_DIR --kind tcp   --locations 64 --lines 8 [--reps 1]
  bench/lines_bench.py BUILD_DIR --kind modem --locations 16 --lines 4 [--reps 1]

tcp: every location is a TCP logger, so every location is a line of its own.
modem: the locations are dialled through modems on pseudo-terminals; the one-line run
dials all of them through one modem, the L-line run spreads them over L modems (ports).
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time


def settings_ini(folder, lines):
    return ("[VERuzudive Instellingen]\r\nDATAPATH=%s/data/\r\nBACKUPDATAPATH=%s/backup/\r\n"
            "DIALNUMBER-PREFIX=\r\nREPEATCOUNTS=2\r\nLANGUAGE=UK\r\nREDIAL=1\r\nANALYSE=1\r\n"
            "SPEAKERVOL=0\r\nBLACKLISTRESET=\r\nSMTPSERVER=\r\nSMTPID=\r\nSMTPWW=\r\nSMTPFROM=\r\n"
            "SMTPSUBJECT=\r\nSTALEDAYS=2\r\nALERTADDRESS=\r\nLINES=%d\r\n" % (folder, folder, lines))


def location_ini(nr, kind, port, comport, phone):
    fields = [("naam", "Loc%03d" % nr), ("locatiecode", "L%03d" % nr), ("telefoonnummer", phone),
              ("IPnummer", "127.0.0.1"), ("Poortnummer", str(port)), ("Comport", str(comport)),
              ("tijdsync", "No"), ("paswoord", "1234"), ("remotedelete", "No"), ("autostart", "Yes"),
              ("verbinding", "3" if kind == "tcp" else "0"), ("subpath", "loc%03d" % nr),
              ("BackupFolder", ""), ("File_ext", "PTM"), ("Selecteren", "No"), ("SensorSets", "1"),
              ("Email1", ""), ("Email2", ""), ("EmailState1", "0"), ("EmailState2", "0"),
              ("FTPactive", "0"), ("FTPURL", ""), ("FTPUSER", ""), ("FTPPWD", ""), ("FTPDELETE", "0"),
              ("TIMEOFFSET", "0")]
    return "\r\n[Locatie]\r\n" + "".join("%s=%s\r\n" % f for f in fields)


def start_simulator(sim, work, kind, count, modems):
    loggers = []
    for nr in range(1, count + 1):
        root = os.path.join(work, "loggers", "l%03d" % nr)
        subprocess.run([sim, "--generate", root, "--station", str(100 + nr), "--sets", "1", "--days", "3"],
                       check=True, stdout=subprocess.DEVNULL)
        logger = {"name": "l%03d" % nr, "root": root, "password": "1234"}
        if kind == "tcp":
            logger["tcp"] = "127.0.0.1:0"
        else:
            logger["phone"] = "0200%04d" % nr
        loggers.append(logger)
    config = {"journal": os.path.join(work, "journal.jsonl"), "loggers": loggers}
    if kind == "modem":
        config["modems"] = [os.path.join(work, "modem%d" % k) for k in range(1, modems + 1)]
    path = os.path.join(work, "sim.json")
    with open(path, "w") as f:
        json.dump(config, f)
    proc = subprocess.Popen([sim, path], stdout=subprocess.PIPE, text=True)
    ports = {}
    for line in proc.stdout:
        words = line.split()
        if words[:1] == ["serving"]:
            break
        if len(words) >= 4 and words[0] == "ready" and words[2] == "tcp":
            ports[words[1]] = int(words[3].rsplit(":", 1)[1])
    return proc, ports


def one_run(program, sim, kind, count, lines):
    with tempfile.TemporaryDirectory(prefix="vz-lines-") as work:
        modems = lines if kind == "modem" else 0
        proc, ports = start_simulator(sim, work, kind, count, modems)
        try:
            folder = os.path.join(work, "home")
            for sub in ("", "/data", "/backup"):
                os.makedirs(folder + sub, exist_ok=True)
            with open(os.path.join(folder, "VERuzudive.ini"), "w", newline="") as f:
                f.write(settings_ini(folder, lines))
            body = "[VERuzudive Phonelist]\r\n\r\n"
            for nr in range(1, count + 1):
                port = ports.get("l%03d" % nr, 1)
                comport = 1 + (nr - 1) % lines if kind == "modem" else 1
                body += location_ini(nr, kind, port, comport, "0200%04d" % nr if kind == "modem" else "")
            with open(os.path.join(folder, "DODuveda.ini"), "w", newline="") as f:
                f.write(body)
            env = {k: v for k, v in os.environ.items() if not k.startswith(("VERUZUDIVE_", "DISPLAY", "WAYLAND"))}
            env["VERUZUDIVE_HOME"] = folder
            for k in range(1, modems + 1):
                env["VERUZUDIVE_COM%d" % k] = os.path.join(work, "modem%d" % k)
            t0 = time.monotonic()
            run = subprocess.run([program, "A"], env=env, capture_output=True, text=True)
            seconds = time.monotonic() - t0
            stored = sum(1 for nr in range(1, count + 1)
                         for n in os.listdir(os.path.join(folder, "data", "loc%03d" % nr)) if n.startswith("DF"))
            if run.returncode != 0 or stored != 3 * count:
                sys.exit("run with %d line(s) failed: status %d, %d files stored\n%s" %
                         (lines, run.returncode, stored, run.stderr))
            return seconds
        finally:
            proc.terminate()
            proc.wait()


def figures(times):
    return "min %.1f s  median %.1f s  max %.1f s  (%d run%s)" % (
        min(times), statistics.median(times), max(times), len(times), "" if len(times) == 1 else "s")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--kind", choices=["tcp", "modem"], default="tcp")
    ap.add_argument("--locations", type=int, default=64)
    ap.add_argument("--lines", type=int, default=8)
    ap.add_argument("--reps", type=int, default=1)
    ap.add_argument("--skip-serial", action="store_true", help="only the run with several lines")
    a = ap.parse_args()
    program = os.path.join(a.build, "bin", "veruzudive")
    sim = os.path.join(a.build, "bin", "loggersim")
    serial, parallel = [], []
    for _ in range(a.reps):  # interleaved, so a drift of the machine hits both alike
        if not a.skip_serial:
            serial.append(one_run(program, sim, a.kind, a.locations, 1))
        parallel.append(one_run(program, sim, a.kind, a.locations, a.lines))
    print("%s, %d locations, three files each" % (a.kind, a.locations))
    if serial:
        print("  1 line : " + figures(serial) + "  per location %.2f s" % (statistics.median(serial) / a.locations))
    print("  %d lines: " % a.lines + figures(parallel))
    if serial:
        print("  ratio (median): %.3f" % (statistics.median(parallel) / statistics.median(serial)))


if __name__ == "__main__":
    main()
