#!/usr/bin/env python3
"""Writes an LMMS 1.2 project: one sample track, the VST effect on the master.

usage: make_project.py OUT.mmp AUDIO.wav [--effect MODULE.dll PARAMS.txt]

The sample track plays AUDIO.wav (two channels: voice and carrier, the
plug-in's own input layout) from the song's start at full volume, centre
pan. With --effect, the master channel of LMMS's FX mixer carries MODULE.dll
as a VST effect, fully wet, with LMMS's silence auto-quit off; every one of
its parameters is given the value listed in PARAMS.txt, the output of
vocoder-render --list-params (index, name, band, value, display), in the
"index:name:value" form LMMS itself stores a plug-in's parameters in.
Without --effect the master channel is empty: a dry render shows exactly
what LMMS feeds an effect.
"""

import argparse
import math
import os
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import wavfile  # noqa: E402

BPM = 120
TICKS_PER_BAR = 192  # 4/4: 48 ticks a beat


def read_params(path):
    params = []
    with open(path) as f:
        for line in f:
            fields = line.split()
            if len(fields) >= 4 and fields[0].isdigit():
                params.append((int(fields[0]), fields[1], fields[3]))
    return params


def main():
    ap = argparse.ArgumentParser(description="write an LMMS project")
    ap.add_argument("out")
    ap.add_argument("audio")
    ap.add_argument("--effect", nargs=2, metavar=("MODULE", "PARAMS"))
    args = ap.parse_args()

    audio = wavfile.read(args.audio)
    seconds_per_tick = 60.0 / BPM * 4 / TICKS_PER_BAR
    ticks = math.ceil(audio.frames / audio.rate / seconds_per_tick)

    root = ET.Element("lmms-project", {
        "version": "1.0", "creator": "LMMS", "creatorversion": "1.2.2", "type": "song"})
    ET.SubElement(root, "head", {
        "timesig_numerator": "4", "timesig_denominator": "4", "bpm": str(BPM),
        "mastervol": "100", "masterpitch": "0"})
    song = ET.SubElement(root, "song")
    tracks = ET.SubElement(song, "trackcontainer", {"type": "song"})
    track = ET.SubElement(tracks, "track", {
        "type": "2", "name": "Voice and carrier", "muted": "0", "solo": "0"})
    sample = ET.SubElement(track, "sampletrack", {"vol": "100", "pan": "0"})
    ET.SubElement(sample, "fxchain", {"numofeffects": "0", "enabled": "0"})
    ET.SubElement(track, "sampletco", {
        "pos": "0", "len": str(ticks), "muted": "0", "src": os.path.abspath(args.audio)})

    mixer = ET.SubElement(song, "fxmixer")
    master = ET.SubElement(mixer, "fxchannel", {
        "num": "0", "name": "Master", "volume": "1", "muted": "0"})
    chain = ET.SubElement(master, "fxchain", {
        "numofeffects": "1" if args.effect else "0", "enabled": "1"})
    if args.effect:
        module, params_path = args.effect
        module = os.path.abspath(module)
        effect = ET.SubElement(chain, "effect", {
            "name": "vsteffect", "on": "1", "wet": "1", "gate": "0",
            "autoquit": "0", "autoquit_numerator": "4", "autoquit_denominator": "4"})
        params = read_params(params_path)
        controls = {"plugin": module, "numparams": str(len(params))}
        for index, name, value in params:
            controls[f"param{index}"] = f"{index}:{name}:{value}"
        ET.SubElement(effect, "vsteffectcontrols", controls)
        key = ET.SubElement(effect, "key")
        ET.SubElement(key, "attribute", {"name": "file", "value": module})

    with open(args.out, "wb") as f:
        f.write(b'<?xml version="1.0"?>\n<!DOCTYPE lmms-project>\n')
        f.write(ET.tostring(root, encoding="utf-8"))
        f.write(b"\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
