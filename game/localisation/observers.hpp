// Components that show a text or a picture of the current language. Each names a key of the
// language table; LanguageHandler sends it the key's text whenever the language changes or a
// scene has finished loading (see language_handler.hpp for when).
//
//   auto& obs = labelObject.add<UITextObserver>();
//   obs.key = "MENU_PLAY";  // the label on the same object, unless textHolder names another
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace rh {
class UiLabel;
class UiImage;
class TextMesh;
class SpriteRenderer;
}  // namespace rh

class Observer : public rh::Component {
  public:
    std::string key;
    virtual void OnLanguageChanged(const std::string& value) = 0;

    void onActivate() override;
    void onDeactivate() override;
};

// A UI label shows the text. `args` fill the text's numbered places ("Level {0}").
class UITextObserver : public Observer {
  public:
    RH_COMPONENT(UITextObserver)
    rh::Ref<rh::UiLabel> textHolder;  // the label on this object when empty
    std::vector<std::string> args;
    void OnLanguageChanged(const std::string& value) override;
    void onCreate() override;
    std::string inspectJson() const override;
};

// A 3D text mesh shows the text.
class TextObserver : public Observer {
  public:
    RH_COMPONENT(TextObserver)
    rh::Ref<rh::TextMesh> textHolder;  // the mesh on this object when empty
    void OnLanguageChanged(const std::string& value) override;
    void onCreate() override;
    std::string inspectJson() const override;
};

// A UI image shows the sprite of the current language's column; the text is not used. A
// column without a sprite leaves the image as it is.
class ImageObserver : public Observer {
  public:
    RH_COMPONENT(ImageObserver)
    rh::Ref<rh::UiImage> targetImg;  // the image on this object when empty
    std::vector<std::string> sourceSprites;
    void OnLanguageChanged(const std::string& value) override;
    void onCreate() override;
    std::string inspectJson() const override;
};

// The same for a sprite renderer in the 3D scene.
class SpriteeObserver : public Observer {
  public:
    RH_COMPONENT(SpriteeObserver)
    rh::Ref<rh::SpriteRenderer> targetImg;  // the renderer on this object when empty
    std::vector<std::string> sourceSprites;
    void OnLanguageChanged(const std::string& value) override;
    void onCreate() override;
    std::string inspectJson() const override;
};

// The form for scene builders: the label shows the key's built-in English text (its numbered
// places filled with `args`) and follows the current language from now on.
UITextObserver& localize(rh::UiLabel& label, std::string key, std::vector<std::string> args = {});
