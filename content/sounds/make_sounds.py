#!/usr/bin/env python3
"""Writes the game's sounds as small WAV files beside this script, synthesised from sine waves and
seeded noise, so the same script always gives the same bytes and no recording is needed.

    python3 content/sounds/make_sounds.py           # write the sounds
    python3 content/sounds/make_sounds.py --check   # exit 1, naming the first file that differs, if they are not what this writes

engine.wav and skid.wav loop without a click: every partial completes whole cycles in the clip's
length. The game plays the engine faster or slower to follow the bus's speed.
"""
import io
import math
import random
import struct
import sys
import wave
from pathlib import Path

RATE = 22050
HERE = Path(__file__).resolve().parent


def write(name, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = 0.9 / peak if peak > 0.9 else 1.0
    frames = b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, s * scale)) * 32767))) for s in samples)
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)
    path = HERE / f"{name}.wav"
    if "--check" not in sys.argv:
        path.write_bytes(out.getvalue())
        return True
    # With --check nothing is written; the first sample that differs is reported.
    shipped = path.read_bytes() if path.exists() else None
    if shipped == out.getvalue():
        return True
    if shipped is None:
        print(f"content/sounds/{name}.wav is missing", end="")
    else:
        at = next((i for i, (a, b) in enumerate(zip(shipped, out.getvalue())) if a != b),
                  min(len(shipped), len(out.getvalue())))
        print(f"content/sounds/{name}.wav differs from what content/sounds/make_sounds.py writes at byte {at}", end="")
    print(": the sounds are made by the script, so change them there and run it")
    return False


def seconds(s):
    return range(int(s * RATE))


def envelope(i, n, attack=0.005, release=0.05):
    t = i / RATE
    total = n / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = min(1.0, (total - t) / release) if release > 0 else 1.0
    return max(0.0, min(a, r))


def tone(freqs, length, decay=6.0, attack=0.005, level=0.6):
    n = int(length * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        v = sum(math.sin(2 * math.pi * f * t) / (k + 1) for k, f in enumerate(freqs))
        out.append(level * v * math.exp(-decay * t) * envelope(i, n, attack, 0.02))
    return out


def sequence(notes, note_length, decay, gap=0.0):
    out = []
    for freqs in notes:
        out += tone(freqs, note_length, decay)
        out += [0.0] * int(gap * RATE)
    return out


def engine():
    # One second: a 40 Hz firing pulse over a low hum, partials in whole hertz so it loops.
    out = []
    for i in seconds(1.0):
        t = i / RATE
        hum = (math.sin(2 * math.pi * 40 * t) + 0.6 * math.sin(2 * math.pi * 80 * t)
               + 0.35 * math.sin(2 * math.pi * 120 * t) + 0.2 * math.sin(2 * math.pi * 200 * t))
        pulse = 0.75 + 0.25 * math.sin(2 * math.pi * 20 * t)
        out.append(0.3 * hum * pulse)
    return out


def coin():
    # Two bright notes a fourth apart, the second ringing on.
    return tone([988, 1976], 0.07, 4.0) + tone([1319, 2637], 0.35, 9.0)


def checkpoint():
    # A rising major triad chime.
    return sequence([[523, 1046], [659, 1318], [784, 1568]], 0.16, 5.0) + tone([1046, 2093], 0.5, 5.0)


def victory():
    notes = [[523], [659], [784], [1046]]
    return sequence(notes, 0.14, 3.0) + tone([784, 1046, 1318], 0.9, 2.5)


def fail():
    # Falling minor steps, low and dull.
    return sequence([[392, 196], [370, 185], [349, 175]], 0.22, 3.0) + tone([330, 165], 0.7, 3.0)


def door():
    # The pneumatic hiss of a bus door: seeded noise, swelling then dying, with a soft thump.
    rnd = random.Random(9)
    n = int(0.6 * RATE)
    out, low = [], 0.0
    for i in range(n):
        t = i / RATE
        noise = rnd.uniform(-1, 1)
        low += 0.25 * (noise - low)  # takes the edge off the hiss
        hiss = (noise - low) * math.sin(math.pi * t / 0.6) * 0.5
        thump = math.sin(2 * math.pi * 70 * t) * math.exp(-25 * max(0.0, t - 0.45)) * (t > 0.45) * 0.6
        out.append(hiss + thump)
    return out


def skid():
    # One second of tyre squeal: a cluster of high partials, each a whole number of hertz so the
    # clip loops cleanly, beating against each other, over a little road roar.
    rnd = random.Random(5)
    out = []
    for i in seconds(1.0):
        t = i / RATE
        squeal = sum(math.sin(2 * math.pi * f * t) for f in (1180, 1193, 1207, 2371)) / 4
        roar = rnd.uniform(-1, 1) * 0.15
        out.append(0.5 * squeal * (0.8 + 0.2 * math.sin(2 * math.pi * 7 * t)) + roar)
    return out


def brake():
    # A short burst of air from the brakes: seeded noise, falling away.
    rnd = random.Random(11)
    n = int(0.45 * RATE)
    out, low = [], 0.0
    for i in range(n):
        t = i / RATE
        noise = rnd.uniform(-1, 1)
        low += 0.3 * (noise - low)
        out.append((noise - low) * math.exp(-6 * t) * envelope(i, n, 0.01, 0.05) * 0.7)
    return out


def click():
    return tone([1500, 3000], 0.04, 60.0, attack=0.001)


SOUNDS = {
    "engine": engine,
    "coin": coin,
    "checkpoint": checkpoint,
    "victory": victory,
    "fail": fail,
    "door": door,
    "skid": skid,
    "brake": brake,
    "click": click,
}

def main():
    for name, make in SOUNDS.items():
        if not write(name, make()):
            return 1
        if "--check" not in sys.argv:
            print(f"{name}.wav")
    return 0


if __name__ == "__main__":
    sys.exit(main())
