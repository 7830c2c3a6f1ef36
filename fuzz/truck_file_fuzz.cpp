// The truck file: any bytes are read into the trucks or refused with one error line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/gameplay/content/truck_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto trucks = rh::content::parseTrucksText(
        std::string_view(reinterpret_cast<const char*>(data), size), "trucks.xml", &error);
    if (!trucks) {
        if (error.empty() || error.find('\n') != std::string::npos) __builtin_trap();
        return 0;
    }
    for (const auto& t : *trucks) (void)rh::content::truckRideHeight(t);
    return 0;
}
