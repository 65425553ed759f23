"""Reads the X11 PCF bitmap fonts of Debian's xfonts-base package.

Only what the artwork and the status font need: the glyphs of fixed-cell
fonts (the public-domain misc-fixed family), each as rows of 0/1 pixels in the
font's character cell. Standard library only.
"""

import gzip
import struct

PCF_ACCELERATORS = 1 << 1
PCF_METRICS = 1 << 2
PCF_BITMAPS = 1 << 3
PCF_BDF_ENCODINGS = 1 << 5
PCF_BDF_ACCELERATORS = 1 << 8

PCF_COMPRESSED_METRICS = 0x100
PCF_BYTE_MSB = 1 << 2
PCF_BIT_MSB = 1 << 3

MISC_FIXED_DIR = "/usr/share/fonts/X11/misc"


class PcfFont:
    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        if path.endswith(".gz"):
            data = gzip.decompress(data)
        if data[:4] != b"\x01fcp":
            raise ValueError(path + " is not a PCF font")
        self.data = data
        (count,) = struct.unpack_from("<i", data, 4)
        self.tables = {}
        for i in range(count):
            kind, fmt, size, offset = struct.unpack_from("<iiii", data, 8 + 16 * i)
            self.tables[kind] = (fmt, size, offset)
        self._read_accelerators()
        self._read_metrics()
        self._read_bitmaps()
        self._read_encodings()
        widths = {m[2] for m in self.metrics}
        self.cell_width = max(widths)
        self.cell_height = self.ascent + self.descent

    def _table(self, kind):
        fmt, _, offset = self.tables[kind]
        (fmt,) = struct.unpack_from("<i", self.data, offset)
        order = ">" if fmt & PCF_BYTE_MSB else "<"
        return fmt, order, offset + 4

    def _read_accelerators(self):
        kind = PCF_BDF_ACCELERATORS if PCF_BDF_ACCELERATORS in self.tables else PCF_ACCELERATORS
        _, order, pos = self._table(kind)
        self.ascent, self.descent = struct.unpack_from(order + "ii", self.data, pos + 8)

    def _read_metrics(self):
        fmt, order, pos = self._table(PCF_METRICS)
        self.metrics = []
        if fmt & PCF_COMPRESSED_METRICS:
            (count,) = struct.unpack_from(order + "h", self.data, pos)
            pos += 2
            for i in range(count):
                b = self.data[pos + 5 * i: pos + 5 * i + 5]
                self.metrics.append(tuple(v - 0x80 for v in b))
        else:
            (count,) = struct.unpack_from(order + "i", self.data, pos)
            pos += 4
            for i in range(count):
                m = struct.unpack_from(order + "hhhhhH", self.data, pos + 12 * i)
                self.metrics.append(m[:5])

    def _read_bitmaps(self):
        fmt, order, pos = self._table(PCF_BITMAPS)
        (count,) = struct.unpack_from(order + "i", self.data, pos)
        pos += 4
        self.offsets = struct.unpack_from(order + "%di" % count, self.data, pos)
        pos += 4 * count + 16
        self.bitmap_data = pos
        self.pad = 1 << (fmt & 3)
        self.unit = 1 << ((fmt >> 4) & 3)
        self.swap = bool(fmt & PCF_BYTE_MSB) != bool(fmt & PCF_BIT_MSB)
        self.bit_msb = bool(fmt & PCF_BIT_MSB)

    def _read_encodings(self):
        _, order, pos = self._table(PCF_BDF_ENCODINGS)
        min2, max2, min1, max1, default = struct.unpack_from(order + "hhhhh", self.data, pos)
        pos += 10
        n = (max2 - min2 + 1) * (max1 - min1 + 1)
        indices = struct.unpack_from(order + "%dH" % n, self.data, pos)
        self.encoding = {}
        for i, glyph in enumerate(indices):
            if glyph == 0xFFFF:
                continue
            byte1 = min1 + i // (max2 - min2 + 1)
            byte2 = min2 + i % (max2 - min2 + 1)
            self.encoding[(byte1 << 8) | byte2] = glyph

    def glyph(self, code):
        """The character's pixels: cell_height rows of cell_width 0/1 values."""
        cell = [[0] * self.cell_width for _ in range(self.cell_height)]
        index = self.encoding.get(code)
        if index is None:
            return cell
        left, right, _, ascent, descent = self.metrics[index]
        ink_width = right - left
        row_bytes = (ink_width + 7) // 8
        stride = (row_bytes + self.pad - 1) // self.pad * self.pad
        start = self.bitmap_data + self.offsets[index]
        for row in range(ascent + descent):
            raw = bytearray(self.data[start + row * stride: start + (row + 1) * stride])
            if self.swap and self.unit > 1:
                for u in range(0, len(raw), self.unit):
                    raw[u:u + self.unit] = raw[u:u + self.unit][::-1]
            y = self.ascent - ascent + row
            for col in range(ink_width):
                byte = raw[col // 8]
                bit = (byte >> (7 - col % 8)) & 1 if self.bit_msb else (byte >> (col % 8)) & 1
                x = left + col
                if bit and 0 <= y < self.cell_height and 0 <= x < self.cell_width:
                    cell[y][x] = 1
        return cell


def misc_fixed(name):
    """One of the public-domain misc-fixed fonts by file stem, e.g. "8x13"."""
    return PcfFont("%s/%s.pcf.gz" % (MISC_FIXED_DIR, name))


class Emboldened:
    """A font made heavier by smearing it to the right, as X servers embolden
    a font that has no bold cut: every glyph row ORed with itself shifted by
    1, 2, ... pixels. The cell grows by as many pixels, so no ink is cut."""

    def __init__(self, font, pixels):
        self.font, self.pixels = font, pixels
        self.cell_width, self.cell_height = font.cell_width + pixels, font.cell_height
        self.ascent, self.descent = font.ascent, font.descent

    def glyph(self, code):
        rows = []
        for bits in self.font.glyph(code):
            bits = bits + [0] * self.pixels
            rows.append([1 if any(bits[x - k] for k in range(self.pixels + 1) if x >= k) else 0
                         for x in range(len(bits))])
        return rows


class Face:
    """One text style of the artwork at both scales: the font drawn at scale 1
    and the larger font drawn at scale 2 (about twice its size, so text stays
    sharp instead of being pixel-doubled)."""

    def __init__(self, one, two):
        self.fonts = {1: one, 2: two}

    def at(self, scale):
        return self.fonts[scale]
