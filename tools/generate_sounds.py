# Synthesises the game's sound clips into assets/sounds/ (deterministic, stdlib only).
"""Usage: python3 tools/generate_sounds.py [output_dir]

Every clip is additive synthesis written as 22050 Hz mono 16-bit WAV. The two music clips are
whole bars whose note tails wrap around to the start, so they loop without a seam; the engine and
tyre loops are one second long and built only of whole-hertz tones and noise that wraps, so they
repeat seamlessly at any playback rate. Noise comes from a fixed linear congruential generator,
so every run writes the same bytes.
"""

import math
import pathlib
import struct
import sys
import wave

RATE = 22050
NYQUIST_GUARD = 0.45 * RATE  # harmonics above this are dropped to avoid aliasing


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


class Noise:
    """32-bit LCG in -1..1: identical on every machine and Python version."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 2147483648.0 - 1.0


class Track:
    """A mono sample buffer; in loop mode writes past the end wrap to the start."""

    def __init__(self, seconds=None, samples=None, loop=False):
        self.n = samples if samples is not None else int(round(seconds * RATE))
        self.buf = [0.0] * self.n
        self.loop = loop

    def add(self, index, value):
        if self.loop:
            self.buf[index % self.n] += value
        elif 0 <= index < self.n:
            self.buf[index] += value

    def tone(self, start, length, freq, amp, harmonics=((1, 1.0),), attack=0.005, decay=None,
             release=0.05, freq_end=None, vibrato=(0.0, 0.0)):
        """Adds a note: start/length in seconds, harmonics as (multiple, weight) pairs.

        The envelope rises linearly over `attack`, decays exponentially with time constant
        `decay` (None: sustained) and falls linearly to silence over the last `release` seconds.
        `freq_end` glides the pitch exponentially; `vibrato` is (rate Hz, depth in semitones).
        """
        s0 = int(round(start * RATE))
        count = int(round(length * RATE))
        rel = max(1, int(round(release * RATE)))
        parts = [(m, w) for m, w in harmonics if m * max(freq, freq_end or freq) < NYQUIST_GUARD]
        total = sum(w for _, w in parts) or 1.0
        phase = 0.0
        for i in range(count):
            t = i / RATE
            env = min(1.0, t / attack) if attack > 0 else 1.0
            if decay is not None:
                env *= math.exp(-t / decay)
            if i > count - rel:
                env *= (count - i) / rel
            f = freq if freq_end is None else freq * (freq_end / freq) ** (i / count)
            if vibrato[0] > 0:
                f *= 2.0 ** (vibrato[1] * math.sin(2 * math.pi * vibrato[0] * t) / 12.0)
            phase += 2 * math.pi * f / RATE
            v = sum(w * math.sin(m * phase) for m, w in parts) / total
            self.add(s0 + i, amp * env * v)

    def noise_hit(self, start, length, amp, decay, noise, highpass=True):
        s0 = int(round(start * RATE))
        prev = 0.0
        for i in range(int(round(length * RATE))):
            x = noise.next()
            v = x - prev if highpass else x
            prev = x
            self.add(s0 + i, amp * math.exp(-(i / RATE) / decay) * v)

    def kick(self, start, amp):
        # A sine that drops from 110 Hz to 45 Hz: the thump of a bass drum.
        self.tone(start, 0.22, 110.0, amp, attack=0.001, decay=0.07, release=0.02, freq_end=45.0)

    def samples(self, peak):
        top = max(abs(v) for v in self.buf) or 1.0
        return [v * peak / top for v in self.buf]


SAW = tuple((n, 1.0 / n) for n in range(1, 12))
SQUARE = tuple((n, 1.0 / n) for n in range(1, 12, 2))
TRIANGLE = tuple((n, 1.0 / (n * n)) for n in range(1, 10, 2))
SOFT = ((1, 1.0), (2, 0.25), (3, 0.08))
BELL = ((1, 1.0), (2, 0.35), (4, 0.12))
BRASS = tuple((n, 1.0 / (n ** 1.3)) for n in range(1, 10))


def menu_music():
    # 70 bpm, two bars of four beats: Cmaj7 Am7 Fmaj7 G6, slow pad, arpeggio and a soft bass.
    beat = 60.0 / 70.0
    track = Track(samples=int(round(8 * beat * RATE)), loop=True)
    chords = [(48, [60, 64, 67, 71]), (45, [57, 60, 64, 67]), (41, [57, 60, 65, 69]),
              (43, [59, 62, 67, 64])]
    for k, (root, notes) in enumerate(chords):
        t0 = k * 2 * beat
        for note in notes:
            track.tone(t0, 2 * beat + 0.6, midi_hz(note), 0.12, SOFT, attack=0.45, release=0.7)
        track.tone(t0, 2 * beat + 0.3, midi_hz(root), 0.30, SOFT, attack=0.05, decay=1.2,
                   release=0.4)
        arp = [notes[0] + 12, notes[1] + 12, notes[2] + 12, notes[3] + 12]
        for e in range(4):
            track.tone(t0 + e * beat / 2, 0.9, midi_hz(arp[e]), 0.16, BELL, attack=0.004,
                       decay=0.35, release=0.2)
    return track.samples(0.6)


def gameplay_music():
    # 128 bpm, four bars: kick on every beat, snare on 2 and 4, off-beat hats, an eighth-note
    # bass on Am F C G and a short square-wave riff.
    beat = 60.0 / 128.0
    track = Track(samples=int(round(16 * beat * RATE)), loop=True)
    noise = Noise(0x5EED)
    roots = [45, 41, 48, 43]
    riff = [(0.0, 69), (0.75, 72), (1.5, 76), (2.0, 74), (2.5, 72), (3.0, 71)]
    for bar, root in enumerate(roots):
        b0 = bar * 4 * beat
        for i in range(4):
            t = b0 + i * beat
            track.kick(t, 0.55)
            track.noise_hit(t + beat / 2, 0.06, 0.10, 0.015, noise)
            if i % 2 == 1:
                track.noise_hit(t, 0.18, 0.22, 0.05, noise, highpass=False)
                track.tone(t, 0.12, 190.0, 0.12, attack=0.001, decay=0.04, release=0.02)
        for e in range(8):
            note = root + (12 if e % 4 == 3 else 0)
            track.tone(b0 + e * beat / 2, beat / 2 * 0.9, midi_hz(note), 0.34, SAW,
                       attack=0.003, decay=0.12, release=0.02)
        shift = [0, -4, 3, -2][bar]
        for offset, note in riff:
            track.tone(b0 + offset * beat, beat * 0.45, midi_hz(note + shift), 0.13, SQUARE,
                       attack=0.004, decay=0.18, release=0.03)
    return track.samples(0.7)


def button():
    # 80 ms: a short falling blip with a tick of noise at its front.
    track = Track(seconds=0.08)
    track.tone(0.0, 0.08, 1500.0, 0.8, SOFT, attack=0.001, decay=0.018, release=0.01,
               freq_end=950.0)
    track.noise_hit(0.0, 0.004, 0.3, 0.001, Noise(7))
    return track.samples(0.7)


def level_fail():
    # 1.2 s: four falling notes, the last one long, bending down with a wobble.
    track = Track(seconds=1.2)
    steps = [(0.00, 0.26, 67), (0.26, 0.26, 66), (0.52, 0.26, 65)]
    for start, length, note in steps:
        track.tone(start, length, midi_hz(note), 0.5, TRIANGLE, attack=0.01, release=0.05)
        track.tone(start, length, midi_hz(note - 12), 0.25, SOFT, attack=0.01, release=0.05)
    track.tone(0.78, 0.42, midi_hz(64), 0.5, TRIANGLE, attack=0.01, release=0.2,
               freq_end=midi_hz(62), vibrato=(6.0, 0.3))
    track.tone(0.78, 0.42, midi_hz(52), 0.25, SOFT, attack=0.01, release=0.2,
               freq_end=midi_hz(50))
    return track.samples(0.7)


def level_complete():
    # 1.5 s: a rising C major call (C E G) that lands on a held, fading C major chord.
    track = Track(seconds=1.5)
    for k, note in enumerate([72, 76, 79]):
        track.tone(k * 0.13, 0.12, midi_hz(note), 0.5, BRASS, attack=0.008, release=0.03)
    for note in [72, 76, 79, 84]:
        track.tone(0.39, 1.11, midi_hz(note), 0.3, BRASS, attack=0.01, decay=0.6, release=0.3)
    track.tone(0.39, 1.11, midi_hz(48), 0.35, SOFT, attack=0.01, decay=0.7, release=0.3)
    return track.samples(0.7)


def looped_noise(seconds, noise, smoothing):
    """Low-passed noise that loops: the filter runs over the buffer twice and keeps the second
    pass, so its state at the end is the state it started with."""
    n = int(round(seconds * RATE))
    raw = [noise.next() for _ in range(n)]
    out = [0.0] * n
    y = 0.0
    for _ in range(2):
        for i in range(n):
            y += smoothing * (raw[i] - y)
            out[i] = y
    return out


def engine_loop():
    # One second of a diesel at idle: 44 firings a second (the pitch the game raises with
    # speed), a half-order rumble at 22 Hz, every fourth firing a little stronger, and a breath
    # of low noise on each firing.
    track = Track(seconds=1.0, loop=True)
    firing = 44
    harmonics = [(1, 1.0), (2, 0.7), (3, 0.45), (4, 0.3), (6, 0.18), (8, 0.1), (11, 0.05)]
    rumble = 0.35
    breath = looped_noise(1.0, Noise(0xD1E5E1), 0.08)
    for i in range(track.n):
        t = i / RATE
        beat = (t * firing) % 1.0
        strength = 1.15 if int(t * firing) % 4 == 0 else 1.0
        pulse = strength * (0.55 + 0.45 * math.exp(-beat / 0.22))
        v = sum(w * math.sin(2 * math.pi * firing * m * t) for m, w in harmonics)
        v += rumble * math.sin(2 * math.pi * firing / 2 * t)
        v = v * pulse + 2.5 * breath[i] * math.exp(-beat / 0.12)
        track.add(i, v)
    return track.samples(0.6)


def tyre_skid():
    # One second of tyres sliding under hard braking: a squeal near 1 kHz that wavers five
    # times a second, over a hiss of road noise.
    track = Track(seconds=1.0, loop=True)
    hiss = looped_noise(1.0, Noise(0x5C1D), 0.35)
    for i in range(track.n):
        t = i / RATE
        waver = 1.8 * math.sin(2 * math.pi * 5 * t)
        squeal = math.sin(2 * math.pi * 980 * t + waver) + 0.35 * math.sin(
            2 * math.pi * 1960 * t + 2 * waver)
        swell = 0.75 + 0.25 * math.sin(2 * math.pi * 3 * t)
        track.add(i, 0.5 * squeal * swell + 0.9 * hiss[i])
    return track.samples(0.6)


CLIPS = {
    "menu_music.wav": menu_music,
    "gameplay_music.wav": gameplay_music,
    "button.wav": button,
    "level_fail.wav": level_fail,
    "level_complete.wav": level_complete,
    "engine_loop.wav": engine_loop,
    "tyre_skid.wav": tyre_skid,
}


def write_wav(path, samples):
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767)))))
                      for v in samples)
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    out_dir = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else root / "assets" / "sounds"
    out_dir.mkdir(parents=True, exist_ok=True)
    for name, make in CLIPS.items():
        samples = make()
        write_wav(out_dir / name, samples)
        print(f"{name}: {len(samples) / RATE:.2f} s")


if __name__ == "__main__":
    main()
