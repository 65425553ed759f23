#!/usr/bin/env python3
"""Puts one mono region on each of several tracks by writing the session file.

usage: add_mono_regions.py SESSION_DIR NAME FRAMES POSITION TRACK=FILE.wav ...

Ardour's headless Lua has no call that imports audio, so each file is copied
into the session's audio folder and declared in the session file as a
source, a whole-file region and a region on its track's playlist at frame
POSITION, all FRAMES long; the session range runs from frame 0 to the
regions' end. Fades and envelopes are off, so the tracks play the files'
samples unchanged. Run it on a saved session that Ardour does not have open.
"""

import os
import shutil
import sys
import xml.etree.ElementTree as ET

# Ardour 7 stores audio time in superclock ticks: 282240000 per second.
SUPERCLOCK_RATE = 282240000


def main():
    if len(sys.argv) < 6:
        sys.stderr.write(__doc__)
        return 2
    sdir, name, frames, position = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    pairs = [a.split("=", 1) for a in sys.argv[5:]]
    path = os.path.join(sdir, name + ".ardour")
    tree = ET.parse(path)
    session = tree.getroot()
    rate = int(session.get("sample-rate"))
    ticks = SUPERCLOCK_RATE // rate
    if ticks * rate != SUPERCLOCK_RATE:
        raise SystemExit(f"sample rate {rate} does not divide the superclock rate")
    length = f"a{frames * ticks}@a{position * ticks}"
    counter = int(session.get("id-counter"))

    def next_id():
        nonlocal counter
        counter += 1
        return str(counter)

    interchange = os.path.join(sdir, "interchange")
    folders = [d for d in os.listdir(interchange) if os.path.isdir(os.path.join(interchange, d))]
    if len(folders) != 1:
        raise SystemExit(f"expected one folder in {interchange}, found {folders}")
    audio_dir = os.path.join(interchange, folders[0], "audiofiles")
    os.makedirs(audio_dir, exist_ok=True)

    routes = {r.get("name"): r for r in session.find("Routes")}
    playlists = {p.get("id"): p for p in session.find("Playlists")}
    for track, src in pairs:
        route = routes.get(track)
        if route is None:
            raise SystemExit(f"no track named {track}")
        playlist = playlists.get(route.get("audio-playlist"))
        if playlist is None:
            raise SystemExit(f"no playlist for track {track}")
        base = f"lv2test-{track}-{os.path.basename(src)}"
        shutil.copyfile(src, os.path.join(audio_dir, base))
        sid = next_id()
        ET.SubElement(session.find("Sources"), "Source", {
            "name": base, "type": "audio", "flags": "", "id": sid, "captured-for": "",
            "take-id": "", "channel": "0", "origin": "", "gain": "1"})

        def region(parent, whole_file):
            return ET.SubElement(parent, "Region", {
                "name": f"lv2test-{track}", "id": next_id(), "type": "audio",
                "start": "a0", "length": length, "sync-position": "a0",
                "ancestral-start": "a0", "ancestral-length": length,
                "whole-file": "1" if whole_file else "0", "automatic": "0", "import": "1",
                "external": "0", "muted": "0", "opaque": "1", "locked": "0",
                "layering-index": "0", "stretch": "1", "shift": "1",
                "scale-amplitude": "1", "envelope-active": "0",
                "default-fade-in": "0", "default-fade-out": "0",
                "fade-in-active": "0", "fade-out-active": "0", "channels": "1",
                "source-0": sid, "master-source-0": sid})

        region(session.find("Regions"), True)
        region(playlist, False)

    locations = session.find("Locations")
    for loc in list(locations):
        if "IsSessionRange" in loc.get("flags", ""):
            locations.remove(loc)
    ET.SubElement(locations, "Location", {
        "id": next_id(), "name": "session", "start": "a0", "end": f"a{(position + frames) * ticks}",
        "flags": "IsSessionRange", "locked": "0", "timestamp": "0", "cue": "0"})
    session.set("id-counter", str(counter))
    tree.write(path, encoding="UTF-8", xml_declaration=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
