// The level files assets/levels/level_NN.xml read into plain data for the gameplay scene
// builder. The format is described in assets/levels/README.md; every rule listed there is
// checked here, and a file that breaks one is rejected with one error line naming the file and
// the field, e.g. `level_03.xml: leg 2: 'time' must be a whole number from 1 to 3600 (got "abc")`.
// Coordinates are world metres, y up, headings as in content_types.hpp.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/gameplay/content/content_types.hpp"

namespace rh::content {

inline constexpr int kLevelFormatVersion = 1;
inline constexpr int kLevelCount = 15;
inline constexpr int kCullLayerCount = 32;
inline constexpr float kTruckStartAhead = 3.0f;  // the truck stands this far ahead of the marker

// A box-shaped trigger volume: centre, heading and full extents (x across, y up, z along the
// heading).
struct TriggerBox {
    std::string name;
    Vec3 center;
    float yaw = 0;
    Vec3 size;
};

// Inputs of the terrain height field (terrain_generator.hpp). Sample (i, j) lies at
// (originX + i * cellSize, originZ + j * cellSize).
struct TerrainParams {
    std::uint32_t seed = 0;
    int size = 0;  // samples per side
    float cellSize = 0;
    float originX = 0;
    float originZ = 0;
    float baseHeight = 0;   // mean height of the natural relief
    float amplitude = 0;    // largest deviation of the relief from baseHeight
    float featureSize = 0;  // metres between hill tops of the coarsest noise layer
    int octaves = 0;
    float persistence = 0;  // amplitude ratio of one noise layer to the previous
    float shoulder = 0;     // flat ground on each side of the road beyond width / 2
    float blend = 0;        // distance over which the flat corridor turns into the relief
    float basinDepth = 0;   // depth of the ground under a water surface
};

// Centreline from the start to a short run-out past the last station.
struct Road {
    float width = 0;
    std::vector<Vec3> points;
};

// A station (end point): its trigger, tagged "EndPoint", and the pose the truck is parked in
// (`EndTriggerScript.t_EndpointResetter`).
struct Station {
    TriggerBox trigger;
    std::string tag;
    Pose park;
};

struct Leg {
    int time = 0;       // seconds allowed (`i_TimeArrarForLevels`)
    int roadPoint = 0;  // index of the road point where this leg's station stands
    Station station;
};

// A resume point: a trigger whose name contains "ResetPoint" and the pose of its first child.
struct ResetPoint {
    TriggerBox trigger;
    int roadPoint = 0;
    Pose resume;
};

// A water trigger named "WaterProDaytime"; surfaceY is the visible water level.
struct WaterArea {
    TriggerBox trigger;
    float surfaceY = 0;
};

// Where a prop stands: x, z in the world, `lift` metres above the terrain surface there.
struct GroundPlacement {
    float x = 0;
    float z = 0;
    float lift = 0;
    float yaw = 0;
};

struct SceneryObject {
    std::string name;
    std::string kind;  // rock, bush, pine, tree, shed, barrier
    GroundPlacement place;
    Vec3 size;
    int layer = 0;  // render layer, 0..31; see LevelData::cullDistances
};

// A surface whose texture scrolls (`ArrowUVAnimation`).
struct ArrowProp {
    std::string name;
    int leg = 0;  // the leg whose station it marks, from 1
    GroundPlacement place;
    Vec3 size;
    int layer = 0;
    int materialIndex = 0;
    Vec2 uvAnimationRate{1, 0};
    std::string textureName = "_MainTex";
};

// An object spinning about its up axis (`RotateObject.RoteationSpeed`, degrees per second).
struct SpinnerProp {
    std::string name;
    std::string model;  // sign, windmill
    GroundPlacement place;
    Vec3 size;
    int layer = 0;
    float rotationSpeed = 0;
};

// The mini-map object "MapCanvas" and the world rectangle it shows.
struct MiniMap {
    std::string name;
    float minX = 0;
    float minZ = 0;
    float maxX = 0;
    float maxZ = 0;
};

// Values of the level's entry on the level page (`LevelDetails`).
struct LevelPage {
    int truckReq = 1;            // lowest truck number allowed
    int TimeToComplete = 0;      // seconds, shown as mm:ss
    std::string truckReqString;  // names the required truck
};

struct LevelData {
    // Why the level's file could not be used (the error line); empty for a level that plays.
    std::string unplayable;
    int formatVersion = 0;
    int number = 0;  // 1..15
    std::string title;
    LevelPage page;
    TerrainParams terrain;
    Road road;
    Pose start;  // the start marker (`obj_StPoint`)
    std::vector<Leg> legs;
    std::vector<ResetPoint> resetPoints;  // in road order
    std::vector<WaterArea> water;
    std::vector<TriggerBox> hills;  // each named "Hills"
    std::vector<SceneryObject> scenery;
    std::vector<std::string> hideObjects;  // names of scenery objects (`obj_HideObjects`)
    std::vector<ArrowProp> arrows;
    std::vector<SpinnerProp> spinners;
    std::array<float, kCullLayerCount> cullDistances{};  // 0 = the camera's far distance
    MiniMap map;
};

// Reads and checks one level file. On failure returns nullopt and, if error is set, one line
// starting with the file name.
std::optional<LevelData> loadLevelFile(const std::filesystem::path& file, std::string* error);
// The same for text already in memory; fileLabel starts the error line.
std::optional<LevelData> parseLevelText(std::string_view text, std::string_view fileLabel,
                                        std::string* error);
// Reads level_01.xml .. level_15.xml from dir (index = level number - 1). A missing file, a
// stray level_NN.xml beyond them, or a file whose number differs from its name fails.
std::optional<std::vector<LevelData>> loadAllLevels(const std::filesystem::path& dir,
                                                    std::string* error);

// The same files for the game: always kLevelCount entries, and a level whose file is missing or
// bad is only that level's loss: its entry holds its number and the error (`unplayable`), which
// is logged once. Stray level files are reported and ignored.
std::vector<LevelData> loadLevelsForPlay(const std::filesystem::path& dir);

// The defaults of the camera's cull table: layers 25..31 at 10, 15, 20, 30, 50, 75, 100 m.
std::array<float, kCullLayerCount> defaultCullDistances();
// Where the truck is placed: the marker moved kTruckStartAhead along its heading.
Pose truckStartPose(const LevelData& level);
// Horizontal length of the road between two point indices (clamped to the road).
float roadLength(const Road& road, int fromPoint, int toPoint);
// Length of leg `legIndex` (from 0): from the truck's start, or the previous station, to its
// station.
float legRoadLength(const LevelData& level, int legIndex);

}  // namespace rh::content
