#include "scenes/chase_camera.hpp"

#include "engine/render/render_components.hpp"
#include "game/gameplay/level_effects.hpp"
#include "game/gameplay/truck_controller.hpp"

rh::FollowCamera& buildChaseCamera(rh::World& world) {
    auto& camera = world.createObject(TruckController::kVehicleCameraName);
    auto& cam = camera.add<rh::Camera>();
    cam.farClipPlane = 600;
    // A tall window still sees the road's width and its sides, without a fish-eye's height.
    cam.minHorizontalFieldOfView = 62;
    // Raised and a little to the left, so the cab shows beside and over its trailer and the rig
    // bends in a curve; it backs off to frame a long rig whole, trails a turn a little, swings
    // out of it and aims into it.
    auto& follow = camera.add<rh::FollowCamera>();
    follow.distance = 18;
    follow.height = 9;
    follow.lookHeight = 1;
    follow.lookAhead = 10;
    follow.frameShare = 0.86f;
    follow.frameBottomMargin = 0.12f;
    follow.sideOffset = 3;
    follow.turnStiffness = 1.2f;
    follow.sway = 4;
    follow.turnLead = 2;
    camera.add<CameraRenderingScript>();
    return follow;
}
