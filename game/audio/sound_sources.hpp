// What the sounds handler can be asked to play. The numbers index the music clips and are part
// of the screens' vocabulary.
#pragma once

#include <cstdint>

enum class eBGSoundSource : std::int32_t {
    Menu = 0,
    GamePlay = 1,
    NOSound = 2,
};

enum class eEffectSoundSource : std::int32_t {
    noSound = 0,
    Button = 1,
    LevelFail = 2,
    LevelComplete = 3,
};
