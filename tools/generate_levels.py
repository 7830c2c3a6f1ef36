#!/usr/bin/env python3
"""Generates the 15 level files assets/levels/level_01.xml ... level_15.xml.

The output is deterministic: every random choice comes from a generator seeded with the level
number, and the files are committed. Run it again after changing a parameter here:

    python3 tools/generate_levels.py            # rewrite the files
    python3 tools/generate_levels.py --check    # exit 1 if a committed file is out of date

Difficulty grows with the level number: more legs, a higher average speed needed to meet the
budgets, narrower roads with tighter curves, and water and hills closer to the road edge.
The file format is described in assets/levels/README.md; the game's loader
(game/gameplay/content/level_file.cpp) checks every rule that this script relies on, and this
script checks the geometric ones itself before writing, so a layout that breaks them fails here.
Python 3 standard library only.
"""

import argparse
import math
import random
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

FORMAT_VERSION = 1
LEVEL_COUNT = 15
SPACING = 10.0  # metres between road points
CLEARANCE = 80.0  # least distance between two road parts that are not neighbours along the road
CELL_SIZE = 2.0  # terrain sample spacing
BLEND = 24.0  # terrain blend from the flat corridor to the natural relief
BASIN_DEPTH = 2.5
HILLS_THICKNESS = 6.0
ROAD_BASE_HEIGHT = 50.0
START_POINT = 2  # road point of the start marker; the truck is placed 3 m ahead of it
RUN_OUT_POINTS = 4  # road beyond the last station
DEFAULT_CULL = [0.0] * 25 + [10.0, 15.0, 20.0, 30.0, 50.0, 75.0, 100.0]

TITLES = [
    "Quarry Road", "Pine Hollow", "Mill Creek Run", "Red Mesa Loop", "Cedar Switchbacks",
    "Lakeside Haul", "Granite Pass", "Willow Flats", "Boulder Gap", "Timberline Climb",
    "Marsh Crossing", "Eagle Ridge", "Canyon Rim", "Storm Lake Route", "Summit Circuit",
]
TRUCK_REQ = [1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5]

# Scenery kinds: (kind, layer, sizeX, sizeY, sizeZ). Layers 25..31 are culled near the camera.
SCENERY_KINDS = [
    ("rock", 25, 1.2, 0.8, 1.0),
    ("bush", 26, 2.5, 1.6, 2.5),
    ("rock", 27, 3.0, 2.0, 2.6),
    ("pine", 28, 3.0, 7.0, 3.0),
    ("pine", 29, 4.0, 11.0, 4.0),
    ("tree", 30, 7.0, 13.0, 7.0),
    ("shed", 31, 8.0, 4.5, 6.0),
]


def r2(v):
    v = round(v, 2)
    return 0.0 if v == 0 else v


def r1(v):
    v = round(v, 1)
    return 0.0 if v == 0 else v


def fmt(v, digits=2):
    text = f"{v:.{digits}f}"
    if "." in text:
        text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def yaw_of(dx, dz):
    """Heading in degrees of a direction in the xz plane: 0 along +z, 90 along +x."""
    return math.degrees(math.atan2(dx, dz))


def local_axes(yaw_deg):
    """World xz of the local x axis and the local z (forward) axis for a yaw."""
    a = math.radians(yaw_deg)
    return (math.cos(a), -math.sin(a)), (math.sin(a), math.cos(a))


# ---------------------------------------------------------------------------------------------
# Geometry: the same footprint test as the loader (rectangle of a yawed box against segments).


def seg_point_dist(ax, az, bx, bz, px, pz):
    dx, dz = bx - ax, bz - az
    len2 = dx * dx + dz * dz
    t = 0.0 if len2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (pz - az) * dz) / len2))
    qx, qz = ax + dx * t, az + dz * t
    return math.hypot(px - qx, pz - qz)


def rect_point_dist(hx, hz, px, pz):
    ox = max(abs(px) - hx, 0.0)
    oz = max(abs(pz) - hz, 0.0)
    return math.hypot(ox, oz)


def seg_hits_rect(hx, hz, ax, az, bx, bz):
    """Liang-Barsky clip of segment a-b against [-hx,hx] x [-hz,hz]."""
    t0, t1 = 0.0, 1.0
    dx, dz = bx - ax, bz - az
    for p, q in ((-dx, ax + hx), (dx, hx - ax), (-dz, az + hz), (dz, hz - az)):
        if p == 0:
            if q < 0:
                return False
        else:
            r = q / p
            if p < 0:
                t0 = max(t0, r)
            else:
                t1 = min(t1, r)
            if t0 > t1:
                return False
    return True


def box_road_distance(box, pts):
    """Least horizontal distance between a box footprint and the road centreline."""
    cx, cz, yaw, sx, sz = box["x"], box["z"], box["yaw"], box["sizeX"], box["sizeZ"]
    (lxx, lxz), (lzx, lzz) = local_axes(yaw)
    hx, hz = sx / 2, sz / 2
    reach = math.hypot(hx, hz)

    def to_local(x, z):
        dx, dz = x - cx, z - cz
        return dx * lxx + dz * lxz, dx * lzx + dz * lzz

    corners = [(-hx, -hz), (hx, -hz), (hx, hz), (-hx, hz)]
    best = float("inf")
    for i in range(len(pts) - 1):
        ax, az = pts[i][0], pts[i][2]
        bx, bz = pts[i + 1][0], pts[i + 1][2]
        if seg_point_dist(ax, az, bx, bz, cx, cz) - reach > best:
            continue
        la, lb = to_local(ax, az), to_local(bx, bz)
        if seg_hits_rect(hx, hz, la[0], la[1], lb[0], lb[1]):
            return 0.0
        d = min(rect_point_dist(hx, hz, *la), rect_point_dist(hx, hz, *lb))
        for c in corners:
            d = min(d, seg_point_dist(la[0], la[1], lb[0], lb[1], c[0], c[1]))
        best = min(best, d)
    return best


def point_road_distance(x, z, pts):
    return min(
        seg_point_dist(pts[i][0], pts[i][2], pts[i + 1][0], pts[i + 1][2], x, z)
        for i in range(len(pts) - 1)
    )


# ---------------------------------------------------------------------------------------------
# Per-level parameters


def level_params(n):
    t = (n - 1) / (LEVEL_COUNT - 1)
    return {
        "t": t,
        "legs": 2 + int(t * 4 + 1e-9),
        "leg_length": 380.0 + 320.0 * t,
        "speed": 5.0 + 4.0 * t,  # average m/s that the budgets ask for
        "width": round(10.0 - 2.0 * t, 1),
        "min_radius": 80.0 - 35.0 * t,
        "max_radius": 180.0 - 40.0 * t,
        "shoulder": round(8.0 - 4.5 * t, 2),
        "hills_gap": round(3.0 - 2.0 * t, 2),
        "water_gap": 2.5 - 2.0 * t,
        "water_count": 1 + round(5 * t),
        "amplitude": round(6.0 + 14.0 * t, 1),
        "feature_size": round(160.0 - 50.0 * t, 1),
        "profile_scale": 0.6 + 0.4 * t,
        "resume_spacing": 150.0 + 250.0 * t,
        "scenery_count": 60 + int(40 * t),
        "roadworks": 2 + int(3 * t),
        "windmills": 2 + int(2 * t),
    }


# ---------------------------------------------------------------------------------------------
# Road layout: straight and arc pieces, one point every SPACING metres, kept clear of itself.


def piece_points(x, z, heading, piece):
    """Points after (x, z) along a piece; heading in radians (0 = +z). Returns points, heading."""
    out = []
    if piece[0] == "straight":
        for _ in range(piece[1]):
            x += SPACING * math.sin(heading)
            z += SPACING * math.cos(heading)
            out.append((x, z))
        return out, heading
    _, steps, radius, turn = piece
    step = SPACING / radius * turn
    chord = 2 * radius * math.sin(SPACING / radius / 2)
    for _ in range(steps):
        mid = heading + step / 2
        x += chord * math.sin(mid)
        z += chord * math.cos(mid)
        heading += step
        out.append((x, z))
    return out, heading


def propose_piece(rng, p, x, z, heading, bound):
    if rng.random() < 0.35:
        return ("straight", rng.randint(3, 12))
    radius = rng.uniform(p["min_radius"], p["max_radius"])
    angle = math.radians(rng.uniform(20, 110))
    steps = max(2, round(angle * radius / SPACING))
    turn = rng.choice((-1, 1))
    if math.hypot(x, z) > 0.5 * bound:
        # Turn back towards the middle more often than not.
        to_centre = math.atan2(-x, -z)
        side = math.sin(to_centre - heading)
        if rng.random() < 0.8:
            turn = 1 if side > 0 else -1
    return ("arc", steps, radius, turn)


def build_centreline(rng, p, count):
    bound = math.sqrt(count * SPACING * CLEARANCE / math.pi) * 2.0
    skip = math.ceil(CLEARANCE * 1.6 / SPACING)
    pts = [(0.0, 0.0)]
    heading = rng.uniform(0, 2 * math.pi)
    pieces = []  # (points added, heading before)
    failures = 0
    backtracks = 0
    for _ in range(100000):
        if len(pts) >= count:
            return pts[:count]
        x, z = pts[-1]
        piece = propose_piece(rng, p, x, z, heading, bound)
        new, new_heading = piece_points(x, z, heading, piece)
        ok = True
        trial = pts + new
        for k in range(len(pts), len(trial)):
            nx, nz = trial[k]
            if math.hypot(nx, nz) > bound or any(
                math.hypot(trial[j][0] - nx, trial[j][1] - nz) < CLEARANCE
                for j in range(0, k - skip)
            ):
                ok = False
                break
        if ok:
            pieces.append((len(new), heading))
            pts.extend(new)
            heading = new_heading
            failures = 0
            continue
        failures += 1
        if failures > 30 and pieces:
            # Stuck: undo more pieces the more often this happens, to leave a dead end.
            backtracks += 1
            for _ in range(min(len(pieces), 1 + backtracks // 10)):
                added, heading = pieces.pop()
                del pts[-added:]
            failures = 0
    raise RuntimeError("road layout did not converge")


def road_heights(rng, count, scale):
    a1, l1, f1 = 2.5 * scale, 600.0, rng.uniform(0, 2 * math.pi)
    a2, l2, f2 = 1.0 * scale, 260.0, rng.uniform(0, 2 * math.pi)
    out = []
    for i in range(count):
        s = i * SPACING
        out.append(
            ROAD_BASE_HEIGHT
            + a1 * math.sin(2 * math.pi * s / l1 + f1)
            + a2 * math.sin(2 * math.pi * s / l2 + f2)
        )
    return out


def heading_at(pts, i):
    j = min(i, len(pts) - 2)
    return yaw_of(pts[j + 1][0] - pts[j][0], pts[j + 1][2] - pts[j][2])


def along(pts, i, dist):
    """World xz at distance dist from point i along the heading at i."""
    (fx, fz) = local_axes(heading_at(pts, i))[1]
    return pts[i][0] + fx * dist, pts[i][2] + fz * dist


def beside(pts, i, offset):
    """World xz at a lateral offset from point i (positive towards the local +x side)."""
    (lx, lz) = local_axes(heading_at(pts, i))[0]
    return pts[i][0] + lx * offset, pts[i][2] + lz * offset


# ---------------------------------------------------------------------------------------------
# Hills: boxes along both road sides, one per nearly straight run of points, plus end caps.


def straight_runs(pts, tolerance=0.4, max_len=60.0):
    runs = []
    i = 0
    last = len(pts) - 1
    while i < last:
        j = i + 1
        while j < last:
            k = j + 1
            ax, az, bx, bz = pts[i][0], pts[i][2], pts[k][0], pts[k][2]
            length = math.hypot(bx - ax, bz - az)
            if length > max_len:
                break
            if any(
                seg_point_dist(ax, az, bx, bz, pts[m][0], pts[m][2]) > tolerance
                for m in range(i + 1, k)
            ):
                break
            j = k
        runs.append((i, j))
        i = j
    return runs


def hills_volumes(pts, p):
    hw = p["width"] / 2
    gap = p["hills_gap"]
    inner = hw + gap
    t = HILLS_THICKNESS
    runs = straight_runs(pts)
    yaws = [yaw_of(pts[j][0] - pts[i][0], pts[j][2] - pts[i][2]) for i, j in runs]
    end_ext = hw + 0.5 + t
    boxes = []
    for r, (i, j) in enumerate(runs):
        yaw = yaws[r]
        (lxx, lxz), (fx, fz) = local_axes(yaw)
        length = math.hypot(pts[j][0] - pts[i][0], pts[j][2] - pts[i][2])
        for side in (-1, 1):
            # How far the box reaches past a joint with the neighbouring run: on the outside of
            # the bend far enough to close the wedge, on the inside only a little. A positive
            # turn bends towards local +x, so the +x side is then the inside.
            def ext(other_yaw, at_end):
                turn = (other_yaw - yaw + 180) % 360 - 180
                if not at_end:
                    turn = -turn
                half = math.radians(abs(turn)) / 2
                outside = turn != 0 and (turn > 0) != (side > 0)
                if outside:
                    return (inner + t) * math.tan(half) + 0.5
                return inner * math.tan(half) + 0.3

            e0 = end_ext if r == 0 else ext(yaws[r - 1], False)
            e1 = end_ext if r == len(runs) - 1 else ext(yaws[r + 1], True)
            offsets = [
                side * ((pts[m][0] - pts[i][0]) * lxx + (pts[m][2] - pts[i][2]) * lxz)
                for m in range(i, j + 1)
            ]
            near = max(offsets) + inner
            ys = [pts[m][1] for m in range(i, j + 1)]
            for _ in range(40):
                mid_along = (length + e1 - e0) / 2
                lat = side * (near + t / 2)
                box = {
                    "x": r2(pts[i][0] + fx * mid_along + lxx * lat),
                    "z": r2(pts[i][2] + fz * mid_along + lxz * lat),
                    "y": r2((min(ys) - 2.0 + max(ys) + 6.0) / 2),
                    "yaw": r1(yaw),
                    "sizeX": r2(t),
                    "sizeY": r2(max(ys) - min(ys) + 8.0),
                    "sizeZ": r2(length + e0 + e1),
                }
                if box_road_distance(box, pts) > hw + 0.2:
                    break
                e0 = max(0.0, e0 - 0.25) if r > 0 else e0
                e1 = max(0.0, e1 - 0.25) if r < len(runs) - 1 else e1
            else:
                raise RuntimeError("hills volume covers the road")
            boxes.append(box)
    # Caps across both road ends, just past the last point.
    for idx, direction in ((0, -1), (len(pts) - 1, 1)):
        yaw = heading_at(pts, idx)
        fx, fz = local_axes(yaw)[1]
        dist = direction * (hw + 0.5 + t / 2)
        box = {
            "x": r2(pts[idx][0] + fx * dist),
            "z": r2(pts[idx][2] + fz * dist),
            "y": r2(pts[idx][1] + 2.0),
            "yaw": r1(yaw),
            "sizeX": r2(2 * (inner + t)),
            "sizeY": 8.0,
            "sizeZ": r2(t),
        }
        if box_road_distance(box, pts) <= hw + 0.2:
            raise RuntimeError("end cap covers the road")
        boxes.append(box)
    return boxes


# ---------------------------------------------------------------------------------------------
# One level


def nearest_index(cum, s):
    return min(range(len(cum)), key=lambda i: abs(cum[i] - s))


def make_level(n, truck_names):
    p = level_params(n)
    rng = random.Random(7919 * n + 104729)
    hw = p["width"] / 2

    leg_lengths = [p["leg_length"] * rng.uniform(0.85, 1.15) for _ in range(p["legs"])]
    start_s = START_POINT * SPACING + 3.0
    total = start_s + sum(leg_lengths)
    count = math.ceil(total / SPACING) + RUN_OUT_POINTS + 8

    xz = build_centreline(rng, p, count)
    ys = road_heights(rng, len(xz), p["profile_scale"])
    pts = [(r2(x), r2(y), r2(z)) for (x, z), y in zip(xz, ys)]
    cum = [0.0]
    for i in range(1, len(pts)):
        cum.append(cum[-1] + math.hypot(pts[i][0] - pts[i - 1][0], pts[i][2] - pts[i - 1][2]))

    # Stations at the end of each leg; the road stops a short run-out after the last one.
    station_idx = []
    s = start_s
    for length in leg_lengths:
        s += length
        station_idx.append(nearest_index(cum, s))
    pts = pts[: station_idx[-1] + RUN_OUT_POINTS + 1]
    cum = cum[: len(pts)]

    def ground_pose(i):
        return {"x": pts[i][0], "y": pts[i][1], "z": pts[i][2], "yaw": r1(heading_at(pts, i))}

    start = ground_pose(START_POINT)
    legs = []
    prev_s = start_s
    for k, idx in enumerate(station_idx):
        length = cum[idx] - prev_s
        prev_s = cum[idx]
        pose = ground_pose(idx)
        legs.append({
            "time": math.ceil(length / p["speed"]),
            "roadPoint": idx,
            "length": length,
            "station": dict(pose, name=f"Station_{k + 1}", sizeX=r2(p["width"] + 2.0),
                            sizeY=5.0, sizeZ=6.0, y=r2(pose["y"] + 2.0)),
            "park": pose,
        })

    # Resume points: shortly after each leg starts, then every resume_spacing metres.
    resets = []
    leg_start_s = start_s
    for k, leg in enumerate(legs):
        end_s = cum[leg["roadPoint"]]
        s = leg_start_s + 20.0
        number = 1
        used = set()
        while s < end_s - 40.0:
            idx = nearest_index(cum, s)
            if idx not in used and idx < leg["roadPoint"]:
                used.add(idx)
                pose = ground_pose(idx)
                resets.append({
                    "name": f"ResetPoint_{k + 1}_{number}",
                    "roadPoint": idx,
                    "trigger": dict(pose, sizeX=r2(p["width"] + 2.0), sizeY=5.0, sizeZ=3.0,
                                    y=r2(pose["y"] + 2.0)),
                    "resume": pose,
                })
                number += 1
            s += p["resume_spacing"]
        leg_start_s = end_s

    # Water: ponds beside the road, beyond the flattened corridor.
    water = []
    corridor = hw + p["shoulder"]
    busy = {START_POINT} | {leg["roadPoint"] for leg in legs}
    for _ in range(500):
        if len(water) >= p["water_count"]:
            break
        idx = rng.randint(START_POINT + 4, len(pts) - 3)
        if any(abs(idx - b) < 4 for b in busy):
            continue
        side = rng.choice((-1, 1))
        length = rng.uniform(35, 80)
        across = rng.uniform(22, 45)
        for _shrink in range(5):
            cx, cz = beside(pts, idx, side * (corridor + p["water_gap"] + across / 2))
            surface = pts[idx][1] - 1.2
            bottom = surface - BASIN_DEPTH - 0.5
            top = pts[idx][1] + 2.5
            box = {"x": r2(cx), "z": r2(cz), "y": r2((bottom + top) / 2),
                   "yaw": r1(heading_at(pts, idx)), "sizeX": r2(across),
                   "sizeY": r2(top - bottom), "sizeZ": r2(length), "surface": r2(surface)}
            if box_road_distance(box, pts) > corridor + 0.3:
                water.append(box)
                busy.add(idx)
                break
            length *= 0.75
            across *= 0.8
    if len(water) < p["water_count"]:
        raise RuntimeError("could not place water")

    hills = hills_volumes(pts, p)

    # Terrain covers the road and the ponds with room for the blend and the scenery.
    xs = [q[0] for q in pts] + [w["x"] for w in water]
    zs = [q[2] for q in pts] + [w["z"] for w in water]
    margin = corridor + BLEND + 80.0
    min_x = math.floor((min(xs) - margin) / CELL_SIZE) * CELL_SIZE
    min_z = math.floor((min(zs) - margin) / CELL_SIZE) * CELL_SIZE
    extent = max(max(xs) + margin - min_x, max(zs) + margin - min_z)
    size = math.ceil(extent / CELL_SIZE) + 1
    if size > 1025:
        raise RuntimeError(f"terrain of level {n} too large ({size} samples)")
    terrain = {
        "seed": (2654435761 * n + 97) % 2**32,
        "size": size,
        "cellSize": CELL_SIZE,
        "originX": min_x,
        "originZ": min_z,
        "baseHeight": r2(sum(q[1] for q in pts) / len(pts)),
        "amplitude": p["amplitude"],
        "featureSize": p["feature_size"],
        "octaves": 4,
        "persistence": 0.5,
        "shoulder": p["shoulder"],
        "blend": BLEND,
        "basinDepth": BASIN_DEPTH,
    }
    t_max_x = min_x + (size - 1) * CELL_SIZE
    t_max_z = min_z + (size - 1) * CELL_SIZE

    def off_road(x, z, clear):
        if not (min_x + 10 < x < t_max_x - 10 and min_z + 10 < z < t_max_z - 10):
            return False
        if any(math.hypot(q[0] - x, q[2] - z) < clear for q in pts):
            return False
        for w in water:
            (lxx, lxz), (fx, fz) = local_axes(w["yaw"])
            dx, dz = x - w["x"], z - w["z"]
            if abs(dx * lxx + dz * lxz) < w["sizeX"] / 2 + 4 and \
                    abs(dx * fx + dz * fz) < w["sizeZ"] / 2 + 4:
                return False
        return True

    scenery = []
    tries = 0
    while len(scenery) < p["scenery_count"] and tries < 20000:
        tries += 1
        x = rng.uniform(min_x, t_max_x)
        z = rng.uniform(min_z, t_max_z)
        if not off_road(x, z, 28.0):
            continue
        kind, layer, sx, sy, sz = rng.choice(SCENERY_KINDS)
        scale = rng.uniform(0.8, 1.25)
        scenery.append({"name": f"{kind.capitalize()}_{len(scenery) + 1}", "kind": kind,
                        "x": r2(x), "z": r2(z), "lift": 0.0, "yaw": r1(rng.uniform(-180, 180)),
                        "sizeX": r2(sx * scale), "sizeY": r2(sy * scale),
                        "sizeZ": r2(sz * scale), "layer": layer})

    # Roadworks stand on the road in the layout; the level hides them when it becomes active.
    hide = []
    candidates = [i for i in range(START_POINT + 3, len(pts) - 2) if all(abs(i - b) > 2
                                                                        for b in busy)]
    for k, idx in enumerate(sorted(rng.sample(candidates, p["roadworks"]))):
        name = f"RoadWorks_{k + 1}"
        scenery.append({"name": name, "kind": "barrier", "x": pts[idx][0], "z": pts[idx][2],
                        "lift": 0.0, "yaw": r1(heading_at(pts, idx) + 90.0),
                        "sizeX": r2(p["width"]), "sizeY": 1.2, "sizeZ": 0.6, "layer": 0})
        hide.append(name)

    arrows = []
    spinners = []
    sign_offset = hw + p["hills_gap"] + HILLS_THICKNESS + 3.0
    for k, leg in enumerate(legs):
        idx = leg["roadPoint"]
        for a, back in enumerate((16.0, 8.0)):
            x, z = along(pts, idx, -back)
            arrows.append({"name": f"StationArrow_{k + 1}_{a + 1}", "leg": k + 1, "x": r2(x),
                           "z": r2(z), "lift": 3.5, "yaw": r1(heading_at(pts, idx)),
                           "sizeX": 3.0, "sizeY": 0.1, "sizeZ": 4.0, "layer": 0,
                           "materialIndex": 0, "uvRateU": 0.0, "uvRateV": r2(0.8 + 0.1 * n / 3),
                           "textureName": "_MainTex"})
        side = 1 if k % 2 == 0 else -1
        x, z = beside(pts, idx, side * sign_offset)
        spinners.append({"name": f"StationSign_{k + 1}", "model": "sign", "x": r2(x),
                         "z": r2(z), "lift": 0.0, "yaw": r1(heading_at(pts, idx)),
                         "sizeX": 2.0, "sizeY": 6.0, "sizeZ": 0.3, "layer": 0,
                         "speed": 90.0})
    tries = 0
    while len([s for s in spinners if s["model"] == "windmill"]) < p["windmills"]:
        tries += 1
        if tries > 20000:
            raise RuntimeError("could not place windmills")
        x = rng.uniform(min_x, t_max_x)
        z = rng.uniform(min_z, t_max_z)
        if not off_road(x, z, 45.0):
            continue
        number = len(spinners) - len(legs) + 1
        spinners.append({"name": f"Windmill_{number}", "model": "windmill", "x": r2(x),
                         "z": r2(z), "lift": 0.0, "yaw": r1(rng.uniform(-180, 180)),
                         "sizeX": 6.0, "sizeY": 18.0, "sizeZ": 6.0, "layer": 0,
                         "speed": r1(rng.uniform(25, 45))})

    map_margin = 40.0
    minimap = {
        "minX": r2(min(q[0] for q in pts) - map_margin),
        "minZ": r2(min(q[2] for q in pts) - map_margin),
        "maxX": r2(max(q[0] for q in pts) + map_margin),
        "maxZ": r2(max(q[2] for q in pts) + map_margin),
    }

    check_level(pts, p, start, legs, resets, water, hills)
    req = TRUCK_REQ[n - 1]
    return {
        "number": n,
        "title": TITLES[n - 1],
        "page": {"truckReq": req, "TimeToComplete": sum(leg["time"] for leg in legs),
                 "truckReqString": truck_names[req]},
        "terrain": terrain,
        "width": p["width"],
        "points": pts,
        "start": start,
        "legs": legs,
        "resets": resets,
        "water": water,
        "hills": hills,
        "scenery": scenery,
        "hide": hide,
        "arrows": arrows,
        "spinners": spinners,
        "map": minimap,
        "road_length": sum(leg["length"] for leg in legs),
    }


def check_level(pts, p, start, legs, resets, water, hills):
    hw = p["width"] / 2
    fx, fz = local_axes(start["yaw"])[1]
    if point_road_distance(start["x"] + 3 * fx, start["z"] + 3 * fz, pts) > hw:
        raise RuntimeError("truck start is off the road")
    for w in water:
        if box_road_distance(w, pts) <= hw + p["shoulder"]:
            raise RuntimeError("water covers the road corridor")
    for h in hills:
        if box_road_distance(h, pts) <= hw:
            raise RuntimeError("hills cover the road")
    marks = [leg["roadPoint"] for leg in legs]
    if marks != sorted(set(marks)):
        raise RuntimeError("stations out of order")
    resume = [r["roadPoint"] for r in resets]
    if resume != sorted(set(resume)):
        raise RuntimeError("resume points out of order")


# ---------------------------------------------------------------------------------------------
# Output


def attrs(d, keys, digits=None):
    out = []
    for k in keys:
        v = d[k]
        if isinstance(v, float):
            out.append(f'{k}="{fmt(v, (digits or {}).get(k, 2))}"')
        else:
            out.append(f'{k}="{v}"')
    return " ".join(out)


POSE = ["x", "y", "z", "yaw"]
BOX = ["x", "y", "z", "yaw", "sizeX", "sizeY", "sizeZ"]
PLACE = ["x", "z", "lift", "yaw", "sizeX", "sizeY", "sizeZ", "layer"]


def render(level):
    n = level["number"]
    t = level["terrain"]
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        "<!--",
        f'  Ridge Haul level {n}: "{level["title"]}".',
        "  Generated by tools/generate_levels.py; change the generator and run it again instead of",
        "  editing this file. Fields, units, defaults and ranges: assets/levels/README.md.",
        "  Metres, y up; yaw in degrees about +y, 0 faces +z and 90 faces +x.",
        f'  {len(level["legs"])} legs over {level["road_length"]:.0f} m of road.',
        "-->",
        f'<level format="{FORMAT_VERSION}" number="{n}" title="{level["title"]}">',
        "  <!-- Level page: lowest truck allowed, time shown (s), the truck named on the page. -->",
        "  <page " + attrs(level["page"], ["truckReq", "TimeToComplete", "truckReqString"]) + "/>",
        "  <!-- Height field from the seed; the road corridor (width/2 + shoulder) is flat. -->",
        "  <terrain " + attrs(t, ["seed", "size", "cellSize", "originX", "originZ",
                                  "baseHeight", "amplitude", "featureSize", "octaves",
                                  "persistence", "shoulder", "blend", "basinDepth"]) + "/>",
        f"  <!-- Centreline from the start to past the last station, one point every "
        f"{SPACING:.0f} m. -->",
        f'  <road width="{fmt(level["width"])}">',
    ]
    for x, y, z in level["points"]:
        lines.append(f'    <point x="{fmt(x)}" y="{fmt(y)}" z="{fmt(z)}"/>')
    lines += [
        "  </road>",
        "  <!-- Start marker; the truck is placed 3 m ahead of it, facing the same way. -->",
        "  <start " + attrs(level["start"], POSE, {"yaw": 1}) + "/>",
        "  <!-- One leg per station, in driving order: budget (s), the station's road point. -->",
        "  <legs>",
    ]
    for leg in level["legs"]:
        st = leg["station"]
        lines += [
            f'    <leg time="{leg["time"]}" roadPoint="{leg["roadPoint"]}">',
            f'      <station name="{st["name"]}" tag="EndPoint" ' + attrs(st, BOX, {"yaw": 1})
            + ">",
            "        <park " + attrs(leg["park"], POSE, {"yaw": 1}) + "/>",
            "      </station>",
            "    </leg>",
        ]
    lines += [
        "  </legs>",
        "  <!-- Resume points in road order; <resume> is where a resumed attempt restarts. -->",
        "  <resetPoints>",
    ]
    for r in level["resets"]:
        lines += [
            f'    <resetPoint name="{r["name"]}" roadPoint="{r["roadPoint"]}" '
            + attrs(r["trigger"], BOX, {"yaw": 1}) + ">",
            "      <resume " + attrs(r["resume"], POSE, {"yaw": 1}) + "/>",
            "    </resetPoint>",
        ]
    lines += ["  </resetPoints>", "  <!-- Water triggers; surface is the visible water level. -->",
              "  <water>"]
    for w in level["water"]:
        lines.append('    <area name="WaterProDaytime" ' + attrs(w, BOX + ["surface"], {"yaw": 1})
                     + "/>")
    lines += ["  </water>",
              "  <!-- Off-road triggers along both road sides and across its ends. -->",
              "  <hills>"]
    for h in level["hills"]:
        lines.append('    <volume name="Hills" ' + attrs(h, BOX, {"yaw": 1}) + "/>")
    lines += ["  </hills>",
              "  <!-- Static props standing on the terrain (lift = height above it). -->",
              "  <scenery>"]
    for s in level["scenery"]:
        lines.append(f'    <object name="{s["name"]}" kind="{s["kind"]}" '
                     + attrs(s, PLACE, {"yaw": 1}) + "/>")
    lines += ["  </scenery>", "  <!-- Scenery the level deactivates when it becomes active. -->",
              "  <hide>"]
    for name in level["hide"]:
        lines.append(f'    <object name="{name}"/>')
    lines += ["  </hide>",
              "  <!-- Effects: arrows scroll their texture, spinners turn about their up axis. -->",
              "  <props>"]
    for a in level["arrows"]:
        lines.append(f'    <arrow name="{a["name"]}" leg="{a["leg"]}" '
                     + attrs(a, PLACE + ["materialIndex", "uvRateU", "uvRateV", "textureName"],
                             {"yaw": 1}) + "/>")
    for s in level["spinners"]:
        lines.append(f'    <spinner name="{s["name"]}" model="{s["model"]}" '
                     + attrs(s, PLACE + ["speed"], {"yaw": 1}) + "/>")
    cull = " ".join(fmt(v) for v in DEFAULT_CULL)
    lines += [
        "  </props>",
        "  <!-- Per-layer cull distances of the gameplay camera (32 values, 0 = far plane). -->",
        f'  <camera cullDistances="{cull}"/>',
        "  <!-- Mini-map: the world rectangle it shows. -->",
        '  <map name="MapCanvas" ' + attrs(level["map"], ["minX", "minZ", "maxX", "maxZ"]) + "/>",
        "</level>",
        "",
    ]
    return "\n".join(lines)


def truck_names(trucks_file):
    root = ET.parse(trucks_file).getroot()
    names = {int(t.get("number")): t.get("displayName") for t in root.findall("truck")}
    if sorted(names) != [1, 2, 3, 4, 5]:
        raise RuntimeError(f"{trucks_file}: expected trucks 1 to 5")
    return names


def main():
    repo = Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", type=Path, default=repo / "assets" / "levels")
    parser.add_argument("--trucks", type=Path, default=repo / "assets" / "trucks" / "trucks.xml")
    parser.add_argument("--check", action="store_true",
                        help="compare with the files on disk instead of writing them")
    args = parser.parse_args()

    names = truck_names(args.trucks)
    stale = []
    previous_rate = None
    for n in range(1, LEVEL_COUNT + 1):
        level = make_level(n, names)
        rate = level["page"]["TimeToComplete"] / level["road_length"]
        if previous_rate is not None and rate >= previous_rate:
            raise RuntimeError(f"level {n}: budget per metre does not shrink")
        previous_rate = rate
        text = render(level)
        path = args.out / f"level_{n:02d}.xml"
        if args.check:
            if not path.exists() or path.read_text(encoding="utf-8") != text:
                stale.append(path.name)
            continue
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")
        print(f"{path.name}: {len(level['legs'])} legs, {level['road_length']:.0f} m, "
              f"{level['page']['TimeToComplete']} s, terrain {level['terrain']['size']}^2")
    if stale:
        print("out of date: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
