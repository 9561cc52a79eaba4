#!/usr/bin/env python3
"""tallymean on a large file that is cut short at a random moment while it
reads it, as another program truncating the file would cut it.

    python3 bench/cut_short.py TALLYMEAN [--values 100000000] [--tries 16] [--seed N] [--folder DIR]

writes a count and that many random 32-bit values (100 million, about
1.1 GB, by default; in pairs that add up to 3, so that their average is
1.5), then in each try starts tallymean with the file as its standard
input, waits a random time up to a little more than a whole run takes,
cuts the file to a random length and writes it whole again after the run.
Each run must print the right average (where it had read the whole file
before the cut) or nothing but the one line `tallymean: the input ended
after K of N values`, with K below N, and end with status 1; never by a
signal. (Where what it read ends right after a minus sign, at the cut or
at the end of a read that the cut left last, the last value is that sign
alone, no whole number as %d reads it: `tallymean: value K of N is not a
whole number`, status 1, holds too, for a negative value K.) Each run's peak memory (by /usr/bin/time, which counts its own
few pages before it starts the program too) must stay under 8 MiB. It
prints each try and ends with status 0 if all held, 1 if not.
"""
import argparse
import os
import random
import re
import subprocess
import sys
import tempfile
import time

LIMIT_KIB = 8 * 1024
AVERAGE = "1.500000"


def write_values(path, count, rng):
    """The count and `count` values, in pairs v, 3 - v; a block of them
    written again and again, so that a large file is written fast. Returns
    the file's size and whether value k (from 1) is negative."""
    block_values = min(count, 1_000_000)
    parts = []
    negatives = []
    for i in range(0, block_values, 2):
        v = rng.randrange(-(2**31) + 4, 2**31)
        parts.append(f"{v} {3 - v}" + ("\n" if i % 10 == 8 else " "))
        negatives += [v < 0, 3 - v < 0]
    block = "".join(parts).encode()
    with open(path, "wb") as f:
        f.write(f"{count}\n".encode())
        for _ in range(count // block_values):
            f.write(block)
        f.flush()
        os.fsync(f.fileno())
    return os.path.getsize(path), lambda k: negatives[(k - 1) % block_values]


def run(tallymean, path, cut=None):
    """One run, with the cut (seconds after the start, length) made
    meanwhile: its stdout, stderr, status (None if a signal ended it) and
    peak memory in KiB."""
    with tempfile.NamedTemporaryFile("r", suffix=".time") as usage, open(path, "rb") as stdin:
        start = time.monotonic()
        child = subprocess.Popen(
            ["/usr/bin/time", "-o", usage.name, "-f", "%M %x", tallymean],
            stdin=stdin,
            stdout=subprocess.PIPE,
            stderr=subprocess.PIPE,
        )
        if cut is not None:
            after, length = cut
            time.sleep(max(0.0, start + after - time.monotonic()))
            os.truncate(path, length)
        out, err = child.communicate()
        seconds = time.monotonic() - start
        report = usage.read()
    signalled = "terminated by signal" in report
    peak_kib, status = (int(w) for w in report.split()[-2:])
    return out.decode(), err.decode(), None if signalled else status, peak_kib, seconds


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("tallymean")
    parser.add_argument("--values", type=int, default=100_000_000)
    parser.add_argument("--tries", type=int, default=16)
    parser.add_argument("--seed", type=int, default=int(time.time()))
    parser.add_argument("--folder", default=".", help="where the large file is written")
    args = parser.parse_args()
    if args.values % 2:
        parser.error("--values must be even (the values come in pairs)")
    rng = random.Random(args.seed)
    path = os.path.join(args.folder, "cut-short-input.txt")
    size, negative = write_values(path, args.values, rng)
    ended_line = re.compile(rf"tallymean: the input ended after ([0-9]+) of {args.values} values\n")
    sign_line = re.compile(rf"tallymean: value ([0-9]+) of {args.values} is not a whole number\n")
    print(f"cut_short: {args.values} values, {size / 1e9:.2f} GB, seed {args.seed}")
    ok = True
    try:
        out, err, status, peak, whole = run(args.tallymean, path)
        held = out == AVERAGE and err == "" and status == 0 and peak < LIMIT_KIB
        ok &= held
        print(f"  whole file: {whole * 1e3:.0f} ms, {peak} KiB, {out!r} status {status}{'' if held else '  WRONG'}")
        for i in range(args.tries):
            cut = (rng.uniform(0, 1.2 * whole), rng.randrange(size // 100, size - 100))
            out, err, status, peak, _ = run(args.tallymean, path, cut)
            ended, sign = ended_line.fullmatch(err), sign_line.fullmatch(err)
            if status == 0:
                held, what = out == AVERAGE and err == "", f"the average {out!r}"
            elif ended:
                held, what = out == "" and status == 1 and int(ended[1]) < args.values, f"ended after {ended[1]}"
            elif sign:
                k = int(sign[1])
                held = out == "" and status == 1 and k < args.values and negative(k)
                what = f"value {k}, a minus sign alone"
            else:
                held, what = False, f"out {out!r} err {err!r}"
            held &= status is not None and peak < LIMIT_KIB
            ok &= held
            ending = "a signal" if status is None else f"status {status}"
            print(
                f"  try {i + 1:2}: cut to {cut[1]} bytes at {cut[0] * 1e3:4.0f} ms: {what}, {ending}, {peak} KiB"
                + ("" if held else "  WRONG")
            )
            write_values(path, args.values, random.Random(args.seed))
    finally:
        os.remove(path)
    print("cut_short: every run held" if ok else "cut_short: NOT every run held")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
