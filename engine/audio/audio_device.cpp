/*
 * Bounds the volumes and loop rates callers pass in, so NullAudioDevice stores finite values even
 * for NaN.
 */
#include "engine/audio/audio_device.hpp"

namespace rh {

float clampVolume(float volume) {
    if (!(volume > 0.0f)) return 0.0f;  // also catches NaN
    return volume < 1.0f ? volume : 1.0f;
}

float clampLoopRate(float rate) {
    if (rate != rate) return 1.0f;  // NaN
    return rate < 0.25f ? 0.25f : (rate > 4.0f ? 4.0f : rate);
}

}  // namespace rh
