// The gameplay scene's camera: the object the truck controller finds by name, its view and how
// it chases the truck.
#pragma once

#include "engine/scene/world.hpp"
#include "engine/simulation/vehicle.hpp"

rh::FollowCamera& buildChaseCamera(rh::World& world);
