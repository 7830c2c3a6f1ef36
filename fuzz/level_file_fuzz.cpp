// Level files: any bytes are read into a level or refused with one error line, never a crash;
// the numbers of a level that is read are used as the game uses them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/gameplay/content/level_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto level = rh::content::parseLevelText(
        std::string_view(reinterpret_cast<const char*>(data), size), "level_01.xml", &error);
    if (!level) {
        if (error.empty() || error.find('\n') != std::string::npos) __builtin_trap();
        return 0;
    }
    (void)rh::content::truckStartPose(*level);
    for (std::size_t i = 0; i < level->legs.size(); ++i)
        (void)rh::content::legRoadLength(*level, static_cast<int>(i));
    (void)rh::content::roadLength(level->road, -5, 1 << 20);
    return 0;
}
