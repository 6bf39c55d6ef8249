#!/usr/bin/env python3
"""CPU of the game's window at rest beside a bare SDL window, on one X display.

Starts an Xvfb display of its own (the window system without a graphics device,
so the game paints in software and shows each frame as one texture), then for
each window size runs the game's window (left alone on the title) and the bare
window (bench/window/bare_window.cpp: a whole frame uploaded and presented 30
times a second) side by side, lets the title settle, and reads both processes'
CPU time (every thread, user and system) over the same seconds. Prints each as
a share of one core and their ratio.

    bench/window_at_rest.py [BUILD_DIR] [--settle S] [--seconds S] [--sizes WxH,...]

BUILD_DIR holds skallowin and bench/bare-window (default: build). Needs Xvfb
(`apt-get install xvfb`).
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime, stime


def start_display():
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "2560x1600x24", "-noreset",
                               "-nolisten", "tcp"], pass_fds=(write,), stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            sys.exit("Xvfb did not start")
        number += chunk
    os.close(read)
    return server, ":" + number.decode().strip()


def measure(build, size, settle, seconds, env):
    with tempfile.TemporaryDirectory(prefix="window-at-rest-") as data:
        game = subprocess.Popen([os.path.join(build, "skallowin"), "--size", size, "--data", data], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        bare = subprocess.Popen([os.path.join(build, "bench", "bare-window"), size], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            time.sleep(settle)  # the splash, the crossfade, the music's fade in
            start = time.monotonic(), cpu_seconds(game.pid), cpu_seconds(bare.pid)
            time.sleep(seconds)
            end = time.monotonic(), cpu_seconds(game.pid), cpu_seconds(bare.pid)
        finally:
            for p in (game, bare):
                p.send_signal(signal.SIGTERM)
            for p in (game, bare):
                try:
                    p.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    p.kill()
        wall = end[0] - start[0]
        return (end[1] - start[1]) / wall * 100, (end[2] - start[2]) / wall * 100


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("build", nargs="?", default="build")
    ap.add_argument("--settle", type=float, default=9)
    ap.add_argument("--seconds", type=float, default=10)
    ap.add_argument("--sizes", default="960x640,1920x1280")
    args = ap.parse_args()
    if not shutil.which("Xvfb"):
        sys.exit("needs Xvfb: apt-get install xvfb")
    server, display = start_display()
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    env.pop("WAYLAND_DISPLAY", None)
    try:
        for size in args.sizes.split(","):
            game, bare = measure(args.build, size, args.settle, args.seconds, env)
            print("%-9s  game window at rest %5.1f%% of a core, bare SDL window %5.1f%%: %.2f times" %
                  (size, game, bare, game / bare if bare > 0 else float("inf")), flush=True)
    finally:
        server.terminate()
        server.wait()


if __name__ == "__main__":
    main()
