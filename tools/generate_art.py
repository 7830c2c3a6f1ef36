# Draws the window icon, the logo, the backdrop and the UI sprites into assets/sprites/
# (deterministic, stdlib only).
"""Usage: python3 tools/generate_art.py [output_dir] [name ...]

Every picture is a few filled shapes (discs, rounded boxes, polygons, strokes) rasterised with
4 x 4 supersampling and written as an 8-bit RGBA PNG. UI pictures are drawn at twice the detail
they are shown at on the 1280 x 720 reference canvas, so they stay sharp on large windows (the
scenes draw them at 0.5 canvas units per pixel). Glyphs and frames are white (or grey shading on
white) so a UI image colour tints them; the coin, star, cards, logo, backdrop, truck and icon
carry their own colours. Panels, buttons and cards are nine-slices: their corners are drawn once
and kept whole when the middle stretches (the border widths are in assets/sprites/README.md).
The output is the same bytes on every run. Names given after the folder redraw only those.
"""

import math
import pathlib
import struct
import sys
import zlib

SS = 4  # supersamples per pixel along each axis

# The game's palette (the UI style in scenes/ui_style.hpp uses the same colours).
WHITE = (255, 255, 255)
GOLD = (242, 182, 50)
GOLD_DARK = (196, 128, 28)
GOLD_LIGHT = (255, 222, 120)
GREEN = (31, 194, 61)
ORANGE = (247, 148, 36)
NAVY = (22, 30, 46)
NAVY_MID = (33, 45, 66)
SLATE = (64, 82, 110)
SKY = (128, 186, 226)
SKY_LIGHT = (190, 222, 240)
DUSK_TOP = (32, 44, 92)
DUSK_MID = (118, 92, 140)
DUSK_LOW = (250, 158, 88)
SUN = (255, 214, 140)
RIDGE_FAR = (86, 78, 120)
RIDGE_MID = (52, 58, 92)
RIDGE_NEAR = (30, 40, 60)
HILL = (98, 158, 76)
HILL_DARK = (70, 122, 58)
TRUCK_RED = (214, 72, 52)
TRUCK_DARK = (48, 52, 60)
GLASS = (170, 214, 236)
ROAD = (72, 74, 80)
ROAD_DUSK = (46, 50, 66)


# --- shapes: (inside(x, y) -> bool in pixel units with y down, bounding box) ---------------


class Shape:
    def __init__(self, inside, box):
        self.inside = inside
        self.box = box  # x0, y0, x1, y1 (may reach outside the picture)


def disc(cx, cy, r):
    return Shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, (cx - r, cy - r, cx + r, cy + r))


def ring(cx, cy, r_out, r_in):
    return Shape(
        lambda x, y: r_in * r_in <= (x - cx) ** 2 + (y - cy) ** 2 <= r_out * r_out,
        (cx - r_out, cy - r_out, cx + r_out, cy + r_out),
    )


def rounded_box(x0, y0, x1, y1, r):
    r = min(r, (x1 - x0) / 2, (y1 - y0) / 2)

    def inside(x, y):
        qx = max(x0 + r - x, 0, x - (x1 - r))
        qy = max(y0 + r - y, 0, y - (y1 - r))
        return x0 <= x <= x1 and y0 <= y <= y1 and qx * qx + qy * qy <= r * r

    return Shape(inside, (x0, y0, x1, y1))


def box(x0, y0, x1, y1):
    return Shape(lambda x, y: x0 <= x <= x1 and y0 <= y <= y1, (x0, y0, x1, y1))


def polygon(points):
    def inside(x, y):
        hit = False
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            if (ay > y) != (by > y):
                t = (y - ay) / (by - ay)
                if x < ax + t * (bx - ax):
                    hit = not hit
        return hit

    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return Shape(inside, (min(xs), min(ys), max(xs), max(ys)))


def stroke(ax, ay, bx, by, w):
    """A capsule of width w from a to b."""

    def inside(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        px, py = ax + t * dx - x, ay + t * dy - y
        return px * px + py * py <= (w * 0.5) ** 2

    h = w / 2
    return Shape(inside, (min(ax, bx) - h, min(ay, by) - h, max(ax, bx) + h, max(ay, by) + h))


def path(points, w):
    """Strokes joined end to end."""
    parts = [stroke(*points[i], *points[i + 1], w) for i in range(len(points) - 1)]
    return union(*parts)


def arc(cx, cy, r, w, a0, a1):
    """Part of a ring of radius r and width w between angles a0..a1 (degrees, 0 = +x, y down)."""

    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if abs(d - r) > w * 0.5:
            return False
        a = math.degrees(math.atan2(y - cy, x - cx))
        return a0 <= a <= a1 or a0 <= a + 360 <= a1

    R = r + w / 2
    return Shape(inside, (cx - R, cy - R, cx + R, cy + R))


def union(*shapes):
    return Shape(
        lambda x, y: any(s.inside(x, y) for s in shapes),
        (
            min(s.box[0] for s in shapes),
            min(s.box[1] for s in shapes),
            max(s.box[2] for s in shapes),
            max(s.box[3] for s in shapes),
        ),
    )


def minus(a, b):
    return Shape(lambda x, y: a.inside(x, y) and not b.inside(x, y), a.box)


def clip(a, b):
    return Shape(lambda x, y: a.inside(x, y) and b.inside(x, y), a.box)


def star_points(cx, cy, r_out, r_in, n=5):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.pi * i / n - math.pi / 2
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def ridge(width, base, heights, seed):
    """A mountain silhouette across the width: peaks at `heights` (pixels above base)."""
    n = len(heights)
    pts = [(-2, base + 400)]
    for i, h in enumerate(heights):
        x = -2 + (width + 4) * i / (n - 1)
        wobble = math.sin(i * 2.3 + seed) * 0.12
        pts.append((x, base - h * (1 + wobble)))
    pts.append((width + 2, base + 400))
    return polygon(pts)


# --- canvas --------------------------------------------------------------------------------


class Picture:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]  # premultiplied floats 0..1

    def _rows(self, shape):
        x0, y0, x1, y1 = shape.box
        return (
            max(0, int(math.floor(x0)) - 1),
            max(0, int(math.floor(y0)) - 1),
            min(self.w, int(math.ceil(x1)) + 1),
            min(self.h, int(math.ceil(y1)) + 1),
        )

    def fill(self, shape, colour, alpha=1.0, gradient=None):
        """Paints shape over the picture; gradient(x01, y01) -> colour overrides colour."""
        step = 1.0 / SS
        i0, j0, i1, j1 = self._rows(shape)
        for j in range(j0, j1):
            for i in range(i0, i1):
                hits = 0
                for sy in range(SS):
                    y = j + (sy + 0.5) * step
                    for sx in range(SS):
                        if shape.inside(i + (sx + 0.5) * step, y):
                            hits += 1
                if not hits:
                    continue
                rgb = gradient(i / max(1, self.w - 1), j / max(1, self.h - 1)) if gradient else colour
                cr, cg, cb = (c / 255.0 for c in rgb)
                a = alpha * hits / (SS * SS)
                p = self.px[j * self.w + i]
                p[0] = cr * a + p[0] * (1 - a)
                p[1] = cg * a + p[1] * (1 - a)
                p[2] = cb * a + p[2] * (1 - a)
                p[3] = a + p[3] * (1 - a)

    def cut(self, shape):
        """Clears shape back to transparent (holes in glyphs)."""
        step = 1.0 / SS
        i0, j0, i1, j1 = self._rows(shape)
        for j in range(j0, j1):
            for i in range(i0, i1):
                hits = sum(
                    1
                    for sy in range(SS)
                    for sx in range(SS)
                    if shape.inside(i + (sx + 0.5) * step, j + (sy + 0.5) * step)
                )
                if hits:
                    keep = 1 - hits / (SS * SS)
                    self.px[j * self.w + i] = [c * keep for c in self.px[j * self.w + i]]

    def png(self):
        rows = bytearray()
        for j in range(self.h):
            rows.append(0)
            for i in range(self.w):
                r, g, b, a = self.px[j * self.w + i]
                if a > 0:
                    r, g, b = r / a, g / a, b / a  # back to straight alpha
                rows.extend(round(max(0.0, min(1.0, v)) * 255) for v in (r, g, b, a))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)
        return (
            b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
            + chunk(b"IEND", b"")
        )


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def grey(v):
    return (v, v, v)


# --- frames (nine-slices, 2x detail) --------------------------------------------------------


def panel():
    """Rounded panel with a thin darker rim; borders 32 px."""
    p = Picture(96, 96)
    p.fill(rounded_box(0, 0, 96, 96, 26), grey(196))
    p.fill(rounded_box(3, 3, 93, 93, 23), WHITE, gradient=lambda x, y: mix(WHITE, grey(236), y))
    return p


def button():
    """Raised button: a lighter face over a darker lip; borders 32 (sides, top) and 40 (bottom)."""
    p = Picture(96, 112)
    p.fill(rounded_box(0, 6, 96, 112, 30), grey(150))
    p.fill(rounded_box(0, 0, 96, 102, 30), WHITE, gradient=lambda x, y: mix(WHITE, grey(226), y * 1.1))
    p.fill(rounded_box(10, 5, 86, 20, 8), WHITE, alpha=0.35)
    return p


def button_dim():
    """The button at the brightness of the palette's green, for a button whose colour is a pure
    green: pure green times this is the palette's green."""
    p = button()
    for px in p.px:
        for c in range(3):
            px[c] *= 0.78
    return p


def pill():
    """A pill: borders of 32 px on every side make its ends half discs at any height."""
    p = Picture(64, 64)
    p.fill(rounded_box(0, 0, 64, 64, 32), WHITE)
    return p


def pill_frame():
    """The outline of a pill, 4 px wide (progress bar and chip frames)."""
    p = Picture(64, 64)
    p.fill(minus(rounded_box(0, 0, 64, 64, 32), rounded_box(4, 4, 60, 60, 28)), WHITE)
    return p


def card(face, rim, header):
    """A level card: rounded face, rim and a header band; borders 40 (sides), 88 (top), 40."""
    p = Picture(120, 200)
    p.fill(rounded_box(0, 0, 120, 200, 24), rim)
    p.fill(rounded_box(4, 4, 116, 196, 20), face)
    p.fill(clip(box(4, 4, 116, 84), rounded_box(4, 4, 116, 196, 20)), header)
    return p


def focus_frame():
    """The keyboard focus ring: a rounded outline 6 px wide; borders 32 px."""
    p = Picture(96, 96)
    p.fill(minus(rounded_box(0, 0, 96, 96, 32), rounded_box(6, 6, 90, 90, 26)), WHITE)
    return p


# --- glyphs (white, 128 x 128 = a 64-unit icon) -----------------------------------------------


def glyph(*shapes, holes=()):
    p = Picture(128, 128)
    for s in shapes:
        p.fill(s, WHITE)
    for h in holes:
        p.cut(h)
    return p


def circle():
    return glyph(disc(64, 64, 63))


def chevron(direction):
    pts = [(80, 12), (100, 32), (68, 64), (100, 96), (80, 116), (28, 64)]
    if direction > 0:
        pts = [(128 - x, y) for x, y in pts]
    return glyph(polygon(pts))


def arrow(direction):
    pts = [(12, 64), (58, 18), (58, 46), (116, 46), (116, 82), (58, 82), (58, 110)]
    if direction > 0:
        pts = [(128 - x, y) for x, y in pts]
    return glyph(polygon(pts))


def speaker(on):
    body = polygon([(12, 46), (38, 46), (66, 18), (66, 110), (38, 82), (12, 82)])
    if on:
        return glyph(body, arc(66, 64, 22, 10, -50, 50), arc(66, 64, 42, 10, -50, 50))
    return glyph(body, stroke(80, 44, 114, 84, 12), stroke(114, 44, 80, 84, 12))


def play():
    return glyph(polygon([(34, 16), (112, 64), (34, 112)]))


def pause():
    return glyph(rounded_box(28, 16, 54, 112, 6), rounded_box(74, 16, 100, 112, 6))


def close():
    return glyph(stroke(24, 24, 104, 104, 20), stroke(104, 24, 24, 104, 20))


def check():
    return glyph(path([(20, 66), (50, 96), (108, 32)], 20))


def plus():
    return glyph(rounded_box(54, 14, 74, 114, 8), rounded_box(14, 54, 114, 74, 8))


def home():
    return glyph(
        polygon([(64, 12), (120, 64), (104, 64), (104, 116), (24, 116), (24, 64), (8, 64)]),
        holes=[box(52, 80, 76, 116)],
    )


def gear():
    teeth = []
    for k in range(8):
        a = k * math.pi / 4
        c, s = math.cos(a), math.sin(a)
        pts = [(-10, 36), (10, 36), (9, 58), (-9, 58)]
        teeth.append(polygon([(64 + x * c - y * s, 64 + x * s + y * c) for x, y in pts]))
    return glyph(disc(64, 64, 42), *teeth, holes=[disc(64, 64, 17)])


def lock():
    p = Picture(128, 128)
    p.fill(arc(64, 50, 26, 13, -180, 0), WHITE)
    p.fill(box(31.5, 48, 44.5, 62), WHITE)
    p.fill(box(83.5, 48, 96.5, 62), WHITE)
    p.fill(rounded_box(22, 58, 106, 120, 12), WHITE)
    p.cut(disc(64, 84, 10))
    p.cut(box(60, 86, 68, 104))
    return p


def unlock():
    p = Picture(128, 128)
    p.fill(arc(44, 50, 26, 13, -180, 0), WHITE)
    p.fill(box(11.5, 48, 24.5, 62), WHITE)
    p.fill(rounded_box(22, 58, 106, 120, 12), WHITE)
    p.cut(disc(64, 84, 10))
    p.cut(box(60, 86, 68, 104))
    return p


def trophy():
    return glyph(
        polygon([(30, 14), (98, 14), (94, 52), (80, 70), (48, 70), (34, 52)]),
        arc(30, 36, 16, 9, 90, 270),
        arc(98, 36, 16, 9, -90, 90),
        box(56, 68, 72, 92),
        rounded_box(36, 92, 92, 112, 5),
    )


def podium():
    return glyph(
        rounded_box(46, 30, 82, 114, 4),
        rounded_box(8, 58, 44, 114, 4),
        rounded_box(84, 72, 120, 114, 4),
    )


def person():
    return glyph(disc(64, 40, 24), polygon([(20, 116), (24, 84), (44, 70), (84, 70), (104, 84), (108, 116)]))


def thumb():
    return glyph(
        rounded_box(10, 56, 34, 116, 4),
        polygon([(40, 58), (62, 12), (76, 16), (72, 50), (112, 52), (118, 62), (106, 112), (40, 112)]),
    )


def share():
    return glyph(
        disc(96, 28, 16),
        disc(96, 100, 16),
        disc(30, 64, 16),
        stroke(30, 64, 96, 28, 10),
        stroke(30, 64, 96, 100, 10),
    )


def camera():
    return glyph(rounded_box(12, 12, 116, 116, 30), holes=[ring(64, 64, 32, 20), disc(94, 34, 7)])


def bubble():
    return glyph(
        rounded_box(8, 14, 120, 92, 30),
        polygon([(30, 84), (52, 84), (24, 118)]),
        holes=[disc(40, 53, 8), disc(64, 53, 8), disc(88, 53, 8)],
    )


def video():
    return glyph(rounded_box(6, 22, 122, 106, 24), holes=[polygon([(50, 42), (88, 64), (50, 86)])])


def cart():
    return glyph(
        path([(6, 18), (26, 18), (40, 84), (104, 84)], 12),
        polygon([(30, 30), (120, 30), (108, 72), (38, 72)]),
        disc(46, 106, 11),
        disc(96, 106, 11),
    )


def gift():
    return glyph(
        rounded_box(14, 54, 114, 116, 6),
        rounded_box(8, 36, 120, 58, 6),
        arc(46, 34, 16, 10, -180, 0),
        arc(82, 34, 16, 10, -180, 0),
        holes=[box(58, 36, 70, 116), box(14, 56, 114, 62)],
    )


def clock():
    return glyph(ring(64, 64, 56, 42), stroke(64, 64, 64, 32, 10), stroke(64, 64, 86, 76, 10))


def spinner():
    """A working ring: an arc that fades towards its tail, with a round head; turned while a
    page waits."""
    p = Picture(128, 128)
    steps = 14
    for k in range(steps):
        a0 = -90 + k * 22
        p.fill(arc(64, 64, 46, 16, a0, a0 + 22), WHITE, alpha=0.08 + 0.92 * (k + 1) / steps)
    head = math.radians(-90 + steps * 22)
    p.fill(disc(64 + 46 * math.cos(head), 64 + 46 * math.sin(head), 8), WHITE)
    return p


def retry():
    return glyph(arc(64, 66, 40, 16, -140, 180), polygon([(8, 60), (40, 40), (48, 76)]))


def wheel():
    """A steering wheel."""
    return glyph(
        ring(64, 64, 58, 44),
        disc(64, 64, 14),
        stroke(64, 64, 14, 58, 14),
        stroke(64, 64, 114, 58, 14),
        stroke(64, 64, 64, 112, 14),
    )


def pedal(mark):
    """A foot pedal, with an up arrow (accelerate) or two bars (brake)."""
    shapes = [rounded_box(34, 8, 94, 108, 12), rounded_box(44, 108, 84, 122, 4)]
    holes = []
    if mark == "up":
        holes = [polygon([(64, 24), (84, 52), (72, 52), (72, 88), (56, 88), (56, 52), (44, 52)])]
    else:
        holes = [box(46, 32, 82, 46), box(46, 56, 82, 70), box(46, 80, 82, 94)]
    return glyph(*shapes, holes=holes)


def gauge():
    """A speedometer: an arc with its needle."""
    return glyph(
        arc(64, 74, 48, 14, -200, 20),
        stroke(64, 74, 94, 44, 12),
        disc(64, 74, 12),
    )


def fuel():
    """A fuel can."""
    return glyph(
        rounded_box(24, 30, 92, 116, 10),
        polygon([(40, 12), (84, 12), (92, 30), (32, 30)]),
        path([(92, 50), (108, 50), (108, 92)], 10),
        holes=[rounded_box(38, 52, 78, 80, 6)],
    )


def pin():
    """A map pin (stations)."""
    return glyph(
        union(disc(64, 48, 40), polygon([(30, 70), (98, 70), (64, 122)])), holes=[disc(64, 48, 16)]
    )


def marker():
    """The mini-map truck: an arrow pointing up, white with a dark rim."""
    p = Picture(64, 64)
    outer = [(32, 2), (60, 60), (32, 46), (4, 60)]
    p.fill(polygon(outer), NAVY)
    p.fill(polygon([(32, 12), (52, 52), (32, 41), (12, 52)]), WHITE)
    return p


def coin():
    p = Picture(128, 128)
    p.fill(disc(64, 64, 60), GOLD_DARK)
    p.fill(disc(64, 60, 56), GOLD, gradient=lambda x, y: mix(GOLD_LIGHT, GOLD, y * 1.4))
    p.fill(ring(64, 60, 42, 34), GOLD_DARK)
    p.fill(rounded_box(58, 36, 70, 84, 3), GOLD_DARK)
    return p


def star():
    p = Picture(128, 128)
    p.fill(polygon(star_points(64, 68, 62, 27)), GOLD_DARK)
    p.fill(polygon(star_points(64, 66, 54, 23)), GOLD, gradient=lambda x, y: mix(GOLD_LIGHT, GOLD, y * 1.3))
    return p


# --- pictures -------------------------------------------------------------------------------


def truck_shapes(p, x, y, s, body=TRUCK_RED):
    """Side view of a truck with its cab on the right; (x, y) top-left, s = scale (1 = 64 px)."""

    def S(v):
        return v * s

    p.fill(rounded_box(x + S(2), y + S(10), x + S(40), y + S(40), S(3)), (236, 236, 228))
    p.fill(rounded_box(x + S(42), y + S(18), x + S(62), y + S(40), S(4)), body)
    p.fill(rounded_box(x + S(48), y + S(21), x + S(59), y + S(30), S(2)), GLASS)
    p.fill(box(x + S(2), y + S(38), x + S(62), y + S(43)), TRUCK_DARK)
    for wx in (12, 30, 52):
        p.fill(disc(x + S(wx), y + S(45), S(6.5)), TRUCK_DARK)
        p.fill(disc(x + S(wx), y + S(45), S(2.5)), (180, 180, 184))


def icon():
    p = Picture(64, 64)
    p.fill(rounded_box(1, 1, 63, 63, 12), SKY, gradient=lambda x, y: mix(SKY_LIGHT, SKY, y))
    p.fill(polygon([(1, 40), (18, 26), (34, 36), (50, 22), (63, 32), (63, 63), (1, 63)]), HILL)
    p.cut(minus(box(0, 0, 64, 64), rounded_box(1, 1, 63, 63, 12)))
    p.fill(polygon([(1, 52), (63, 46), (63, 56), (1, 60)]), ROAD)
    truck_shapes(p, 4, 12, 0.88)
    return p


def dusk(x, y):
    if y < 0.5:
        return mix(DUSK_TOP, DUSK_MID, y / 0.5)
    return mix(DUSK_MID, DUSK_LOW, (y - 0.5) / 0.16)


def glow(p, cx, cy, r, colour):
    """A soft halo: discs of falling strength, then the disc itself."""
    for k in range(24, 0, -1):
        p.fill(disc(cx, cy, r * (1 + k * 0.16)), colour, alpha=0.025)
    p.fill(disc(cx, cy, r), colour)


def road_curve(w, h, t):
    """A road winding from the bottom edge up to the far ridge: centre and half width at t."""
    y = h - t * h * 0.42
    x = w * (0.5 + 0.22 * math.sin(t * 3.2 + 0.4) * (1 - t * 0.6))
    return x, y, (1 - t) * w * 0.16 + w * 0.004


def road_shape(w, h, widen=1.0):
    left, right = [], []
    for k in range(41):
        x, y, half = road_curve(w, h, k / 40 * 0.98)
        left.append((x - half * widen, y))
        right.append((x + half * widen, y))
    return polygon(left + right[::-1])


def backdrop():
    """The menu backdrop: a ridge road at dusk (stretched over the whole window)."""
    w, h = 640, 360
    p = Picture(w, h)
    p.fill(box(0, 0, w, h), DUSK_TOP, gradient=dusk)
    glow(p, w * 0.7, h * 0.47, 22, SUN)
    p.fill(ridge(w, h * 0.64, [40, 70, 52, 96, 60, 82, 48, 66, 38], 1.0), RIDGE_FAR)
    p.fill(ridge(w, h * 0.74, [30, 58, 44, 36, 70, 50, 62, 30], 2.0), RIDGE_MID)
    p.fill(ridge(w, h * 0.88, [26, 40, 18, 30, 46, 24, 36], 3.5), RIDGE_NEAR)
    p.fill(road_shape(w, h, 1.18), (24, 30, 44))
    p.fill(road_shape(w, h), ROAD_DUSK)
    for k in range(0, 40, 3):
        x0, y0, _ = road_curve(w, h, k / 40 * 0.98)
        x1, y1, _ = road_curve(w, h, (k + 1.2) / 40 * 0.98)
        p.fill(stroke(x0, y0, x1, y1, max(1.0, 4 * (1 - k / 40))), (236, 200, 120), alpha=0.8)
    return p


def logo():
    """The game's emblem: a truck on a ridge road at dusk, in a gold ring."""
    s = 384
    p = Picture(s, s)
    c = s / 2
    inner = disc(c, c, 168)
    p.fill(disc(c, c, 190), NAVY)
    p.fill(ring(c, c, 186, 172), GOLD, gradient=lambda x, y: mix(GOLD_LIGHT, GOLD_DARK, y))
    p.fill(inner, DUSK_TOP, gradient=lambda x, y: dusk(x, (y - 0.1) / 0.62))
    for k in range(18, 0, -1):
        p.fill(clip(disc(c + 50, c - 40, 28 * (1 + k * 0.14)), inner), SUN, alpha=0.03)
    p.fill(clip(disc(c + 50, c - 40, 28), inner), SUN)
    p.fill(clip(ridge(s, c + 40, [30, 90, 50, 120, 70, 96, 40], 1.0), inner), RIDGE_FAR)
    p.fill(clip(ridge(s, c + 74, [20, 50, 70, 36, 60, 26], 2.5), inner), RIDGE_MID)
    p.fill(clip(box(0, c + 88, s, c + 140), inner), (92, 96, 116))
    p.fill(clip(box(0, c + 88, s, c + 93), inner), (24, 30, 44))
    for k in range(7):
        x = 20 + k * 56
        p.fill(clip(rounded_box(x, c + 128, x + 30, c + 133, 2), inner), (236, 200, 120))
    p.fill(clip(box(0, c + 140, s, s), inner), RIDGE_NEAR)
    truck_shapes(p, c - 80, c - 6, 2.6)
    return p


PICTURES = {
    "icon": icon,
    "logo": logo,
    "backdrop": backdrop,
    "panel": panel,
    "button": button,
    "button_dim": button_dim,
    "pill": pill,
    "pill_frame": pill_frame,
    "card": lambda: card((244, 246, 250), (196, 204, 216), GREEN),
    "card_locked": lambda: card((92, 104, 124), (64, 74, 92), (70, 82, 102)),
    "circle": circle,
    "coin": coin,
    "star": star,
    "lock": lock,
    "unlock": unlock,
    "arrow_left": lambda: chevron(-1),
    "arrow_right": lambda: chevron(1),
    "back": lambda: arrow(-1),
    "next": lambda: arrow(1),
    "sound_on": lambda: speaker(True),
    "sound_off": lambda: speaker(False),
    "play": play,
    "pause": pause,
    "close": close,
    "check": check,
    "plus": plus,
    "home": home,
    "settings": gear,
    "trophy": trophy,
    "leaderboard": podium,
    "person": person,
    "like": thumb,
    "share": share,
    "camera": camera,
    "bubble": bubble,
    "video": video,
    "cart": cart,
    "gift": gift,
    "clock": clock,
    "retry": retry,
    "spinner": spinner,
    "steer": wheel,
    "accelerate": lambda: pedal("up"),
    "brake": lambda: pedal("bars"),
    "pin": pin,
    "gauge": gauge,
    "fuel": fuel,
    "focus": focus_frame,
    "marker": marker,
}


def main():
    out = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path("assets/sprites")
    names = sys.argv[2:] or list(PICTURES)
    out.mkdir(parents=True, exist_ok=True)
    for name in names:
        (out / (name + ".png")).write_bytes(PICTURES[name]().png())
    print(f"wrote {len(names)} pictures to {out}")


if __name__ == "__main__":
    main()
