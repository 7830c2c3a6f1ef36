// Toasts: short, non-blocking messages near the bottom of the screen. Each stays a few seconds
// and fades; several at once stack upwards, the newest at the bottom. They never take the
// pointer.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/ref.hpp"

namespace rh {
class SceneObject;
class World;
}  // namespace rh

class ToastStack {
  public:
    static constexpr float kShownSeconds = 2.5f;
    static constexpr float kFadeSeconds = 0.25f;
    static constexpr std::size_t kMaxShown = 4;

    explicit ToastStack(rh::World& world) : world_(world) {}

    void show(const std::string& text);
    void update(float dt);
    std::vector<std::string> texts() const;  // on screen, oldest first

  private:
    struct Toast {
        rh::Ref<rh::SceneObject> object;
        std::string text;
        float age = 0;
    };
    void layout();

    rh::World& world_;
    std::vector<Toast> toasts_;
};
