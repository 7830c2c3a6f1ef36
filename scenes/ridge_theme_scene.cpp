/*
 * Turns the loaded game content into the gameplay scene: light, chase camera, HUD, levels, trucks,
 * a manager object and the pages. One lift, worked out from the trucks, raises the start, park and
 * resume poses of the level being built. Building a level fills its LevelDataHandler with the
 * route and its LevelTerrain with the props and water surfaces to be set on the ground, while many
 * meshes are left as functions to be called later. The level and truck lists then go to the
 * LevelManager, and the pages come last because they fill fields of the in-game UI. Without
 * content, a canvas with the error text is built instead.
 */
#include "scenes/ridge_theme_scene.hpp"

#include <algorithm>
#include <memory>

#include "engine/core/log.hpp"
#include "engine/render/render_components.hpp"
#include "engine/scene/world.hpp"
#include "engine/simulation/physics_scene.hpp"
#include "engine/simulation/vehicle.hpp"
#include "engine/ui/widgets.hpp"
#include "game/audio/truck_sounds.hpp"
#include "game/economy/achievements_handler.hpp"
#include "game/gameplay/content/game_content.hpp"
#include "game/gameplay/game_timer_handler.hpp"
#include "game/gameplay/in_game_ui_handler.hpp"
#include "game/gameplay/level_effects.hpp"
#include "game/gameplay/level_geometry.hpp"
#include "game/gameplay/level_manager.hpp"
#include "game/gameplay/level_terrain.hpp"
#include "game/gameplay/scenery_models.hpp"
#include "game/gameplay/truck_controller.hpp"
#include "game/state/static_variables.hpp"
#include "scenes/chase_camera.hpp"
#include "scenes/ridge_theme_hud.hpp"
#include "scenes/ridge_theme_pages.hpp"
#include "scenes/roadside_props.hpp"
#include "scenes/truck_builder.hpp"

namespace {

using namespace rh::content;
using rh::SceneObject;
using rh::World;

rh::Quat yawRotation(float yaw) {
    return rh::Quat::fromEuler({0, yaw, 0});
}

// Poses on the ground are for the truck's chassis centre: lift them to the highest ride height,
// so every truck is put down just above the road.
float poseLift(const GameContent& content) {
    // The tallest truck decides: ride heights of 0.9 and 1.2 give 1.35. With no trucks the result
    // is 0.15.
    float lift = 0;
    for (auto& t : content.trucks) lift = std::max(lift, truckRideHeight(t));
    return lift + 0.15f;
}

// The pose is set in world space after parenting, so it holds wherever the parent stands. The lift
// goes on the pose's own height, so a pose at y 10 with a lift of 1.35 ends at 11.35.
SceneObject& placeAt(World& world, const std::string& name, SceneObject* parent, const Pose& pose,
                     float lift) {
    auto& o = world.createObject(name, parent);
    o.setWorldPosition(pose.position + rh::Vec3{0, lift, 0});
    o.setWorldRotation(yawRotation(pose.yaw));
    return o;
}

SceneObject& triggerBox(World& world, SceneObject& parent, const TriggerBox& box) {
    auto& o = world.createObject(box.name, &parent);
    o.setWorldPosition(box.center);
    o.setWorldRotation(yawRotation(box.yaw));
    // The content gives full edge lengths and the volume takes half of them: a size of 8, 4, 6
    // becomes 4, 2, 3.
    o.add<rh::TriggerVolume>().halfExtents = box.size * 0.5f;
    return o;
}

// The mesh may be null when the caller sets makeMesh on the returned renderer or lists the object
// with the terrain. Material 0 is written without being added, so a new renderer must already have
// one.
rh::MeshRenderer& meshOn(SceneObject& o, rh::MeshRef mesh, rh::Colour colour,
                         const std::string& texture = {}) {
    auto& mr = o.add<rh::MeshRenderer>();
    mr.mesh = std::move(mesh);
    mr.materials[0].colour = colour;
    mr.materials[0].texture = texture;
    return mr;
}

// The lift is not applied here. The object stands at y 0 and is listed in groundProps together
// with its lift, so a prop placed without this function is missing from that list.
void groundProp(LevelTerrain& terrain, SceneObject& o, const GroundPlacement& p) {
    o.setWorldPosition({p.x, 0, p.z});
    o.setWorldRotation(yawRotation(p.yaw));
    terrain.groundProps.push_back({rh::Ref<SceneObject>(&o), p.lift});
}

SceneObject& levelRoot(World& world, const LevelData& level) {
    char name[16];
    // Pads to two digits, so 3 gives Level_03 and 12 gives Level_12. The buffer has room for nine
    // digits, and snprintf cuts anything longer.
    std::snprintf(name, sizeof name, "Level_%02d", level.number);
    auto& root = world.createObject(name);
    root.setActive(false);
    return root;
}

SceneObject& buildLevel(World& world, const LevelData& level, float lift) {
    auto& root = levelRoot(world, level);
    auto& data = root.add<LevelDataHandler>();
    auto& terrain = root.add<LevelTerrain>();
    // Points into the content instead of copying it, as do the water entries and the road's mesh
    // function below, so the content has to outlive this level.
    terrain.level = &level;

    data.truckReq = level.page.truckReq;
    data.TimeToComplete = std::to_string(level.page.TimeToComplete);
    data.truckReqString = level.page.truckReqString;
    data.obj_StPoint =
        rh::Ref<SceneObject>(&placeAt(world, "StartPoint", &root, level.start, lift));

    auto& road = world.createObject("Road", &root);
    // Made after the terrain (the level's own component, created first), whose ground the
    // road's ends run on over.
    meshOn(road, nullptr, {1, 1, 1, 1}, "road").makeMesh = [&level, &terrain] {
        return makeRoadMesh(
            level.road, 0.03f, [&terrain](float x, float z) { return terrain.groundHeight(x, z); },
            level.water);
    };

    // Each leg adds one entry to the times and one to the end points, so an index means the same
    // leg in both lists. Three legs give three of each and a total of 3.
    for (std::size_t i = 0; i < level.legs.size(); ++i) {
        const Leg& leg = level.legs[i];
        data.i_TimeArrarForLevels.push_back(leg.time);
        auto& station = triggerBox(world, root, leg.station.trigger);
        station.setTag(leg.station.tag);
        auto& park = placeAt(world, "ParkPose", &station, leg.station.park, lift);
        station.add<EndTriggerScript>().t_EndpointResetter = rh::Ref<SceneObject>(&park);
        data.trans_endPoint.emplace_back(&station);
    }
    data.i_TotalEndPoints = static_cast<int>(level.legs.size());

    // Unlike a station's ParkPose, no field is given the ResumePose here; being a child of its
    // trigger is the only link made between the two.
    for (const ResetPoint& r : level.resetPoints) {
        auto& point = triggerBox(world, root, r.trigger);
        placeAt(world, "ResumePose", &point, r.resume, lift);
    }
    for (const WaterArea& w : level.water) {
        auto& water = triggerBox(world, root, w.trigger);
        auto& surface = world.createObject("Surface", &water);
        surface.setWorldPosition({w.trigger.center.x, w.surfaceY, w.trigger.center.z});
        // The pond's mesh follows its banks, so it is made with the terrain (LevelTerrain).
        meshOn(surface, nullptr, {1, 1, 1, 0.9f}, "water");
        // The trigger's centre gives x and z while the height comes from surfaceY, so the visible
        // surface need not lie at the middle of the trigger box.
        terrain.waterSurfaces.push_back({rh::Ref<SceneObject>(&surface), &w});
        auto& flow = surface.add<ArrowUVAnimation>();
        flow.uvAnimationRate = {0.04f, 0.02f};
    }
    for (const TriggerBox& h : level.hills) triggerBox(world, root, h);

    // Each mesh function that uses the shapes holds its own share, which keeps them alive after
    // this function returns.
    const auto shapes = std::make_shared<SceneryShapes>();
    for (const SceneryObject& s : level.scenery) {
        auto& o = world.createObject(s.name, &root);
        o.setLayer(s.layer);
        auto& mesh = meshOn(o, nullptr, {1, 1, 1, 1});
        // Size is applied once in either case: a unit model is stretched by the object's scale,
        // while other kinds are modelled at full size and keep their scale. Doing both would apply
        // it twice. The seed comes from the name, so renaming an object can change its model.
        if (scalesWithSize(s.kind)) {
            mesh.makeMesh = [shapes, kind = s.kind, seed = seedOf(s.name)] {
                return shapes->unitModel(kind, seed);
            };
            o.setLocalScale(s.size);
        } else {
            mesh.makeMesh = [kind = s.kind, size = s.size, seed = seedOf(s.name)] {
                return sceneryModel(kind, size, seed);
            };
        }
        groundProp(terrain, o, s.place);
        // Matched by exact name among the scenery, so arrows and spinners are not found here.
        // Objects sharing a listed name are all added, and a listed name with no object is passed
        // over.
        if (std::find(level.hideObjects.begin(), level.hideObjects.end(), s.name) !=
            level.hideObjects.end())
            data.obj_HideObjects.emplace_back(&o);
    }
    for (const ArrowProp& a : level.arrows) {
        auto& o = world.createObject(a.name, &root);
        o.setLayer(a.layer);
        meshOn(o, rh::makeQuadMesh(a.size.x, a.size.z, 1, 1), {1, 1, 1, 1}, "arrow");
        groundProp(terrain, o, a.place);
        auto& anim = o.add<ArrowUVAnimation>();
        anim.materialIndex = a.materialIndex;
        anim.uvAnimationRate = {a.uvAnimationRate.x, a.uvAnimationRate.y};
        anim.textureName = a.textureName;
    }
    // Spinners are modelled at full size whatever their kind, without the unit model and scale
    // used for some scenery.
    for (const SpinnerProp& sp : level.spinners) {
        auto& o = world.createObject(sp.name, &root);
        o.setLayer(sp.layer);
        meshOn(o, nullptr, {1, 1, 1, 1}).makeMesh = [kind = sp.model, size = sp.size,
                                                     seed = seedOf(sp.name)] {
            return sceneryModel(kind, size, seed);
        };
        groundProp(terrain, o, sp.place);
        o.add<RotateObject>().RoteationSpeed = sp.rotationSpeed;
    }
    buildRoadsideProps(world, root, terrain, level, shapes);
    return root;
}

void buildErrorScene(World& world, const std::string& error) {
    auto& canvas = world.createUiObject("ErrorCanvas");
    canvas.add<rh::UiCanvas>();
    auto& text = world.createUiObject("ErrorText", &canvas);
    text.ui().size = {1200, 200};
    text.add<rh::UiLabel>().text = error;
}

}  // namespace

void buildRidgeThemeScene(World& world) {
    std::string error;
    const GameContent* content = gameContent(world, &error);
    if (!content) {
        rh::Log::error("RidgeTheme: cannot build the levels: " + error);
        buildErrorScene(world, error);
        return;
    }
    float lift = poseLift(*content);

    auto& sun = world.createObject("Sun");
    sun.setWorldEuler({50, 30, 0});
    sun.add<rh::DirectionalLight>();

    rh::FollowCamera& follow = buildChaseCamera(world);

    // Handed to the HUD builder to fill and then passed to the timer handler, so the HUD has to be
    // built before the manager.
    rh::UiLabel* timerLabel = nullptr;
    SceneObject& hud = buildRidgeThemeHud(world, timerLabel);

    std::vector<rh::Ref<SceneObject>> levels, trucks;
    // Only the level to be played is furnished; the others keep their roots, inactive and empty.
    // The level manager shows the selected level alone and another level reloads the scene, so
    // their props, triggers and markers (thousands of objects, megabytes) would never be seen.
    for (const LevelData& level : content->levels) {
        // A null entry keeps later levels at their place in the list: with the second of three
        // unplayable, the third is still at index 2. This test comes first, so an unplayable level
        // stays null even when selected.
        if (!level.unplayable.empty())
            levels.emplace_back(nullptr);
        else if (level.number == StaticVariables::iSelectedLevel)
            levels.emplace_back(&buildLevel(world, level, lift));
        else
            levels.emplace_back(&levelRoot(world, level));
    }
    // Every truck is built, whichever is selected, and the list keeps the content's order.
    for (const TruckData& truck : content->trucks) {
        trucks.emplace_back(&buildTruck(world, truck));
        trucks.back()->add<TruckSounds>();
    }

    // The timer and the in-game UI register before the level set-up runs.
    auto& manager = world.createObject("GameManager");
    manager.add<GameTimerHandler>().txt_TimerText = rh::Ref<rh::UiLabel>(timerLabel);
    auto& ui = manager.add<InGameUIHandler>();
    manager.add<AchievementsHandler>();
    auto& levelManager = manager.add<LevelManager>();
    levelManager.obj_Levels = levels;
    levelManager.obj_Trucks = trucks;
    levelManager.scr_Camera = rh::Ref<rh::FollowCamera>(&follow);

    // Needs both the HUD canvas and the in-game UI, whose page fields, such as obj_Pause and
    // obj_LevelFail, are set during this call.
    buildRidgeThemePages(world, hud, ui);
}
