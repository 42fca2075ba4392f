#!/usr/bin/python3
"""Where a packet's time goes: the program's and the floor client's time between system calls
for each packet of a large file, from the kernel's system call trace points.

    bench/packet_time.py [--build DIR]

One TCP location whose logger serves three count files of 1 minute and 8 sets (about 57
packets each), fetched once by `veruzudive A` and once by bench/floor_client replaying the
commands the program sent, each under `perf record -e raw_syscalls:*`. A packet is the stretch
from the pause's `poll` returning to the next `poll`: `recvfrom` of the reply, `recvfrom` that
finds the line empty, `sendto` of the next command. For each stretch between two calls (time
in user space, the process running) and for the `sendto`, prints min / median / max over the
packets, in microseconds. Needs perf and the right to trace (root, or
kernel.perf_event_paranoid at -1). Build the programs first (program_run.py does).
"""

import argparse
import collections
import os
import shutil
import statistics
import subprocess
import tempfile

from program_run import ROOT, one_run, record_commands, start_simulator, stop_simulator

POLL, RECVFROM, SENDTO = 7, 45, 44
PACKET = [("exit", POLL), ("enter", RECVFROM), ("exit", RECVFROM), ("enter", RECVFROM),
          ("exit", RECVFROM), ("enter", SENDTO), ("exit", SENDTO), ("enter", POLL)]
STRETCHES = [("poll to recvfrom", 0, 1), ("recvfrom to recvfrom", 2, 3), ("recvfrom to sendto", 4, 5),
             ("sendto to poll", 6, 7), ("in sendto", 5, 6)]


def traced(data, command):
    return ["perf", "record", "-q", "-e", "raw_syscalls:sys_enter", "-e", "raw_syscalls:sys_exit",
            "-o", data] + command


def calls_of_busiest_thread(data):
    out = subprocess.run(["perf", "script", "-i", data, "-F", "tid,time,event,trace"],
                         capture_output=True, text=True, check=True).stdout
    calls = []
    for line in out.splitlines():
        p = line.split()
        if len(p) < 5 or not p[2].startswith("raw_syscalls:"):
            continue
        kind = "enter" if "enter" in p[2] else "exit"
        calls.append((int(p[0]), float(p[1].rstrip(":")) * 1e6, kind, int(p[4])))
    busiest = collections.Counter(c[0] for c in calls).most_common(1)[0][0]
    return [c[1:] for c in calls if c[0] == busiest]


def packet_stretches(calls):
    stretches = collections.defaultdict(list)
    for i in range(len(calls) - len(PACKET) + 1):
        window = calls[i:i + len(PACKET)]
        if [(c[1], c[2]) for c in window] != PACKET:
            continue
        t = [c[0] for c in window]
        for name, a, b in STRETCHES:
            stretches[name].append(t[b] - t[a])
        stretches["user space, all four"].append(sum(t[b] - t[a] for _, a, b in STRETCHES[:4]))
    return stretches


def show(title, stretches):
    count = len(stretches["in sendto"])
    print(f"{title}: {count} packets; min / median / max, us")
    for name, values in stretches.items():
        values = sorted(values)
        print(f"  {name}: {values[0]:.0f} / {statistics.median(values):.0f} / {values[-1]:.0f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.environ.get("VZ_BUILD_DIR", "build"))
    args = parser.parse_args()
    build = os.path.join(ROOT, args.build)
    program, loggersim = f"{build}/bin/veruzudive", f"{build}/bin/loggersim"
    work = tempfile.mkdtemp(prefix="vz-packet-")
    shapes = {"b": (1, 8)}
    sim = None
    try:
        sim, ports = start_simulator(loggersim, work, 1, shapes)
        journal = record_commands(program, loggersim, work, 1, shapes)
        wrapper = f"{work}/traced-program"
        with open(wrapper, "w") as f:
            f.write("#!/bin/sh\nexec " + " ".join(traced(f"{work}/program.data", [program])) + ' "$@"\n')
        os.chmod(wrapper, 0o755)
        r = one_run(wrapper, work, 1, ports, sim, 1, "b")
        if r["exit"] != 0:
            raise SystemExit(f"the program's run ended with status {r['exit']}")
        subprocess.run(traced(f"{work}/floor.data", [f"{build}/bench/floor_client", journal, f"b1={ports['b1']}"]),
                       check=True, stdout=subprocess.DEVNULL)
        show("veruzudive A", packet_stretches(calls_of_busiest_thread(f"{work}/program.data")))
        show("floor_client", packet_stretches(calls_of_busiest_thread(f"{work}/floor.data")))
    finally:
        if sim:
            stop_simulator(sim)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
