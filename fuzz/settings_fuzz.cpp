// Settings documents: any bytes are read or refused with an error, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/app/settings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rh::Settings settings;
    std::string error;
    settings.mergeXml(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz", &error);
    for (const auto& [key, value] : settings.values()) {
        (void)settings.getInt(key);
        (void)settings.getFloat(key);
        (void)settings.getBool(key);
    }
    return 0;
}
