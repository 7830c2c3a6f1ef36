// The low-poly 3D model of a truck and its trailer, built from the truck's data (chassis box,
// wheels, trailer box and hitch, from trucks.xml) and its look (truck_looks.xml): a cab with
// windows, bumper, grille and lights, the chassis frame with fenders, tanks and exhaust stacks,
// and a trailer of the look's kind. Each part is one mesh in vertex colours.
#pragma once

#include "engine/render/mesh.hpp"
#include "game/gameplay/content/truck_file.hpp"
#include "game/gameplay/content/truck_looks.hpp"

struct TruckMeshes {
    rh::MeshRef body;     // the tractor, in the truck's frame (origin at the chassis box centre)
    rh::MeshRef trailer;  // in the trailer's frame (origin at its box centre)
    // Wheels, axle along x, centred on the hub; they turn and steer as the vehicle says.
    rh::MeshRef wheel, trailerWheel;
};

TruckMeshes buildTruckMeshes(const rh::content::TruckData& truck,
                             const rh::content::TruckLook& look);

// Where a wheel's centre sits below its suspension's top with the truck standing (the spring
// somewhat compressed), for placing fenders and for pictures of a truck at rest.
float wheelDrop(const rh::content::TruckData& truck);
