/*
 * Simulates an output device by keeping clips and loops in vectors whose indexes are the ids it
 * returns. Entries are not removed, so an id stays valid and a stopped loop still reports its last
 * volume and rate. Starting sounds and changing loops go through find or playingLoop, which log
 * unknown ids, while the query methods return defaults quietly. A fade-out finishes only if update
 * keeps being called.
 */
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
    // The error_code overload keeps a file system error from throwing; it then counts as a missing
    // file, as does a directory.
    if (!std::filesystem::is_regular_file(file, ec)) {
        Log::error("audio: cannot load clip " + file.string() + " (no such file)");
        return kNoClip;
    }
    clips_.push_back({file.stem().string(), 0});
    return static_cast<ClipId>(clips_.size() - 1);
}

// kNoClip yields null without a log line. The result points into clips_, so it must not be held
// across a loadClip, which may move the entries.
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
    // Cancels a fade-out still running for the previous track; otherwise update would stop the new
    // one when it ran out.
    fadeOutLeft_ = 0.0f;
}

void NullAudioDevice::stopMusic(float fadeOutSeconds) {
    if (music_ == kNoClip) return;
    lastFadeOut_ = seconds(fadeOutSeconds);
    // A second call during a fade-out starts the time over with the new length.
    fadeOutLeft_ = lastFadeOut_;
    if (fadeOutLeft_ <= kTimeEpsilon) {
        fadeOutLeft_ = 0.0f;
        music_ = kNoClip;
    }
}

void NullAudioDevice::playOneShot(ClipId clip) {
    if (Clip* c = find(clip, "playOneShot")) ++c->oneShots;
}

LoopId NullAudioDevice::startLoop(ClipId clip) {
    if (!find(clip, "startLoop")) return kNoLoop;
    loops_.push_back({clip});
    return static_cast<LoopId>(loops_.size() - 1);
}

NullAudioDevice::Loop* NullAudioDevice::playingLoop(LoopId loop, const char* call) {
    if (loop == kNoLoop) return nullptr;
    if (loop < 0 || static_cast<std::size_t>(loop) >= loops_.size()) {
        Log::error(std::string("audio: ") + call + " with unknown loop " + std::to_string(loop));
        return nullptr;
    }
    Loop& l = loops_[static_cast<std::size_t>(loop)];
    return l.playing ? &l : nullptr;
}

void NullAudioDevice::setLoop(LoopId loop, float volume01, float rate) {
    if (Loop* l = playingLoop(loop, "setLoop")) {
        l->volume = clampVolume(volume01);
        l->rate = clampLoopRate(rate);
    }
}

void NullAudioDevice::stopLoop(LoopId loop) {
    if (Loop* l = playingLoop(loop, "stopLoop")) l->playing = false;
}

void NullAudioDevice::update(float dt) {
    if (fadeOutLeft_ <= 0.0f) return;
    // With 0.5 s left and frames of 0.2 s, 0.3 and then 0.1 remain, and the third frame stops the
    // music. A negative dt counts as 0, so it can't lengthen the fade.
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

const NullAudioDevice::Loop* NullAudioDevice::loopAt(LoopId loop) const {
    if (loop < 0 || static_cast<std::size_t>(loop) >= loops_.size()) return nullptr;
    return &loops_[static_cast<std::size_t>(loop)];
}

LoopId NullAudioDevice::findLoop(std::string_view clipName) const {
    // Runs from the newest loop to the oldest; i is tested before it is decremented, so index 0 is
    // visited and an empty list is skipped.
    for (std::size_t i = loops_.size(); i-- > 0;) {
        // this-> is needed because the parameter hides the method of the same name.
        if (loops_[i].playing && clipName == this->clipName(loops_[i].clip))
            return static_cast<LoopId>(i);
    }
    return kNoLoop;
}

bool NullAudioDevice::loopPlaying(LoopId loop) const {
    const Loop* l = loopAt(loop);
    return l && l->playing;
}

ClipId NullAudioDevice::loopClip(LoopId loop) const {
    const Loop* l = loopAt(loop);
    return l ? l->clip : kNoClip;
}

float NullAudioDevice::loopVolume(LoopId loop) const {
    const Loop* l = loopAt(loop);
    return l ? l->volume : 0.0f;
}

float NullAudioDevice::loopRate(LoopId loop) const {
    const Loop* l = loopAt(loop);
    return l ? l->rate : 1.0f;
}

float NullAudioDevice::loopLevel(LoopId loop) const {
    const Loop* l = loopAt(loop);
    // A volume of 0.5 under a master volume of 0.5 gives 0.25.
    return l && l->playing ? l->volume * masterVolume_ : 0.0f;
}

}  // namespace rh
