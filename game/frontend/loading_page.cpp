/*
 * Drives the loading screen and the scene load behind it. The first frame zeroes the display and
 * books the load request; the sequence that follows stores the running operation in _async. From
 * then on each tick turns that operation's progress into bar fill, percentage and dots. Until
 * _async is set, tick returns at once, so the whole display stands still during the opening delay.
 */
#include "game/frontend/loading_page.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_device.hpp"
#include "engine/core/json.hpp"
#include "game/localisation/language_handler.hpp"
#include "game/state/static_variables.hpp"

void LoadingPage::onCreate() {
    if (auto* audio = world().service<rh::AudioDevice>())
        audio->setMasterVolume(StaticVariables::iSoundStatus == 1 ? 1.f : 0.f);
}

void LoadingPage::onFirstFrame() {
    schedule(&LoadingPage::RequestToLoadNextScene, 2.0);
    if (auto* bar = _ProgressBarSlider.get()) bar->fillAmount = 0;
    if (auto* label = txt_Loading1.get()) label->text = "0 %";
}

void LoadingPage::RequestToLoadNextScene() {
    startSequence(ieRequestToLoadNextScene());
}

rh::Sequence LoadingPage::ieRequestToLoadNextScene() {
    // An empty name ends the sequence with _async still null: the page then stays at 0 %.
    if (StaticVariables::sSceneToBeLoaded.empty()) co_return;
    _async = world().loadSceneAsync(StaticVariables::sSceneToBeLoaded);
    // A named condition, not a temporary in the co_await expression (see sequence.hpp).
    auto loaded = [op = _async] { return op->done; };
    co_await rh::WaitUntil(loaded);
}

void LoadingPage::tick() {
    if (!_async) return;
    rh::UiImage* bar = _ProgressBarSlider.get();
    // The bar runs a tenth ahead of the load: progress 0.45 shows as 0.55, and anything from 0.9
    // up shows as full.
    float fill = std::clamp(_async->progress + 0.1f, 0.f, 1.f);
    if (bar) {
        bar->fillAmount = fill;
        fill = bar->fillAmount;  // the percentage is read back from the bar
    }
    // The small addend keeps float error from costing a percent: 28.99999 is floored to 29, not
    // 28.
    if (auto* label = txt_Loading1.get())
        label->text = std::to_string(static_cast<int>(std::floor(fill * 100 + 1e-4f))) + " %";
    SetLoadingText();
}

void LoadingPage::SetLoadingText() {
    timer += world().time().deltaTime;
    if (timer < 0.1f) return;
    timer = 0;
    // Four looks in turn: lengths 0, 1 and 2 give one, two and three dots; length 3 gives none and
    // sets the count back to 0.
    int step = length++;
    static constexpr const char* kDots[] = {".", "..", "...", ""};
    if (step >= 3) {
        step = 3;
        length = 0;
    }
    _str = LanguageHandler::GetCurrentLanguageText("LOADING") + kDots[step];
    if (auto* label = txt_Loading.get()) label->text = _str;
}

std::string LoadingPage::inspectJson() const {
    rh::JsonWriter j;
    j.field("loading", _async != nullptr)
        .field("progress", _async ? _async->progress : 0.f)
        .field("fillAmount", _ProgressBarSlider ? _ProgressBarSlider->fillAmount : 0.f)
        .field("percent", txt_Loading1 ? txt_Loading1->text : std::string())
        .field("_str", _str)
        .field("length", length);
    return j.str();
}
