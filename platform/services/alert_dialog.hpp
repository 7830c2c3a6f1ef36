// The modal alert: title, message, a positive and (unless its text is empty) a negative button,
// over a dim backdrop that takes the pointer. Keys: Escape / gamepad B answers "no" and is
// consumed, so the back key does not also reach the game under the alert; Enter / gamepad A with
// no button focused answers with the positive button; Tab, Up and Down move the focus between the
// two buttons as on every page. Alerts asked for while one is open wait their turn.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "engine/scene/ref.hpp"

namespace rh {
class SceneObject;
class World;
}  // namespace rh

class AlertDialog {
  public:
    // `answer` receives "yes" or "no".
    AlertDialog(rh::World& world, std::function<void(const std::string&)> answer)
        : world_(world), answer_(std::move(answer)) {}

    void show(const std::string& title, const std::string& msg, const std::string& yes,
              const std::string& no);
    void update();  // takes the frame's back and accept keys while open
    bool open() const { return static_cast<bool>(root_); }
    std::string title() const { return open() ? current_.title : std::string(); }
    std::string message() const { return open() ? current_.msg : std::string(); }
    std::size_t waiting() const { return queue_.size(); }

  private:
    struct Alert {
        std::string title, msg, yes, no;
    };
    void build(const Alert& a);
    void close(const std::string& answer);

    rh::World& world_;
    std::function<void(const std::string&)> answer_;
    rh::Ref<rh::SceneObject> root_;
    Alert current_;
    std::deque<Alert> queue_;
};
