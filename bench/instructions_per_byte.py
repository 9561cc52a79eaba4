#!/usr/bin/env python3
"""Instructions that tallymean executes per byte of a large input, counted
under qemu-user: a measure of the block paths that needs no such CPU here
and does not depend on how busy the machine is.

    instructions_per_byte.py [--values N] [--at-most M] LABEL=EMULATOR[,CPU]=TALLYMEAN ...

(The bench target runs it on every build that is there. With --at-most,
it fails where a count is above M or a program is not there: CI's check
that a path runs, and runs as lean as it should.)

Each LABEL is counted on N random 32-bit values, one per line (20,000 by
default, about 220 KB), less a run on a single value, so that starting and
ending the program do not count. EMULATOR is qemu-user for the program's
CPU and CPU the model it emulates, which decides the path that the program
picks: `i386 plain=qemu-i386-static,pentium3=build/linux-i386/tallymean/
tallymean`. CPU `*` counts each vector path of the registry of instruction
sets (common/reading/blocks/cpu_paths.hpp) that the emulator's CPU family
may hold, on the CPU model that the registry gives it, as "LABEL, path":
`x86-64=qemu-x86_64-static,*=build/bench/tallymean/tallymean`. LABEL and
TALLYMEAN hold no "=" (CPU may: `max,vx=off`, `rv64,v=true`). qemu runs one
instruction a block (-singlestep) and logs each block it runs (-d
exec,nochain): the count is the log's "Trace" lines.
"""
import re

import os
import random
import shutil
import subprocess
import sys
import tempfile


def count(emulator, cpu, program, text):
    command = [emulator]
    if cpu:
        command += ["-cpu", cpu]
    # The log goes to a pipe that is read as it is written: a file would
    # take a few hundred megabytes.
    read_end, write_end = os.pipe()
    command += ["-singlestep", "-d", "exec,nochain", "-D", f"/dev/fd/{write_end}", program]
    with tempfile.TemporaryFile() as stdin:
        stdin.write(text.encode())
        stdin.seek(0)
        child = subprocess.Popen(command, stdin=stdin, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                 pass_fds=(write_end,))
        os.close(write_end)
        traces = 0
        tail = b""
        with os.fdopen(read_end, "rb") as log:
            while chunk := log.read(1 << 20):
                traces += (tail + chunk).count(b"Trace")
                tail = chunk[-4:]  # a word cut in two is counted with the next chunk
        child.communicate()
    if child.returncode != 0:
        sys.exit(f"{program} under {emulator} ended with status {child.returncode}")
    return traces


REGISTRY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common", "reading", "blocks",
                        "cpu_paths.hpp")


def instruction_sets():
    """Each row of the registry's INSTRUCTION_SETS: the bench's name of the
    path, the qemu CPU families whose builds may hold it, its CPU model."""
    field = r'"([^"]*)"'
    row = re.compile(r"^\s*SET\(\w+, " + ", ".join([field] * 7) + r"\)")
    with open(REGISTRY) as registry:
        matches = [row.match(line) for line in registry]
    return [(m.group(1), m.group(6).split(), m.group(7)) for m in matches if m]


def counts_of(build):
    """The counts that a LABEL=EMULATOR[,CPU]=TALLYMEAN asks for, as
    (label, emulator, CPU, tallymean): one, or with CPU `*` one for each
    path of the registry that the emulator's CPU family may hold."""
    label, rest = build.split("=", 1)
    emulator, program = rest.rsplit("=", 1)
    emulator, _, cpu = emulator.partition(",")
    if cpu != "*":
        return [(label, emulator, cpu, program)]
    family = re.sub(r"^qemu-|-static$", "", os.path.basename(emulator))
    return [(f"{label}, {path}", emulator, model, program)
            for path, families, model in instruction_sets() if family in families]


def main(argv):
    values = 20000
    at_most = None
    while len(argv) >= 2 and argv[0] in ("--values", "--at-most"):
        if argv[0] == "--values":
            values = int(argv[1])
        else:
            at_most = float(argv[1])
        argv = argv[2:]
    over = []
    generator = random.Random(20000)
    numbers = [generator.randrange(-2**31, 2**31) for _ in range(values)]
    large = f"{values}\n" + "".join(f"{n}\n" for n in numbers)
    small = "1\n7\n"
    print(f"tallymean, instructions per input byte under qemu-user ({values} random 32-bit values, "
          f"{len(large)} bytes):")
    for label, emulator, cpu, program in [c for build in argv for c in counts_of(build)]:
        if not os.path.exists(program) or shutil.which(emulator) is None:
            print(f"  {label:32} (not built, or no {emulator})")
            over.append(label)
            continue
        many = count(emulator, cpu, program, large)
        few = count(emulator, cpu, program, small)
        per_byte = (many - few) / (len(large) - len(small))
        print(f"  {label:32} {per_byte:6.2f}")
        if at_most is not None and per_byte > at_most:
            over.append(label)
    if at_most is not None and over:
        sys.exit(f"above {at_most} instructions per byte, or not there: {', '.join(over)}")


if __name__ == "__main__":
    main(sys.argv[1:])
