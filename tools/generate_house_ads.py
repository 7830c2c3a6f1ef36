# Draws the bundled house adverts (the maker's other games) into assets/sprites/ (deterministic,
# stdlib only). The desktop advert networks show one of them when the configuration offers no
# picture of its own; assets/house_ads.xml names each game.
"""Usage: python3 tools/generate_house_ads.py [output_dir]

Each picture is drawn on a 480 x 270 design grid (16:9): a sky, hills or sea, a road and a
vehicle, with the shape helpers of generate_art.py and 2 x 2 supersampling inside each shape's
bounding box. It is written at 960 x 540 pixels: an advert page shows it 640 x 360 canvas units large, which
is 960 x 540 pixels in a 1080-pixel-high window and fewer in smaller ones, so it is drawn at the
size shown rather than enlarged. The output is the same bytes on every run.
"""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import generate_art as art  # noqa: E402

W, H = 480, 270  # the design grid
OUT_W, OUT_H = 960, 540  # the pixels written
K = OUT_W / W
SS = 2


class Canvas(art.Picture):
    def __init__(self, w, h):
        super().__init__(OUT_W, OUT_H)

    def paint(self, shape, colour, bounds=None, gradient=None):
        """Like Picture.fill, limited to bounds (x0, y0, x1, y1) of the design grid and with
        2 x 2 samples per pixel written."""
        x0, y0, x1, y1 = (v * K for v in (bounds or (0, 0, W, H)))
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.w, int(x1) + 1), min(self.h, int(y1) + 1)
        step = 1.0 / SS
        for j in range(y0, y1):
            rgb = gradient(j / (self.h - 1)) if gradient else colour
            cr, cg, cb = (c / 255.0 for c in rgb)
            for i in range(x0, x1):
                hits = sum(
                    1
                    for sy in range(SS)
                    for sx in range(SS)
                    if shape.inside((i + (sx + 0.5) * step) / K, (j + (sy + 0.5) * step) / K)
                )
                if not hits:
                    continue
                a = hits / (SS * SS)
                p = self.px[j * self.w + i]
                p[0] = cr * a + p[0] * (1 - a)
                p[1] = cg * a + p[1] * (1 - a)
                p[2] = cb * a + p[2] * (1 - a)
                p[3] = a + p[3] * (1 - a)

    def poly(self, points, colour):
        xs = [x for x, _ in points]
        ys = [y for _, y in points]
        self.paint(art.polygon(points), colour, (min(xs), min(ys), max(xs), max(ys)))

    def rbox(self, x0, y0, x1, y1, r, colour):
        self.paint(art.rounded_box(x0, y0, x1, y1, r), colour, (x0, y0, x1, y1))

    def disc(self, cx, cy, r, colour):
        self.paint(art.disc(cx, cy, r), colour, (cx - r, cy - r, cx + r, cy + r))


def sky(c, top, bottom):
    c.paint(art.box(0, 0, W, H), top, gradient=lambda t: art.mix(top, bottom, min(1.0, t * 1.6)))


def wheels(c, xs, y, r):
    for x in xs:
        c.disc(x, y, r, art.TRUCK_DARK)
        c.disc(x, y, r * 0.4, (186, 186, 190))


def canyon_coach():
    c = Canvas(W, H)
    sky(c, (250, 176, 96), (250, 226, 170))
    c.disc(360, 96, 34, (255, 240, 190))
    c.poly([(0, 150), (70, 90), (130, 130), (190, 70), (260, 140), (0, 270)], (188, 96, 60))
    c.poly([(220, 160), (320, 80), (400, 120), (480, 60), (480, 270), (220, 270)], (166, 82, 52))
    c.poly([(0, 200), (480, 170), (480, 270), (0, 270)], (214, 140, 84))
    c.poly([(0, 236), (480, 206), (480, 232), (0, 262)], art.ROAD)
    for k in range(6):
        x = 20 + k * 80
        c.poly([(x, 250 - x / 16), (x + 40, 248 - (x + 40) / 16), (x + 40, 245 - (x + 40) / 16),
                (x, 247 - x / 16)], (238, 230, 200))
    # The coach: a long body with a row of windows.
    c.rbox(130, 168, 330, 222, 10, (44, 122, 176))
    c.rbox(136, 176, 324, 196, 4, art.GLASS)
    for x in range(160, 330, 34):
        c.paint(art.box(x, 176, x + 3, 196), (44, 122, 176), (x, 176, x + 3, 196))
    c.paint(art.box(130, 204, 330, 208), (240, 240, 236), (130, 204, 330, 208))
    wheels(c, (168, 292), 224, 13)
    return c


def harbour_hoist():
    c = Canvas(W, H)
    sky(c, (120, 176, 222), (200, 228, 244))
    c.poly([(0, 190), (480, 190), (480, 270), (0, 270)], (48, 112, 164))
    for k in range(8):
        y = 202 + k * 8
        c.paint(art.box(20 + k * 37, y, 70 + k * 37, y + 2), (120, 176, 214), (0, y, W, y + 2))
    c.poly([(250, 170), (480, 170), (480, 200), (250, 200)], (150, 150, 156))
    # The crane: a tower, a jib, a cable and a container on the hook.
    c.paint(art.box(300, 40, 316, 172), art.GOLD, (300, 40, 316, 172))
    c.paint(art.box(150, 40, 430, 52), art.GOLD, (150, 40, 430, 52))
    c.paint(art.box(300, 28, 330, 40), art.GOLD_DARK, (300, 28, 330, 40))
    c.paint(art.box(188, 52, 191, 110), art.TRUCK_DARK, (188, 52, 191, 110))
    c.rbox(150, 110, 230, 146, 3, art.TRUCK_RED)
    stacks = [(330, 136, (60, 140, 96)), (390, 136, (220, 140, 40)), (360, 104, (60, 110, 170))]
    for x, y, colour in stacks:
        c.rbox(x, y, x + 56, y + 34, 3, colour)
    return c


def snowline_plough():
    c = Canvas(W, H)
    sky(c, (150, 190, 230), (226, 238, 248))
    c.poly([(0, 170), (90, 70), (160, 140), (250, 50), (350, 150), (420, 96), (480, 140),
            (480, 270), (0, 270)], (120, 138, 168))
    c.poly([(90, 70), (112, 96), (70, 94)], (250, 252, 255))
    c.poly([(250, 50), (282, 86), (222, 84)], (250, 252, 255))
    c.poly([(420, 96), (440, 114), (402, 114)], (250, 252, 255))
    c.poly([(0, 196), (480, 176), (480, 270), (0, 270)], (244, 248, 252))
    c.poly([(0, 236), (480, 214), (480, 236), (0, 258)], (160, 168, 180))
    # The plough truck, blade first.
    c.rbox(170, 172, 300, 222, 6, (232, 120, 36))
    c.rbox(300, 180, 352, 222, 6, (232, 120, 36))
    c.rbox(308, 186, 344, 204, 3, art.GLASS)
    c.poly([(352, 198), (396, 190), (404, 232), (352, 228)], (90, 96, 108))
    c.paint(art.box(170, 214, 352, 222), art.TRUCK_DARK, (170, 214, 352, 222))
    wheels(c, (200, 268, 326), 226, 13)
    return c


def main():
    out = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path("assets/sprites")
    out.mkdir(parents=True, exist_ok=True)
    for name, draw in (
        ("house_ad_canyon_coach", canyon_coach),
        ("house_ad_harbour_hoist", harbour_hoist),
        ("house_ad_snowline_plough", snowline_plough),
    ):
        (out / (name + ".png")).write_bytes(draw().png())


if __name__ == "__main__":
    main()
