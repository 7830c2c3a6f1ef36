// How each truck looks: cab style, proportions, details and colours, read from
// assets/trucks/truck_looks.xml (its comment lists the fields and ranges). The 3D model of the
// truck and trailer (truck_model.hpp) and the truck's picture on the truck page
// (tools/render_truck_pictures.cpp) are both drawn from it. Sizes that the handling decides
// (chassis, wheels, trailer box) come from trucks.xml; the look gives shares of them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/widgets.hpp"

namespace rh {
class World;
}

namespace rh::content {

enum class CabStyle { Flat, Nose };  // cab over the engine / engine in a nose ahead of the cab
enum class TrailerStyle { Box, Tanker, Logs, Container, Reefer };

struct TruckLook {
    int number = 0;
    CabStyle cab = CabStyle::Flat;
    float cabLength = 0.3f;   // share of the chassis length
    float noseLength = 0.2f;  // share of the chassis length (nose cabs)
    float cabHeight = 1.45f;  // roof above the ground, in chassis heights
    bool sleeper = false;     // a sleeping berth behind the cab
    bool fairing = false;     // an air deflector on the roof
    int stacks = 1;           // exhaust stacks behind the cab, 0..2
    Colour body{0.8f, 0.25f, 0.2f, 1};
    Colour trim{0.85f, 0.86f, 0.88f, 1};  // bumper, grille, stacks
    Colour frame{0.16f, 0.16f, 0.18f, 1};
    Colour rims{0.78f, 0.78f, 0.8f, 1};
    TrailerStyle trailer = TrailerStyle::Box;
    Colour trailerBody{0.9f, 0.9f, 0.86f, 1};
    Colour trailerTrim{0.8f, 0.25f, 0.2f, 1};  // stripe, tank bands, load
};

// Looks of trucks 1..count (index = number - 1). Null (and *error set to one line naming the
// file, the truck and the field) when the file is missing or bad.
std::optional<std::vector<TruckLook>> loadTruckLooks(const std::filesystem::path& file,
                                                     std::string* error);
// The look of truck `number` for a world, read once from its assets; a truck the file does not
// describe, or a bad file (reported once), gets a plain look in its paint colour.
TruckLook truckLook(World& world, int number, Colour paint);

}  // namespace rh::content
