#!/usr/bin/env python3
"""Makes the host tests' input: a voice and a carrier.

usage: make_input.py VOICE.wav OUTDIR [SECONDS [RATE]]

Writes OUTDIR/input.wav (two channels: voice in channel 0, carrier in channel
1, the plug-in's own input layout), the same two channels as the mono files
OUTDIR/voice.wav and OUTDIR/carrier.wav, and OUTDIR/input-lead.wav, the input
after one second of silence, all 32-bit float. Hosts run a plug-in on silence
before they play anything; the lead gives a reference render that history.

The voice is brought to RATE (default 44100 Hz) by linear interpolation;
the carrier is a detuned sawtooth chord with a little noise, so every band
has something to shape.
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import wavfile  # noqa: E402



def resample_linear(x, src_rate, dst_rate):
    n = int(len(x) * dst_rate / src_rate)
    out = []
    step = src_rate / dst_rate
    last = len(x) - 1
    for i in range(n):
        p = i * step
        j = int(p)
        f = p - j
        a = x[min(j, last)]
        b = x[min(j + 1, last)]
        out.append(a + (b - a) * f)
    return out


def carrier(frames, rate):
    rng = random.Random(8)
    notes = [130.81, 164.81, 196.00, 261.63]  # C3 E3 G3 C4
    phases = [0.0] * len(notes)
    out = []
    for _ in range(frames):
        s = 0.0
        for k, hz in enumerate(notes):
            phases[k] += hz * (1.0 + 0.002 * k) / rate
            phases[k] -= math.floor(phases[k])
            s += 2.0 * phases[k] - 1.0
        out.append(0.18 * s + 0.02 * (rng.random() * 2.0 - 1.0))
    return out


def main():
    if len(sys.argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    voice_path, outdir = sys.argv[1], sys.argv[2]
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 0.0
    rate = int(sys.argv[4]) if len(sys.argv) > 4 else 44100
    src = wavfile.read(voice_path)
    voice = src.channels[0]
    if src.rate != rate:
        voice = resample_linear(voice, src.rate, rate)
    if seconds > 0:
        voice = voice[:int(seconds * rate)]
    carr = carrier(len(voice), rate)
    os.makedirs(outdir, exist_ok=True)
    wavfile.write(os.path.join(outdir, "input.wav"), wavfile.Wav(rate, [voice, carr]))
    wavfile.write(os.path.join(outdir, "voice.wav"), wavfile.Wav(rate, [voice]))
    wavfile.write(os.path.join(outdir, "carrier.wav"), wavfile.Wav(rate, [carr]))
    lead = [0.0] * rate
    wavfile.write(os.path.join(outdir, "input-lead.wav"), wavfile.Wav(rate, [lead + voice, lead + carr]))
    print(f"{len(voice)} frames at {rate} Hz")
    return 0


if __name__ == "__main__":
    sys.exit(main())
