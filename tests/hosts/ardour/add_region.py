#!/usr/bin/env python3
"""Puts a stereo region on a track's playlist by writing the session file.

usage: add_region.py SESSION_DIR NAME TRACK LEFT.wav RIGHT.wav FRAMES [POSITION]

Ardour's headless Lua has no call that imports audio, so the two mono files
are copied into the session's audio folder and declared in the session file
as sources, a whole-file region and a region on TRACK's playlist at frame
POSITION (default 0), and the session range is set to run from frame 0 to
the region's end.
The region's fades and envelope are switched off: the track must hand the
plug-in the files' samples unchanged. Run it on a saved session that Ardour
does not have open.
"""

import os
import shutil
import sys
import xml.etree.ElementTree as ET

# Ardour 7 stores audio time in superclock ticks: 282240000 per second.
SUPERCLOCK_RATE = 282240000


def main():
    if len(sys.argv) not in (7, 8):
        sys.stderr.write(__doc__)
        return 2
    sdir, name, track, left, right, frames = sys.argv[1:7]
    frames = int(frames)
    position = int(sys.argv[7]) if len(sys.argv) == 8 else 0
    path = os.path.join(sdir, name + ".ardour")
    tree = ET.parse(path)
    session = tree.getroot()
    rate = int(session.get("sample-rate"))
    ticks = SUPERCLOCK_RATE // rate
    if ticks * rate != SUPERCLOCK_RATE:
        raise SystemExit(f"sample rate {rate} does not divide the superclock rate")
    # A region's length is written with its position: duration@position.
    length = f"a{frames * ticks}@a{position * ticks}"

    counter = int(session.get("id-counter"))

    def next_id():
        nonlocal counter
        counter += 1
        return str(counter)

    # Ardour names the session's one interchange folder itself (after the
    # session folder); sources must live in its audiofiles folder.
    interchange = os.path.join(sdir, "interchange")
    folders = [d for d in os.listdir(interchange) if os.path.isdir(os.path.join(interchange, d))]
    if len(folders) != 1:
        raise SystemExit(f"expected one folder in {interchange}, found {folders}")
    audio_dir = os.path.join(interchange, folders[0], "audiofiles")
    os.makedirs(audio_dir, exist_ok=True)
    src_ids = []
    sources = session.find("Sources")
    for channel, src in enumerate((left, right)):
        base = f"hosttest-{channel}-{os.path.basename(src)}"
        shutil.copyfile(src, os.path.join(audio_dir, base))
        sid = next_id()
        ET.SubElement(sources, "Source", {
            "name": base, "type": "audio", "flags": "", "id": sid,
            "captured-for": "", "take-id": "", "channel": "0",
            "origin": "", "gain": "1"})
        src_ids.append(sid)

    route = next((r for r in session.find("Routes") if r.get("name") == track), None)
    if route is None:
        raise SystemExit(f"no track named {track}")
    playlist_id = route.get("audio-playlist")
    playlist = next((p for p in session.find("Playlists") if p.get("id") == playlist_id), None)
    if playlist is None:
        raise SystemExit(f"no playlist {playlist_id} for track {track}")

    def region(parent, whole_file):
        attrs = {
            "name": "hosttest", "id": next_id(), "type": "audio",
            "start": "a0", "length": length, "sync-position": "a0",
            "ancestral-start": "a0", "ancestral-length": length,
            "whole-file": "1" if whole_file else "0", "automatic": "0", "import": "1",
            "external": "0", "muted": "0", "opaque": "1", "locked": "0",
            "layering-index": "0", "stretch": "1", "shift": "1",
            "scale-amplitude": "1", "envelope-active": "0",
            "default-fade-in": "0", "default-fade-out": "0",
            "fade-in-active": "0", "fade-out-active": "0",
            "channels": str(len(src_ids)),
        }
        for n, sid in enumerate(src_ids):
            attrs[f"source-{n}"] = sid
            attrs[f"master-source-{n}"] = sid
        return ET.SubElement(parent, "Region", attrs)

    region(session.find("Regions"), True)
    region(playlist, False)

    # The session range is what ardour7-export renders.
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
