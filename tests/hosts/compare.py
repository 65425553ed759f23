#!/usr/bin/env python3
"""Compares a host's render with vocoder-render's for the same input.

usage: compare.py HOST.wav REFERENCE.wav [--tolerance T] [--exact-after N]
                  [--reference-lead N] [--ignore-last N] [--max-lag N]
                  [--min-frames N] [--differ]

Finds the offset at which the host's output lines up with the reference
(hosts may add latency or leading silence), compares the overlapping frames
of every channel and prints one line:

  offset O frames, N frames compared, max abs diff D, rms diff R,
  differing samples K, reference peak P

  last differing frame F

The offset O means HOST[i + O] lines up with REFERENCE[i]. --reference-lead N
drops the reference's first N frames first (a lead of silence rendered only
to give the plug-in the history a host gives it); --ignore-last N leaves its
last N frames out (a host that stops playing a file early). Exits 0 when D is at most
T (default 0: bit for bit), no frame from --exact-after on differs at all,
and at least --min-frames frames were compared; with --differ the test is
reversed: it passes only when the files differ by more than T (to show that
a setting was heard).
"""

import argparse
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import wavfile  # noqa: E402

WINDOW = 1024


def loudest_window(x):
    """Start of the WINDOW-frame stretch with the most energy, on a coarse grid."""
    best, best_start = -1.0, 0
    for start in range(0, max(1, len(x) - WINDOW), WINDOW // 2):
        e = sum(v * v for v in x[start:start + WINDOW])
        if e > best:
            best, best_start = e, start
    return best_start


def find_offset(host, ref, max_lag):
    """The lag minimising the summed absolute difference over a loud window."""
    start = loudest_window(ref)
    seg = ref[start:start + WINDOW]
    best, best_lag = math.inf, 0
    for lag in range(-max_lag, max_lag + 1):
        a = start + lag
        if a < 0 or a + len(seg) > len(host):
            continue
        h = host[a:a + len(seg)]
        d = 0.0
        for u, v in zip(h, seg):
            d += abs(u - v)
            if d >= best:
                break
        if d < best:
            best, best_lag = d, lag
    return best_lag


def main():
    ap = argparse.ArgumentParser(description="compare a host's render with the reference")
    ap.add_argument("host")
    ap.add_argument("reference")
    ap.add_argument("--tolerance", type=float, default=0.0)
    ap.add_argument("--exact-after", type=int, default=None)
    ap.add_argument("--reference-lead", type=int, default=0)
    ap.add_argument("--ignore-last", type=int, default=0)
    ap.add_argument("--max-lag", type=int, default=2048)
    ap.add_argument("--min-frames", type=int, default=1)
    ap.add_argument("--differ", action="store_true")
    args = ap.parse_args()

    host = wavfile.read(args.host)
    ref = wavfile.read(args.reference)
    if args.reference_lead:
        ref.channels = [c[args.reference_lead:] for c in ref.channels]
    if args.ignore_last:
        ref.channels = [c[:len(c) - args.ignore_last] for c in ref.channels]
    if host.rate != ref.rate:
        print(f"sample rates differ: {host.rate} and {ref.rate}")
        return 1
    if len(host.channels) != len(ref.channels):
        print(f"channel counts differ: {len(host.channels)} and {len(ref.channels)}")
        return 1

    offset = 0 if args.differ else find_offset(host.channels[0], ref.channels[0], args.max_lag)
    first = max(0, -offset)
    count = min(ref.frames, host.frames - offset) - first
    max_diff = 0.0
    sq = 0.0
    differing = 0
    peak = 0.0
    last = -1
    for hc, rc in zip(host.channels, ref.channels):
        for i in range(first, first + count):
            r = rc[i]
            d = abs(hc[i + offset] - r)
            if d > 0.0:
                differing += 1
                last = max(last, i)
                sq += d * d
                if d > max_diff:
                    max_diff = d
            if abs(r) > peak:
                peak = abs(r)
    rms = math.sqrt(sq / max(1, count * len(ref.channels)))
    print(f"offset {offset} frames, {count} frames compared, max abs diff {max_diff:.3g}, "
          f"rms diff {rms:.3g}, differing samples {differing}, reference peak {peak:.3g}, "
          f"last differing frame {last}")
    if count < args.min_frames:
        print(f"too few frames compared (at least {args.min_frames} expected)")
        return 1
    if args.differ:
        return 0 if max_diff > args.tolerance else 1
    if args.exact_after is not None and last >= args.exact_after:
        print(f"frames differ after frame {args.exact_after}")
        return 1
    return 0 if max_diff <= args.tolerance else 1


if __name__ == "__main__":
    sys.exit(main())
