"""The Python module against its baselines, in one run.

  decode().as_dict() / by hand   phyreg.decode("CopperStatus1", w).as_dict()
                                 against the same 12 fields shifted and
                                 masked in Python, per call
  dump.read / phyreg dump        iterating phyreg.dump.read over the 100 MB
                                 benchmark dump against `phyreg dump FILE >
                                 /dev/null`, per run

Each prints a ratio line (label, measured, baseline, difference, unit,
ratio: measured time over the baseline's, the median of the repetitions)
as the other benchmarks do, and the dump's rates in MB/s.  The goals: at
most 2 for each (for the dump, at least half the tool's rate).

usage: bench_python.py --tool PHYREG --dump-writer BENCH_PHYREG_DUMP
                       [--repetitions N] [--megabytes MB] [--benchmark_repetitions=N ...]
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time
import timeit

import phyreg

WORDS = [(i * 0x9E37) & 0xFFFF for i in range(64)]


def by_hand(w):
    return {"speed": (w >> 14) & 3, "speedResolved": (w >> 11) & 1, "link": (w >> 10) & 1,
            "transmitPause": (w >> 9) & 1, "receivePause": (w >> 8) & 1, "mdiCrossover": (w >> 6) & 1,
            "downshift": (w >> 5) & 1, "energyDetect": (w >> 4) & 1, "globalLink": (w >> 3) & 1,
            "dtePowerStatus": (w >> 2) & 1, "polarity": (w >> 1) & 1, "jabber": w & 1}


def per_call(statement, repetitions, calls=20000):
    """The median time of one call, in ns; each repetition runs `calls` calls over WORDS."""
    names = {"phyreg": phyreg, "by_hand": by_hand, "WORDS": WORDS}
    loop = f"for w in WORDS: {statement}"
    rounds = max(1, calls // len(WORDS))
    times = timeit.repeat(loop, globals=names, number=rounds, repeat=repetitions)
    return statistics.median(times) / (rounds * len(WORDS)) * 1e9


def timed(run, repetitions):
    times = []
    for _ in range(repetitions):
        start = time.perf_counter()
        run()
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def ratio_line(label, measured, baseline, unit):
    print(f"{label:<32} {measured:12.1f} {baseline:12.1f} {measured - baseline:12.1f} {unit:>4} "
          f"{measured / baseline:8.2f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tool", required=True)
    parser.add_argument("--dump-writer", required=True)
    parser.add_argument("--repetitions", type=int, default=3)
    parser.add_argument("--megabytes", type=int, default=100)
    args, rest = parser.parse_known_args()
    for extra in rest:  # bench/compare.sh passes Google Benchmark's options: the repetitions count
        if extra.startswith("--benchmark_repetitions="):
            args.repetitions = int(extra.split("=", 1)[1])
    repetitions = max(1, args.repetitions)

    decoded = per_call("phyreg.decode('CopperStatus1', w).as_dict()", repetitions * 3)
    hand = per_call("by_hand(w)", repetitions * 3)

    with tempfile.TemporaryDirectory(prefix="phyreg-bench-") as folder:
        dump = os.path.join(folder, "bench.dump")
        subprocess.run([args.dump_writer, "--write", dump, str(args.megabytes)], check=True, stdout=subprocess.DEVNULL)
        size = os.path.getsize(dump)

        def tool():
            with open(os.devnull, "w") as null:
                subprocess.run([args.tool, "dump", "--format", "native", dump], stdout=null, check=True)

        def module():
            lines = 0
            for _ in phyreg.dump.read(dump, format="native"):
                lines += 1
            assert lines > 0

        module_time = timed(module, repetitions)
        tool_time = timed(tool, repetitions)

    print(f"{'':<32} {'measured':>12} {'baseline':>12} {'difference':>12} {'':>4} {'ratio':>8}")
    ratio_line("decode().as_dict() / by hand", decoded, hand, "ns")
    ratio_line("dump.read / phyreg dump", module_time * 1e3, tool_time * 1e3, "ms")
    print(f"\ndump of {size / 1e6:.0f} MB: phyreg.dump.read {size / 1e6 / module_time:.1f} MB/s, "
          f"phyreg dump {size / 1e6 / tool_time:.1f} MB/s, rate ratio {tool_time / module_time:.2f} (goal: at least 0.5)")
    print(f"decode().as_dict() {decoded:.0f} ns a call, by hand {hand:.0f} ns, ratio {decoded / hand:.2f} (goal: at most 2)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
