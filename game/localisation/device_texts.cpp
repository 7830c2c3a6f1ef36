/*
 * Ties a label's table key to the input device, swapping the key in the label's observer and
 * rewriting its text on a switch of device.
 */
#include "game/localisation/device_texts.hpp"

#include "engine/input/device_prompt.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/widgets.hpp"
#include "game/localisation/built_in_texts.hpp"
#include "game/localisation/language_handler.hpp"
#include "game/localisation/observers.hpp"
#include "game/localisation/text_format.hpp"

rh::DevicePrompt& followDeviceKeys(rh::UiLabel& label, std::string controllerKey) {
    UITextObserver* observer = label.object().get<UITextObserver>();
    if (!observer) observer = &localize(label, controllerKey);
    // The callback holds references it can test, since the label or observer may be gone when the
    // device changes.
    rh::Ref<UITextObserver> ref(observer);
    rh::Ref<rh::UiLabel> text(&label);
    return rh::followDevice(
        label.object(), [ref, text, keyboardKey = observer->key,
                         controllerKey = std::move(controllerKey)](rh::InputDevice d) {
            UITextObserver* o = ref.get();
            rh::UiLabel* l = text.get();
            if (!o || !l) return;
            auto words = [](const std::string& key) {
                std::string w = LanguageHandler::GetCurrentLanguageText(key);
                return w.empty() ? std::string(Localization::BuiltInEnglishText(key)) : w;
            };
            // A hint without controller words keeps its own for both devices.
            const bool pad = d == rh::InputDevice::Controller && !words(controllerKey).empty();
            // The key goes into the observer as well as the words into the label, or the next
            // language change would bring back the other device's words.
            o->key = pad ? controllerKey : keyboardKey;
            l->text = Localization::FormatText(words(o->key), o->args);
        });
}
