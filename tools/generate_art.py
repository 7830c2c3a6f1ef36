# Draws the window icon and the UI sprites into assets/sprites/ (deterministic, stdlib only).
"""Usage: python3 tools/generate_art.py [output_dir]

Every picture is a few filled shapes (discs, rounded boxes, polygons, strokes) rasterised with
4 x 4 supersampling and written as an 8-bit RGBA PNG. Glyph-like sprites are white so a UI image
colour tints them; the coin, star, truck and icon carry their own palette colours. The output is
the same bytes on every run.
"""

import math
import pathlib
import struct
import sys
import zlib

SS = 4  # supersamples per pixel along each axis

# The game's palette (shared with the procedural textures of the GL renderer).
WHITE = (255, 255, 255)
GOLD = (242, 182, 50)
GOLD_DARK = (196, 128, 28)
SKY = (128, 186, 226)
SKY_LIGHT = (190, 222, 240)
HILL = (98, 158, 76)
HILL_DARK = (70, 122, 58)
TRUCK_RED = (214, 72, 52)
TRUCK_DARK = (48, 52, 60)
GLASS = (170, 214, 236)
ROAD = (72, 74, 80)


# --- shapes: each is a function (x, y) -> bool in pixel units, y down -----------------------


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r_out, r_in):
    return lambda x, y: r_in * r_in <= (x - cx) ** 2 + (y - cy) ** 2 <= r_out * r_out


def rounded_box(x0, y0, x1, y1, r):
    def inside(x, y):
        qx = max(x0 + r - x, 0, x - (x1 - r))
        qy = max(y0 + r - y, 0, y - (y1 - r))
        return x0 <= x <= x1 and y0 <= y <= y1 and qx * qx + qy * qy <= r * r

    return inside


def box(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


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

    return inside


def stroke(ax, ay, bx, by, w):
    """A capsule of width w from a to b."""

    def inside(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        px, py = ax + t * dx - x, ay + t * dy - y
        return px * px + py * py <= (w * 0.5) ** 2

    return inside


def arc(cx, cy, r, w, a0, a1):
    """Part of a ring of radius r and width w between angles a0..a1 (degrees, 0 = +x, y down)."""

    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if abs(d - r) > w * 0.5:
            return False
        a = math.degrees(math.atan2(y - cy, x - cx))
        return a0 <= a <= a1

    return inside


def star_points(cx, cy, r_out, r_in, n=5):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.pi * i / n - math.pi / 2
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


# --- canvas --------------------------------------------------------------------------------


class Picture:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]  # premultiplied floats 0..1

    def fill(self, shape, colour, alpha=1.0, gradient=None):
        """Paints shape over the picture; gradient(y01) -> colour overrides colour per row."""
        step = 1.0 / SS
        for j in range(self.h):
            rgb = colour
            if gradient:
                rgb = gradient(j / max(1, self.h - 1))
            cr, cg, cb = (c / 255.0 for c in rgb)
            for i in range(self.w):
                hits = 0
                for sy in range(SS):
                    y = j + (sy + 0.5) * step
                    for sx in range(SS):
                        if shape(i + (sx + 0.5) * step, y):
                            hits += 1
                if not hits:
                    continue
                a = alpha * hits / (SS * SS)
                p = self.px[j * self.w + i]
                p[0] = cr * a + p[0] * (1 - a)
                p[1] = cg * a + p[1] * (1 - a)
                p[2] = cb * a + p[2] * (1 - a)
                p[3] = a + p[3] * (1 - a)

    def cut(self, shape):
        """Clears shape back to transparent (holes in glyphs)."""
        step = 1.0 / SS
        for j in range(self.h):
            for i in range(self.w):
                hits = sum(
                    1
                    for sy in range(SS)
                    for sx in range(SS)
                    if shape(i + (sx + 0.5) * step, j + (sy + 0.5) * step)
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
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


# --- the pictures --------------------------------------------------------------------------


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
    p.fill(rounded_box(1, 1, 63, 63, 12), SKY, gradient=lambda t: mix(SKY_LIGHT, SKY, t))
    p.fill(polygon([(1, 40), (18, 26), (34, 36), (50, 22), (63, 32), (63, 63), (1, 63)]), HILL)
    p.cut(lambda x, y: not rounded_box(1, 1, 63, 63, 12)(x, y))
    p.fill(polygon([(1, 52), (63, 46), (63, 56), (1, 60)]), ROAD)
    truck_shapes(p, 4, 12, 0.88)
    return p


def panel():
    p = Picture(64, 64)
    p.fill(rounded_box(0, 0, 64, 64, 14), WHITE)
    return p


def button():
    p = Picture(64, 64)
    p.fill(rounded_box(0, 2, 64, 64, 16), (150, 150, 150))
    p.fill(rounded_box(0, 0, 64, 58, 16), WHITE)
    return p


def circle():
    p = Picture(64, 64)
    p.fill(disc(32, 32, 31.5), WHITE)
    return p


def coin():
    p = Picture(64, 64)
    p.fill(disc(32, 32, 30), GOLD_DARK)
    p.fill(disc(32, 30, 28), GOLD)
    p.fill(ring(32, 30, 21, 17), GOLD_DARK)
    p.fill(box(29, 18, 35, 42), GOLD_DARK)
    return p


def star():
    p = Picture(64, 64)
    p.fill(polygon(star_points(32, 34, 30, 13)), GOLD)
    return p


def lock(open_):
    p = Picture(64, 64)
    if open_:
        p.fill(arc(22, 24, 11, 6, -180, 0), WHITE)
        p.fill(box(8, 23, 14, 30), WHITE)
    else:
        p.fill(arc(32, 24, 12, 6, -180, 0), WHITE)
        p.fill(box(17, 23, 23, 30), WHITE)
        p.fill(box(41, 23, 47, 30), WHITE)
    p.fill(rounded_box(12, 28, 52, 60, 6), WHITE)
    p.cut(disc(32, 41, 5))
    p.cut(box(30, 42, 34, 52))
    return p


def chevron(direction):
    p = Picture(64, 64)
    if direction < 0:
        pts = [(40, 6), (50, 16), (34, 32), (50, 48), (40, 58), (14, 32)]
    else:
        pts = [(24, 6), (14, 16), (30, 32), (14, 48), (24, 58), (50, 32)]
    p.fill(polygon(pts), WHITE)
    return p


def speaker(on):
    p = Picture(64, 64)
    p.fill(polygon([(6, 24), (18, 24), (32, 10), (32, 54), (18, 40), (6, 40)]), WHITE)
    if on:
        p.fill(arc(32, 32, 10, 5, -50, 50), WHITE)
        p.fill(arc(32, 32, 20, 5, -50, 50), WHITE)
    else:
        p.fill(stroke(40, 22, 58, 42, 6), WHITE)
        p.fill(stroke(58, 22, 40, 42, 6), WHITE)
    return p


def play():
    p = Picture(64, 64)
    p.fill(polygon([(16, 8), (56, 32), (16, 56)]), WHITE)
    return p


def pause():
    p = Picture(64, 64)
    p.fill(rounded_box(14, 8, 27, 56, 3), WHITE)
    p.fill(rounded_box(37, 8, 50, 56, 3), WHITE)
    return p


def close():
    p = Picture(64, 64)
    p.fill(stroke(12, 12, 52, 52, 10), WHITE)
    p.fill(stroke(52, 12, 12, 52, 10), WHITE)
    return p


def back():
    p = Picture(64, 64)
    p.fill(polygon([(6, 32), (28, 10), (28, 24), (58, 24), (58, 40), (28, 40), (28, 54)]), WHITE)
    return p


def home():
    p = Picture(64, 64)
    p.fill(polygon([(32, 6), (60, 32), (52, 32), (52, 58), (12, 58), (12, 32), (4, 32)]), WHITE)
    p.cut(box(26, 40, 38, 58))
    return p


def gear():
    p = Picture(64, 64)
    for k in range(8):
        a = k * math.pi / 4
        c, s = math.cos(a), math.sin(a)
        pts = [(-5, 18), (5, 18), (5, 29), (-5, 29)]
        p.fill(polygon([(32 + x * c - y * s, 32 + x * s + y * c) for x, y in pts]), WHITE)
    p.fill(disc(32, 32, 20), WHITE)
    p.cut(disc(32, 32, 8))
    return p


def truck():
    p = Picture(128, 104)
    truck_shapes(p, 0, 0, 2.0)
    return p


def bar():
    """Progress bar body: a pill, tinted by the image colour and filled horizontally."""
    p = Picture(128, 32)
    p.fill(rounded_box(0, 0, 128, 32, 16), WHITE)
    return p


PICTURES = {
    "icon": icon,
    "panel": panel,
    "button": button,
    "circle": circle,
    "coin": coin,
    "star": star,
    "lock": lambda: lock(False),
    "unlock": lambda: lock(True),
    "arrow_left": lambda: chevron(-1),
    "arrow_right": lambda: chevron(1),
    "sound_on": lambda: speaker(True),
    "sound_off": lambda: speaker(False),
    "play": play,
    "pause": pause,
    "close": close,
    "back": back,
    "home": home,
    "settings": gear,
    "truck": truck,
    "bar": bar,
}


def main():
    out = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path("assets/sprites")
    out.mkdir(parents=True, exist_ok=True)
    for name, draw in PICTURES.items():
        (out / (name + ".png")).write_bytes(draw().png())
    print(f"wrote {len(PICTURES)} pictures to {out}")


if __name__ == "__main__":
    main()
