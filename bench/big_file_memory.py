#!/usr/bin/python3
"""Peak resident memory (VmHWM) of `veruzudive A` fetching one count file of nearly 16 MiB
(the largest file header the program believes) over a direct line from the logger simulator,
over several runs.

    bench/big_file_memory.py [--runs R] [--build DIR]

Each run starts from a fresh program folder whose data and backup folders already hold a
different file under the name the new one is stored as, so every step that reads a file runs
on the large file: receive, store, compare with the earlier file (which is kept aside), the
zero-count analysis, and the backup copy with its own comparison (the earlier copy kept aside
too). The memory is read from /proc/PID/status every 10 ms while the program runs (VmHWM, the
peak of the program that runs the location: the window program hands over to
veruzudive-headless by exec, in the same process); GNU time's maximum resident set of the
whole process, the window program's start before the hand-over included, is printed beside it.
Prints one line per run, then min/median/max of both.
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no __pycache__ left beside the benchmarks
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from program_run import crlf, memory_kb, settings, stop_simulator  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MOST = 16 * 1024 * 1024
HEADER = ('"12","TREND","MONITOR","VRQ 4.2","26-12-11","00:00","15"\r\n'
          '"STATION","12","SETS","4"\r\n"INTERVAL","15","START","26-12-11 00:00"\r\n'
          '"TIME","C1","C2","C3","C4","C5","C6","C7","C8"\r\n')
RECORD = "00:15,3,3,0,4,3,0,4,4\r\n"


def count_file(first_count):
    records = (MOST - len(HEADER)) // len(RECORD) - 1
    body = RECORD * records
    return (HEADER + f"00:00,{first_count},3,0,4,3,0,4,4\r\n" + body).encode("ascii")


def location(port_path):
    return ("\n[Locatie]\nnaam=Big\nlocatiecode=B1\ntelefoonnummer=\nIPnummer=\nPoortnummer=\n"
            "Comport=1\ntijdsync=No\npaswoord=\nremotedelete=No\nautostart=Yes\nverbinding=1\n"
            "subpath=big\nBackupFolder=\nFile_ext=PTM\nSelecteren=Yes\nSensorSets=4\nEmail1=\n"
            "Email2=\nEmailState1=0\nEmailState2=0\nFTPactive=0\nFTPURL=\nFTPUSER=\nFTPPWD=\n"
            "FTPDELETE=0\nTIMEOFFSET=0\n")


def children(pid):
    try:
        with open(f"/proc/{pid}/task/{pid}/children") as f:
            return [int(c) for c in f.read().split()]
    except OSError:
        return []


def one_run(program, work, run, line):
    home = f"{work}/run{run}"
    os.makedirs(f"{home}/data/big")
    os.makedirs(f"{home}/backup")
    earlier = count_file(9)  # another file under the same stored name: kept aside
    for path in (f"{home}/data/big/DF261211.012", f"{home}/backup/DF261211.012"):
        with open(path, "wb") as f:
            f.write(earlier)
    with open(f"{home}/VERuzudive.ini", "wb") as f:
        f.write(settings(home))
    with open(f"{home}/DODuveda.ini", "wb") as f:
        f.write(crlf("[VERuzudive Phonelist]\n" + location(line)))
    env = dict(os.environ, VERUZUDIVE_HOME=home, VERUZUDIVE_COM1=line)
    env.pop("DISPLAY", None)
    start = time.monotonic()
    # Started by GNU time, whose own small image is what the program's maximum resident set
    # starts from; started by this script directly, it would count the pages of the Python
    # process it was forked from (tens of MB after making the files).
    proc = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", f"{home}/maxrss", program, "A"], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    memory = {}
    while proc.poll() is None:
        for child in children(proc.pid):
            memory = memory_kb(child) or memory
        time.sleep(0.01)
    with open(f"{home}/maxrss") as f:
        maxrss_kb = int(f.read().split()[-1])
    stored = os.path.getsize(f"{home}/data/big/DF261211.012")
    kept = len([n for n in os.listdir(f"{home}/data/big") if n.startswith("kept-")])
    kept += len([n for n in os.listdir(f"{home}/backup") if n.startswith("kept-")])
    shutil.rmtree(home)
    return {"exit": proc.returncode, "wall": time.monotonic() - start,
            "hwm_kb": memory.get("VmHWM", 0), "maxrss_kb": maxrss_kb, "stored": stored, "kept": kept}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--build", default=f"{ROOT}/build")
    args = parser.parse_args()
    program = f"{args.build}/bin/veruzudive"
    loggersim = f"{args.build}/bin/loggersim"
    work = tempfile.mkdtemp(prefix="vz-bigfile-")
    try:
        os.makedirs(f"{work}/logger/VRQ_DATA")
        with open(f"{work}/logger/VRQ_DATA/D1211.PTM", "wb") as f:
            f.write(count_file(3))
        line = f"{work}/line"
        sim = start_serial_simulator(loggersim, work, line)
        try:
            runs = []
            for run in range(1, args.runs + 1):
                r = one_run(program, work, run, line)
                print(f"run {run}: exit {r['exit']}, stored {r['stored']} bytes, {r['kept']} kept aside; "
                      f"wall {r['wall']:.1f} s; VmHWM {r['hwm_kb'] / 1024:.1f} MiB "
                      f"(maximum resident set {r['maxrss_kb'] / 1024:.1f} MiB)", flush=True)
                runs.append(r)
        finally:
            stop_simulator(sim)
        for key, label in (("hwm_kb", "VmHWM"), ("maxrss_kb", "maximum resident set")):
            mib = [r[key] / 1024 for r in runs]
            print(f"{label} min/median/max: {min(mib):.1f} / {statistics.median(mib):.1f} / {max(mib):.1f} MiB")
    finally:
        shutil.rmtree(work, ignore_errors=True)


def start_serial_simulator(loggersim, work, line):
    config = {"loggers": [{"name": "big", "root": f"{work}/logger", "serial": line,
                           "packet_size": 4096}]}
    with open(f"{work}/sim.json", "w") as f:
        json.dump(config, f)
    out = open(f"{work}/sim.out", "w+")
    sim = subprocess.Popen([loggersim, f"{work}/sim.json"], stdout=out, stderr=subprocess.STDOUT)
    for _ in range(200):
        out.seek(0)
        if "serving" in out.read():
            return sim
        time.sleep(0.05)
    sim.kill()
    sys.exit("the simulator did not start")


if __name__ == "__main__":
    main()
