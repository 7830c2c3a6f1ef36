#include "engine/audio/audio_device.hpp"

namespace rh {

float clampVolume(float volume) {
    if (!(volume > 0.0f)) return 0.0f;  // also catches NaN
    return volume < 1.0f ? volume : 1.0f;
}

}  // namespace rh
