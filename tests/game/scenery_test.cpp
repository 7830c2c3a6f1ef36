// What the 3D world is built of: closed, outward-facing model parts (back faces are culled, so a
// part wound the wrong way would vanish), the truck looks file, ponds that meet their banks, and
// props beside the road that stay off it and out of the water.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <tuple>

#include "engine/render/mesh_builder.hpp"
#include "engine/scene/world.hpp"
#include "game/gameplay/content/game_content.hpp"
#include "game/gameplay/content/terrain_generator.hpp"
#include "game/gameplay/content/truck_looks.hpp"
#include "game/gameplay/level_geometry.hpp"
#include "game/gameplay/scenery_models.hpp"
#include "game/gameplay/truck_model.hpp"
#include "tests/support/game_fixture.hpp"

namespace {

using rh::Vec3;

// Every edge of a closed surface is used twice, once each way (by position).
int openEdges(const rh::Mesh& m) {
    // Rounds to a ten-thousandth, so 0.5 becomes 5000. Vertices that faces hold separately, for
    // instance to keep their own normals, then count as the same corner despite small rounding
    // differences.
    auto key = [](Vec3 p) {
        return std::make_tuple(std::lround(p.x * 1e4), std::lround(p.y * 1e4),
                               std::lround(p.z * 1e4));
    };
    std::map<std::pair<decltype(key({})), decltype(key({}))>, int> uses;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3)
        for (int e = 0; e < 3; ++e) {
            auto a = key(m.vertices[m.indices[t + e]].position);
            auto b = key(m.vertices[m.indices[t + (e + 1) % 3]].position);
            // Each direction of an edge is credited and the opposite one debited, so two
            // neighbours that run along it in opposite directions leave both entries at 0. A lone
            // triangle leaves six entries that are not 0. An edge whose ends coincide cancels
            // itself.
            ++uses[{a, b}];
            --uses[{b, a}];
        }
    int open = 0;
    for (auto& [edge, n] : uses) open += n != 0;
    return open;
}

// Faces of a convex part point away from its middle.
int inwardFaces(const rh::Mesh& m, Vec3 middle) {
    int inward = 0;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        Vec3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
             c = m.vertices[m.indices[t + 2]].position;
        // The cross product follows the winding, and the second vector runs from the middle to the
        // face's centroid. A negative product means the two disagree. A triangle without area
        // gives 0 and is not counted.
        if (rh::dot(rh::cross(b - a, c - a), (a + b + c) / 3.f - middle) < 0) ++inward;
    }
    return inward;
}

TEST(ModelParts, EveryPartIsClosedAndFacesOutwards) {
    const rh::VertexColour c{200, 100, 50, 255};
    // Each part is built about the origin, because the inward check below takes the origin as the
    // middle. A part placed elsewhere would need its own middle.
    const std::pair<const char*, std::function<void(rh::MeshBuilder&)>> parts[] = {
        {"box",
         [&](rh::MeshBuilder& b) {
             b.box({}, {2, 1, 3}, c);
         }},
        {"sloped block",
         [&](rh::MeshBuilder& b) {
             b.block({Vec3{-1, -1, -1}, Vec3{1, -1, -1}, Vec3{1, -1, 1}, Vec3{-1, -1, 1},
                      Vec3{-1, 1, -1}, Vec3{1, 1, -1}, Vec3{0.5f, 1, 0.2f}, Vec3{-0.5f, 1, 0.2f}},
                     c);
         }},
        {"wedge (collapsed top edge)",
         [&](rh::MeshBuilder& b) {
             // The top corners coincide in pairs, which leaves some triangles without area. Both
             // checks let such triangles pass, so the wedge is judged by its real faces.
             b.block({Vec3{-1, -1, -1}, Vec3{1, -1, -1}, Vec3{1, -1, 1}, Vec3{-1, -1, 1},
                      Vec3{0, 1, -1}, Vec3{0, 1, -1}, Vec3{0, 1, 1}, Vec3{0, 1, 1}},
                     c);
         }},
        {"cylinder",
         [&](rh::MeshBuilder& b) {
             b.cylinder({0, -1, 0}, 1, 0.6f, 2, 9, c);
         }},
        {"cone",
         [&](rh::MeshBuilder& b) {
             b.cylinder({0, -1, 0}, 1, 0, 2, 7, c);
         }},
        {"cylinder along x", [&](rh::MeshBuilder& b) { b.cylinderX({}, 0.5f, 3, 12, c); }},
        {"lump",
         [&](rh::MeshBuilder& b) {
             b.lump({}, {2, 1.5f, 1}, 0.4f, 7, c);
         }},
        {"in a turned, mirrored frame",
         [&](rh::MeshBuilder& b) {
             // A scale of -1 along one axis reverses the winding of every triangle, so the builder
             // has to turn it back for the box to keep facing outwards.
             b.pushFrame({}, rh::Quat::fromEuler({20, 35, 10}), {-1, 1, 1});
             b.box({}, {2, 1, 3}, c);
             b.popFrame();
         }},
    };
    for (auto& [name, build] : parts) {
        rh::MeshBuilder b;
        build(b);
        rh::MeshRef m = b.build();
        // Both counters return 0 for a mesh without triangles, so an empty part would otherwise
        // pass.
        ASSERT_FALSE(m->indices.empty()) << name;
        EXPECT_EQ(openEdges(*m), 0) << name;
        EXPECT_EQ(inwardFaces(*m, {}), 0) << name;
    }
    // The runtime's own shapes too.
    EXPECT_EQ(inwardFaces(*rh::makeBoxMesh({1, 2, 3}), {}), 0);
    EXPECT_EQ(inwardFaces(*rh::makeCylinderMesh(1, 2, 8), {}), 0);
}

// Props of the kinds that scale are drawn as a shared unit-size shape scaled by their object:
// that must look exactly like the model made at the prop's size (trunks and tiers are round, as
// the level files give them: as wide along z as along x).
TEST(SceneryShapes, AScaledUnitShapeIsTheModelMadeAtThatSize) {
    const std::pair<const char*, Vec3> cases[] = {
        {"rock", {1.2f, 0.8f, 1}}, {"rock", {2.6f, 1.6f, 2.2f}},    {"bush", {2.5f, 1.6f, 3}},
        {"pine", {3, 7, 3}},       {"pine", {4.97f, 13.7f, 4.97f}}, {"tree", {7.7f, 14.3f, 7.7f}}};
    for (auto [kind, size] : cases) {
        ASSERT_TRUE(scalesWithSize(kind)) << kind;
        // The same seed goes to both calls, so the random details agree and vertices can be
        // compared index by index.
        rh::MeshRef unit = sceneryModel(kind, {1, 1, 1}, 42), sized = sceneryModel(kind, size, 42);
        ASSERT_EQ(unit->vertices.size(), sized->vertices.size()) << kind;
        float worst = 0;
        for (std::size_t i = 0; i < unit->vertices.size(); ++i) {
            // Multiplies axis by axis: for the pine of 3 x 7 x 3, a unit vertex at height 0.5 has
            // to land at 3.5.
            Vec3 d = rh::mul(unit->vertices[i].position, size) - sized->vertices[i].position;
            worst = std::max({worst, std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)});
        }
        EXPECT_LT(worst, 1e-4f) << kind << " at " << size.x << " x " << size.y;
    }
    for (const char* kind : {"shed", "barrier", "windmill", "sign"})
        EXPECT_FALSE(scalesWithSize(kind));

    SceneryShapes shapes;
    const auto n = SceneryShapes::kShapesPerKind;
    // Indices wrap at the number of shapes per kind, so 3 and 3 + n share a mesh, while a
    // neighbouring index or another kind gets its own.
    EXPECT_EQ(shapes.unitModel("pine", 3), shapes.unitModel("pine", 3 + n));  // one shape, one mesh
    EXPECT_NE(shapes.unitModel("pine", 3), shapes.unitModel("pine", 4));
    EXPECT_NE(shapes.unitModel("pine", 3), shapes.unitModel("tree", 3));
    EXPECT_FALSE(shapes.unitModel("rock", 1)->readable);  // only drawn
}

TEST(TruckLooks, TheShippedFileDescribesEveryTruckAndBadFilesSayWhere) {
    std::string error;
    auto looks = rh::content::loadTruckLooks(
        std::filesystem::path(RH_TEST_ASSETS_DIR) / "trucks/truck_looks.xml", &error);
    ASSERT_TRUE(looks) << error;
    ASSERT_EQ(looks->size(), 5u);
    // Looks come in the order of their truck numbers, which begin at 1 while the list begins at 0.
    for (std::size_t i = 0; i < looks->size(); ++i) EXPECT_EQ((*looks)[i].number, int(i) + 1);

    TempDir dir;
    const auto file = dir.path() / "truck_looks.xml";
    // Writes a complete, valid entry, so whatever a case changes or appends is the only thing
    // wrong with its file.
    auto look = [](int truck, const std::string& extra) {
        return "<look truck=\"" + std::to_string(truck) +
               "\" cab=\"flat\" cabLength=\"0.3\" cabHeight=\"1.4\" body=\"1 0 0\" trim=\"1 1 1\" "
               "frame=\"0 0 0\" rims=\"1 1 1\" trailer=\"box\" trailerBody=\"1 1 1\" "
               "trailerTrim=\"1 0 0\"" +
               extra + "/>";
    };
    // Keeps trucks 1, 2, 4 and 5 valid and leaves the third place to the case.
    auto file5 = [&](const std::string& third) {
        return "<truckLooks format=\"1\">" + look(1, "") + look(2, "") + third + look(4, "") +
               look(5, "") + "</truckLooks>";
    };
    // Each text is paired with words the message must contain. Repeating truck 2 in the third
    // place also leaves truck 3 without a look; the repetition is what has to be reported.
    const std::pair<std::string, std::string> bad[] = {
        {file5(look(3, "").replace(look(3, "").find("flat"), 4, "bus")), "'cab' must be one of"},
        {file5(look(3, " stacks=\"3\"")), "stacks"},
        {file5(look(3, " colour=\"red\"")), "colour"},
        {file5(look(2, "")), "truck 2 is described twice"},
        {file5(""), "truck 3 has no look"},
    };
    for (auto& [text, says] : bad) {
        // The unnamed stream closes at the end of the statement, so the whole text is on disk
        // before the loader opens the file.
        std::ofstream(file) << text;
        // Otherwise the message from the previous file could satisfy the checks for this one.
        error.clear();
        EXPECT_FALSE(rh::content::loadTruckLooks(file, &error)) << text;
        EXPECT_NE(error.find("truck_looks.xml"), std::string::npos) << error;
        EXPECT_NE(error.find(says), std::string::npos) << error;
    }
}

class LevelScenery : public GameFixture {
  protected:
    const rh::content::GameContent& content() {
        // Starts the game on each call, so a test calls this once and keeps the reference.
        startGame();
        const rh::content::GameContent* c = rh::content::gameContent(game->world(), nullptr);
        EXPECT_TRUE(c);
        return *c;
    }
};

// The water reaches past its footprint to the banks, ends where the ground rises above it, and
// is thinnest at the shore.
TEST_F(LevelScenery, PondsMeetTheirBanks) {
    for (const auto& level : content().levels) {
        const rh::content::HeightField field = rh::content::generateTerrain(level);
        for (const auto& area : level.water) {
            rh::MeshRef m = makeWaterMesh(field, area, level.terrain.basinDepth);
            ASSERT_FALSE(m->indices.empty());
            const float yaw = area.trigger.yaw * rh::kDegToRad;
            float reach = 0, shoreAlpha = 1, deepAlpha = 0;
            // Goes through the indices rather than the vertices, so only points that a triangle
            // uses are judged.
            for (std::uint32_t i : m->indices) {
                const rh::MeshVertex& v = m->vertices[i];
                // Measured in the pond's own frame along x, as the distance past half its width.
                // Any point inside the footprint gives a negative value and leaves the maximum
                // alone.
                reach = std::max(reach, std::fabs(v.position.x) - area.trigger.size.x / 2);
                // Turns the vertex from the pond's frame to world coordinates, where the height
                // field is sampled. At a yaw of 90 degrees a local (1, 0) in x and z lands at (0,
                // -1) from the centre.
                const float x = area.trigger.center.x + v.position.x * std::cos(yaw) +
                                v.position.z * std::sin(yaw);
                const float z = area.trigger.center.z - v.position.x * std::sin(yaw) +
                                v.position.z * std::cos(yaw);
                // Positive where the ground lies under the surface, negative where the bank has
                // risen above it.
                const float depth = area.surfaceY - field.heightAt(x, z);
                if (depth < 0) shoreAlpha = std::min(shoreAlpha, v.colour.a / 255.f);
                if (depth > 2) deepAlpha = std::max(deepAlpha, v.colour.a / 255.f);
            }
            EXPECT_GT(reach, 1.f) << "level " << level.number << ": the water stops short";
            // The starting values also demand that both kinds of point exist: without a vertex
            // over the bank the shore stays at 1, and without one deeper than 2 the deep value
            // stays at 0. Either makes this fail.
            EXPECT_LT(shoreAlpha, deepAlpha) << "level " << level.number;
        }
    }
}

// Given the ground, both ends of the road run on over it along the road's first and last
// stretches (so a camera behind the start never sees the road stop in the grass), lying just above
// the ground and clear of the ponds; without it the ribbon is the centreline's alone.
TEST_F(LevelScenery, RoadEndsRunOnOverTheGroundClearOfThePonds) {
    for (const auto& level : content().levels) {
        SCOPED_TRACE("level " + std::to_string(level.number));
        const auto& pts = level.road.points;
        EXPECT_EQ(makeRoadMesh(level.road, 0.03f)->vertices.size(), 2 * pts.size());
        const rh::content::HeightField field = rh::content::generateTerrain(level);
        auto ground = [&field](float x, float z) { return field.heightAt(x, z); };
        const rh::MeshRef m = makeRoadMesh(level.road, 0.03f, ground, level.water);
        // The ribbon runs from the far end of the run-on behind the start to the far end of the
        // one past the road's end, two vertices a step: find where the road itself begins.
        Vec3 way = pts[1] - pts[0];
        way.y = 0;
        way = rh::normalize(way);
        const Vec3 firstLeft = pts[0] + Vec3{way.z, 0, -way.x} * (level.road.width / 2);
        std::size_t first = 0;
        while (first < m->vertices.size() &&
               rh::distance(m->vertices[first].position, firstLeft + Vec3{0, 0.03f, 0}) > 1e-3f)
            ++first;
        ASSERT_LT(first, m->vertices.size());
        const std::size_t last = first + 2 * pts.size();
        ASSERT_LE(last, m->vertices.size());
        for (std::size_t i = 0; i < m->vertices.size(); ++i) {
            if (i >= first && i < last) continue;  // the road itself
            const Vec3 p = m->vertices[i].position;
            const float above = p.y - field.heightAt(p.x, p.z);
            EXPECT_GT(above, 0.02f) << "buried";
            EXPECT_LT(above, 0.2f) << "floating";
            for (const auto& w : level.water) {
                const float yaw = w.trigger.yaw * rh::kDegToRad;
                const float dx = p.x - w.trigger.center.x, dz = p.z - w.trigger.center.z;
                EXPECT_FALSE(
                    std::fabs(dx * std::cos(yaw) - dz * std::sin(yaw)) < w.trigger.size.x / 2 + 1 &&
                    std::fabs(dx * std::sin(yaw) + dz * std::cos(yaw)) < w.trigger.size.z / 2 + 1)
                    << "the road runs on into a pond";
            }
        }
        const float behindStart = first > 0 ? rh::distance(m->vertices[0].position, firstLeft) : 0;
        const float pastEnd =
            last < m->vertices.size()
                ? rh::distance(m->vertices.back().position, m->vertices[last - 1].position)
                : 0;
        std::printf("level %d: the road runs on %.0f m behind the start, %.0f m past the end\n",
                    level.number, behindStart, pastEnd);
        EXPECT_GT(behindStart, 40.f);
    }
}

// Every prop the level set-up adds beside the road keeps off the road and out of the ponds.
TEST_F(LevelScenery, RoadsidePropsStayOffTheRoadAndOutOfTheWater) {
    const rh::content::GameContent& c = content();
    for (const auto& level : c.levels) {
        SCOPED_TRACE("level " + std::to_string(level.number));
        // Chosen before the scene is loaded, since the scene then has to contain the root named
        // after this level: level 3 gives Level_03.
        StaticVariables::iSelectedLevel = level.number;
        ASSERT_TRUE(game->world().loadSceneNow("RidgeTheme"));
        char name[16];
        std::snprintf(name, sizeof name, "Level_%02d", level.number);
        rh::SceneObject* root = game->world().find(name, true);
        ASSERT_TRUE(root);
        int props = 0;
        for (rh::SceneObject* o : root->children()) {
            const std::string& n = o->name();
            const bool beside = n == "pine" || n == "tree" || n == "bush" || n == "rock" ||
                                n == "FuelAheadSign" || n == "BendSign" || n == "StationShop";
            if (!beside) continue;
            ++props;
            Vec3 p = o->worldPosition();
            // Distances are taken in plan, so a prop standing above or below the road's height
            // gains no distance from that.
            p.y = 0;
            float nearest = 1e9f;
            for (std::size_t i = 0; i + 1 < level.road.points.size(); ++i) {
                Vec3 a = level.road.points[i], b = level.road.points[i + 1];
                a.y = b.y = 0;
                // Projects the prop onto the segment and clamps to its ends. For a segment from
                // (0, 0) to (10, 0) and a prop at (14, 3), t is 1.4, clamped to 1, and the
                // distance is 5. Neighbouring points must differ in plan, because the squared
                // length is the divisor.
                const float t = std::clamp(rh::dot(p - a, b - a) / rh::dot(b - a, b - a), 0.f, 1.f);
                nearest = std::min(nearest, rh::distance(p, a + (b - a) * t));
            }
            // The margin beyond the edge is 1, so on a road 8 wide a prop has to stand more than 5
            // from the centre line.
            EXPECT_GT(nearest, level.road.width / 2 + 1) << n << " stands on the road";
            for (const auto& w : level.water) {
                const float yaw = w.trigger.yaw * rh::kDegToRad;
                const float dx = p.x - w.trigger.center.x, dz = p.z - w.trigger.center.z;
                // Undoes the pond's yaw, the reverse of the turn used for the water vertices, so
                // the offset can be compared with the half sizes along the pond's own axes.
                const bool inside =
                    std::fabs(dx * std::cos(yaw) - dz * std::sin(yaw)) < w.trigger.size.x / 2 &&
                    std::fabs(dx * std::sin(yaw) + dz * std::cos(yaw)) < w.trigger.size.z / 2;
                EXPECT_FALSE(inside) << n << " stands in a pond";
            }
        }
        // Keeps the loop above from passing with little or nothing to check: a level with four
        // legs needs at least nine props.
        EXPECT_GT(props, 2 * static_cast<int>(level.legs.size()));

        // At every station, each truck's fuel pipe ends over the fuel stand's island (1.6 m
        // across, 4.2 m along, with a little slack).
        std::vector<rh::SceneObject*> stands;
        for (rh::SceneObject* o : root->children())
            if (o->name() == "FuelStand") stands.push_back(o);
        // Stands are matched to legs by position in the list, so the counts must agree before the
        // loop indexes both.
        ASSERT_EQ(stands.size(), level.legs.size());
        for (std::size_t k = 0; k < stands.size(); ++k) {
            const auto& park = level.legs[k].station.park;
            const rh::Quat facing = rh::Quat::fromEuler({0, park.yaw, 0});
            // Expresses the stand's position in the frame of the parking place. The conjugate of a
            // unit rotation is its inverse. A truck parked there has the same frame, so the pipe's
            // coordinates can be compared directly.
            Vec3 island = facing.conjugate().rotate(stands[k]->worldPosition() - park.position);
            for (const auto& truck : c.trucks) {
                const auto& pipe = truck.fuelPipe;
                // The pipe runs along its own z axis from its position, so its far end is found by
                // turning a vector of the pipe's length and adding it.
                const Vec3 end =
                    pipe.position + rh::Quat::fromEuler({pipe.pitch, pipe.yaw, pipe.roll})
                                        .rotate({0, 0, truck.fuelPipeLength});
                // Across, half of 1.6 plus 0.4 of slack allows 1.2; along the island the limit is
                // half of 4.2 with nothing added.
                EXPECT_LT(std::fabs(end.x - island.x), 0.8f + 0.4f) << "truck " << truck.number;
                EXPECT_LT(std::fabs(end.z - island.z), 2.1f) << "truck " << truck.number;
            }
        }
    }
}

// The trailer's load reaches over the tractor but stays clear of the cab however far the
// trailer swings about the hitch.
TEST_F(LevelScenery, TrailerLoadsClearTheCabWhenTheTrailerSwings) {
    const rh::content::GameContent& c = content();
    for (const auto& truck : c.trucks) {
        const rh::content::TruckLook look =
            rh::content::truckLook(game->world(), truck.number, {1, 1, 1, 1});
        const TruckMeshes m = buildTruckMeshes(truck, look);
        // Measures back from the front of the chassis, with nose and cab given as fractions of its
        // length. A chassis 6 long with a cab of 0.3 and no nose gives 3 - 1.8 = 1.2. The nose
        // counts only for that cab style.
        const float cabBack =
            truck.chassisSize.z / 2 -
            (look.cab == rh::content::CabStyle::Nose ? look.noseLength : 0) * truck.chassisSize.z -
            look.cabLength * truck.chassisSize.z;
        float reach = 0;  // from the hitch, in the trailer's frame
        for (const rh::MeshVertex& v : m.trailer->vertices) {
            Vec3 d = v.position - truck.trailer.trailerHitch;
            d.y = 0;
            // Only points ahead of the hitch can swing towards the cab. Their full distance in
            // plan is kept, not just z, because turning the trailer can bring a front corner
            // straight ahead.
            if (d.z > 0) reach = std::max(reach, rh::length(d));
        }
        const float stacks = look.stacks > 0 ? 0.25f : 0;  // they stand just behind the cab
        // Subtracting the hitch's z turns the cab's position into a distance from the hitch, the
        // same measure as reach. With the cab's back at 1.2, stacks, and a hitch at -1.5, the load
        // has to stay under 2.45.
        EXPECT_LT(reach, cabBack - stacks - truck.trailer.hitch.z) << "truck " << truck.number;
        // The lower limit: the load must extend past the front of the trailer's own size, so the
        // clearance above cannot be won by making it short.
        EXPECT_GT(m.trailer->boundsMax.z, truck.trailer.size.z / 2) << "truck " << truck.number;
    }
}

}  // namespace
