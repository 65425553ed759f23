"""Reads and writes WAV files as lists of float samples per channel.

Reads 16/24/32-bit integer PCM and 32/64-bit float, plain or extensible
headers; writes 32-bit float. Only the standard library is used, so the host
tests run wherever python3 does.
"""

import struct

FORMAT_PCM = 1
FORMAT_FLOAT = 3
FORMAT_EXTENSIBLE = 0xFFFE


class Wav:
    def __init__(self, rate, channels):
        self.rate = rate
        self.channels = channels  # list of lists of floats, one per channel

    @property
    def frames(self):
        return len(self.channels[0]) if self.channels else 0


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[0:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError(f"{path}: not a RIFF/WAVE file")
    pos = 12
    fmt = None
    body = None
    while pos + 8 <= len(data):
        cid = data[pos:pos + 4]
        size = struct.unpack_from("<I", data, pos + 4)[0]
        start = pos + 8
        if cid == b"fmt ":
            fmt = data[start:start + size]
        elif cid == b"data":
            body = data[start:start + size]
        pos = start + size + (size & 1)
    if fmt is None or body is None:
        raise ValueError(f"{path}: no fmt or data chunk")
    tag, nch, rate, _, align, bits = struct.unpack_from("<HHIIHH", fmt, 0)
    if tag == FORMAT_EXTENSIBLE:
        tag = struct.unpack_from("<H", fmt, 24)[0]
    width = bits // 8
    frames = len(body) // align
    if tag == FORMAT_FLOAT and bits == 32:
        flat = struct.unpack_from(f"<{frames * nch}f", body, 0)
    elif tag == FORMAT_FLOAT and bits == 64:
        flat = struct.unpack_from(f"<{frames * nch}d", body, 0)
    elif tag == FORMAT_PCM and bits == 16:
        flat = [v / 32768.0 for v in struct.unpack_from(f"<{frames * nch}h", body, 0)]
    elif tag == FORMAT_PCM and bits == 32:
        flat = [v / 2147483648.0 for v in struct.unpack_from(f"<{frames * nch}i", body, 0)]
    elif tag == FORMAT_PCM and bits == 24:
        flat = []
        for i in range(frames * nch):
            b = body[i * width:i * width + 3]
            flat.append(int.from_bytes(b, "little", signed=True) / 8388608.0)
    else:
        raise ValueError(f"{path}: unsupported format tag {tag}, {bits} bits")
    return Wav(rate, [list(flat[c::nch]) for c in range(nch)])


def write(path, wav):
    nch = len(wav.channels)
    frames = wav.frames
    inter = [0.0] * (frames * nch)
    for c, ch in enumerate(wav.channels):
        inter[c::nch] = ch
    body = struct.pack(f"<{frames * nch}f", *inter)
    fmt = struct.pack("<HHIIHH", FORMAT_FLOAT, nch, wav.rate, wav.rate * 4 * nch, 4 * nch, 32)
    # A fact chunk is required for non-PCM data by the format's rules.
    fact = struct.pack("<I", frames)
    riff = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt \
        + b"fact" + struct.pack("<I", len(fact)) + fact \
        + b"data" + struct.pack("<I", len(body)) + body
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(riff)) + riff)
