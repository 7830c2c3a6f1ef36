# Draws the desktop icons from the window icon's own description in generate_art.py.
"""Usage: python3 tools/generate_icons.py [output_dir]

Writes hicolor/<N>x<N>/apps/com.brindle.ridgehaul.png for the usual sizes and
hicolor/scalable/apps/com.brindle.ridgehaul.svg into output_dir (default packaging/icons), from
generate_art.icon(), the picture behind assets/sprites/icon.png. The PNGs are the same shapes
sampled at each size rather than one picture resized, so small sizes stay sharp. The SVG replays
the same shapes as vector elements; a shape it cannot express stops only the SVG. The output is
the same bytes on every run.
"""

import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import generate_art as art  # noqa: E402

ICON_NAME = "com.brindle.ridgehaul"
SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)


# --- raster: the description drawn on a larger or smaller canvas ------------------------------


def draw_at(size, draw=art.icon):
    """Runs draw() with a Picture that maps its coordinates onto a size x size canvas."""
    original = art.Picture

    class Scaled(original):
        def __init__(self, w, h):
            self.k = size / max(w, h)
            super().__init__(round(w * self.k), round(h * self.k))

        def fill(self, shape, colour, alpha=1.0, gradient=None):
            k = self.k
            super().fill(lambda x, y: shape(x / k, y / k), colour, alpha, gradient)

        def cut(self, shape):
            k = self.k
            super().cut(lambda x, y: shape(x / k, y / k))

    saved_ss = art.SS
    art.Picture = Scaled
    art.SS = 4 if size <= 64 else 2  # large sizes have pixels to spare for their edges
    try:
        return draw()
    finally:
        art.Picture = original
        art.SS = saved_ss


# --- vector: the same shapes recorded and written as SVG elements -----------------------------


class CannotWriteSvg(Exception):
    pass


def num(v):
    return f"{v:.3f}".rstrip("0").rstrip(".")


def hex_colour(rgb):
    return "#%02x%02x%02x" % tuple(rgb)


class Shape:
    """A shape of generate_art that also knows its SVG element."""

    made = []  # every Shape made since the list was last cleared

    def __init__(self, inside, element):
        self.inside, self.element = inside, element  # element(paint) -> SVG text
        Shape.made.append(self)

    def __call__(self, x, y):
        return self.inside(x, y)


def circle_path(cx, cy, r):
    return (
        f"M{num(cx - r)} {num(cy)}a{num(r)} {num(r)} 0 1 0 {num(2 * r)} 0"
        f"a{num(r)} {num(r)} 0 1 0 {num(-2 * r)} 0z"
    )


def vector_shapes(make):
    """The constructors of generate_art wrapped so each shape carries its SVG element."""

    def disc(cx, cy, r):
        circle = f'<circle cx="{num(cx)}" cy="{num(cy)}" r="{num(r)}"'
        return Shape(make["disc"](cx, cy, r), lambda p: circle + f' fill="{p}"/>')

    def ring(cx, cy, r_out, r_in):
        d = circle_path(cx, cy, r_out) + circle_path(cx, cy, r_in)
        return Shape(
            make["ring"](cx, cy, r_out, r_in),
            lambda p: f'<path d="{d}" fill="{p}" fill-rule="evenodd"/>',
        )

    def rect(x0, y0, x1, y1, r=0):
        corner = f' rx="{num(r)}"' if r else ""
        return (
            f'<rect x="{num(x0)}" y="{num(y0)}" width="{num(x1 - x0)}" height="{num(y1 - y0)}"'
            f"{corner}"
        )

    def rounded_box(x0, y0, x1, y1, r):
        element = rect(x0, y0, x1, y1, r)
        return Shape(make["rounded_box"](x0, y0, x1, y1, r), lambda p: element + f' fill="{p}"/>')

    def box(x0, y0, x1, y1):
        element = rect(x0, y0, x1, y1)
        return Shape(make["box"](x0, y0, x1, y1), lambda p: element + f' fill="{p}"/>')

    def polygon(points):
        # Even-odd, as the rasteriser's crossing test counts.
        pts = " ".join(f"{num(x)},{num(y)}" for x, y in points)
        return Shape(
            make["polygon"](points),
            lambda p: f'<polygon points="{pts}" fill="{p}" fill-rule="evenodd"/>',
        )

    def stroke(ax, ay, bx, by, w):
        line = f'<line x1="{num(ax)}" y1="{num(ay)}" x2="{num(bx)}" y2="{num(by)}"'
        return Shape(
            make["stroke"](ax, ay, bx, by, w),
            lambda p: line + f' stroke="{p}" stroke-width="{num(w)}" stroke-linecap="round"/>',
        )

    def arc(cx, cy, r, w, a0, a1):
        def at(a):
            return num(cx + r * math.cos(math.radians(a))), num(cy + r * math.sin(math.radians(a)))

        (sx, sy), (ex, ey) = at(a0), at(a1)
        large = 1 if a1 - a0 > 180 else 0
        d = f"M{sx} {sy}A{num(r)} {num(r)} 0 {large} 1 {ex} {ey}"
        return Shape(
            make["arc"](cx, cy, r, w, a0, a1),
            lambda p: f'<path d="{d}" fill="none" stroke="{p}" stroke-width="{num(w)}"/>',
        )

    return dict(
        disc=disc, ring=ring, rounded_box=rounded_box, box=box, polygon=polygon,
        stroke=stroke, arc=arc,
    )


def region(predicate, w, h):
    """(shape, inverted) equal to predicate: a recorded shape or its complement, compared over
    a grid of sample points. The shapes tried are the ones the predicate makes when it is called
    (lambda x, y: not rounded_box(...)(x, y))."""
    if isinstance(predicate, Shape):
        return predicate, False
    Shape.made.clear()
    predicate(w / 2, h / 2)
    samples = [((i + 0.37) * w / 48, (j + 0.61) * h / 48) for i in range(48) for j in range(48)]
    for shape in list(Shape.made):
        hits = [(predicate(x, y), shape.inside(x, y)) for x, y in samples]
        if all(a == b for a, b in hits):
            return shape, False
        if all(a != b for a, b in hits):
            return shape, True
    raise CannotWriteSvg("a shape that is not one of generate_art's own")


def record(draw=art.icon):
    """Runs draw() against a Picture that keeps the calls; (w, h, calls)."""
    calls = []
    sizes = []
    original_picture = art.Picture
    names = ("disc", "ring", "rounded_box", "box", "polygon", "stroke", "arc")
    originals = {n: getattr(art, n) for n in names}

    class Recording:
        def __init__(self, w, h):
            self.w, self.h = w, h
            sizes.append((w, h))

        def fill(self, shape, colour, alpha=1.0, gradient=None):
            calls.append(("fill", shape, colour, alpha, gradient))

        def cut(self, shape):
            calls.append(("cut", shape))

    art.Picture = Recording
    for n, f in vector_shapes(originals).items():
        setattr(art, n, f)
    try:
        draw()
        w, h = sizes[0]
        return w, h, [resolve(c, w, h) for c in calls]
    finally:
        art.Picture = original_picture
        for n, f in originals.items():
            setattr(art, n, f)


def resolve(call, w, h):
    """Turns predicates into (shape, inverted) while the recording constructors are in place."""
    if call[0] == "fill":
        return ("fill", region(call[1], w, h)) + call[2:]
    return ("cut", region(call[1], w, h))


def svg(draw=art.icon):
    w, h, calls = record(draw)
    defs, body = [], []
    full = f'<rect width="{w}" height="{h}" fill="{{}}"/>'

    def masked(shape, inverted, keep_inside):
        """A mask showing the inside of the region (keep_inside) or its outside."""
        mid = f"m{len(defs)}"
        inside_shows = keep_inside != inverted
        back, front = ("#000", "#fff") if inside_shows else ("#fff", "#000")
        defs.append(
            f'<mask id="{mid}" maskUnits="userSpaceOnUse" x="0" y="0" width="{w}" height="{h}">'
            + full.format(back)
            + shape.element(front)
            + "</mask>"
        )
        return mid

    for call in calls:
        if call[0] == "cut":
            (shape, inverted) = call[1]
            mid = masked(shape, inverted, keep_inside=False)
            body[:] = [f'<g mask="url(#{mid})">' + "".join(body) + "</g>"]
            continue
        _, (shape, inverted), colour, alpha, gradient = call
        paint = hex_colour(colour)
        if gradient:
            gid = f"g{len(defs)}"
            stops = "".join(
                f'<stop offset="{num(t)}" stop-color="{hex_colour(gradient(t))}"/>'
                for t in (0, 0.25, 0.5, 0.75, 1)
            )
            # Rows take the colour at j / (h - 1) for pixel row j, whose centre is j + 0.5.
            defs.append(
                f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="0" y1="0.5" '
                f'x2="0" y2="{num(h - 0.5)}">{stops}</linearGradient>'
            )
            paint = f"url(#{gid})"
        element = shape.element(paint) if not inverted else full.format(paint)
        if inverted:
            element = f'<g mask="url(#{masked(shape, True, keep_inside=True)})">{element}</g>'
        if alpha != 1.0:
            element = f'<g opacity="{num(alpha)}">{element}</g>'
        body.append(element)

    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
        + "<defs>" + "".join(defs) + "</defs>\n" + "".join(body) + "\n</svg>\n"
    )


def main():
    out = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path("packaging/icons")
    for size in SIZES:
        folder = out / "hicolor" / f"{size}x{size}" / "apps"
        folder.mkdir(parents=True, exist_ok=True)
        (folder / f"{ICON_NAME}.png").write_bytes(draw_at(size).png())
    folder = out / "hicolor" / "scalable" / "apps"
    try:
        text = svg()
    except CannotWriteSvg as why:
        print(f"no scalable icon: {why}")
    else:
        folder.mkdir(parents=True, exist_ok=True)
        (folder / f"{ICON_NAME}.svg").write_text(text)
    print(f"wrote the icon at {len(SIZES)} sizes to {out / 'hicolor'}")


if __name__ == "__main__":
    main()
