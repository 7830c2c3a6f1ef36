// The loading spinner: a title, a message and a ring of dots going round, over a dim backdrop
// that takes the pointer and the back key until it is dismissed.
#pragma once

#include <string>

#include "engine/scene/ref.hpp"

namespace rh {
class SceneObject;
class World;
}  // namespace rh

class LoadingSpinner {
  public:
    static constexpr int kDots = 8;

    explicit LoadingSpinner(rh::World& world) : world_(world) {}

    void show(const std::string& title, const std::string& message);
    void dismiss();
    void update(float dt);
    bool open() const { return static_cast<bool>(root_); }
    std::string message() const { return open() ? message_ : std::string(); }

  private:
    rh::World& world_;
    rh::Ref<rh::SceneObject> root_;
    std::string message_;
    float phase_ = 0;
};
