#!/usr/bin/env python3
"""Peak memory of the headless game at 1920 x 1280 ("@4x" art).

Runs the driver over the README's tour (docs/tour.txt), then over 50, 100, 150
and 200 visits to scene 1 from the title (each visit drawn once, then back), and
prints each run's peak resident memory.

    bench/memory_tour.py [build/skallowin-driver]
"""
import os
import subprocess
import sys
import tempfile

DRIVER = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/skallowin-driver")
SIZE = "1920x1280"
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def peak_mb(script_text, out_dir):
    script = os.path.join(out_dir, "script.txt")
    with open(script, "w") as f:
        f.write(script_text)
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    p = subprocess.Popen([DRIVER, "--size", SIZE, script], stdout=subprocess.DEVNULL, env=env, cwd=out_dir)
    _, status, usage = os.wait4(p.pid, 0)
    if status != 0:
        sys.exit("driver failed (status %d) on %s" % (status, script))
    return usage.ru_maxrss / 1024.0


def tour(out_dir):
    with open(os.path.join(ROOT, "docs", "tour.txt")) as f:
        lines = f.read().replace("docs/", "")
    return lines


def visits(n):
    lines = ["wait 7s"]  # splash, then the title
    for _ in range(n):
        lines += ["tap 100 161", "wait 2s", "screenshot visit.png", "key back", "wait 2.5s"]
    return "\n".join(lines) + "\n"


def main():
    with tempfile.TemporaryDirectory(prefix="memory-tour-") as out:
        print("README tour at %s: peak %.1f MB" % (SIZE, peak_mb(tour(out), out)))
        for n in (50, 100, 150, 200):
            print("%3d visits to scene 1 at %s: peak %.1f MB" % (n, SIZE, peak_mb(visits(n), out)), flush=True)


if __name__ == "__main__":
    main()
