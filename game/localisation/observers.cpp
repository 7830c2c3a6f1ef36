/*
 * Components that show the current language on labels, text meshes, images and sprites. Each
 * registers with LanguageHandler while active and gets OnLanguageChanged with the text of its key;
 * the text observers write that value, and the picture observers use the current column to pick a
 * sprite instead. localize attaches such an observer to a label from code.
 */
#include "game/localisation/observers.hpp"

#include "engine/core/json.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/widgets.hpp"
#include "game/localisation/built_in_texts.hpp"
#include "game/localisation/language_handler.hpp"
#include "game/localisation/text_format.hpp"

namespace {

// The sprite of the current column, or null when the list has none for it.
const std::string* spriteForCurrentColumn(const std::vector<std::string>& sprites) {
    // The list runs parallel to the language columns: with two sprites and column 2 the result is
    // null, and the callers leave the old picture in place.
    const auto column = static_cast<std::size_t>(LanguageHandler::CurrentColumn());
    return column < sprites.size() ? &sprites[column] : nullptr;
}

std::string observerJson(const Observer& o, const char* shown, const std::string& value) {
    rh::JsonWriter j;
    j.field("key", o.key).field(shown, value);
    return j.str();
}

}  // namespace

void Observer::onActivate() {
    // Outside scene loading this calls OnLanguageChanged at once, so the key should be set before
    // activation or the text sent again afterwards, as localize does.
    LanguageHandler::AddObserver(*this);
}

void Observer::onDeactivate() {
    LanguageHandler::RemoveObserver(*this);
}

void UITextObserver::onCreate() {
    // A holder set beforehand is kept; otherwise the label on the same object is used.
    if (!textHolder) textHolder = object().get<rh::UiLabel>();
}

void UITextObserver::OnLanguageChanged(const std::string& value) {
    // Without args the text is shown as it stands, any "{0}" included. A key the language lacks
    // arrives as "", which then empties the label.
    if (rh::UiLabel* label = textHolder.get())
        label->text = args.empty() ? value : Localization::FormatText(value, args);
}

std::string UITextObserver::inspectJson() const {
    return observerJson(*this, "text", textHolder ? textHolder->text : std::string());
}

void TextObserver::onCreate() {
    if (!textHolder) textHolder = object().get<rh::TextMesh>();
}

void TextObserver::OnLanguageChanged(const std::string& value) {
    if (rh::TextMesh* mesh = textHolder.get()) mesh->text = value;
}

std::string TextObserver::inspectJson() const {
    return observerJson(*this, "text", textHolder ? textHolder->text : std::string());
}

void ImageObserver::onCreate() {
    if (!targetImg) targetImg = object().get<rh::UiImage>();
}

// The text is ignored, so a picture changes with the column even if its key has no text.
void ImageObserver::OnLanguageChanged(const std::string&) {
    rh::UiImage* image = targetImg.get();
    if (const std::string* sprite = spriteForCurrentColumn(sourceSprites); image && sprite)
        image->sprite = *sprite;
}

std::string ImageObserver::inspectJson() const {
    return observerJson(*this, "sprite", targetImg ? targetImg->sprite : std::string());
}

void SpriteeObserver::onCreate() {
    if (!targetImg) targetImg = object().get<rh::SpriteRenderer>();
}

void SpriteeObserver::OnLanguageChanged(const std::string&) {
    rh::SpriteRenderer* renderer = targetImg.get();
    if (const std::string* sprite = spriteForCurrentColumn(sourceSprites); renderer && sprite)
        renderer->sprite = *sprite;
}

std::string SpriteeObserver::inspectJson() const {
    return observerJson(*this, "sprite", targetImg ? targetImg->sprite : std::string());
}

UITextObserver& localize(rh::UiLabel& label, std::string key, std::vector<std::string> args) {
    // The label shows English until the handler sends its text, which during scene loading is not
    // before the loaded pass. This line must come before key and args are moved into the observer
    // below.
    label.text = Localization::FormatText(Localization::BuiltInEnglishText(key), args);
    auto& observer = label.object().add<UITextObserver>();
    observer.key = std::move(key);
    observer.textHolder = &label;
    observer.args = std::move(args);
    // On a live object the observer registered as it was added, before it knew its key.
    if (observer.isActive() && !LanguageHandler::isSceneLoading)
        observer.OnLanguageChanged(LanguageHandler::GetCurrentLanguageText(observer.key));
    return observer;
}
