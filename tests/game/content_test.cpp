// Level and truck content: the shipped files load and get harder level by level, each broken
// field is reported by file and field name, no input crashes the readers, and the terrain is a
// deterministic function that keeps the road flat.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "game/gameplay/content/level_file.hpp"
#include "game/gameplay/content/terrain_generator.hpp"
#include "game/gameplay/content/truck_file.hpp"

namespace fs = std::filesystem;
using namespace rh::content;

namespace {

// The paths below are built from this one, so it must stay first: globals in one file are
// initialised in the order they are written.
const fs::path kAssets = RH_TEST_ASSETS_DIR;
const fs::path kLevels = kAssets / "levels";
const fs::path kTrucks = kAssets / "trucks" / "trucks.xml";

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeText(const fs::path& path, const std::string& text) {
    // The unnamed stream closes at the end of this statement, so the text is on disk before a
    // loader opens the file. An existing file is replaced.
    std::ofstream(path, std::ios::binary) << text;
}

// A directory of its own for one test, removed again at scope exit. The name joins the process id
// and the test name, so test processes running side by side do not share it. It can be created
// only while a test runs, because current_test_info() is null outside one. Two at once in the same
// test would use the same path.
class TempDir {
  public:
    TempDir() {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        path_ = fs::temp_directory_path() /
                ("rh_content_" + std::to_string(::getpid()) + "_" + info->name());
        // Clears what an aborted run with the same process id may have left, so that stray files
        // cannot change a result.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() {
        // The overload with an error code does not throw on a file system error, which matters in
        // a destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// Counts from 0 and looks only at children of the given name. When there are too few it returns a
// null node, on which pugixml calls do nothing.
pugi::xml_node nth(pugi::xml_node parent, const char* name, int index) {
    pugi::xml_node n = parent.child(name);
    for (int i = 0; i < index && n; ++i) n = n.next_sibling(name);
    return n;
}

std::string toText(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out);
    return out.str();
}

std::vector<LevelData> shippedLevels() {
    std::string error;
    auto levels = loadAllLevels(kLevels, &error);
    // A load failure is recorded here but does not stop the test; the caller gets an empty list.
    // Tests that index the levels therefore assert the size first.
    EXPECT_TRUE(levels) << error;
    return levels ? *levels : std::vector<LevelData>{};
}

// Error lines must be one line that starts with the file and holds every expected part.
void expectError(const std::string& error, const std::string& file,
                 const std::vector<std::string>& parts) {
    // A result of 0 from this search means the message begins with the file name.
    EXPECT_EQ(error.rfind(file + ": ", 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    for (const auto& part : parts) EXPECT_NE(error.find(part), std::string::npos) << error;
}

// One way to damage a good document: breakIt edits the parsed tree in place, and the error must
// then contain each of the parts.
struct BrokenCase {
    const char* what;
    std::function<void(pugi::xml_node root)> breakIt;
    std::vector<std::string> parts;
};

// Height of the road surface at the centreline point nearest to (x, z).
float roadSurfaceNear(const Road& road, float x, float z) {
    float best = std::numeric_limits<float>::infinity(), y = 0;
    // Projects the point onto each segment in the ground plane and keeps the nearest hit. For a
    // segment from (0, 0, 0) to (10, 2, 0) and the point x 4, z 3, t is 40 / 100 = 0.4, the
    // distance is 3 and the height 0.8.
    for (std::size_t i = 0; i + 1 < road.points.size(); ++i) {
        const Vec3 &a = road.points[i], &b = road.points[i + 1];
        const float dx = b.x - a.x, dz = b.z - a.z;
        float t = ((x - a.x) * dx + (z - a.z) * dz) / (dx * dx + dz * dz);
        // Keeps the hit inside the segment. For a segment without length t is NaN, which fmax
        // replaces by 0, so its start point is used.
        t = std::fmin(1.0f, std::fmax(0.0f, t));
        const float d = std::hypot(x - a.x - dx * t, z - a.z - dz * t);
        // A tie keeps the earlier segment; the height comes from the same t as the distance.
        if (d < best) best = d, y = a.y + (b.y - a.y) * t;
    }
    return y;
}

}  // namespace

TEST(ContentShipped, AllLevelsAndTrucksLoadAndAgree) {
    std::string error;
    const auto trucks = loadTrucks(kTrucks, &error);
    ASSERT_TRUE(trucks) << error;
    ASSERT_EQ(trucks->size(), 5u);
    const auto levels = shippedLevels();
    ASSERT_EQ(levels.size(), 15u);
    for (const LevelData& level : levels) {
        SCOPED_TRACE("level " + std::to_string(level.number));
        EXPECT_EQ(level.formatVersion, kLevelFormatVersion);
        // The page names the truck it requires and shows the level's whole budget.
        EXPECT_EQ(level.page.truckReqString, (*trucks)[level.page.truckReq - 1].displayName);
        int budget = 0;
        for (const Leg& leg : level.legs) budget += leg.time;
        EXPECT_EQ(level.page.TimeToComplete, budget);
        // Every leg offers a resume point before its station.
        for (std::size_t i = 0; i < level.legs.size(); ++i) {
            // The first leg starts at road point 0, a later one at the station before it. Both
            // ends are excluded: with stations at points 20 and 45, the second leg needs a resume
            // point from 21 to 44.
            const int from = i == 0 ? 0 : level.legs[i - 1].roadPoint;
            bool found = false;
            for (const ResetPoint& r : level.resetPoints) {
                found = found || (r.roadPoint > from && r.roadPoint < level.legs[i].roadPoint);
            }
            EXPECT_TRUE(found) << "leg " << i + 1;
        }
    }
}

TEST(ContentShipped, LevelsGrowHarder) {
    const auto levels = shippedLevels();
    ASSERT_EQ(levels.size(), 15u);
    EXPECT_EQ(levels.front().legs.size(), 2u);
    EXPECT_EQ(levels.back().legs.size(), 6u);
    // Infinity lets the first level pass, as it has no level before it.
    double previousRate = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const LevelData& level = levels[i];
        SCOPED_TRACE("level " + std::to_string(level.number));
        double time = 0, length = 0;
        // The rate is taken over the whole level, not leg by leg, so a single leg may be more
        // generous than one in the level before.
        for (std::size_t leg = 0; leg < level.legs.size(); ++leg) {
            time += level.legs[leg].time;
            length += legRoadLength(level, static_cast<int>(leg));
        }
        ASSERT_GT(length, 0);
        const double secondsPerMetre = time / length;
        // Strictly less: 120 seconds for 1500 metres is 0.08, and the next level must come out
        // below that. Leg count and required truck may stay the same from one level to the next.
        EXPECT_LT(secondsPerMetre, previousRate);
        previousRate = secondsPerMetre;
        if (i > 0) {
            EXPECT_GE(level.legs.size(), levels[i - 1].legs.size());
            EXPECT_GE(level.page.truckReq, levels[i - 1].page.truckReq);
        }
    }
}

TEST(ContentShipped, TrailersStandLevelBehindTheirTrucks) {
    std::string error;
    const auto trucks = loadTrucks(kTrucks, &error);
    ASSERT_TRUE(trucks) << error;
    for (const TruckData& t : *trucks) {
        SCOPED_TRACE(t.displayName);
        const float ride = truckRideHeight(t);
        // Places the trailer so that its own hitch point meets the truck's. With ride height 1.2,
        // truck hitch 0.1 and trailer hitch -0.2, the trailer's origin is at 1.5.
        const float trailerOriginY = ride + t.trailer.hitch.y - t.trailer.trailerHitch.y;
        for (const WheelData& w : t.trailer.wheels) {
            // Lowest point of the wheel with the suspension at rest length, where the ground is 0.
            // An origin of 1.5, a connection at -0.3, rest length 0.6 and radius 0.55 give 0.05,
            // which is inside the tolerance.
            const float bottom =
                trailerOriginY + w.connection.y - t.suspension.restLength - t.trailer.wheelRadius;
            EXPECT_NEAR(bottom, 0.0f, 0.1f);
        }
        // The trailer's front clears the truck's back.
        const float truckBack = -t.chassisSize.z / 2;
        const float trailerFront =
            t.trailer.hitch.z - t.trailer.trailerHitch.z + t.trailer.size.z / 2;
        EXPECT_LT(trailerFront, truckBack);
    }
}

// Takes the good text of level 1, breaks one thing per case, and sends the result through a real
// file, so that reading, parsing and checking are all covered.
TEST(ContentLevelFile, BrokenFieldIsNamedInTheError) {
    const std::string base = readText(kLevels / "level_01.xml");
    // These helpers count from 0 while the messages count from 1: roadPoint(r, 3) is reported as
    // point 4, and leg(r, 1) as leg 2.
    const auto roadPoint = [](pugi::xml_node root, int i) {
        return nth(root.child("road"), "point", i);
    };
    const auto leg = [](pugi::xml_node root, int i) { return nth(root.child("legs"), "leg", i); };
    // Gives the node the position of the eleventh road point, so the area or volume is centred on
    // the road whatever the level's layout.
    const auto moveOntoRoad = [&](pugi::xml_node n, pugi::xml_node root) {
        n.attribute("x").set_value(roadPoint(root, 10).attribute("x").value());
        n.attribute("z").set_value(roadPoint(root, 10).attribute("z").value());
    };
    const std::vector<BrokenCase> cases = {
        {"time not a number",
         [&](auto r) { leg(r, 1).attribute("time").set_value("abc"); },
         {"leg 2: ", "'time'", "(got \"abc\")"}},
        {"negative time",
         [&](auto r) { leg(r, 0).attribute("time").set_value("-5"); },
         {"leg 1: ", "'time'"}},
        {"NaN coordinate",
         [&](auto r) { roadPoint(r, 3).attribute("x").set_value("nan"); },
         {"road: point 4: ", "'x'"}},
        {"huge number",
         [](auto r) { r.child("start").attribute("x").set_value("1e400"); },
         {"start: ", "'x'"}},
        {"format version",
         [](auto r) { r.attribute("format").set_value("2"); },
         {"level: ", "'format' must be 1"}},
        {"missing attribute",
         [](auto r) { r.child("terrain").remove_attribute("seed"); },
         {"terrain: ", "'seed' is missing"}},
        {"unknown attribute",
         [&](auto r) { leg(r, 0).append_attribute("tiem") = "60"; },
         {"leg 1: ", "'tiem'"}},
        {"missing element", [](auto r) { r.remove_child("road"); }, {"missing <road>"}},
        {"no legs",
         [](auto r) {
             while (r.child("legs").child("leg")) r.child("legs").remove_child("leg");
         },
         {"legs: ", "at least one <leg>"}},
        {"stations out of order",
         [&](auto r) {
             // Copies the first station's road point to the second. Equal values must already
             // fail, so stations have to advance strictly along the road.
             leg(r, 1).attribute("roadPoint").set_value(leg(r, 0).attribute("roadPoint").value());
         },
         {"leg 2: ", "'roadPoint'"}},
        {"station beyond the road",
         [&](auto r) { leg(r, 1).attribute("roadPoint").set_value("9999"); },
         {"leg 2: ", "'roadPoint'"}},
        {"station tag",
         [&](auto r) { leg(r, 0).child("station").attribute("tag").set_value("Goal"); },
         {"leg 1: station: ", "'tag'"}},
        {"park off the road",
         [&](auto r) {
             auto x = leg(r, 0).child("station").child("park").attribute("x");
             // A shift from the present value, so the case survives small edits to the level; 30
             // units have to be more than a parking place may lie from the centreline.
             x.set_value(x.as_double() + 30);
         },
         {"leg 1: park: ", "road centreline"}},
        {"start facing backwards",
         [](auto r) {
             auto yaw = r.child("start").attribute("yaw");
             // Half a turn from the present yaw points the truck the wrong way whichever direction
             // the road starts in.
             yaw.set_value(yaw.as_double() + 180);
         },
         {"start: ", "'yaw'"}},
        {"resume point name",
         [](auto r) {
             r.child("resetPoints").child("resetPoint").attribute("name").set_value("Checkpoint_1");
         },
         {"resetPoint 1: ", "'name'", "ResetPoint"}},
        {"resume point after the last station",
         [&](auto r) {
             // Puts the last resume point exactly on the second and final station. That must fail
             // too, as there would be no leg left to resume.
             r.child("resetPoints")
                 .last_child()
                 .attribute("roadPoint")
                 .set_value(leg(r, 1).attribute("roadPoint").value());
         },
         {"resetPoint ", "'roadPoint'"}},
        {"water name",
         [](auto r) { r.child("water").child("area").attribute("name").set_value("Water"); },
         {"water area 1: ", "'name'", "WaterProDaytime"}},
        {"water over the road",
         [&](auto r) { moveOntoRoad(r.child("water").child("area"), r); },
         {"water area 1: ", "road centreline"}},
        {"hills name",
         [](auto r) { r.child("hills").child("volume").attribute("name").set_value("Hill"); },
         {"hills volume 1: ", "'name'", "Hills"}},
        {"hills over the road",
         [&](auto r) { moveOntoRoad(r.child("hills").child("volume"), r); },
         {"hills volume 1: ", "road centreline"}},
        {"steep road",
         [&](auto r) {
             auto y = roadPoint(r, 5).attribute("y");
             // Lifts one point by 20. The message names the point at which the climb arrives, the
             // sixth, not the one where it begins.
             y.set_value(y.as_double() + 20);
         },
         {"road: point 6: ", "climbs"}},
        {"shoulder too narrow",
         [](auto r) { r.child("terrain").attribute("shoulder").set_value("1"); },
         {"terrain: ", "'shoulder'"}},
        {"cull table too short",
         [](auto r) { r.child("camera").attribute("cullDistances").set_value("0 1 2"); },
         {"camera: ", "'cullDistances'"}},
        {"hide names no object",
         [](auto r) { r.child("hide").child("object").attribute("name").set_value("Nope"); },
         {"hide: object 1: ", "\"Nope\""}},
        {"map name",
         [](auto r) { r.child("map").attribute("name").set_value("Map"); },
         {"map: ", "'name'", "MapCanvas"}},
        {"required truck out of range",
         [](auto r) { r.child("page").attribute("truckReq").set_value("6"); },
         {"page: ", "'truckReq'"}},
    };
    TempDir dir;
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Parsed anew for each case, so no damage carries over from the case before.
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(base.c_str()));
        c.breakIt(doc.document_element());
        // The name differs from the level inside on purpose: the message has to quote the file
        // that was opened, not the number in its text.
        const fs::path file = dir.path() / "level_03.xml";
        writeText(file, toText(doc));
        std::string error;
        EXPECT_FALSE(loadLevelFile(file, &error));
        expectError(error, "level_03.xml", c.parts);
    }
}

TEST(ContentLevelFile, UnreadableFilesGiveOneLine) {
    const std::string base = readText(kLevels / "level_01.xml");
    TempDir dir;
    // The binary case passes its length, 9, because the text begins with a zero byte and would be
    // empty as a plain C string. Half of a real level leaves elements unclosed, which makes it
    // malformed, not just incomplete.
    const struct {
        const char* what;
        std::string text;
        std::string part;
    } cases[] = {
        {"empty", "", "not well-formed XML"},
        {"truncated", base.substr(0, base.size() / 2), "not well-formed XML"},
        {"binary", std::string("\x00\xff\x01<level", 9), "not well-formed XML"},
        {"other root", "<trucks format=\"1\"/>", "root element must be <level>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeText(dir.path() / "level_09.xml", c.text);
        std::string error;
        EXPECT_FALSE(loadLevelFile(dir.path() / "level_09.xml", &error));
        expectError(error, "level_09.xml", {c.part});
    }
    std::string error;
    // No case above writes level_10.xml, so this is the answer for a file that does not exist.
    EXPECT_FALSE(loadLevelFile(dir.path() / "level_10.xml", &error));
    expectError(error, "level_10.xml", {"cannot be read"});
}

// Cuts and byte changes all over a real file: every result is a level or one error line.
TEST(ContentLevelFile, CorruptedTextNeverCrashes) {
    const std::string base = readText(kLevels / "level_02.xml");
    // The untouched text must parse. Otherwise the loop below could pass with each text rejected
    // for the same unrelated reason. It also shows that a null error pointer is accepted.
    ASSERT_TRUE(parseLevelText(base, "level_02.xml", nullptr));
    // A fixed start value gives the same 300 texts on each run, so a failure can be repeated.
    std::uint32_t state = 12345;
    // Unsigned arithmetic wraps around by definition, so the overflow here is intended and the
    // same on every platform.
    const auto next = [&] { return state = state * 1664525u + 1013904223u; };
    const char replacements[] = {'<', '>', '"', '/', '=', '-', 'e', '9', '.', ' ', '\0', 'n'};
    for (int i = 0; i < 300; ++i) {
        std::string text = base;
        if (i % 3 == 0) {
            // One text in three is cut. The new length runs from 0 to one less than the full size,
            // so something is always missing.
            text.resize(next() % text.size());
        } else {
            // The other texts get one to four changed bytes: i = 4 makes one change, i = 1 two, i
            // = 2 three and i = 7 four.
            for (int k = 0; k < 1 + i % 4; ++k) {
                // The right side of an assignment is evaluated first, so the replacement is drawn
                // before the position. That fixed order keeps the sequence repeatable.
                text[next() % text.size()] = replacements[next() % sizeof replacements];
            }
        }
        std::string error;
        // Damage may hit a spot that does not matter, so a successful parse is fine. With no
        // expected parts, only the file prefix and the single line are checked.
        if (!parseLevelText(text, "level_02.xml", &error)) expectError(error, "level_02.xml", {});
    }
}

// Starts each case from a full copy of the shipped directory and makes one change. The stray file
// holds a valid level, so its name is the only thing to object to.
TEST(ContentLevelFile, LoadAllNeedsExactlyTheFifteenNumberedFiles) {
    const struct {
        const char* what;
        std::function<void(const fs::path&)> change;
        std::vector<std::string> parts;
    } cases[] = {
        {"missing file",
         [](const fs::path& d) { fs::remove(d / "level_07.xml"); },
         {"level_07.xml: ", "cannot be read"}},
        {"stray file",
         [](const fs::path& d) { fs::copy_file(d / "level_01.xml", d / "level_16.xml"); },
         {"level_16.xml: ", "unexpected"}},
        {"number differs from the name",
         [](const fs::path& d) {
             // The copy already has a level_05.xml, and without the overwrite option copy_file
             // would throw instead of replacing it.
             fs::copy_file(d / "level_02.xml", d / "level_05.xml",
                           fs::copy_options::overwrite_existing);
         },
         {"level_05.xml: ", "'number' must be 5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Created inside the loop, so the previous case's directory is gone before this one is
        // filled.
        TempDir dir;
        for (const auto& entry : fs::directory_iterator(kLevels)) {
            fs::copy_file(entry.path(), dir.path() / entry.path().filename());
        }
        c.change(dir.path());
        std::string error;
        EXPECT_FALSE(loadAllLevels(dir.path(), &error));
        // The file at fault differs from case to case, so its name is one of the parts. Unlike
        // expectError, this does not check where the name stands or that the message is one line.
        for (const auto& part : c.parts) EXPECT_NE(error.find(part), std::string::npos) << error;
    }
}

TEST(ContentTruckFile, BrokenFieldIsNamedInTheError) {
    const std::string base = readText(kTrucks);
    // Takes the truck's number as the messages print it, from 1, and turns it into the index that
    // nth expects.
    const auto truck = [](pugi::xml_node r, int number) { return nth(r, "truck", number - 1); };
    // Besides single fields, some cases break agreement between them: the speed on the page
    // against the engine's, the video count of a truck unlocked by videos, and the price of one
    // bought with coins.
    const std::vector<BrokenCase> cases = {
        {"missing format", [](auto r) { r.remove_attribute("format"); }, {"trucks: ", "'format'"}},
        {"four trucks",
         [&](auto r) { r.remove_child(truck(r, 5)); },
         {"trucks: ", "must hold 5 trucks"}},
        {"out of order",
         [&](auto r) { truck(r, 1).attribute("number").set_value("2"); },
         {"truck 1: ", "'number'"}},
        {"NaN mass",
         [&](auto r) { truck(r, 1).child("chassis").attribute("mass").set_value("NaN"); },
         {"truck 1: chassis: ", "'mass'"}},
        {"video truck without videos",
         [&](auto r) { truck(r, 2).child("details").attribute("videoToUnlock").set_value("0"); },
         {"truck 2: details: ", "'videoToUnlock'"}},
        {"coin truck for free",
         [&](auto r) { truck(r, 4).child("details").attribute("BuyCost").set_value("0"); },
         {"truck 4: details: ", "'BuyCost'"}},
        {"page speed differs from the engine",
         [&](auto r) { truck(r, 3).child("details").attribute("speed").set_value("81"); },
         {"truck 3: details: ", "'speed'"}},
        {"no drive wheel",
         [&](auto r) {
             // Every wheel of the truck loses the attribute, because one remaining drive wheel
             // would be enough to pass.
             for (auto w : truck(r, 1).child("wheels").children("wheel"))
                 w.remove_attribute("drive");
         },
         {"truck 1: wheels: ", "drive"}},
        {"flag not a boolean",
         [&](auto r) {
             truck(r, 2).child("wheels").child("wheel").attribute("steer").set_value("yes");
         },
         {"truck 2: wheels: wheel 1: ", "'steer'"}},
        {"missing camera point",
         [&](auto r) { truck(r, 5).remove_child("cameraPoint"); },
         {"truck 5: ", "missing <cameraPoint>"}},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.what);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(base.c_str()));
        c.breakIt(doc.document_element());
        std::string error;
        // Works on text in memory; the name passed here is used for the message, and no such file
        // is written.
        EXPECT_FALSE(parseTrucksText(toText(doc), "trucks.xml", &error));
        expectError(error, "trucks.xml", c.parts);
    }
}

TEST(ContentTerrain, DeterministicFlatUnderTheRoadAndHollowUnderWater) {
    for (const LevelData& level : shippedLevels()) {
        SCOPED_TRACE("level " + std::to_string(level.number));
        const HeightField field = generateTerrain(level);
        // The grid is square. The cast comes before the multiplication so that the product is not
        // computed as int.
        ASSERT_EQ(field.heights.size(),
                  static_cast<std::size_t>(level.terrain.size) * level.terrain.size);
        // Exact equality of every height: generating the same level twice must not differ even in
        // the last bit.
        EXPECT_EQ(field.heights, generateTerrain(level).heights);

        const Road& road = level.road;
        const float hw = road.width / 2;
        float worst = 0;
        for (std::size_t i = 0; i + 1 < road.points.size(); ++i) {
            const Vec3 &a = road.points[i], &b = road.points[i + 1];
            const float len = std::hypot(b.x - a.x, b.z - a.z);
            // Unit vector across the segment, in the ground plane. For a segment along +z it is
            // (1, 0), so sides from -1 to 1 times half the width sweep from one road edge to the
            // other. Two points at the same place would divide by zero.
            const float nx = (b.z - a.z) / len, nz = -(b.x - a.x) / len;
            // Stops short of 1 because the end of a segment is the start of the next. Each segment
            // is checked at 3 × 5 = 15 places.
            for (float t : {0.0f, 0.33f, 0.67f}) {
                for (float side : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f}) {
                    const float x = a.x + (b.x - a.x) * t + nx * side * hw;
                    const float z = a.z + (b.z - a.z) * t + nz * side * hw;
                    // Compares with the nearest centreline rather than this segment's own height,
                    // since at a bend an edge point can lie closer to the neighbouring segment.
                    // Keeping the maximum gives one figure per level instead of thousands of
                    // checks.
                    worst = std::fmax(
                        worst, std::fabs(field.heightAt(x, z) - roadSurfaceNear(road, x, z)));
                }
            }
        }
        EXPECT_LT(worst, 0.05f);

        for (const WaterArea& w : level.water) {
            // Checked at the centre of the area, where the ground has to be below the surface; the
            // banks are not tested.
            EXPECT_LT(field.heightAt(w.trigger.center.x, w.trigger.center.z), w.surfaceY);
        }

        // Away from the road there is real relief, and another seed gives other hills.
        double mean = 0, square = 0;
        for (float h : field.heights) mean += h, square += double(h) * h;
        mean /= field.heights.size();
        // Mean of the squares minus the square of the mean is the variance. Heights 0 and 4 give 8
        // - 4 = 4. A flat field gives 0 and fails.
        EXPECT_GT(square / field.heights.size() - mean * mean, 1.0);
        TerrainParams other = level.terrain;
        // Changes the seed in a copy and leaves road and water alone, so any difference in the
        // heights comes from the seed.
        other.seed += 1;
        EXPECT_NE(generateTerrain(other, road, level.water).heights, field.heights);
    }
}
