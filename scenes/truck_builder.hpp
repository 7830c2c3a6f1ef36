// Builds one truck object (chassis body, car controller, truck controller, wheels, trailer,
// station view and fuel pipe) from its data.
#pragma once

#include "engine/scene/world.hpp"
#include "game/gameplay/content/truck_file.hpp"

rh::SceneObject& buildTruck(rh::World& world, const rh::content::TruckData& truck);
