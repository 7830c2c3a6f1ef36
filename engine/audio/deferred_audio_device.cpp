/*
 * Routes audio calls to a silent recording device first and to the attached device later, without
 * changing the ids callers hold. Such an id is an index into deviceClips_ or deviceLoops_, where
 * the device's own id is looked up. Both lists therefore need an entry for every id handed out
 * before the attach, even if the device fails to load or start that sound.
 */
#include "engine/audio/deferred_audio_device.hpp"

namespace rh {

void DeferredAudioDevice::attach(std::unique_ptr<AudioDevice> device) {
    // A null device leaves the pending one in charge; a device offered after the first is
    // destroyed on return.
    if (device_ || !device) return;
    device_ = std::move(device);
    // Files are loaded in pending id order, and a failed load stores kNoClip, so later clips keep
    // their index.
    for (const std::filesystem::path& file : pendingFiles_)
        deviceClips_.push_back(device_->loadClip(file));
    device_->setMasterVolume(pending_.masterVolume());
    device_->setMusicVolume(pending_.musicVolume());
    // Music that is fading out when the device arrives is as good as stopped.
    if (pending_.currentMusic() != kNoClip && !pending_.musicFadingOut())
        device_->playMusic(deviceClip(pending_.currentMusic()), pending_.lastFadeIn());
    // Stopped loops get a kNoLoop entry: with loop 0 stopped and loop 1 playing, id 1 must still
    // find its device loop at index 1.
    for (LoopId l = 0; l < pending_.loopCount(); ++l) {
        LoopId id = kNoLoop;
        if (pending_.loopPlaying(l)) {
            id = device_->startLoop(deviceClip(pending_.loopClip(l)));
            device_->setLoop(id, pending_.loopVolume(l), pending_.loopRate(l));
        }
        deviceLoops_.push_back(id);
    }
}

LoopId DeferredAudioDevice::deviceLoop(LoopId loop) const {
    if (loop < 0 || static_cast<std::size_t>(loop) >= deviceLoops_.size()) return loop;
    return deviceLoops_[static_cast<std::size_t>(loop)];
}

LoopId DeferredAudioDevice::startLoop(ClipId clip) {
    if (!device_) return pending_.startLoop(clip);
    LoopId id = device_->startLoop(deviceClip(clip));
    if (id == kNoLoop) return kNoLoop;
    deviceLoops_.push_back(id);
    return static_cast<LoopId>(deviceLoops_.size() - 1);
}

void DeferredAudioDevice::setLoop(LoopId loop, float volume01, float rate) {
    if (device_)
        device_->setLoop(deviceLoop(loop), volume01, rate);
    else
        pending_.setLoop(loop, volume01, rate);
}

void DeferredAudioDevice::stopLoop(LoopId loop) {
    if (device_)
        device_->stopLoop(deviceLoop(loop));
    else
        pending_.stopLoop(loop);
}

ClipId DeferredAudioDevice::deviceClip(ClipId clip) const {
    if (clip < 0 || static_cast<std::size_t>(clip) >= deviceClips_.size()) return clip;
    return deviceClips_[static_cast<std::size_t>(clip)];
}

ClipId DeferredAudioDevice::loadClip(const std::filesystem::path& file) {
    if (!device_) {
        ClipId id = pending_.loadClip(file);
        // Failed loads are left out because they use no pending id; a file's position here must
        // equal its clip id.
        if (id != kNoClip) pendingFiles_.push_back(file);
        return id;
    }
    ClipId id = device_->loadClip(file);
    if (id == kNoClip) return kNoClip;
    deviceClips_.push_back(id);
    return static_cast<ClipId>(deviceClips_.size() - 1);
}

void DeferredAudioDevice::playMusic(ClipId clip, float fadeInSeconds) {
    if (device_)
        device_->playMusic(deviceClip(clip), fadeInSeconds);
    else
        pending_.playMusic(clip, fadeInSeconds);
}

void DeferredAudioDevice::stopMusic(float fadeOutSeconds) {
    current().stopMusic(fadeOutSeconds);
}

void DeferredAudioDevice::playOneShot(ClipId clip) {
    if (device_)
        device_->playOneShot(deviceClip(clip));
    else
        pending_.playOneShot(clip);
}

}  // namespace rh
