"""A small anti-aliased painter for the artwork: shapes given as signed distance
functions (negative inside, in pixels), coverage taken from the distance at the
pixel centre, colours blended in floating point. Writes 24-bit BMP files (what
the module's resources hold) and PNG previews. Standard library only.
"""

import math
import struct
import zlib


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


# Signed distance functions ------------------------------------------------

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2


def rounded_rect(x0, y0, x1, y1, r):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r

    def sdf(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - r
    return sdf


def segment(ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy or 1e-9

    def sdf(x, y):
        t = clamp(((x - ax) * dx + (y - ay) * dy) / length2)
        return math.hypot(x - ax - t * dx, y - ay - t * dy) - r
    return sdf


def arc(cx, cy, r, width, start, end):
    """Arc of radius r from angle start to end (radians, clockwise from 12
    o'clock), with round ends."""
    lo, hi = min(start, end), max(start, end)
    ends = [(cx + r * math.sin(a), cy - r * math.cos(a)) for a in (lo, hi)]

    def sdf(x, y):
        a = math.atan2(x - cx, -(y - cy))
        if lo <= a <= hi:
            return abs(math.hypot(x - cx, y - cy) - r) - width / 2
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - width / 2
    return sdf


def union(*sdfs):
    return lambda x, y: min(f(x, y) for f in sdfs)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def intersect(a, b):
    return lambda x, y: max(a(x, y), b(x, y))


# Canvas --------------------------------------------------------------------

class Canvas:
    """A picture of width x height design pixels, held at scale device pixels
    per design pixel. Every drawing call takes design coordinates (shapes,
    boxes, glow radii, text positions), so one drawing routine paints the same
    design natively at either scale: coverage is taken at each device pixel's
    centre and edges stay one device pixel soft. At scale 1 device and design
    pixels are the same and the arithmetic is exactly the scale-free one."""

    def __init__(self, width, height, background, scale=1):
        self.scale = scale
        self.width, self.height = width * scale, height * scale
        self.px = [[tuple(map(float, background)) for _ in range(self.width)]
                   for _ in range(self.height)]

    def _device_box(self, box):
        s = self.scale
        x0, y0, x1, y1 = box
        x0, y0 = max(int(x0 * s), 0), max(int(y0 * s), 0)
        x1, y1 = min(int(math.ceil(x1 * s)), self.width), min(int(math.ceil(y1 * s)), self.height)
        return x0, y0, x1, y1

    def blend(self, x, y, colour, alpha):
        """Device pixel (x, y)."""
        if 0 <= x < self.width and 0 <= y < self.height and alpha > 0:
            old = self.px[y][x]
            self.px[y][x] = mix(old, colour, clamp(alpha))

    def set(self, x, y, colour):
        """Design pixel (x, y): scale x scale device pixels."""
        s = self.scale
        for dy in range(s):
            for dx in range(s):
                if 0 <= s * x + dx < self.width and 0 <= s * y + dy < self.height:
                    self.px[s * y + dy][s * x + dx] = tuple(map(float, colour))

    def fill(self, sdf, colour, box=None, alpha=1.0, softness=1.0):
        """Paints the shape; colour is an (r, g, b) or a function of (x, y)
        giving one; box limits the pixels looked at (x0, y0, x1, y1). Shape,
        colour function and box are in design pixels; softness, the width of
        the anti-aliased edge, in device pixels."""
        s = self.scale
        x0, y0, x1, y1 = self._device_box(box if box else (0, 0, self.width / s, self.height / s))
        for y in range(y0, y1):
            for x in range(x0, x1):
                cx, cy = (x + 0.5) / s, (y + 0.5) / s
                a = clamp(0.5 - sdf(cx, cy) * s / softness) * alpha
                if a > 0:
                    c = colour(cx, cy) if callable(colour) else colour
                    self.blend(x, y, c, a)

    def glow(self, cx, cy, radius, colour, strength, box=None):
        """A soft halo falling off with distance from (cx, cy)."""
        s = self.scale
        x0, y0, x1, y1 = self._device_box(
            box if box else (cx - radius, cy - radius, cx + radius, cy + radius))
        for y in range(y0, y1):
            for x in range(x0, x1):
                d = math.hypot((x + 0.5) / s - cx, (y + 0.5) / s - cy) / radius
                if d < 1:
                    self.blend(x, y, colour, strength * (1 - d) ** 2)

    def text_width(self, face, s, spacing=0):
        """Width of the text in device pixels at this canvas's scale; spacing
        (device pixels) is added between cells."""
        f = face.at(self.scale)
        return len(s) * (f.cell_width + spacing) - spacing

    def text(self, face, s, x, y, colour, shadow=None, spacing=0, alpha=1.0):
        """Bitmap-font text in the face's font for this scale. Its cell's
        top-left corner is at design (x, y) (x rounded to a device pixel),
        moved so that the baseline lies where the scale-1 font's does.
        shadow is an optional ((dx, dy), colour), offset in design pixels,
        drawn first; spacing, in device pixels, is added between cells."""
        f = face.at(self.scale)
        left = int(round(x * self.scale))
        top = int(round(y * self.scale)) + face.at(1).ascent * self.scale - f.ascent
        passes = []
        if shadow:
            (sdx, sdy), scol = shadow
            passes.append((sdx * self.scale, sdy * self.scale, scol))
        passes.append((0, 0, colour))
        for dx, dy, col in passes:
            pen = left + dx
            for ch in s:
                for row, bits in enumerate(f.glyph(ord(ch))):
                    for col_i, bit in enumerate(bits):
                        if bit:
                            self.blend(pen + col_i, top + dy + row, col, alpha)
                pen += f.cell_width + spacing

    def rotated_ccw(self):
        """The canvas turned a quarter turn counter-clockwise (text reading
        upward)."""
        s = self.scale
        out = Canvas(self.height // s, self.width // s, (0, 0, 0), s)
        for y in range(self.height):
            for x in range(self.width):
                out.px[self.width - 1 - x][y] = self.px[y][x]
        return out

    def bytes_rgb(self):
        return [[tuple(int(round(clamp(c, 0, 255))) for c in p) for p in row] for row in self.px]

    def save_bmp(self, path):
        with open(path, "wb") as f:
            f.write(self.bmp_bytes())

    def bmp_bytes(self):
        """The picture as a 24-bit bottom-up BMP file."""
        rows = self.bytes_rgb()
        stride = (self.width * 3 + 3) // 4 * 4
        image = bytearray()
        for row in reversed(rows):
            line = bytearray()
            for r, g, b in row:
                line += bytes((b, g, r))
            line += b"\0" * (stride - len(line))
            image += line
        header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(image), 0, 0, 14 + 40)
        info = struct.pack("<IiiHHIIiiII", 40, self.width, self.height, 1, 24, 0, len(image),
                           2835, 2835, 0, 0)
        return header + info + image

    def save_png(self, path, scale=1):
        rows = self.bytes_rgb()
        raw = bytearray()
        for row in rows:
            line = bytearray()
            for p in row:
                line += bytes(p) * scale
            for _ in range(scale):
                raw += b"\0" + line

        def chunk(kind, body):
            return (struct.pack(">I", len(body)) + kind + body +
                    struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
        ihdr = struct.pack(">IIBBBBB", self.width * scale, self.height * scale, 8, 2, 0, 0, 0)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) +
                    chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))
