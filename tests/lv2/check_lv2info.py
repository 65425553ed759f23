#!/usr/bin/env python3
"""Checks lv2info's account of the plug-in against the ports as designed.

usage: check_lv2info.py LV2INFO_OUTPUT

Four audio ports (the modulator, the carrier on the sidechain, left and
right), then 120 control inputs, group by group of 24 bands: on/off,
synthesis frequency, analysis frequency, pan, volume, each with its symbol,
its "Band N ..." name, its integer range and default, and scale points in
the group's unit; and the factory presets among the plug-in's presets.
Prints each difference and exits 1 if there is any.
"""

import re
import sys

AUDIO = [
    ("modulator", "Modulator", "InputPort", False),
    ("carrier", "Carrier", "InputPort", True),
    ("left", "Left", "OutputPort", False),
    ("right", "Right", "OutputPort", False),
]
# stem, title, minimum, maximum, default of band b (from 0), toggled, scale-point unit
GROUPS = [
    ("on", "On", 0, 1, lambda b: 1, True, None),
    ("syn_freq", "Synthesis Frequency", 0, 200, lambda b: 8 + 8 * b, False, "Hz"),
    ("ana_freq", "Analysis Frequency", 0, 200, lambda b: 8 + 8 * b, False, "Hz"),
    ("pan", "Pan", -50, 50, lambda b: 0, False, None),
    ("volume", "Volume", 0, 100, lambda b: 80, False, "dB"),
]
PRESETS = ["Defaults: 24 bands", "16 bands, evenly spread", "20 bands, evenly spread"]
CORE = "http://lv2plug.in/ns/lv2core#"


def parse(text):
    """Port index -> {field: [values]} from lv2info's indented listing."""
    ports, current, field = {}, None, None
    for line in text.splitlines():
        m = re.match(r"^\tPort (\d+):$", line)
        if m:
            current = ports.setdefault(int(m.group(1)), {})
            field = None
            continue
        if current is None:
            continue
        if re.match(r"^\t\S", line):  # the plug-in's next top-level field
            current = None
            continue
        m = re.match(r"^\t\t([A-Z][A-Za-z ]*):\s*(.*)$", line)
        if m:
            field = m.group(1)
            current.setdefault(field, [])
            if m.group(2):
                current[field].append(m.group(2).strip())
        elif field and line.strip():
            current[field].append(line.strip())
    return ports


def main():
    text = open(sys.argv[1], encoding="utf-8").read()
    ports = parse(text)
    faults = []

    def expect(index, field, want):
        got = ports.get(index, {}).get(field)
        # lv2info lists a port's types and properties in no fixed order.
        if field in ("Type", "Properties") and got is not None:
            got = sorted(got)
            want = sorted(want) if want is not None else None
        if got != want:
            faults.append(f"port {index} {field}: expected {want}, lv2info shows {got}")

    if sorted(ports) != list(range(124)):
        faults.append(f"expected ports 0..123, lv2info shows {len(ports)} ports")
    for i, (symbol, name, direction, side) in enumerate(AUDIO):
        expect(i, "Type", [CORE + "AudioPort", CORE + direction])
        expect(i, "Symbol", [symbol])
        expect(i, "Name", [name])
        expect(i, "Properties", [CORE + "isSideChain"] if side else None)
    for g, (stem, title, low, high, default, toggled, unit) in enumerate(GROUPS):
        for b in range(24):
            i = 4 + 24 * g + b
            expect(i, "Type", [CORE + "ControlPort", CORE + "InputPort"])
            expect(i, "Symbol", [f"band{b + 1:02d}_{stem}"])
            expect(i, "Name", [f"Band {b + 1} {title}"])
            expect(i, "Minimum", [f"{low:.6f}"])
            expect(i, "Maximum", [f"{high:.6f}"])
            expect(i, "Default", [f"{default(b):.6f}"])
            expect(i, "Properties", [CORE + "integer"] + ([CORE + "toggled"] if toggled else []))
            points = ports.get(i, {}).get("Scale Points", [])
            if unit and (not points or not all(p.endswith(f' {unit}"') for p in points)):
                faults.append(f"port {i}: scale points in {unit} expected, lv2info shows {points}")
    presets = text.split("Presets:", 1)[1] if "Presets:" in text else ""
    for p in PRESETS:
        if p not in presets:
            faults.append(f"preset {p!r} not listed")

    for f in faults[:20]:
        print(f)
    print(f"{len(ports)} ports, {len(faults)} differences from the design")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
