#!/usr/bin/python3
"""Two program folders for timing a whole run with the status site on against the same run
with it off: the generated fleet's list (512 locations, a year of history each), of which
the first N are TCP loggers of the logger simulator and are called; the others are listed
and not called. The folders differ only in STATUSDIR (`status` in on/, empty in off/).

    bench/site_run.py FOLDER [--locations N] [--build DIR] [--no-build]

Makes FOLDER/on and FOLDER/off, starts the simulator, prints the two commands and keeps the
simulator serving until interrupted (Ctrl-C or SIGTERM). Time the commands as whole processes in turn
(on, off, on, off, ...), for example with /usr/bin/time -f '%U %S %e'. Each run adds N
sessions to the folder's history and fetches the same files again.
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys

from program_run import ROOT, crlf, settings, start_simulator, stop_simulator

FLEET = 512


def code(nr):
    return f"L{nr:03d}"


def location(nr, port):
    # The fleet's code and name, so the history knows it; only the called ones start by
    # themselves.
    called = port is not None
    return (
        f"\n[Locatie]\nnaam=Location {code(nr)}\nlocatiecode={code(nr)}\ntelefoonnummer=\n"
        f"IPnummer=127.0.0.1\nPoortnummer={port or 1}\nComport=1\ntijdsync=Yes\npaswoord=\n"
        f"remotedelete=No\nautostart={'Yes' if called else 'No'}\nverbinding=3\nsubpath={code(nr)}\n"
        f"BackupFolder=\nFile_ext=PTM\nSelecteren={'Yes' if called else 'No'}\nSensorSets=2\n"
        "Email1=\nEmail2=\nEmailState1=0\nEmailState2=0\nFTPactive=0\nFTPURL=\nFTPUSER=\nFTPPWD=\n"
        "FTPDELETE=0\nTIMEOFFSET=0\n")


def program_folder(home, history, ports, site):
    os.makedirs(f"{home}/data")
    os.makedirs(f"{home}/backup")
    with open(f"{home}/VERuzudive.ini", "wb") as f:
        f.write(settings(home, 1) + crlf(f"STATUSDIR={'status' if site else ''}\n"))
    with open(f"{home}/DODuveda.ini", "wb") as f:
        f.write(crlf("[VERuzudive Phonelist]\n" + "".join(location(nr, ports.get(f"l{nr}"))
                                                             for nr in range(1, FLEET + 1))))
    shutil.copyfile(history, f"{home}/history.sqlite")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("folder")
    parser.add_argument("--locations", type=int, default=8)
    parser.add_argument("--build", default=os.environ.get("VZ_BUILD_DIR", "build"))
    parser.add_argument("--no-build", action="store_true", help="take the programs as they are")
    args = parser.parse_args()
    build = os.path.join(ROOT, args.build)
    if not args.no_build:
        subprocess.run(["cmake", "--build", build, "--target", "veruzudive", "veruzudive-headless", "loggersim",
                        "fleet_history"], check=True, stdout=subprocess.DEVNULL)
    work = os.path.abspath(args.folder)
    if os.path.exists(work):
        sys.exit(f"{work} exists already")
    os.makedirs(work)
    history = f"{work}/fleet.sqlite"
    subprocess.run([f"{build}/bench/fleet_history", history], check=True)
    sim, ports = start_simulator(f"{build}/bin/loggersim", work, args.locations, {"l": (0, 2)})
    try:
        for name, site in (("on", True), ("off", False)):
            program_folder(f"{work}/{name}", history, ports, site)
        print(f"the simulator serves {args.locations} loggers; the two runs, timed in turn:")
        for name in ("on", "off"):
            print(f"  env -u DISPLAY VERUZUDIVE_HOME={work}/{name} {build}/bin/veruzudive A")
        print("Ctrl-C stops the simulator", flush=True)
        for stop in (signal.SIGINT, signal.SIGTERM):
            signal.signal(stop, lambda *_: sys.exit(0))
        signal.pause()
    finally:
        stop_simulator(sim)


if __name__ == "__main__":
    main()
