#include "engine/audio/null_audio_device.hpp"

#include <system_error>

#include "engine/core/log.hpp"

namespace rh {
namespace {

// Due times allow 1 µs, like the rest of the runtime's timers.
constexpr float kTimeEpsilon = 1e-6f;

float seconds(float s) {
    return s > 0.0f ? s : 0.0f;
}  // negative and NaN mean "at once"

}  // namespace

ClipId NullAudioDevice::loadClip(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        Log::error("audio: cannot load clip " + file.string() + " (no such file)");
        return kNoClip;
    }
    clips_.push_back({file.stem().string(), 0});
    return static_cast<ClipId>(clips_.size() - 1);
}

NullAudioDevice::Clip* NullAudioDevice::find(ClipId clip, const char* call) {
    if (clip == kNoClip) return nullptr;
    if (clip < 0 || static_cast<std::size_t>(clip) >= clips_.size()) {
        Log::error(std::string("audio: ") + call + " with unknown clip " + std::to_string(clip));
        return nullptr;
    }
    return &clips_[static_cast<std::size_t>(clip)];
}

void NullAudioDevice::playMusic(ClipId clip, float fadeInSeconds) {
    if (!find(clip, "playMusic")) return;
    music_ = clip;
    ++musicStarts_;
    lastFadeIn_ = seconds(fadeInSeconds);
    fadeOutLeft_ = 0.0f;
}

void NullAudioDevice::stopMusic(float fadeOutSeconds) {
    if (music_ == kNoClip) return;
    lastFadeOut_ = seconds(fadeOutSeconds);
    fadeOutLeft_ = lastFadeOut_;
    if (fadeOutLeft_ <= kTimeEpsilon) {
        fadeOutLeft_ = 0.0f;
        music_ = kNoClip;
    }
}

void NullAudioDevice::playOneShot(ClipId clip) {
    if (Clip* c = find(clip, "playOneShot")) ++c->oneShots;
}

void NullAudioDevice::update(float dt) {
    if (fadeOutLeft_ <= 0.0f) return;
    fadeOutLeft_ -= seconds(dt);
    if (fadeOutLeft_ <= kTimeEpsilon) {
        fadeOutLeft_ = 0.0f;
        music_ = kNoClip;
    }
}

std::string NullAudioDevice::clipName(ClipId clip) const {
    if (clip < 0 || static_cast<std::size_t>(clip) >= clips_.size()) return {};
    return clips_[static_cast<std::size_t>(clip)].name;
}

ClipId NullAudioDevice::findClip(std::string_view name) const {
    for (std::size_t i = 0; i < clips_.size(); ++i) {
        if (clips_[i].name == name) return static_cast<ClipId>(i);
    }
    return kNoClip;
}

int NullAudioDevice::oneShotCount(ClipId clip) const {
    if (clip < 0 || static_cast<std::size_t>(clip) >= clips_.size()) return 0;
    return clips_[static_cast<std::size_t>(clip)].oneShots;
}

}  // namespace rh
