/*
 * Passes a button's click to its handler under the name it sends, and describes images, labels and
 * buttons as JSON for inspection.
 */
#include "engine/ui/widgets.hpp"

#include "engine/core/json.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/scene_object.hpp"

namespace rh {

std::string UiImage::inspectJson() const {
    JsonWriter j;
    j.field("sprite", sprite).field("fillAmount", fillAmount).field("alpha", colour.a);
    return j.str();
}

std::string UiLabel::inspectJson() const {
    JsonWriter j;
    j.field("text", text).field("fontSize", fontSize);
    return j.str();
}

const std::string& UiButton::nameSent() const {
    return sendName.empty() ? object().name() : sendName;
}

// Does not test interactable itself; the pointer and the press by name both check
// uiButtonInteractable before calling.
void UiButton::click() {
    if (Component* h = handler.get())
        h->onButton(nameSent());
    else
        Log::warning("button '" + nameSent() + "' has no handler");
}

std::string UiButton::inspectJson() const {
    JsonWriter j;
    j.field("name", nameSent()).field("interactable", interactable);
    return j.str();
}

}  // namespace rh
