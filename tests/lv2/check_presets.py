#!/usr/bin/env python3
"""Checks the factory presets in the bundle against what each one says it does.

usage: check_presets.py PRESETS.ttl

Each preset holds all 120 port values. Expected, from the defaults (every
band on, both frequencies of band b at grid point 8 + 8b, pan centred,
volume 80):
  defaults     the defaults
  bands-16/20  the band-count reset: bands 1..N on at start + step * b on the
               grid (16 bands: 10 + 12b; 20 bands: 12 + 9b), centred, volume
               80; the bands above N off and otherwise untouched
  wide-stereo  Spread ten times: 0-based odd bands panned 30 left, even 30 right
  octave-up/-down  Shift 25 steps: every synthesis frequency 25 grid points
               up (down), held within 0..200
  telephone    only the bands whose analysis frequency (60 Hz * 1.02832^i,
               i = 8 + 8b) lies from 300 Hz to 3.4 kHz on, nothing else changed
Prints each difference and exits 1 if there is any.
"""

import re
import sys

STEMS = ["on", "syn_freq", "ana_freq", "pan", "volume"]
STEM = "urn:channel-vocoder:lv2:preset:"


def sym(stem, b):
    return f"band{b + 1:02d}_{stem}"


def defaults():
    d = {}
    for b in range(24):
        d.update({sym("on", b): 1, sym("syn_freq", b): 8 + 8 * b, sym("ana_freq", b): 8 + 8 * b,
                  sym("pan", b): 0, sym("volume", b): 80})
    return d


def band_reset(count, start, step):
    d = defaults()
    for b in range(24):
        if b < count:
            d.update({sym("on", b): 1, sym("syn_freq", b): start + step * b, sym("ana_freq", b): start + step * b,
                      sym("pan", b): 0, sym("volume", b): 80})
        else:
            d[sym("on", b)] = 0
    return d


def wide():
    d = defaults()
    for b in range(24):
        d[sym("pan", b)] = -30 if b % 2 == 1 else 30
    return d


def shifted(steps):
    d = defaults()
    for b in range(24):
        d[sym("syn_freq", b)] = min(200, max(0, 8 + 8 * b + steps))
    return d


def main():
    text = open(sys.argv[1], encoding="utf-8").read()
    blocks = {}
    for m in re.finditer(r"<" + re.escape(STEM) + r"([a-z0-9-]+)>(.*?)\]\s*\.", text, re.S):
        blocks[m.group(1)] = {s: float(v) for s, v in
                              re.findall(r'lv2:symbol "([a-z0-9_]+)"\s*;\s*pset:value\s+(-?[0-9.]+)', m.group(2))}
    expected = {
        "defaults": defaults(),
        "bands-16": band_reset(16, 10, 12),
        "bands-20": band_reset(20, 12, 9),
        "wide-stereo": wide(),
        "octave-up": shifted(25),
        "octave-down": shifted(-25),
    }
    # No band's default frequency lies near 300 Hz or 3.4 kHz, so the grid's
    # formula decides each band without rounding doubts.
    phone = defaults()
    for b in range(24):
        hz = 60.0 * 1.0283236963585773 ** (8 + 8 * b)
        phone[sym("on", b)] = 1 if 300 <= hz <= 3400 else 0
    expected["telephone"] = phone
    faults = []
    for name, want in expected.items():
        got = blocks.get(name)
        if got is None:
            faults.append(f"{name}: no such preset")
            continue
        for s in sorted(want):
            if got.get(s) != float(want[s]):
                faults.append(f"{name}: {s} expected {want[s]}, holds {got.get(s)}")
        if len(got) != 120:
            faults.append(f"{name}: {len(got)} port values, 120 expected")
    for f in faults[:20]:
        print(f)
    print(f"{len(blocks)} presets, {len(faults)} differences")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
