#!/usr/bin/env python3
"""Peer benchmark: repair throughput and peak memory of `korva repair` beside
plain reading of the same bytes, the official FIT JavaScript SDK's decode and
gpsbabel's FIT reader, on large chained and damaged inputs.

Every tool runs RUNS times on each input, the tools taking turns; the table
shows medians. Peak memory is the maximum resident set size that
/usr/bin/time reports: of the process and of every process it waited for,
so a shell pipeline counts its largest member. Inputs are read from the page cache (they were just written):
the floor is what reading cached bytes costs, not what a disk delivers.

Run through bench/run_peers.sh, which finds the build and the corpus.
"""
import argparse
import json
import os
import platform
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
MB = 1_000_000


def run_once(argv, timeout, work):
    """Runs argv; returns (seconds, peak KiB, exit status, stdout, stderr).

    The peak comes from /usr/bin/time: a child forked from this Python process
    would report Python's own pages as its peak, one forked from `time` only a
    megabyte or so of them."""
    peak_file = os.path.join(work, "peak.txt")
    if os.path.exists(peak_file):
        os.remove(peak_file)
    with tempfile.TemporaryFile(dir=work) as out, tempfile.TemporaryFile(dir=work) as err:
        start = time.perf_counter()
        proc = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", peak_file] + argv,
                                stdin=subprocess.DEVNULL, stdout=out, stderr=err)
        try:
            proc.wait(timeout)
        except subprocess.TimeoutExpired:
            subprocess.run(["pkill", "-KILL", "-P", str(proc.pid)], check=False)
            proc.wait()
        seconds = time.perf_counter() - start
        out.seek(0)
        err.seek(0)
        try:
            with open(peak_file) as f:
                peak = int(f.read().split()[-1])
        except (OSError, ValueError, IndexError):
            peak = 0
        return (seconds, peak, proc.returncode,
                out.read().decode(errors="replace"), err.read().decode(errors="replace"))


def tools(args, path, output):
    sdk = os.path.join(args.build, "node")
    return [
        ("read floor: cat FILE | wc -c", ["sh", "-c", 'cat "$1" | wc -c', "sh", path]),
        ("cat FILE > /dev/null", ["sh", "-c", 'cat "$1" > /dev/null', "sh", path]),
        ("korva repair -q --no-report -f",
         [args.korva, "repair", "-q", "--no-report", "-f", path, "-o", output]),
        ("korva repair --standard (pattern-only)",
         [args.korva, "repair", "--standard", "-q", "--no-report", "-f", path, "-o", output]),
        ("FIT JS SDK decode (node)",
         ["node", os.path.join(HERE, "fitsdk_decode.mjs"), sdk, path]),
        ("gpsbabel garmin_fit",
         ["gpsbabel", "-i", "garmin_fit", "-f", path, "-o", "gpx", "-F", "/dev/null"]),
        ("gpsbabel garmin_fit,recoverymode",
         ["gpsbabel", "-i", "garmin_fit,recoverymode", "-f", path, "-o", "gpx", "-F",
          "/dev/null"]),
    ]


def note(name, status, stdout, stderr, seconds, timeout):
    """What a run did besides taking time: failures, messages, where it stopped."""
    if seconds >= timeout:
        return f"killed after {timeout:.0f} s"
    if name.startswith("FIT JS SDK"):
        try:
            result = json.loads(stdout.strip().splitlines()[-1])
        except (ValueError, IndexError):
            return f"exit {status}: " + (stderr.strip().splitlines() or ["no output"])[-1][:90]
        text = f"{result['messages']} messages"
        if result["errors"]:
            text += (f"; stopped at byte {result['position']} of {result['length']}: "
                     f"{result['errors'][0][:60]}")
        return text
    if name.startswith("gpsbabel"):
        lines = [l for l in stderr.strip().splitlines() if l.strip()]
        return "read" if status == 0 else f"exit {status}: " + (lines[-1][:90] if lines else "")
    if name.startswith("korva"):
        lines = stdout.strip().splitlines()
        return (lines[-1] if lines else "") + ("" if status == 0 else f" (exit {status})")
    return "" if status == 0 else f"exit {status}"


def measure(args, path, work):
    output = os.path.join(work, "korva_out.fit")
    listed = tools(args, path, output)
    samples = {name: [] for name, _ in listed}
    notes = {}
    for _ in range(args.runs):
        for name, argv in listed:
            seconds, peak, status, stdout, stderr = run_once(argv, args.timeout, work)
            samples[name].append((seconds, peak))
            notes[name] = note(name, status, stdout, stderr, seconds, args.timeout)
            if os.path.exists(output):
                os.remove(output)
    return [(name, statistics.median(s for s, _ in samples[name]),
             statistics.median(p for _, p in samples[name]), notes[name]) for name, _ in listed]


def table(size, rows):
    korva = next(r for r in rows if r[0].startswith("korva repair -q"))
    lines = [f"{'tool':34} {'median s':>9} {'MB/s':>8} {'peak MiB':>9} {'time/korva':>10} "
             f"{'mem/korva':>9}  notes"]
    for name, seconds, peak, text in rows:
        lines.append(f"{name:34} {seconds:9.3f} {size / MB / seconds:8.1f} {peak / 1024:9.1f} "
                     f"{seconds / korva[1]:9.2f}x {peak / korva[2]:8.2f}x  {text}")
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", required=True, help="build folder holding korva and node/")
    parser.add_argument("--corpus", required=True, help="folder of FIT files to chain")
    parser.add_argument("--korva", help="the korva program (default: BUILD/korva)")
    parser.add_argument("--sizes", default="10,100,500", help="input sizes in MB, comma separated")
    parser.add_argument("--runs", type=int, default=3, help="runs per tool and input")
    parser.add_argument("--timeout", type=float, default=900, help="seconds before a run is killed")
    parser.add_argument("--keep", action="store_true", help="keep the generated inputs")
    args = parser.parse_args()
    args.korva = args.korva or os.path.join(args.build, "korva")
    sizes = [int(s) for s in args.sizes.split(",") if s.strip()]
    work = os.path.join(args.build, "bench-peers")
    os.makedirs(work, exist_ok=True)

    made = subprocess.run([sys.executable, os.path.join(HERE, "make_peer_inputs.py"), args.corpus,
                           work] + [str(s) for s in sizes], check=True, capture_output=True,
                          text=True).stdout.strip().splitlines()
    cpu = next((l.split(":", 1)[1].strip() for l in open("/proc/cpuinfo") if
                l.startswith("model name")), platform.processor())
    report = [f"peer benchmark: {platform.node()}, {cpu}, {os.cpu_count()} CPUs, load average "
              f"{os.getloadavg()[0]:.2f} at start; medians of {args.runs} runs; inputs in the "
              f"page cache",
              "floor: 'cat FILE | wc -c' (every byte crosses a pipe into a reader); "
              "'cat FILE > /dev/null' is shown beside it",
              "the SDK stops at the first damaged file of a chain; gpsbabel reads only the "
              "first file of any chain, and without recoverymode refuses the input when the "
              "CRC over all of it fails: their times cover that much work, korva's the whole "
              "repair"]
    print("\n".join(report), flush=True)
    try:
        for size, description in zip(sizes, made):
            path = os.path.join(work, f"peers_{size}MB.fit")
            report += ["", f"input {size} MB: {description.split(': ', 1)[1]}"]
            print("\n".join(report[-2:]), flush=True)
            rows = measure(args, path, work)
            report.append(table(os.path.getsize(path), rows))
            print(report[-1], flush=True)
    finally:
        if os.path.exists(os.path.join(work, "peak.txt")):
            os.remove(os.path.join(work, "peak.txt"))
        if not args.keep:
            for size in sizes:
                path = os.path.join(work, f"peers_{size}MB.fit")
                if os.path.exists(path):
                    os.remove(path)
    with open(os.path.join(work, "peers_report.txt"), "w") as f:
        f.write("\n".join(report) + "\n")
    print(f"\nreport saved as {os.path.join(work, 'peers_report.txt')}"
          + ("" if args.keep else "; inputs deleted (--keep keeps them)"))


if __name__ == "__main__":
    main()
