/*
 * Builds one modal alert at a time out of scene objects and turns a button press or a key into a
 * single answer. show() builds at once or queues; close(), reached from the button relay and from
 * update(), tears the objects down, reports the answer and then opens the next alert waiting.
 * Whether one is open is read from root_ alone.
 */
#include "platform/services/alert_dialog.hpp"

#include "engine/scene/world.hpp"
#include "platform/services/services_layer.hpp"

namespace ui = services_ui;

void AlertDialog::show(const std::string& title, const std::string& msg, const std::string& yes,
                       const std::string& no) {
    Alert a{title, msg, yes, no};
    if (open()) {
        queue_.push_back(std::move(a));
        return;
    }
    build(a);
}

// Expects no alert to be open: current_ and root_ are overwritten without destroying the objects
// of an earlier one.
void AlertDialog::build(const Alert& a) {
    current_ = a;
    rh::SceneObject& root =
        ui::stretched(world_, "AlertDialog", ui::group(world_, ui::Group::Alert));
    root_ = rh::Ref<rh::SceneObject>(&root);
    auto& relay = root.add<ui::ButtonRelay>();
    relay.onPress = [this](std::string_view name) { close(name == "AlertYes" ? "yes" : "no"); };
    ui::image(root, ui::kDim, {}, true);  // modal: nothing under it takes the pointer

    const rh::Vec2 size{760, 380};
    rh::SceneObject& panel = ui::box(world_, "Panel", root, {0, 0}, size);
    ui::image(panel, ui::kPanel, "panel");
    ui::label(world_, "Title", panel, {0, 130}, {size.x - 60, 56}, a.title, 40);
    ui::label(world_, "Message", panel, {0, 30}, {size.x - 80, 120}, a.msg, 30, ui::kSubtle);
    const rh::Vec2 buttonSize{260, 76};
    if (a.no.empty()) {
        ui::button(world_, "AlertYes", panel, {0, -120}, buttonSize, a.yes, relay, ui::kAccent);
    } else {
        ui::button(world_, "AlertNo", panel, {-150, -120}, buttonSize, a.no, relay, ui::kQuiet);
        ui::button(world_, "AlertYes", panel, {150, -120}, buttonSize, a.yes, relay, ui::kAccent);
    }
}

void AlertDialog::update() {
    if (!open()) return;
    rh::Input& input = world_.input();
    // Back is tested first, so both keys in one frame answer "no". It does so for a one-button
    // alert too.
    if (input.pressed(rh::Key::Back)) {
        input.consumePress(rh::Key::Back);
        close("no");
    } else if (input.pressed(rh::Key::Accept)) {
        input.consumePress(rh::Key::Accept);
        close("yes");
    }
}

void AlertDialog::close(const std::string& answer) {
    if (rh::SceneObject* root = root_.get()) world_.destroy(*root);
    root_.reset();
    // root_ is already empty here, so a show() made inside the callback opens at once, ahead of
    // the queue; the open() test below then leaves the queue for a later close.
    if (answer_) answer_(answer);
    if (!open() && !queue_.empty()) {
        Alert next = std::move(queue_.front());
        queue_.pop_front();
        build(next);
    }
}
