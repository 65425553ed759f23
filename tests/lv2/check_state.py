#!/usr/bin/env python3
"""Checks the port values a host saved in an LV2 state file.

usage: check_state.py STATE.ttl [SYMBOL=VALUE ...]

Reads every lv2:symbol / pset:value pair of the file and expects all 120
control ports: each named SYMBOL holds VALUE, every other one its default
(on 1, both frequencies of band b 8 + 8b, pan 0, volume 80). Prints the
differences and exits 1 if there is any.
"""

import re
import sys

STEMS = ["on", "syn_freq", "ana_freq", "pan", "volume"]


def default(stem, band):
    return {"on": 1, "syn_freq": 8 + 8 * band, "ana_freq": 8 + 8 * band, "pan": 0, "volume": 80}[stem]


def main():
    if len(sys.argv) < 2:
        sys.stderr.write(__doc__)
        return 2
    text = open(sys.argv[1], encoding="utf-8").read()
    saved = {s: float(v) for s, v in re.findall(r'lv2:symbol "([a-z0-9_]+)"\s*;\s*pset:value\s+(-?[0-9.eE+-]+)', text)}
    expected = {f"band{b + 1:02d}_{stem}": float(default(stem, b)) for stem in STEMS for b in range(24)}
    for arg in sys.argv[2:]:
        symbol, value = arg.split("=", 1)
        expected[symbol] = float(value)
    faults = [f"{s}: expected {expected[s]:g}, saved {saved.get(s)}" for s in sorted(expected) if saved.get(s) != expected[s]]
    faults += [f"{s}: saved but no such port" for s in sorted(saved) if s not in expected]
    for f in faults[:20]:
        print(f)
    print(f"{len(saved)} port values saved, {len(faults)} differences")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
