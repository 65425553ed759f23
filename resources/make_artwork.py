#!/usr/bin/env python3
"""Draws the editor's bitmaps, every one listed in bitmaps.txt, at scale 1
into this folder and at scale 2 (the same design natively at twice the
resolution) into 2x/.

    python3 make_artwork.py [--preview DIR | --check]

Each BMP keeps the size and frame layout the widgets expect, times the scale;
every pixel not covered by a part is the panel colour (66, 66, 74), which the
editor's background is filled with too. The painters work in scale-1 pixels
and the canvas takes coverage at each device pixel (raster.py), so nothing is
pixel-doubled. Text uses the public-domain X11 misc-fixed fonts of Debian's
xfonts-base, a larger size at scale 2. With --preview, PNG copies land in DIR
for looking at, enlarged to the same size at both scales. With --check
nothing is written: the exit status says whether every committed file is
byte for byte what the painters draw.
Standard library only; the output is the same on every run.
"""

import math
import os
import sys

import pcf_font
from raster import (Canvas, arc, circle, clamp, intersect, mix, ring, rounded_rect, segment,
                    subtract, union)

HERE = os.path.dirname(os.path.abspath(__file__))

BACKGROUND = (66, 66, 74)
SHADOW = (18, 18, 22)
LEGEND = (206, 208, 220)
LEGEND_DIM = (128, 130, 144)
RED = (255, 72, 52)
WHITE = (244, 244, 250)
AMBER = (255, 176, 52)
GREEN = (86, 255, 124)

# The 30-pixel artwork of the sliders and knobs sits at the left of each
# 32-pixel band column; its centre line is pixel 15, like the separator marks.
CENTRE_X = 15.5

KNOB_FRAMES = 31
SWEEP_DEG = 135.0  # frame 0 at -135 degrees (7:30), the last at +135 (4:30)


def font(name):
    return pcf_font.misc_fixed(name)


# The text faces. At scale 2 the bold legends are 12x24 smeared by two pixels
# (the family has no bold cut that large; its caps are twice 6x13B's height
# and the smear gives twice its stroke weight, in a 14-pixel cell that is
# twice 7x13B's), the small subtitle 10x20, whose caps are twice 6x10's.
def legend_face(one):
    return pcf_font.Face(font(one), pcf_font.Emboldened(font("12x24"), 2))


def small_face():
    return pcf_font.Face(font("6x10"), font("10x20"))


def vertical(top_colour, bottom_colour, y0, y1):
    return lambda x, y: mix(top_colour, bottom_colour, clamp((y - y0) / (y1 - y0)))


def radial(inner, outer, cx, cy, r):
    return lambda x, y: mix(inner, outer, clamp(math.hypot(x - cx, y - cy) / r))


# 203: band LED, off above on ------------------------------------------------

def draw_led(c, top, lit):
    cx, cy = CENTRE_X, top + 8.0
    c.fill(circle(cx, cy + 0.6, 6.6), SHADOW, alpha=0.55)
    # Bezel: a dark ring lit from above, the lens sunk into it.
    c.fill(circle(cx, cy, 6.2), vertical((128, 128, 140), (34, 34, 40), cy - 6, cy + 6))
    c.fill(circle(cx, cy, 5.0), (22, 22, 26))
    if lit:
        c.glow(cx, cy, 8.0, GREEN, 0.45, box=(0, top, 32, top + 16))
        c.fill(circle(cx, cy, 4.3), radial((226, 255, 226), (40, 200, 80), cx - 0.8, cy - 0.8, 4.6))
        c.fill(circle(cx - 1.3, cy - 1.5, 1.5), (255, 255, 255), alpha=0.8)
    else:
        c.fill(circle(cx, cy, 4.3), radial((44, 86, 52), (16, 36, 22), cx - 0.8, cy - 0.8, 4.6))
        c.fill(circle(cx - 1.3, cy - 1.5, 1.3), (190, 220, 200), alpha=0.3)


def make_led(scale):
    c = Canvas(32, 32, BACKGROUND, scale)
    draw_led(c, 0, False)
    draw_led(c, 16, True)
    return c


# 206: slider track ------------------------------------------------------------
# Handle centres run from row 7 (position 0) to row 207 (position 200). The
# volume slider shows the lower part of this track 100 rows higher, so a scale
# with a 10-row step (long marks every 50) stays regular there too.

def make_track(scale):
    c = Canvas(30, 215, BACKGROUND, scale)
    for y in range(7, 208, 10):
        major = (y - 7) % 50 == 0
        shade = (150, 152, 166) if major else (104, 106, 118)
        reach = 4 if major else 3
        for x in list(range(9 - reach, 9)) + list(range(22, 22 + reach)):
            c.set(x, y, shade)
    # The slot: a lit lower lip, then the dark groove itself.
    c.fill(rounded_rect(12.5, 4.0, 18.5, 212.0, 3.0), (104, 104, 116))
    c.fill(rounded_rect(12.5, 3.0, 18.5, 211.0, 3.0), (14, 14, 18))
    c.fill(rounded_rect(14.5, 5.0, 16.5, 209.0, 1.0), (40, 40, 48))
    # End caps: small metal stops at both ends of the travel.
    for y0 in (0.5, 209.5):
        c.fill(rounded_rect(9.0, y0 + 0.8, 22.0, y0 + 5.8, 1.5), SHADOW, alpha=0.5)
        c.fill(rounded_rect(9.0, y0, 22.0, y0 + 5.0, 1.5),
               vertical((176, 178, 190), (80, 80, 92), y0, y0 + 5))
        c.fill(segment(11.0, y0 + 2.5, 20.0, y0 + 2.5, 0.5), (52, 52, 60), alpha=0.8)
    return c


# 207: synthesis handle, normal (rows 0..14) and lit (rows 16..30) -------------

def draw_fader_cap(c, top, body_top, body_bottom, line_colour, lit):
    c.fill(rounded_rect(1.5, top + 1.0, 29.5, top + 15.0, 2.5), SHADOW, alpha=0.6,
           box=(0, top, 30, top + 15))
    c.fill(rounded_rect(1.5, top + 0.5, 29.5, top + 14.0, 2.5),
           vertical(body_top, body_bottom, top, top + 14))
    # Grip ridges above and below the indicator line.
    for dy in (2.5, 4.5, 10.5, 12.5):
        c.fill(segment(4.0, top + dy, 27.0, top + dy, 0.35), (255, 255, 255), alpha=0.18)
        c.fill(segment(4.0, top + dy + 0.8, 27.0, top + dy + 0.8, 0.35), (0, 0, 0), alpha=0.25)
    if lit:
        c.glow(CENTRE_X, top + 7.5, 14.0, AMBER, 0.35, box=(2, top + 1, 29, top + 14))
    c.fill(segment(3.0, top + 7.5, 28.0, top + 7.5, 0.9), line_colour)
    if lit:
        c.fill(segment(4.0, top + 7.2, 27.0, top + 7.2, 0.35), (255, 240, 200), alpha=0.8)


def make_synthesis_handle(scale):
    c = Canvas(30, 32, BACKGROUND, scale)
    draw_fader_cap(c, 0, (104, 106, 118), (40, 40, 48), (150, 152, 166), False)
    draw_fader_cap(c, 16, (112, 108, 104), (44, 42, 42), AMBER, True)
    return c


# 212: volume handle, rows 0..14 ---------------------------------------------------

def make_volume_handle(scale):
    c = Canvas(30, 16, BACKGROUND, scale)
    draw_fader_cap(c, 0, (226, 228, 236), (128, 130, 142), (20, 20, 24), False)
    return c


# 208, 209: knob film strips ------------------------------------------------------

def draw_knob(c, top, frame, pointer, from_centre):
    cx, cy = CENTRE_X, top + 15.0
    box = (0, top, 30, top + 30)
    t = frame / (KNOB_FRAMES - 1)
    angle = math.radians(-SWEEP_DEG + 2 * SWEEP_DEG * t)
    start = 0.0 if from_centre else math.radians(-SWEEP_DEG)
    # The value ring: a dark track over the whole sweep, lit up to the value.
    c.fill(arc(cx, cy, 13.0, 2.0, math.radians(-SWEEP_DEG), math.radians(SWEEP_DEG)),
           (34, 34, 40), box=box)
    if abs(angle - start) > 1e-6:
        c.fill(arc(cx, cy, 13.0, 2.0, start, angle), pointer, box=box, alpha=0.95)
    else:
        c.fill(circle(cx + 13.0 * math.sin(angle), cy - 13.0 * math.cos(angle), 1.0), pointer,
               box=box)
    # Body: drop shadow, knurled skirt, then the dished cap.
    c.fill(circle(cx + 0.4, cy + 1.2, 10.4), SHADOW, alpha=0.6, box=box)
    c.fill(circle(cx, cy, 10.0), vertical((150, 150, 162), (36, 36, 42), cy - 10, cy + 10), box=box)
    for k in range(24):
        a = angle + k * 2 * math.pi / 24
        sx, sy = math.sin(a), -math.cos(a)
        c.fill(segment(cx + 8.6 * sx, cy + 8.6 * sy, cx + 9.8 * sx, cy + 9.8 * sy, 0.35),
               (20, 20, 24), alpha=0.45, box=box)
    c.fill(circle(cx, cy, 8.0), vertical((50, 50, 58), (112, 112, 124), cy - 8, cy + 8), box=box)
    c.fill(circle(cx, cy, 7.2), radial((92, 92, 106), (60, 60, 70), cx - 1.5, cy - 2.5, 8.5),
           box=box)
    c.glow(cx - 2.0, cy - 3.0, 5.0, (255, 255, 255), 0.12, box=box)
    # Pointer, from near the centre to the cap's edge.
    sx, sy = math.sin(angle), -math.cos(angle)
    c.fill(segment(cx + 2.0 * sx + 0.3, cy + 2.0 * sy + 0.8, cx + 7.2 * sx + 0.3,
                   cy + 7.2 * sy + 0.8, 1.0), SHADOW, alpha=0.5, box=box)
    c.fill(segment(cx + 2.0 * sx, cy + 2.0 * sy, cx + 7.2 * sx, cy + 7.2 * sy, 1.0), pointer,
           box=box)


def make_knob(pointer, from_centre, scale):
    c = Canvas(30, 30 * KNOB_FRAMES, BACKGROUND, scale)
    for frame in range(KNOB_FRAMES):
        draw_knob(c, 30 * frame, frame, pointer, from_centre)
    return c


# 205: minus/plus rocker: minus pressed, at rest, plus pressed ---------------------
# The top two rows stay background: the header legends' panel overlaps them.

def draw_rocker(c, top, pressed):
    box = (0, top, 50, top + 28)
    c.fill(rounded_rect(1.0, top + 3.5, 49.0, top + 28.0, 4.5), SHADOW, alpha=0.6, box=box)
    c.fill(rounded_rect(1.0, top + 2.5, 49.0, top + 27.0, 4.5),
           vertical((34, 34, 40), (96, 96, 108), top + 2.5, top + 27), box=box)
    halves = {"minus": (3.0, 25.0), "plus": (25.0, 47.0)}
    for side, (x0, x1) in halves.items():
        down = side == pressed
        shape = intersect(rounded_rect(3.0, top + 4.5, 47.0, top + 25.0, 3.0),
                          lambda x, y, a=x0, b=x1: max(a - x, x - b))
        if down:
            colour = vertical((46, 46, 54), (74, 74, 86), top + 4.5, top + 25)
        else:
            colour = vertical((128, 128, 142), (70, 70, 80), top + 4.5, top + 25)
        c.fill(shape, colour, box=box)
        if down:
            # Pressed in: the bezel's shadow falls on the top of the half.
            c.fill(segment(x0 + 1.5, top + 5.8, x1 - 1.5, top + 5.8, 0.8), SHADOW, alpha=0.45,
                   box=box)
        else:
            c.fill(segment(x0 + 2.5, top + 5.6, x1 - 2.5, top + 5.6, 0.4), (255, 255, 255),
                   alpha=0.35, box=box)
        gx = (x0 + x1) / 2
        gy = top + 15.0 + (1.0 if down else 0.0)
        glyph = AMBER if down else LEGEND
        if not down:
            c.fill(segment(gx - 4.5, gy + 1.0, gx + 4.5, gy + 1.0, 1.1), SHADOW, alpha=0.5, box=box)
        c.fill(segment(gx - 4.5, gy, gx + 4.5, gy, 1.1), glyph, box=box)
        if side == "plus":
            if not down:
                c.fill(segment(gx, gy - 3.5, gx, gy + 5.5, 1.1), SHADOW, alpha=0.5, box=box)
            c.fill(segment(gx, gy - 4.5, gx, gy + 4.5, 1.1), glyph, box=box)
    c.fill(segment(25.0, top + 5.0, 25.0, top + 24.5, 0.5), (24, 24, 28), box=box)


def make_rocker(scale):
    c = Canvas(50, 84, BACKGROUND, scale)
    for i, state in enumerate(("minus", None, "plus")):
        draw_rocker(c, 28 * i, state)
    return c


# 210: row separator ------------------------------------------------------------

def make_separator(scale):
    c = Canvas(768, 15, BACKGROUND, scale)
    for band in range(24):
        cx, cy = 32 * band + CENTRE_X, 7.5
        c.fill(circle(cx, cy, 4.5), vertical((30, 30, 36), (118, 118, 132), cy - 4.5, cy + 4.5))
        c.fill(circle(cx, cy, 3.5), radial((50, 50, 58), (40, 40, 48), cx, cy + 1, 3.5))
        c.fill(circle(cx, cy + 0.5, 1.2), (96, 98, 110), alpha=0.8)
    return c


# 211: row labels, reading upward ---------------------------------------------------
# The panel spans editor rows 80..529; each text is centred on its row.

ROW_LABELS = [
    ("Synthesis Frequency", 95, 310),
    ("AFrq", 325, 355),
    ("Pan", 355, 385),
    ("Volume", 400, 515),
]


def make_row_labels(scale):
    f = legend_face("6x13B")
    length = 450
    flat = Canvas(length, 20, BACKGROUND, scale)
    for label, top, bottom in ROW_LABELS:
        # Along the flat canvas, x runs from the panel's bottom upward; the
        # text is centred in device pixels, its ends taken back to design ones.
        start, end = 530 - bottom, 530 - top
        wd = flat.text_width(f, label)
        xd = int(round((scale * (start + end) - wd) / 2))
        x, w = xd / scale, wd / scale
        flat.text(f, label, x, 3, LEGEND, shadow=((0, 1), SHADOW))
        if end - start > w + 20:
            for a, b in ((start + 3, x - 5), (x + w + 4, end - 3)):
                flat.fill(segment(a, 9.5, b, 9.5, 0.5), LEGEND_DIM)
            for e in (start + 3, end - 3):
                flat.fill(segment(e, 6.5, e, 12.5, 0.5), LEGEND_DIM)
    return flat.rotated_ccw()


# 204: band-count selector -------------------------------------------------------

def make_band_count(scale):
    f = legend_face("7x13B")
    c = Canvas(270, 20, BACKGROUND, scale)
    for i in range(9):
        x0 = 30 * i
        c.fill(rounded_rect(x0 + 1.5, 1.5, x0 + 28.5, 19.5, 3.0), SHADOW, alpha=0.6)
        c.fill(rounded_rect(x0 + 1.5, 0.5, x0 + 28.5, 18.5, 3.0),
               vertical((118, 118, 132), (58, 58, 68), 0.5, 18.5))
        c.fill(rounded_rect(x0 + 3.0, 2.0, x0 + 27.0, 17.0, 2.0),
               vertical((40, 42, 50), (28, 30, 36), 2, 17))
        label = str(16 + i)
        w = c.text_width(f, label)
        c.text(f, label, (scale * (x0 + 15) - w // 2) / scale, 3, LEGEND)
    return c


# 213: header legends -------------------------------------------------------------
# Panel at editor x 380..779, rows 4..23; its last two rows lie over the step
# buttons' top rows and stay background.

def make_headers(scale):
    f = legend_face("7x13B")
    c = Canvas(400, 20, BACKGROUND, scale)
    legends = [("Reset to # bands", 465 - 380, (330 - 380, 600 - 380)),
               ("Shift", 635 - 380, None),
               ("Spread", 695 - 380, None),
               ("Gain", 755 - 380, None)]
    for label, centre, span in legends:
        wd = c.text_width(f, label)
        x, w = (scale * centre - wd // 2) / scale, wd / scale
        c.text(f, label, x, 2, LEGEND, shadow=((0, 1), SHADOW))
        if span:
            # A bracket as wide on both sides as the panel allows on the left.
            reach = min(centre - max(span[0], 0), span[1] - centre) - 2
            y = 9.5
            for a, b in ((centre - reach, x - 6), (x + w + 5, centre + reach)):
                c.fill(segment(a, y, b, y, 0.5), LEGEND_DIM)
            for e in (centre - reach, centre + reach):
                c.fill(segment(e, y, e, y + 5, 0.5), LEGEND_DIM)
    return c


# 202: title ----------------------------------------------------------------------
# "VOCODER" in stroked capitals of our own, with a little band display beside it.

def letter(ch, x, y, w, h, s):
    r = s / 2
    left, right, top, bottom = x + r, x + w - r, y + r, y + h - r
    mid = (top + bottom) / 2
    if ch == "V":
        return union(segment(left, top, x + w / 2, bottom, r), segment(x + w / 2, bottom, right, top, r))
    if ch == "O":
        outer = rounded_rect(x, y, x + w, y + h, w / 2)
        return lambda px, py: abs(outer(px, py) + r) - r
    if ch == "C":
        o = letter("O", x, y, w, h, s)
        return subtract(o, lambda px, py: max(x + w / 2 - px, abs(py - (y + h / 2)) - h * 0.16))
    if ch == "D":
        bowl = rounded_rect(x - w, y, x + w, y + h, w * 0.85)
        ring_d = lambda px, py: abs(bowl(px, py) + r) - r
        return union(intersect(ring_d, lambda px, py: x - px), segment(left, top, left, bottom, r))
    if ch == "E":
        return union(segment(left, top, left, bottom, r), segment(left, top, right, top, r),
                     segment(left, mid, right - w * 0.18, mid, r), segment(left, bottom, right, bottom, r))
    if ch == "R":
        bh = (mid - top)
        bowl_x = right - bh / 2
        return union(segment(left, top, left, bottom, r), segment(left, top, bowl_x, top, r),
                     segment(left, mid, bowl_x, mid, r),
                     arc(bowl_x, (top + mid) / 2, bh / 2, s, 0.0, math.pi),
                     segment(bowl_x - w * 0.12, mid, right, bottom, r))
    raise ValueError(ch)


def make_title(scale):
    c = Canvas(310, 50, BACKGROUND, scale)
    # A recessed name plate.
    c.fill(rounded_rect(0.5, 0.5, 309.5, 49.5, 5.0), vertical((30, 30, 36), (104, 104, 118), 0, 50))
    c.fill(rounded_rect(1.5, 1.5, 308.5, 48.5, 4.0), vertical((44, 44, 52), (56, 56, 66), 0, 50))

    # The band display: 24 bars of lit segments whose heights follow the
    # formant shape of a voice; unlit segments stay dim.
    segments, pitch, bottom = 8, 3, 38
    c.fill(rounded_rect(8.5, 10.5, 87.5, 41.5, 3.0), vertical((20, 20, 26), (30, 30, 38), 10, 42))
    heights = [3, 5, 7, 8, 7, 5, 4, 5, 6, 7, 6, 4, 3, 4, 5, 5, 4, 3, 2, 3, 3, 2, 2, 1]
    for b in range(24):
        lit = heights[b]
        x0 = 12 + 3 * b
        for k in range(segments):
            y1 = bottom - k * pitch
            colour = mix(RED, AMBER, k / (segments - 1)) if k < lit else (34, 34, 42)
            c.fill(lambda x, y, a=x0, t=y1 - 2: max(a - x, x - (a + 2), t - y, y - y1), colour,
                   box=(x0, y1 - 2, x0 + 2, y1))

    word, lh, lw, gap, s = "VOCODER", 24.0, 19.0, 6.0, 4.2
    x, y = 100.0, 8.0
    shapes = []
    for ch in word:
        shapes.append(letter(ch, x, y, lw if ch not in "O" else lw + 1, lh, s))
        x += (lw if ch not in "O" else lw + 1) + gap
    text = union(*shapes)
    box = (96, 4, 300, 36)
    c.fill(lambda px, py: text(px - 0.8, py - 1.4), SHADOW, alpha=0.7, box=box)
    c.fill(text, vertical((246, 246, 252), (168, 170, 186), y, y + lh), box=box)

    sub = small_face()
    subtitle = "24 BAND STEREO CHANNEL"
    # One design pixel between the cells: 1 device pixel at scale 1, and at
    # scale 2 what keeps 10x20's pitch at twice 6x10's (2 * 7 = 10 + 4).
    spacing = {1: 1, 2: 4}[scale]
    w = c.text_width(sub, subtitle, spacing)
    c.text(sub, subtitle, int(scale * 100 + (scale * (x - gap - 100) - w) / 2) / scale, 36,
           LEGEND_DIM, spacing=spacing)
    return c


# The painter and the design size of every file of bitmaps.txt.
PAINTERS = {
    "title.bmp": (make_title, (310, 50)),
    "led.bmp": (make_led, (32, 32)),
    "bandcount.bmp": (make_band_count, (270, 20)),
    "rocker.bmp": (make_rocker, (50, 84)),
    "track.bmp": (make_track, (30, 215)),
    "synhandle.bmp": (make_synthesis_handle, (30, 32)),
    "knob_pan.bmp": (lambda scale: make_knob(WHITE, True, scale), (30, 930)),
    "knob_freq.bmp": (lambda scale: make_knob(RED, False, scale), (30, 930)),
    "separator.bmp": (make_separator, (768, 15)),
    "rowlabels.bmp": (make_row_labels, (20, 450)),
    "volhandle.bmp": (make_volume_handle, (30, 16)),
    "headers.bmp": (make_headers, (400, 20)),
}

# Where each scale's files go, as bitmaps.txt says.
SCALE_FOLDERS = {1: HERE, 2: os.path.join(HERE, "2x")}


def read_bitmap_list():
    """The (id, file) lines of bitmaps.txt, the one list of the artwork."""
    entries = []
    with open(os.path.join(HERE, "bitmaps.txt")) as f:
        for line in f:
            words = line.split("#", 1)[0].split()
            if words:
                entries.append((int(words[0]), words[1]))
    return entries


def main(argv):
    preview = None
    check = False
    if len(argv) == 3 and argv[1] == "--preview":
        preview = argv[2]
        os.makedirs(preview, exist_ok=True)
    elif argv[1:] == ["--check"]:
        check = True
    elif len(argv) != 1:
        sys.exit(__doc__)
    artwork = read_bitmap_list()
    listed = {name for _, name in artwork}
    if listed != set(PAINTERS):
        sys.exit("bitmaps.txt and the painters differ: %s" % sorted(listed ^ set(PAINTERS)))
    stale = []
    for scale, folder in SCALE_FOLDERS.items():
        os.makedirs(folder, exist_ok=True)
        for rid, name in artwork:
            make, (width, height) = PAINTERS[name]
            canvas = make(scale)
            assert (canvas.width, canvas.height) == (scale * width, scale * height), \
                (name, scale, canvas.width, canvas.height)
            path = os.path.join(folder, name)
            if check:
                with open(path, "rb") as f:
                    same = f.read() == canvas.bmp_bytes()
                if not same:
                    stale.append(os.path.relpath(path, HERE))
                print("%dx %d %-14s %s" % (scale, rid, name, "same" if same else "DIFFERS"))
                continue
            canvas.save_bmp(path)
            if preview:
                # Both scales enlarged to the same size on screen.
                canvas.save_png(os.path.join(preview, "%dx_%d_%s.png" % (scale, rid, name[:-4])),
                                scale=4 // scale)
            print("%dx %d %-14s %dx%d" % (scale, rid, name, canvas.width, canvas.height))
    if stale:
        sys.exit("not what make_artwork.py draws: " + " ".join(stale))


if __name__ == "__main__":
    main(sys.argv)
