#!/usr/bin/python3
"""CPU time, resident memory and wall time of `veruzudive A` over a run of N TCP locations
(three count files each) against the logger simulator, over several runs; the simulator's
CPU time in the same runs for comparison.

    bench/program_run.py [--locations N] [--runs R] [--interval MINUTES] [--sets S]
                         [--slope MINUTES:SETS [--floor]] [--lines L] [--build DIR] [--no-build]

--interval, --sets: the count files' interval and counting sets; a smaller interval or more
sets make larger files.
--slope: each run also fetches the same number of files, shaped by that interval and those
sets, from other loggers; the difference between the two runs, divided by the difference in
bytes stored, is what one more MB costs the program and the simulator, apart from start-up
and from what each location and each file costs whatever its size.
--lines: the setting LINES (default 1); with more, every location is a line process of its own
and the figures are the parent's and its lines' together.
--floor (with --slope): each run also calls the same loggers with bench/floor_client, which
replays the commands the program sent (recorded once, before the runs, by a simulator with a
journal) with the 0.2 s pause after each and only reads the replies: what the link and the
waits cost any client, per MB more, beside the program's figure.

The program's CPU time is the kernel's account of the finished process (wait4); per
location, less that of a run without locations (start-up and end, taken just before). Its
resident memory is read from /proc/PID/status while it runs (VmHWM: the peak, VmRSS: at
the last look before it ended). The simulator's CPU time is read from /proc/PID/task/*/schedstat
before and after each run. Each run starts from fresh data folders; the simulator serves
the same logger files in every run. Prints one line per run, then min/median/max.
"""

import argparse
import json
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def crlf(text):
    return text.replace("\n", "\r\n").encode("cp1252")


def settings(home, lines):
    return crlf(
        "[VERuzudive Instellingen]\n"
        f"DATAPATH={home}/data/\nBACKUPDATAPATH={home}/backup/\nDIALNUMBER-PREFIX=\n"
        "REPEATCOUNTS=3\nLANGUAGE=UK\nREDIAL=2\nANALYSE=1\nSPEAKERVOL=0\nBLACKLISTRESET=\n"
        "SMTPSERVER=\nSMTPID=\nSMTPWW=\nSMTPFROM=\nSMTPSUBJECT=\n"
        f"LINES={lines}\n")


def location(nr, port):
    return (
        f"\n[Locatie]\nnaam=Location {nr}\nlocatiecode=L{nr}\ntelefoonnummer=\n"
        f"IPnummer=127.0.0.1\nPoortnummer={port}\nComport=1\ntijdsync=Yes\npaswoord=\n"
        f"remotedelete=No\nautostart=Yes\nverbinding=3\nsubpath=l{nr}\nBackupFolder=\n"
        "File_ext=PTM\nSelecteren=Yes\nSensorSets=2\nEmail1=\nEmail2=\nEmailState1=0\n"
        "EmailState2=0\nFTPactive=0\nFTPURL=\nFTPUSER=\nFTPPWD=\nFTPDELETE=0\nTIMEOFFSET=0\n")


def cpu_seconds(pid):
    # The scheduler's account in nanoseconds, summed over the threads; /proc/PID/stat
    # counts in ticks of 10 ms, too coarse for a simulator that uses a few ms per run.
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/schedstat") as f:
            total += int(f.read().split()[0])
    return total / 1e9


def memory_kb(pid):
    out = {}
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                key, _, value = line.partition(":")
                if key in ("VmHWM", "VmRSS"):
                    out[key] = int(value.split()[0])
    except OSError:
        pass
    return out


def wait_watching_memory(proc, every):
    """Waits for the process, reading its memory every `every` seconds; gives its wait
    status, its resource usage and the last memory figures read."""
    memory = {}
    while True:
        pid, status, usage = os.wait4(proc.pid, os.WNOHANG)
        if pid:
            return status, usage, memory
        memory = memory_kb(proc.pid) or memory
        time.sleep(every)


def stored_bytes(folder):
    total, files = 0, 0
    for dirpath, _, names in os.walk(folder):
        for name in names:
            if name.upper().startswith("DF"):
                total += os.path.getsize(os.path.join(dirpath, name))
                files += 1
    return total, files


def start_simulator(loggersim, work, count, shapes, journal=None):
    # With a journal: a second simulator over the loggers the first one made, that records
    # the commands it is sent.
    loggers = []
    for prefix, (interval, sets) in shapes.items():
        for nr in range(1, count + 1):
            root = f"{work}/loggers/{prefix}{nr}"
            if not journal:
                subprocess.run([loggersim, "--generate", root, "--station", str(nr), "--sets", str(sets),
                                "--days", "3"] + (["--interval", str(interval)] if interval else []),
                               check=True, stdout=subprocess.DEVNULL)
            loggers.append({"name": f"{prefix}{nr}", "root": root, "tcp": "127.0.0.1:0"})
    config = {"loggers": loggers} | ({"journal": journal} if journal else {})
    name = "recording" if journal else "loggersim"
    with open(f"{work}/{name}.json", "w") as f:
        json.dump(config, f)
    out = open(f"{work}/{name}.out", "w+")
    sim = subprocess.Popen([loggersim, f"{work}/{name}.json"], stdout=out, stderr=subprocess.STDOUT)
    ports = {}
    for _ in range(200):
        out.seek(0)
        text = out.read()
        if "serving" in text:
            for logger, port in re.findall(r"^ready (\S+) tcp 127\.0\.0\.1:(\d+)$", text, re.M):
                ports[logger] = int(port)
            return sim, ports
        time.sleep(0.05)
    sim.kill()
    sys.exit("the simulator did not start:\n" + text)


def stop_simulator(sim):
    sim.send_signal(signal.SIGTERM)
    sim.wait()


def one_run(program, work, run, ports, sim, count, prefix="l", lines=1):
    home = f"{work}/run{run}-{prefix}{count}"
    os.makedirs(f"{home}/data")
    os.makedirs(f"{home}/backup")
    with open(f"{home}/VERuzudive.ini", "wb") as f:
        f.write(settings(home, lines))
    with open(f"{home}/DODuveda.ini", "wb") as f:
        f.write(crlf("[VERuzudive Phonelist]\n" + "".join(location(nr, ports[f"{prefix}{nr}"])
                                                             for nr in range(1, count + 1))))
    env = dict(os.environ, VERUZUDIVE_HOME=home)
    env.pop("DISPLAY", None)  # a scheduler's run: no display
    sim_before = cpu_seconds(sim.pid)
    start = time.monotonic()
    proc = subprocess.Popen([program, "A"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    status, usage, memory = wait_watching_memory(proc, 0.1)
    wall = time.monotonic() - start
    proc.returncode = os.waitstatus_to_exitcode(status)
    sim_cpu = cpu_seconds(sim.pid) - sim_before
    size, files = stored_bytes(f"{home}/data")
    shutil.rmtree(home)
    return {
        "exit": proc.returncode, "wall": wall, "cpu": usage.ru_utime + usage.ru_stime,
        "hwm_kb": memory.get("VmHWM", 0), "rss_kb": memory.get("VmRSS", 0),
        "maxrss_kb": usage.ru_maxrss, "sim_cpu": sim_cpu, "bytes": size, "files": files,
    }


def record_commands(program, loggersim, work, count, shapes):
    """The simulator's journal of one program run over each kind of logger."""
    journal = f"{work}/journal.jsonl"
    sim, ports = start_simulator(loggersim, work, count, shapes, journal)
    try:
        for prefix in shapes:
            r = one_run(program, work, "rec", ports, sim, count, prefix)
            if r["exit"] != 0:
                sys.exit(f"the recording run over the {prefix} loggers ended with status {r['exit']}")
    finally:
        stop_simulator(sim)
    return journal


def floor_run(floor, journal, ports, sim, count, prefix):
    calls = [f"{prefix}{nr}={ports[f'{prefix}{nr}']}" for nr in range(1, count + 1)]
    sim_before = cpu_seconds(sim.pid)
    proc = subprocess.Popen([floor, journal] + calls, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"floor_client ended with status {os.waitstatus_to_exitcode(status)}")
    return {"cpu": usage.ru_utime + usage.ru_stime, "sim_cpu": cpu_seconds(sim.pid) - sim_before}


def shape(text):
    interval, _, sets = text.partition(":")
    return int(interval), int(sets or 2)


def print_run(run, r, label=""):
    print(f"run {run}{label}: exit {r['exit']}, {r['files']} files, {r['bytes']} bytes stored; "
          f"wall {r['wall']:.2f} s ({r['wall_loc_s']:.2f} s per location); "
          f"CPU {r['cpu'] * 1000:.0f} ms, {r['empty_cpu_ms']:.0f} ms without locations "
          f"({r['cpu_loc_ms']:.1f} ms per location, "
          f"{r['cpu_mb_ms']:.0f} ms per MB); simulator CPU {r['sim_cpu'] * 1000:.0f} ms "
          f"({r['sim_mb_ms']:.0f} ms per MB); program/simulator {r['ratio']:.2f}; "
          f"VmHWM {r['hwm_kb'] / 1024:.1f} MB, VmRSS {r['rss_kb'] / 1024:.1f} MB, "
          f"ru_maxrss {r['maxrss_kb'] / 1024:.1f} MB", flush=True)


def figures(r, empty, locations):
    mb = r["bytes"] / 1e6
    r["empty_cpu_ms"] = 1000 * empty["cpu"]
    r["cpu_loc_ms"] = 1000 * (r["cpu"] - empty["cpu"]) / locations
    r["wall_loc_s"] = r["wall"] / locations
    r["cpu_mb_ms"] = 1000 * r["cpu"] / mb
    r["sim_mb_ms"] = 1000 * r["sim_cpu"] / mb
    r["ratio"] = r["cpu"] / r["sim_cpu"] if r["sim_cpu"] > 0 else float("inf")
    return r


def print_summary(title, rows, keys):
    print(f"\n{title}, {len(rows)} runs: min / median / max")
    for key, label, scale, unit in keys:
        values = sorted(r[key] * scale for r in rows)
        print(f"  {label}: {values[0]:.2f} / {statistics.median(values):.2f} / {values[-1]:.2f} {unit}")


RUN_FIGURES = [
    ("wall_loc_s", "wall time per location", 1, "s"),
    ("empty_cpu_ms", "program CPU of a run without locations (start and end)", 1, "ms"),
    ("cpu_loc_ms", "program CPU per location, beyond start and end", 1, "ms"),
    ("cpu_mb_ms", "program CPU per MB stored", 1, "ms"),
    ("sim_mb_ms", "simulator CPU per MB stored", 1, "ms"),
    ("ratio", "program CPU / simulator CPU", 1, ""),
    ("hwm_kb", "peak resident memory (VmHWM)", 1 / 1024, "MB"),
    ("rss_kb", "resident memory at the end (VmRSS)", 1 / 1024, "MB")]

SLOPE_FIGURES = [
    ("mb_more", "MB more stored", 1, "MB"),
    ("cpu_more_mb_ms", "program CPU per MB more", 1, "ms"),
    ("sim_more_mb_ms", "simulator CPU per MB more", 1, "ms"),
    ("ratio_more", "program / simulator, per MB more", 1, "")]


def slope(small, big, mb=None):
    mb = mb or (big["bytes"] - small["bytes"]) / 1e6
    cpu = 1000 * (big["cpu"] - small["cpu"]) / mb
    sim = 1000 * (big["sim_cpu"] - small["sim_cpu"]) / mb
    return {"mb_more": mb, "cpu_more_mb_ms": cpu, "sim_more_mb_ms": sim,
            "ratio_more": cpu / sim if sim > 0 else float("inf")}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--locations", type=int, default=8)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--interval", type=int, default=0)
    parser.add_argument("--sets", type=int, default=2)
    parser.add_argument("--slope", type=shape, metavar="MINUTES:SETS",
                        help="also runs over files of this shape; prints the CPU of each MB more")
    parser.add_argument("--floor", action="store_true",
                        help="with --slope: also the CPU of a bare client over the same exchange")
    parser.add_argument("--lines", type=int, default=1, help="the setting LINES")
    parser.add_argument("--build", default=os.environ.get("VZ_BUILD_DIR", "build"))
    parser.add_argument("--no-build", action="store_true", help="take the programs as they are")
    args = parser.parse_args()
    build = os.path.join(ROOT, args.build)
    if not args.no_build:
        subprocess.run(["cmake", "--build", build, "--target", "veruzudive", "veruzudive-headless", "loggersim",
                        "floor_client"],
                       check=True, stdout=subprocess.DEVNULL)
    if args.floor and not args.slope:
        parser.error("--floor needs --slope")
    program, loggersim = f"{build}/bin/veruzudive", f"{build}/bin/loggersim"
    work = tempfile.mkdtemp(prefix="vz-bench-")
    sim = None
    shapes = {"l": (args.interval, args.sets)}
    if args.slope:
        shapes["b"] = args.slope
    try:
        sim, ports = start_simulator(loggersim, work, args.locations, shapes)
        journal = record_commands(program, loggersim, work, args.locations, shapes) if args.floor else None
        rows, bigs, slopes, floors = [], [], [], []
        for run in range(1, args.runs + 1):
            # Start-up and end without any location, then the run: what the locations add.
            empty = one_run(program, work, run, ports, sim, 0, lines=args.lines)
            r = figures(one_run(program, work, run, ports, sim, args.locations, lines=args.lines), empty,
                        args.locations)
            rows.append(r)
            print_run(run, r)
            if args.slope:
                b = figures(one_run(program, work, run, ports, sim, args.locations, "b"), empty, args.locations)
                bigs.append(b)
                print_run(run, b, " (other files)")
                slopes.append(slope(r, b))
            if args.floor:
                floor = f"{build}/bench/floor_client"
                small = floor_run(floor, journal, ports, sim, args.locations, "l")
                big = floor_run(floor, journal, ports, sim, args.locations, "b")
                floors.append(slope(small, big, slopes[-1]["mb_more"]))
                print(f"run {run} (floor client): CPU {small['cpu'] * 1000:.0f} ms and {big['cpu'] * 1000:.0f} ms, "
                      f"simulator {small['sim_cpu'] * 1000:.0f} ms and {big['sim_cpu'] * 1000:.0f} ms; per MB more "
                      f"{floors[-1]['cpu_more_mb_ms']:.0f} ms against {floors[-1]['sim_more_mb_ms']:.0f} ms, "
                      f"ratio {floors[-1]['ratio_more']:.2f}", flush=True)
        files = f"three count files each ({args.interval or 15} min, {args.sets} sets)"
        print_summary(f"{args.locations} TCP locations, {files}", rows, RUN_FIGURES)
        if args.slope:
            files = f"three count files each ({args.slope[0]} min, {args.slope[1]} sets)"
            print_summary(f"{args.locations} TCP locations, {files}", bigs, RUN_FIGURES)
            print_summary("Between the two kinds of run", slopes, SLOPE_FIGURES)
        if floors:
            print_summary("The floor client over the same loggers, between the two kinds", floors,
                          [(k, label.replace("program", "floor client"), scale, unit)
                           for k, label, scale, unit in SLOPE_FIGURES[1:]])
    finally:
        if sim:
            stop_simulator(sim)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
