/*
 * Turns presses on three buttons into changes of the shared DisplaySettings and writes the current
 * choices to three labels. All label writing goes through showChoices, which compares the
 * settings' revision with the one last shown and so can be called every frame at little cost.
 * Setting the remembered revision to UINT64_MAX forces a rewrite, which activation and a language
 * change need because neither moves the revision.
 */
#include "game/frontend/display_settings_handler.hpp"

#include "engine/app/display_settings.hpp"
#include "engine/core/json.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/widgets.hpp"
#include "game/audio/sounds_handler.hpp"
#include "game/localisation/language_handler.hpp"

namespace {

using rh::QualityLevel;

// Auto first: the choice a new player has.
QualityLevel nextQuality(QualityLevel q) {
    // High leaves the switch and reaches the Auto return below, which closes the circle: four
    // presses from Low come back to Low.
    switch (q) {
        case QualityLevel::Auto:
            return QualityLevel::Low;
        case QualityLevel::Low:
            return QualityLevel::Medium;
        case QualityLevel::Medium:
            return QualityLevel::High;
        case QualityLevel::High:
            break;
    }
    return QualityLevel::Auto;
}

const char* qualityKey(QualityLevel q) {
    // Auto shares the return after the switch, so a value outside the enum would also read as
    // Auto.
    switch (q) {
        case QualityLevel::Low:
            return "QUALITY_LOW";
        case QualityLevel::Medium:
            return "QUALITY_MEDIUM";
        case QualityLevel::High:
            return "QUALITY_HIGH";
        case QualityLevel::Auto:
            break;
    }
    return "QUALITY_AUTO";
}

std::string onOffText(bool on) {
    return LanguageHandler::GetCurrentLanguageText(on ? "SETTING_ON" : "SETTING_OFF");
}

}  // namespace

void DisplaySettingsHandler::onButton(std::string_view name) {
    rh::DisplaySettings* d = world().service<rh::DisplaySettings>();
    if (!d) return;
    if (SoundsHandler* sounds = SoundsHandler::Instance())
        sounds->OnPlayEffect(eEffectSoundSource::Button);
    // A name that matches none of the three changes nothing, though the click sound has already
    // played.
    if (name == kQualityButton)
        d->setQuality(nextQuality(d->quality()));
    else if (name == kFullscreenButton)
        d->setFullscreen(!d->fullscreen());
    else if (name == kFrameTimesButton)
        d->setFrameTimes(!d->frameTimes());
    showChoices();
}

void DisplaySettingsHandler::onActivate() {
    languageChanged_ = LanguageHandler::LanguageChanged.subscribe([this] {
        // The words change but the settings do not, so without this reset showChoices would return
        // early and keep the old language.
        shownRevision_ = UINT64_MAX;
        showChoices();
    });
    shownRevision_ = UINT64_MAX;
    showChoices();
}

void DisplaySettingsHandler::onDeactivate() {
    // The subscribed function holds this component's pointer; the pairing with onActivate also
    // keeps a reactivated page from being subscribed twice.
    LanguageHandler::LanguageChanged.unsubscribe(languageChanged_);
}

void DisplaySettingsHandler::tick() {
    showChoices();  // a change from the console, F3 or F11 shows at once
}

void DisplaySettingsHandler::showChoices() {
    const rh::DisplaySettings* d = world().service<rh::DisplaySettings>();
    if (!d || d->revision() == shownRevision_) return;
    // Stored before the labels are written, so a label that is not set is passed over and not
    // tried again until the next revision.
    shownRevision_ = d->revision();
    if (txt_QualityValue)
        txt_QualityValue->text = LanguageHandler::GetCurrentLanguageText(qualityKey(d->quality()));
    if (txt_FullscreenValue) txt_FullscreenValue->text = onOffText(d->fullscreen());
    if (txt_FrameTimesValue) txt_FrameTimesValue->text = onOffText(d->frameTimes());
}

std::string DisplaySettingsHandler::inspectJson() const {
    auto text = [](const rh::Ref<rh::UiLabel>& l) { return l ? l->text : std::string(); };
    rh::JsonWriter j;
    j.field("txt_QualityValue", text(txt_QualityValue))
        .field("txt_FullscreenValue", text(txt_FullscreenValue))
        .field("txt_FrameTimesValue", text(txt_FrameTimesValue));
    return j.str();
}
