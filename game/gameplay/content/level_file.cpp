/*
 * Turns level XML into LevelData and refuses a level whose parts do not fit together. LevelParser
 * works in two passes: parse() reads the elements into d_ through x_, then check() compares road,
 * start, legs, reset points, clearances and names, relying on what the first pass guarantees. Both
 * record trouble in x_, and run() hands out either d_ or that error. The geometry helpers measure
 * on the ground plane and ignore height. Of the two folder loaders, loadAllLevels stops at the
 * first bad level, while loadLevelsForPlay keeps a marked place for it.
 */
#include "game/gameplay/content/level_file.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>

#include "engine/core/log.hpp"
#include "game/gameplay/content/checked_xml.hpp"

namespace rh::content {
namespace {

// Ranges of the format (assets/levels/README.md).
constexpr double kCoord = 20000;  // |x|, |z| of anything in a level
constexpr double kHeight = 2000;  // |y|
constexpr double kMaxSize = 2000;
// A heading may be written either way round: yawGap later treats -90 and 270 as the same.
constexpr double kMaxYaw = 360;
constexpr std::size_t kNameLength = 64;
constexpr std::size_t kMaxItems = 5000;  // per list: 10x a long level, keeps the checks fast
// Metres on the ground plane between neighbouring road points. The lower limit also keeps
// checkRoad from dividing by a zero run when it works out the grade.
constexpr float kMinSpacing = 1.0f;
constexpr float kMaxSpacing = 50.0f;
// Rise over horizontal run: 0.10 lets the road climb 1 m in 10 m.
constexpr float kMaxGrade = 0.10f;
constexpr float kMinTurnRadius = 20.0f;
constexpr float kMaxYawOff = 45.0f;        // a pose on the road must roughly face along it
constexpr float kMaxHeightOff = 0.5f;      // a pose on the road stands on its surface
constexpr float kMinShoulderCells = 1.5f;  // keeps every terrain cell under the road flat
constexpr float kPi = 3.14159265358979f;

std::string fmt(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// Two digits with a leading zero: 7 gives "level_07.xml".
std::string levelFileName(int number) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "level_%02d.xml", number);
    return buf;
}

// --- Geometry on the ground plane (x, z) -------------------------------------------------------

struct Nearest {
    // Infinity lets the first tested segment win; a road without segments leaves it infinite.
    float distance = std::numeric_limits<float>::infinity();
    int segment = 0;
    float t = 0;
};

// Distance from p to the segment a-b, with the nearest point's share of the way in tOut. For a =
// (0, 0), b = (10, 0) and p = (4, 3) it gives t 0.4 and distance 3; for p = (13, 4) the clamp
// holds t at 1 and the distance is 5.
float pointSegment(float ax, float az, float bx, float bz, float px, float pz, float* tOut) {
    const float dx = bx - ax, dz = bz - az;
    const float len2 = dx * dx + dz * dz;
    // A segment of zero length would divide by zero; t = 0 makes it count as the point a.
    float t = len2 > 0 ? ((px - ax) * dx + (pz - az) * dz) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    if (tOut) *tOut = t;
    return std::hypot(px - (ax + dx * t), pz - (az + dz * t));
}

// Tests the segments one after another; the strict comparison keeps the earlier one on a tie.
Nearest nearestOnRoad(const Road& road, float x, float z) {
    Nearest best;
    for (std::size_t i = 0; i + 1 < road.points.size(); ++i) {
        const Vec3& a = road.points[i];
        const Vec3& b = road.points[i + 1];
        float t = 0;
        const float d = pointSegment(a.x, a.z, b.x, b.z, x, z, &t);
        if (d < best.distance) best = {d, static_cast<int>(i), t};
    }
    return best;
}

// atan2 takes dx before dz because yaw 0 faces +z: a segment from (0, 0) to (10, 0) gives 90.
// segment + 1 must be a valid point index.
float segmentYaw(const Road& road, int segment) {
    const Vec3& a = road.points[segment];
    const Vec3& b = road.points[segment + 1];
    return std::atan2(b.x - a.x, b.z - a.z) * 180.0f / kPi;
}

// Smallest angle between two headings, from 0 to 180: 350 and 10 differ by 340, which becomes 20.
float yawGap(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

// The box's footprint in its own frame: local x across, local z along its heading.
struct Footprint {
    // c and s are the cosine and sine of the yaw, hx and hz half the box's width and depth. The
    // box's y and height play no part.
    float cx, cz, c, s, hx, hz;
    explicit Footprint(const TriggerBox& box)
        : cx(box.center.x),
          cz(box.center.z),
          c(std::cos(box.yaw * kPi / 180.0f)),
          s(std::sin(box.yaw * kPi / 180.0f)),
          hx(box.size.x / 2),
          hz(box.size.z / 2) {}
    // Projects the offset from the centre onto the box's two axes. At yaw 90, c is 0 and s is 1,
    // so a point 5 m towards +x gets lx 0 and lz 5: straight ahead of the box.
    void toLocal(float x, float z, float& lx, float& lz) const {
        const float dx = x - cx, dz = z - cz;
        lx = dx * c - dz * s;
        lz = dx * s + dz * c;
    }
    bool contains(float x, float z) const {
        float lx, lz;
        toLocal(x, z, lx, lz);
        return std::fabs(lx) <= hx && std::fabs(lz) <= hz;
    }
    // Takes local coordinates, unlike contains(). The overshoot beyond each half size is cut off
    // at zero, so a point inside gives 0; with half sizes of 2, the point (5, 6) overshoots by 3
    // and 4 and gives 5.
    float pointDistance(float lx, float lz) const {
        return std::hypot(std::max(std::fabs(lx) - hx, 0.0f), std::max(std::fabs(lz) - hz, 0.0f));
    }
    // Liang-Barsky clip of the local segment a-b against the rectangle.
    bool crosses(float ax, float az, float bx, float bz) const {
        // t0 to t1 is the part of the segment still inside after the edges tested so far. With
        // half sizes of 2 and a segment from (-4, 0) to (4, 0), the x edges narrow it to 0.25 to
        // 0.75 and the z edges leave it so: it crosses. A segment wholly inside keeps 0 to 1 and
        // counts too.
        float t0 = 0, t1 = 1;
        const float dx = bx - ax, dz = bz - az;
        const float p[4] = {-dx, dx, -dz, dz};
        const float q[4] = {ax + hx, hx - ax, az + hz, hz - az};
        for (int k = 0; k < 4; ++k) {
            // Parallel to this edge, so there is nothing to divide by: the segment misses the box
            // if it runs outside the edge, while running exactly along it still counts.
            if (p[k] == 0) {
                if (q[k] < 0) return false;
                continue;
            }
            const float r = q[k] / p[k];
            // With a negative p the segment heads inwards across this edge, which bounds the start
            // of the overlap; with a positive one it heads outwards, which bounds the end.
            if (p[k] < 0)
                t0 = std::max(t0, r);
            else
                t1 = std::min(t1, r);
            if (t0 > t1) return false;
        }
        return true;
    }
};

// Least horizontal distance between a box footprint and the road centreline.
float footprintRoadDistance(const TriggerBox& box, const Road& road) {
    const Footprint f(box);
    const float reach = std::hypot(f.hx, f.hz);
    const float corners[4][2] = {{-f.hx, -f.hz}, {f.hx, -f.hz}, {f.hx, f.hz}, {-f.hx, f.hz}};
    float best = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i + 1 < road.points.size(); ++i) {
        const Vec3& a = road.points[i];
        const Vec3& b = road.points[i + 1];
        // No point of the footprint is farther than reach from its centre, so the centre's
        // distance minus reach cannot exceed the true distance. Segments that cannot beat best are
        // skipped before the costlier steps.
        if (pointSegment(a.x, a.z, b.x, b.z, f.cx, f.cz, nullptr) - reach > best) continue;
        float ax, az, bx, bz;
        f.toLocal(a.x, a.z, ax, az);
        f.toLocal(b.x, b.z, bx, bz);
        if (f.crosses(ax, az, bx, bz)) return 0;
        // With a crossing ruled out, the shortest gap between a segment and a rectangle touches a
        // segment end or a rectangle corner, so both ends and the four corners are enough.
        float d = std::min(f.pointDistance(ax, az), f.pointDistance(bx, bz));
        for (const auto& c : corners)
            d = std::min(d, pointSegment(ax, az, bx, bz, c[0], c[1], nullptr));
        best = std::min(best, d);
    }
    return best;
}

// Arc length of the road up to a point's projection on it.
float arcPosition(const Road& road, float x, float z) {
    // Needs a road of at least two points, because the end of the nearest segment is read. With
    // segments of 10 m, segment 2 and t 0.5 give 20 + 5 = 25 m.
    const Nearest n = nearestOnRoad(road, x, z);
    const Vec3& a = road.points[n.segment];
    const Vec3& b = road.points[n.segment + 1];
    return roadLength(road, 0, n.segment) + n.t * std::hypot(b.x - a.x, b.z - a.z);
}

// --- Parser ------------------------------------------------------------------------------------

class LevelParser {
  public:
    explicit LevelParser(std::string_view label) : x_(std::string(label)) {}

    // check() indexes road points and legs without testing that they exist, so it runs only after
    // parse() has succeeded. d_ is moved out, which makes a parser good for one run.
    std::optional<LevelData> run(std::string_view text, std::string* error) {
        parse(text);
        if (x_.ok()) check();
        if (x_.ok()) return std::move(d_);
        if (error) *error = x_.error();
        return std::nullopt;
    }

  private:
    // The nodes point into doc, which ends with this method; by then their values have been copied
    // into d_.
    void parse(std::string_view text) {
        pugi::xml_document doc;
        pugi::xml_node root = x_.parseRoot(doc, text, "level");
        if (!x_.ok()) return;
        readHeader(root);
        // Names are tested before the sections are read, so a misspelt <road> is reported as an
        // unknown element rather than as a missing one.
        x_.onlyChildren(root, "level",
                        {"page", "terrain", "road", "start", "legs", "resetPoints", "water",
                         "hills", "scenery", "hide", "props", "camera", "map"});
        readPage(x_.child(root, "level", "page"));
        readTerrain(x_.child(root, "level", "terrain"));
        readRoad(x_.child(root, "level", "road"));
        readStart(x_.child(root, "level", "start"));
        readLegs(x_.child(root, "level", "legs"));
        readResetPoints(x_.optionalChild(root, "level", "resetPoints"));
        readWater(x_.optionalChild(root, "level", "water"));
        readHills(x_.optionalChild(root, "level", "hills"));
        readScenery(x_.optionalChild(root, "level", "scenery"));
        readHide(x_.optionalChild(root, "level", "hide"));
        readProps(x_.optionalChild(root, "level", "props"));
        readCamera(x_.optionalChild(root, "level", "camera"));
        readMap(x_.child(root, "level", "map"));
    }

    void readHeader(pugi::xml_node root) {
        x_.onlyAttributes(root, "level", {"format", "number", "title"});
        if (!x_.ok()) return;
        pugi::xml_attribute format = root.attribute("format");
        if (!format) {
            x_.fail("level", "'format' is missing");
            return;
        }
        // Compared as text, so a leading zero or a blank is refused. The test comes before number
        // and title, so a file of another format is turned down for its version and not for a
        // field.
        if (std::string_view(format.value()) != std::to_string(kLevelFormatVersion)) {
            x_.fail("level", "'format' must be " + std::to_string(kLevelFormatVersion) +
                                 " (got \"" + std::string(format.value()).substr(0, 20) + "\")");
            return;
        }
        d_.formatVersion = kLevelFormatVersion;
        d_.number = static_cast<int>(x_.integer(root, "level", "number", 1, kLevelCount));
        d_.title = x_.text(root, "level", "title", kNameLength);
    }

    void readPage(pugi::xml_node n) {
        if (!x_.ok()) return;
        x_.onlyAttributes(n, "page", {"truckReq", "TimeToComplete", "truckReqString"});
        d_.page.truckReq = static_cast<int>(x_.integer(n, "page", "truckReq", 1, 5));
        d_.page.TimeToComplete =
            static_cast<int>(x_.integer(n, "page", "TimeToComplete", 0, 35999));
        d_.page.truckReqString = x_.text(n, "page", "truckReqString", kNameLength);
    }

    void readTerrain(pugi::xml_node n) {
        if (!x_.ok()) return;
        const char* w = "terrain";
        x_.onlyAttributes(
            n, w,
            {"seed", "size", "cellSize", "originX", "originZ", "baseHeight", "amplitude",
             "featureSize", "octaves", "persistence", "shoulder", "blend", "basinDepth"});
        TerrainParams& t = d_.terrain;
        // The upper limit is the largest 32-bit unsigned value, so the cast keeps the number as
        // written.
        t.seed = static_cast<std::uint32_t>(x_.integer(n, w, "seed", 0, 4294967295LL));
        t.size = static_cast<int>(x_.integer(n, w, "size", 16, 2049));
        t.cellSize = f(x_.number(n, w, "cellSize", 0.25, 16));
        t.originX = f(x_.number(n, w, "originX", -kCoord, kCoord));
        t.originZ = f(x_.number(n, w, "originZ", -kCoord, kCoord));
        t.baseHeight = f(x_.number(n, w, "baseHeight", -kHeight, kHeight));
        t.amplitude = f(x_.number(n, w, "amplitude", 0, 500));
        t.featureSize = f(x_.number(n, w, "featureSize", 1, 5000));
        t.octaves = static_cast<int>(x_.optionalInteger(n, w, "octaves", 1, 8, 4));
        t.persistence = f(x_.optionalNumber(n, w, "persistence", 0, 1, 0.5));
        t.shoulder = f(x_.number(n, w, "shoulder", 0, 100));
        t.blend = f(x_.optionalNumber(n, w, "blend", 0, 500, 24));
        t.basinDepth = f(x_.optionalNumber(n, w, "basinDepth", 0, 50, 2.5));
        // Compares two fields, so ok() comes first: after a failed read they may hold substitutes.
        // A cellSize of 2 needs a shoulder of at least 3.
        if (x_.ok() && t.shoulder < kMinShoulderCells * t.cellSize) {
            x_.fail(w, "'shoulder' must be at least 1.5 x cellSize (" +
                           fmt(kMinShoulderCells * t.cellSize) +
                           " m) so that the ground under the whole road width is flat (got " +
                           fmt(t.shoulder) + ")");
        }
    }

    void readRoad(pugi::xml_node n) {
        if (!x_.ok()) return;
        x_.onlyAttributes(n, "road", {"width"});
        x_.onlyChildren(n, "road", {"point"});
        d_.road.width = f(x_.number(n, "road", "width", 3, 40));
        for (pugi::xml_node p : n.children("point")) {
            if (!x_.ok() || !roomFor(d_.road.points, "road")) return;
            const std::string w = "road: " + numbered("point", d_.road.points.size());
            x_.onlyAttributes(p, w, {"x", "y", "z"});
            d_.road.points.push_back(position(p, w));
        }
        // Two points make the first segment; segmentYaw, arcPosition and the checks on poses rely
        // on there being one.
        if (x_.ok() && d_.road.points.size() < 2) x_.fail("road", "needs at least 2 <point>s");
    }

    void readStart(pugi::xml_node n) {
        if (!x_.ok()) return;
        x_.onlyAttributes(n, "start", {"x", "y", "z", "yaw"});
        d_.start = pose(n, "start");
    }

    void readLegs(pugi::xml_node n) {
        if (!x_.ok()) return;
        x_.onlyChildren(n, "legs", {"leg"});
        for (pugi::xml_node l : n.children("leg")) {
            if (!x_.ok() || !roomFor(d_.legs, "legs")) return;
            const std::string w = numbered("leg", d_.legs.size());
            x_.onlyAttributes(l, w, {"time", "roadPoint"});
            x_.onlyChildren(l, w, {"station"});
            Leg leg;
            leg.time = static_cast<int>(x_.integer(l, w, "time", 1, 3600));
            // A coarse limit, since the legs are compared with the road later: checkLegs holds the
            // index to the last road point.
            leg.roadPoint = static_cast<int>(x_.integer(l, w, "roadPoint", 0, kMaxItems));
            const std::string ws = w + ": station";
            pugi::xml_node s = x_.child(l, w, "station");
            if (!x_.ok()) return;
            x_.onlyAttributes(s, ws,
                              {"name", "tag", "x", "y", "z", "yaw", "sizeX", "sizeY", "sizeZ"});
            x_.onlyChildren(s, ws, {"park"});
            leg.station.trigger = box(s, ws);
            leg.station.tag = x_.text(s, ws, "tag", kNameLength);
            if (x_.ok() && leg.station.tag != "EndPoint") {
                x_.fail(ws, "'tag' must be \"EndPoint\" (got \"" + leg.station.tag + "\")");
            }
            pugi::xml_node park = x_.child(s, ws, "park");
            x_.onlyAttributes(park, ws + ": park", {"x", "y", "z", "yaw"});
            leg.station.park = pose(park, ws + ": park");
            d_.legs.push_back(std::move(leg));
        }
        if (x_.ok() && d_.legs.empty()) x_.fail("legs", "needs at least one <leg>");
    }

    void readResetPoints(pugi::xml_node n) {
        if (!x_.ok() || !n) return;
        x_.onlyChildren(n, "resetPoints", {"resetPoint"});
        for (pugi::xml_node r : n.children("resetPoint")) {
            if (!x_.ok() || !roomFor(d_.resetPoints, "resetPoints")) return;
            const std::string w = numbered("resetPoint", d_.resetPoints.size());
            x_.onlyAttributes(
                r, w, {"name", "roadPoint", "x", "y", "z", "yaw", "sizeX", "sizeY", "sizeZ"});
            x_.onlyChildren(r, w, {"resume"});
            ResetPoint p;
            p.trigger = box(r, w);
            // Part of the name is enough here, so "ResetPoint_3" passes, whereas water and hills
            // names must match in full.
            if (x_.ok() && p.trigger.name.find("ResetPoint") == std::string::npos) {
                x_.fail(w, "'name' must contain \"ResetPoint\" (got \"" + p.trigger.name + "\")");
            }
            p.roadPoint = static_cast<int>(x_.integer(r, w, "roadPoint", 0, kMaxItems));
            pugi::xml_node resume = x_.child(r, w, "resume");
            x_.onlyAttributes(resume, w + ": resume", {"x", "y", "z", "yaw"});
            p.resume = pose(resume, w + ": resume");
            d_.resetPoints.push_back(std::move(p));
        }
    }

    void readWater(pugi::xml_node n) {
        if (!x_.ok() || !n) return;
        x_.onlyChildren(n, "water", {"area"});
        for (pugi::xml_node a : n.children("area")) {
            if (!x_.ok() || !roomFor(d_.water, "water")) return;
            const std::string w = numbered("water area", d_.water.size());
            x_.onlyAttributes(a, w,
                              {"name", "x", "y", "z", "yaw", "sizeX", "sizeY", "sizeZ", "surface"});
            WaterArea area;
            area.trigger = box(a, w);
            exactName(area.trigger, w, "WaterProDaytime");
            area.surfaceY = f(x_.number(a, w, "surface", -kHeight, kHeight));
            // The box's y is its middle: a centre at 5 with sizeY 4 reaches from 3 to 7, and the
            // surface may lie on either limit.
            const float bottom = area.trigger.center.y - area.trigger.size.y / 2;
            const float top = area.trigger.center.y + area.trigger.size.y / 2;
            if (x_.ok() && (area.surfaceY < bottom || area.surfaceY > top)) {
                x_.fail(w, "'surface' must lie within the box's height (" + fmt(bottom) + " to " +
                               fmt(top) + ", got " + fmt(area.surfaceY) + ")");
            }
            d_.water.push_back(std::move(area));
        }
    }

    void readHills(pugi::xml_node n) {
        if (!x_.ok() || !n) return;
        x_.onlyChildren(n, "hills", {"volume"});
        for (pugi::xml_node v : n.children("volume")) {
            if (!x_.ok() || !roomFor(d_.hills, "hills")) return;
            const std::string w = numbered("hills volume", d_.hills.size());
            x_.onlyAttributes(v, w, {"name", "x", "y", "z", "yaw", "sizeX", "sizeY", "sizeZ"});
            TriggerBox b = box(v, w);
            exactName(b, w, "Hills");
            d_.hills.push_back(std::move(b));
        }
    }

    void readScenery(pugi::xml_node n) {
        if (!x_.ok() || !n) return;
        x_.onlyChildren(n, "scenery", {"object"});
        for (pugi::xml_node o : n.children("object")) {
            if (!x_.ok() || !roomFor(d_.scenery, "scenery")) return;
            const std::string w = numbered("scenery object", d_.scenery.size());
            x_.onlyAttributes(
                o, w,
                {"name", "kind", "x", "z", "lift", "yaw", "sizeX", "sizeY", "sizeZ", "layer"});
            SceneryObject s;
            s.name = x_.text(o, w, "name", kNameLength);
            s.kind = x_.text(o, w, "kind", kNameLength);
            oneOf(s.kind, w, "kind", {"rock", "bush", "pine", "tree", "shed", "barrier"});
            s.place = placement(o, w);
            s.size = size(o, w);
            // The range matches the indices of cullDistances, which has kCullLayerCount entries.
            s.layer =
                static_cast<int>(x_.optionalInteger(o, w, "layer", 0, kCullLayerCount - 1, 0));
            d_.scenery.push_back(std::move(s));
        }
    }

    void readHide(pugi::xml_node n) {
        if (!x_.ok() || !n) return;
        x_.onlyChildren(n, "hide", {"object"});
        for (pugi::xml_node o : n.children("object")) {
            if (!x_.ok() || !roomFor(d_.hideObjects, "hide")) return;
            const std::string w = "hide: " + numbered("object", d_.hideObjects.size());
            x_.onlyAttributes(o, w, {"name"});
            // Whether the name belongs to a scenery object and is listed once is left to
            // checkNames, which runs when the whole level has been read.
            d_.hideObjects.push_back(x_.text(o, w, "name", kNameLength));
        }
    }

    void readProps(pugi::xml_node n) {
        if (!x_.ok() || !n) return;
        x_.onlyChildren(n, "props", {"arrow", "spinner"});
        // Arrows and spinners may be mixed in the file. Two passes sort them into their own lists,
        // so each kind has its own numbering in error lines and its own limit of entries.
        for (pugi::xml_node a : n.children("arrow")) {
            if (!x_.ok() || !roomFor(d_.arrows, "props")) return;
            const std::string w = numbered("arrow", d_.arrows.size());
            x_.onlyAttributes(a, w,
                              {"name", "leg", "x", "z", "lift", "yaw", "sizeX", "sizeY", "sizeZ",
                               "layer", "materialIndex", "uvRateU", "uvRateV", "textureName"});
            ArrowProp p;
            p.name = x_.text(a, w, "name", kNameLength);
            // Numbered from 1, unlike roadPoint, which is an index from 0. checkNames compares it
            // with the number of legs.
            p.leg = static_cast<int>(x_.integer(a, w, "leg", 1, kMaxItems));
            p.place = placement(a, w);
            p.size = size(a, w);
            p.layer =
                static_cast<int>(x_.optionalInteger(a, w, "layer", 0, kCullLayerCount - 1, 0));
            p.materialIndex = static_cast<int>(x_.optionalInteger(a, w, "materialIndex", 0, 15, 0));
            p.uvAnimationRate.x = f(x_.optionalNumber(a, w, "uvRateU", -100, 100, 1));
            p.uvAnimationRate.y = f(x_.optionalNumber(a, w, "uvRateV", -100, 100, 0));
            p.textureName = x_.optionalText(a, w, "textureName", kNameLength, "_MainTex");
            d_.arrows.push_back(std::move(p));
        }
        for (pugi::xml_node s : n.children("spinner")) {
            if (!x_.ok() || !roomFor(d_.spinners, "props")) return;
            const std::string w = numbered("spinner", d_.spinners.size());
            x_.onlyAttributes(s, w,
                              {"name", "model", "x", "z", "lift", "yaw", "sizeX", "sizeY", "sizeZ",
                               "layer", "speed"});
            SpinnerProp p;
            p.name = x_.text(s, w, "name", kNameLength);
            p.model = x_.text(s, w, "model", kNameLength);
            oneOf(p.model, w, "model", {"sign", "windmill"});
            p.place = placement(s, w);
            p.size = size(s, w);
            p.layer =
                static_cast<int>(x_.optionalInteger(s, w, "layer", 0, kCullLayerCount - 1, 0));
            p.rotationSpeed = f(x_.number(s, w, "speed", -720, 720));
            d_.spinners.push_back(std::move(p));
        }
    }

    void readCamera(pugi::xml_node n) {
        // Set before the early returns, so the defaults stay in place when the element or its
        // attribute is absent.
        d_.cullDistances = defaultCullDistances();
        if (!x_.ok() || !n) return;
        x_.onlyAttributes(n, "camera", {"cullDistances"});
        if (!n.attribute("cullDistances")) return;
        const std::vector<float> v =
            x_.numberList(n, "camera", "cullDistances", kCullLayerCount, 0, 100000);
        // numberList gives an empty vector on failure; the size test then leaves the defaults
        // untouched.
        if (v.size() == kCullLayerCount) std::copy(v.begin(), v.end(), d_.cullDistances.begin());
    }

    void readMap(pugi::xml_node n) {
        if (!x_.ok()) return;
        x_.onlyAttributes(n, "map", {"name", "minX", "minZ", "maxX", "maxZ"});
        MiniMap& m = d_.map;
        m.name = x_.text(n, "map", "name", kNameLength);
        if (x_.ok() && m.name != "MapCanvas") {
            x_.fail("map", "'name' must be \"MapCanvas\" (got \"" + m.name + "\")");
        }
        m.minX = f(x_.number(n, "map", "minX", -kCoord, kCoord));
        m.minZ = f(x_.number(n, "map", "minZ", -kCoord, kCoord));
        m.maxX = f(x_.number(n, "map", "maxX", -kCoord, kCoord));
        m.maxZ = f(x_.number(n, "map", "maxZ", -kCoord, kCoord));
        // Equal limits are refused too, so the rectangle has a width and a depth above zero.
        if (x_.ok() && (m.maxX <= m.minX || m.maxZ <= m.minZ)) {
            x_.fail("map", "'maxX' and 'maxZ' must be greater than 'minX' and 'minZ'");
        }
    }

    // --- Consistency of the parts with each other -----------------------------------------------

    void check() {
        // checkLegs must come before checkResetPoints: reset points are held below the last
        // station's road point, and it is checkLegs that proves this index exists. After a failure
        // the remaining checks report nothing.
        checkRoad();
        checkStart();
        checkLegs();
        checkResetPoints();
        checkClearance();
        checkNames();
    }

    void checkRoad() {
        const Road& r = d_.road;
        const float hw = r.width / 2;
        const TerrainParams& t = d_.terrain;
        // Road and shoulder must fit inside the terrain: width 8 and shoulder 3 keep the points at
        // least 4 + 3 = 7 m from its edges.
        const float inset = hw + t.shoulder;
        // The terrain spans one cell fewer than size: 257 with a cellSize of 2 makes 512 m.
        const float maxX = t.originX + static_cast<float>(t.size - 1) * t.cellSize;
        const float maxZ = t.originZ + static_cast<float>(t.size - 1) * t.cellSize;
        for (std::size_t i = 0; i < r.points.size() && x_.ok(); ++i) {
            const Vec3& p = r.points[i];
            const std::string w = "road: " + numbered("point", i);
            if (p.x < t.originX + inset || p.x > maxX - inset || p.z < t.originZ + inset ||
                p.z > maxZ - inset) {
                x_.fail(w, "lies outside the terrain or within width / 2 + shoulder of its edge");
                return;
            }
            if (p.x < d_.map.minX || p.x > d_.map.maxX || p.z < d_.map.minZ || p.z > d_.map.maxZ) {
                x_.fail(w, "lies outside the mini-map rectangle");
                return;
            }
            if (i == 0) continue;
            const Vec3& q = r.points[i - 1];
            const float run = std::hypot(p.x - q.x, p.z - q.z);
            if (run < kMinSpacing || run > kMaxSpacing) {
                x_.fail(w, "is " + fmt(run) + " m from the previous point (must be " +
                               fmt(kMinSpacing) + " to " + fmt(kMaxSpacing) + ")");
                return;
            }
            const float grade = std::fabs(p.y - q.y) / run;
            if (grade > kMaxGrade) {
                x_.fail(w, "the road climbs " + fmt(grade * 100) +
                               "% from the previous point (at most " + fmt(kMaxGrade * 100) + "%)");
                return;
            }
            // The first and last points have no turn. The radius is the mean length of the two
            // segments divided by the turn in radians: two 10 m segments at 30 degrees give 10 /
            // 0.524 = 19.1 m, too tight, while 25 degrees give 22.9 m.
            if (i + 1 < r.points.size()) {
                const Vec3& n = r.points[i + 1];
                const float turn = yawGap(segmentYaw(r, static_cast<int>(i - 1)),
                                          segmentYaw(r, static_cast<int>(i))) *
                                   kPi / 180.0f;
                const float mean = (run + std::hypot(n.x - p.x, n.z - p.z)) / 2;
                // On a straight stretch turn is 0; testing it first avoids the division.
                if (turn > 0 && mean / turn < kMinTurnRadius) {
                    x_.fail(w, "the road turns on a radius of " + fmt(mean / turn) +
                                   " m (at least " + fmt(kMinTurnRadius) + ")");
                    return;
                }
            }
        }
    }

    // A pose that must stand on the road, facing along it.
    void onRoad(const Pose& p, const std::string& w, const char* what) {
        if (!x_.ok()) return;
        const Road& r = d_.road;
        // Distance is tested before height and heading, because those two are measured on the
        // nearest segment and mean little for a pose beside the road.
        const Nearest n = nearestOnRoad(r, p.position.x, p.position.z);
        if (n.distance > r.width / 2) {
            x_.fail(w, std::string(what) + " is " + fmt(n.distance) +
                           " m from the road centreline (at most width / 2 = " + fmt(r.width / 2) +
                           ")");
            return;
        }
        const Vec3& a = r.points[n.segment];
        const Vec3& b = r.points[n.segment + 1];
        // Height of the road at the pose's projection, linear between the segment's ends: 10 and
        // 11 with t 0.5 give 10.5, so a pose at 10.9 passes and one at 11.1 fails.
        const float surface = a.y + (b.y - a.y) * n.t;
        if (std::fabs(p.position.y - surface) > kMaxHeightOff) {
            x_.fail(w, std::string(what) + " 'y' " + fmt(p.position.y) +
                           " is not on the road surface (" + fmt(surface) + ")");
            return;
        }
        // The road's direction runs from lower to higher point numbers, so a pose facing back
        // along it has a gap near 180 and fails.
        const float gap = yawGap(p.yaw, segmentYaw(r, n.segment));
        if (gap > kMaxYawOff) {
            x_.fail(w, std::string(what) + " 'yaw' " + fmt(p.yaw) + " points " + fmt(gap) +
                           " degrees away from the road direction (at most " + fmt(kMaxYawOff) +
                           ")");
        }
    }

    void checkStart() {
        // Tests the place derived for the truck, not the marker. truckStartPose keeps the marker's
        // y, so on a slope that height is compared with the surface a little farther along.
        onRoad(truckStartPose(d_), "start", "the truck's place 3 m ahead of the marker");
    }

    int lastPoint() const { return static_cast<int>(d_.road.points.size()) - 1; }

    void coversRoadPoint(const TriggerBox& b, int point, const std::string& w) {
        if (!x_.ok()) return;
        // point must be a valid index; both callers make sure of that before they call. The box's
        // height is not compared, just its footprint.
        const Vec3& p = d_.road.points[point];
        if (!Footprint(b).contains(p.x, p.z)) {
            x_.fail(w, "the trigger box does not cover road point " + std::to_string(point));
        }
    }

    void checkLegs() {
        const Pose truck = truckStartPose(d_);
        const float startArc = arcPosition(d_.road, truck.position.x, truck.position.z);
        int previous = -1;
        for (std::size_t i = 0; i < d_.legs.size() && x_.ok(); ++i) {
            const Leg& leg = d_.legs[i];
            const std::string w = numbered("leg", i);
            if (leg.roadPoint > lastPoint()) {
                x_.fail(w, "'roadPoint' must be at most the last road point " +
                               std::to_string(lastPoint()) + " (got " +
                               std::to_string(leg.roadPoint) + ")");
                return;
            }
            // Road points must rise strictly from leg to leg, so two stations cannot share one.
            if (leg.roadPoint <= previous) {
                x_.fail(w, "'roadPoint' must be beyond the previous leg's station (" +
                               std::to_string(previous) + ", got " + std::to_string(leg.roadPoint) +
                               ")");
                return;
            }
            // Measured along the road, since the truck may stand between two points. Point 0 has
            // length 0 and so fails for the first leg.
            if (i == 0 && roadLength(d_.road, 0, leg.roadPoint) <= startArc) {
                x_.fail(w, "'roadPoint' must be ahead of the truck's start");
                return;
            }
            previous = leg.roadPoint;
            coversRoadPoint(leg.station.trigger, leg.roadPoint, w + ": station");
            onRoad(leg.station.park, w + ": park", "the park pose");
        }
    }

    void checkResetPoints() {
        // back() needs a leg to exist; readLegs has refused a level without one.
        const int lastStation = d_.legs.back().roadPoint;
        int previous = -1;
        for (std::size_t i = 0; i < d_.resetPoints.size() && x_.ok(); ++i) {
            const ResetPoint& r = d_.resetPoints[i];
            const std::string w = numbered("resetPoint", i);
            // This also keeps the index inside the road: the last station's point has passed
            // checkLegs, and this one is lower.
            if (r.roadPoint >= lastStation) {
                x_.fail(w, "'roadPoint' must come before the last station's road point " +
                               std::to_string(lastStation) + " (got " +
                               std::to_string(r.roadPoint) + ")");
                return;
            }
            if (r.roadPoint <= previous) {
                x_.fail(w, "'roadPoint' must be beyond the previous resume point's (" +
                               std::to_string(previous) + ", got " + std::to_string(r.roadPoint) +
                               ")");
                return;
            }
            previous = r.roadPoint;
            coversRoadPoint(r.trigger, r.roadPoint, w);
            onRoad(r.resume, w + ": resume", "the resume pose");
        }
    }

    void checkClearance() {
        const float hw = d_.road.width / 2;
        // Water must keep clear of road and shoulder, hill volumes of the road's width alone. With
        // width 8 and shoulder 3 that means more than 7 m and more than 4 m from the centreline.
        // An area that crosses the centreline has distance 0 and fails.
        const float corridor = hw + d_.terrain.shoulder;
        for (std::size_t i = 0; i < d_.water.size() && x_.ok(); ++i) {
            const float d = footprintRoadDistance(d_.water[i].trigger, d_.road);
            if (d <= corridor) {
                x_.fail(numbered("water area", i),
                        "the area comes within " + fmt(d) +
                            " m of the road centreline (must stay beyond width / 2 + shoulder = " +
                            fmt(corridor) + ")");
            }
        }
        for (std::size_t i = 0; i < d_.hills.size() && x_.ok(); ++i) {
            const float d = footprintRoadDistance(d_.hills[i], d_.road);
            if (d <= hw) {
                x_.fail(numbered("hills volume", i),
                        "the volume comes within " + fmt(d) +
                            " m of the road centreline (must stay beyond width / 2 = " + fmt(hw) +
                            ")");
            }
        }
    }

    void checkNames() {
        std::set<std::string> scenery;
        for (std::size_t i = 0; i < d_.scenery.size() && x_.ok(); ++i) {
            if (!scenery.insert(d_.scenery[i].name).second) {
                x_.fail(numbered("scenery object", i),
                        "'name' \"" + d_.scenery[i].name + "\" is used twice");
            }
        }
        std::set<std::string> hidden;
        for (std::size_t i = 0; i < d_.hideObjects.size() && x_.ok(); ++i) {
            const std::string w = "hide: " + numbered("object", i);
            const std::string& name = d_.hideObjects[i];
            // An unknown name is reported without entering hidden; a known one goes in, and a
            // refused insert reveals the repeat.
            if (!scenery.count(name))
                x_.fail(w, "'name' \"" + name + "\" is not a scenery object");
            else if (!hidden.insert(name).second)
                x_.fail(w, "'name' \"" + name + "\" is listed twice");
        }
        for (std::size_t i = 0; i < d_.arrows.size() && x_.ok(); ++i) {
            if (d_.arrows[i].leg > static_cast<int>(d_.legs.size())) {
                x_.fail(numbered("arrow", i), "'leg' must be at most the number of legs (" +
                                                  std::to_string(d_.legs.size()) + ")");
            }
        }
    }

    // --- Element readers ------------------------------------------------------------------------

    static float f(double v) { return static_cast<float>(v); }

    // Called before an entry is read, so a list of exactly kMaxItems entries is accepted and the
    // next entry is refused. The limit applies to one list, not to the level as a whole.
    template <typename T>
    bool roomFor(const std::vector<T>& list, const char* where) {
        if (list.size() < kMaxItems) return true;
        x_.fail(where, "holds more than " + std::to_string(kMaxItems) + " entries");
        return false;
    }

    Vec3 position(pugi::xml_node n, const std::string& w) {
        // Items of a braced list are evaluated from left to right, so with several bad coordinates
        // the error names x before y and y before z.
        return {f(x_.number(n, w, "x", -kCoord, kCoord)),
                f(x_.number(n, w, "y", -kHeight, kHeight)),
                f(x_.number(n, w, "z", -kCoord, kCoord))};
    }

    Pose pose(pugi::xml_node n, const std::string& w) {
        Pose p;
        p.position = position(n, w);
        p.yaw = f(x_.number(n, w, "yaw", -kMaxYaw, kMaxYaw));
        return p;
    }

    Vec3 size(pugi::xml_node n, const std::string& w) {
        // The lower limit rules out flat and inverted boxes, so the half sizes in Footprint are
        // above zero.
        return {f(x_.number(n, w, "sizeX", 0.01, kMaxSize)),
                f(x_.number(n, w, "sizeY", 0.01, kMaxSize)),
                f(x_.number(n, w, "sizeZ", 0.01, kMaxSize))};
    }

    TriggerBox box(pugi::xml_node n, const std::string& w) {
        TriggerBox b;
        b.name = x_.text(n, w, "name", kNameLength);
        b.center = position(n, w);
        b.yaw = f(x_.number(n, w, "yaw", -kMaxYaw, kMaxYaw));
        b.size = size(n, w);
        return b;
    }

    // No y is read: the file gives x and z and, if wanted, a lift and a heading, both 0 when
    // absent.
    GroundPlacement placement(pugi::xml_node n, const std::string& w) {
        GroundPlacement g;
        g.x = f(x_.number(n, w, "x", -kCoord, kCoord));
        g.z = f(x_.number(n, w, "z", -kCoord, kCoord));
        g.lift = f(x_.optionalNumber(n, w, "lift", -100, 1000, 0));
        g.yaw = f(x_.optionalNumber(n, w, "yaw", -kMaxYaw, kMaxYaw, 0));
        return g;
    }

    void exactName(const TriggerBox& b, const std::string& w, const char* required) {
        if (x_.ok() && b.name != required) {
            x_.fail(w, "'name' must be \"" + std::string(required) + "\" (got \"" + b.name + "\")");
        }
    }

    // The list is built during the search so that a failure can name the choices, as in "sign,
    // windmill".
    void oneOf(const std::string& value, const std::string& w, const char* field,
               std::initializer_list<std::string_view> allowed) {
        if (!x_.ok()) return;
        std::string list;
        for (std::string_view a : allowed) {
            if (a == value) return;
            list += (list.empty() ? "" : ", ") + std::string(a);
        }
        x_.fail(w,
                "'" + std::string(field) + "' must be one of " + list + " (got \"" + value + "\")");
    }

    CheckedXml x_;
    LevelData d_;
};

}  // namespace

// Indices 25 to 31 get the seven values from 10 to 100, and the others stay 0. The loop writes up
// to index 31, so kCullLayerCount must not fall below 32.
std::array<float, kCullLayerCount> defaultCullDistances() {
    std::array<float, kCullLayerCount> d{};
    const float near[] = {10, 15, 20, 30, 50, 75, 100};
    for (int i = 0; i < 7; ++i) d[25 + i] = near[i];
    return d;
}

// Moves the marker's pose forward along its own heading: at yaw 90 the shift goes along +x. Height
// and yaw stay those of the marker.
Pose truckStartPose(const LevelData& level) {
    Pose p = level.start;
    const Vec3 fwd = forwardFromYaw(p.yaw);
    p.position.x += fwd.x * kTruckStartAhead;
    p.position.z += fwd.z * kTruckStartAhead;
    return p;
}

// Horizontal length between two road points. Indices out of range are pulled to the nearest end,
// and a fromPoint at or beyond toPoint gives 0.
float roadLength(const Road& road, int fromPoint, int toPoint) {
    const int last = static_cast<int>(road.points.size()) - 1;
    // Without points last is -1, and clamp requires its upper limit not to be below the lower one;
    // max() makes it 0 and the loop then has nothing to add.
    fromPoint = std::clamp(fromPoint, 0, std::max(last, 0));
    toPoint = std::clamp(toPoint, 0, std::max(last, 0));
    float sum = 0;
    for (int i = fromPoint; i < toPoint; ++i) {
        const Vec3& a = road.points[i];
        const Vec3& b = road.points[i + 1];
        sum += std::hypot(b.x - a.x, b.z - a.z);
    }
    return sum;
}

// Metres of road from where the leg begins to its station: the first leg begins at the truck's
// start place, a later one at the previous station. With points 10 m apart, stations at points 30
// and 50 make the second leg 200 m. An index out of range or a road without a segment gives 0.
float legRoadLength(const LevelData& level, int legIndex) {
    if (legIndex < 0 || legIndex >= static_cast<int>(level.legs.size()) ||
        level.road.points.size() < 2) {
        return 0;
    }
    const float end = roadLength(level.road, 0, level.legs[legIndex].roadPoint);
    float begin = 0;
    if (legIndex == 0) {
        const Pose truck = truckStartPose(level);
        begin = arcPosition(level.road, truck.position.x, truck.position.z);
    } else {
        begin = roadLength(level.road, 0, level.legs[legIndex - 1].roadPoint);
    }
    // A level that passed check() has its stations in rising order; for a LevelData filled in
    // another way the result is held at 0.
    return std::max(0.0f, end - begin);
}

std::optional<LevelData> parseLevelText(std::string_view text, std::string_view fileLabel,
                                        std::string* error) {
    return LevelParser(fileLabel).run(text, error);
}

std::optional<LevelData> loadLevelFile(const std::filesystem::path& file, std::string* error) {
    // Error lines name the file without its folder, with the same label for the reading and the
    // parsing step.
    const std::string label = file.filename().string();
    CheckedXml reader(label);
    std::string text;
    if (!reader.readFile(file, text)) {
        if (error) *error = reader.error();
        return std::nullopt;
    }
    return parseLevelText(text, label, error);
}

// The strict loader: a stray, missing, bad or misnumbered level file ends it with nullopt and one
// message, and no partial list is returned.
std::optional<std::vector<LevelData>> loadAllLevels(const std::filesystem::path& dir,
                                                    std::string* error) {
    const auto failWith = [&](std::string message) {
        if (error) *error = std::move(message);
        return std::nullopt;
    };
    std::error_code ec;
    std::filesystem::directory_iterator it(dir, ec);
    if (ec) return failWith(dir.string() + ": cannot list the level folder (" + ec.message() + ")");
    std::set<std::string> expected;
    for (int n = 1; n <= kLevelCount; ++n) expected.insert(levelFileName(n));
    for (const auto& entry : it) {
        const std::string name = entry.path().filename().string();
        // A file such as level_1.xml, or one numbered beyond kLevelCount, would not be opened by
        // the loop below, so it is reported here. Names that do not start with "level_" or end in
        // ".xml" are let through.
        if (name.rfind("level_", 0) == 0 && entry.path().extension() == ".xml" &&
            !expected.count(name)) {
            return failWith(name + ": unexpected level file (levels are level_01.xml to " +
                            levelFileName(kLevelCount) + ")");
        }
    }
    std::vector<LevelData> levels;
    for (int n = 1; n <= kLevelCount; ++n) {
        const std::string name = levelFileName(n);
        // On failure loadLevelFile has already filled *error, so there is nothing to add.
        auto level = loadLevelFile(dir / name, error);
        if (!level) return std::nullopt;
        // Catches a level stored under another level's file name, which would break the link
        // between a level's number and its place in the list.
        if (level->number != n) {
            return failWith(name + ": level: 'number' must be " + std::to_string(n) +
                            " to match the file name (got " + std::to_string(level->number) + ")");
        }
        levels.push_back(std::move(*level));
    }
    return levels;
}

// The lenient loader: returns kLevelCount entries whatever is on disk, so index = level number - 1
// holds even when some files are bad.
std::vector<LevelData> loadLevelsForPlay(const std::filesystem::path& dir) {
    std::error_code ec;
    std::set<std::string> expected;
    for (int n = 1; n <= kLevelCount; ++n) expected.insert(levelFileName(n));
    // A folder that cannot be listed ends the scan without a message; the loop below then logs the
    // levels that cannot be read one by one.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("level_", 0) == 0 && it->path().extension() == ".xml" &&
            !expected.count(name)) {
            Log::warning("levels: " + name + " is not one of level_01.xml to " +
                         levelFileName(kLevelCount) + "; it is ignored");
        }
    }
    std::vector<LevelData> levels;
    for (int n = 1; n <= kLevelCount; ++n) {
        const std::string name = levelFileName(n);
        std::string error;
        auto level = loadLevelFile(dir / name, &error);
        if (level && level->number != n) {
            error = name + ": level: 'number' must be " + std::to_string(n) +
                    " to match the file name (got " + std::to_string(level->number) + ")";
            // Emptying level sends a misnumbered file down the same path as one that failed to
            // load.
            level.reset();
        }
        if (!level) {
            Log::error("levels: " + error + "; level " + std::to_string(n) + " cannot be played");
            // A default LevelData holds the place. Its number is set so that it still matches its
            // position, and the error text in unplayable tells it apart from a level that loaded.
            level.emplace();
            level->number = n;
            level->unplayable = error;
        }
        levels.push_back(std::move(*level));
    }
    return levels;
}

}  // namespace rh::content
