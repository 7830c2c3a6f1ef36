/*
 * Builds one alert at a time as scene objects in the alert group and turns a button press or a key
 * into a single "yes" or "no" for the callback. show() builds the alert at once or queues it;
 * build() wires the buttons to close(), and update() sends the keys to the same place. close()
 * removes the objects, answers, then builds the next alert in the queue. All of them go by root_,
 * which is what open() tests.
 */
#include "platform/services/alert_dialog.hpp"

#include "engine/scene/world.hpp"
#include "platform/services/services_layer.hpp"

namespace ui = services_ui;

namespace {

// A panel of the game's popups: the title, the message and a row of one or two buttons, sized
// to the width of a tall window there.
constexpr rh::Vec2 kPanelSize{760, 380}, kTallPanelSize{656, 440};
constexpr rh::Vec2 kButtonSize{280, ui::kButtonHeight};
// The button centres sit at -156 and 156. With buttons 280 wide that leaves a gap of 32 between
// them and a row of 592, which still fits the 656 of the tall panel.
constexpr float kButtonX = 156;

}  // namespace

void AlertDialog::show(const std::string& title, const std::string& msg, const std::string& yes,
                       const std::string& no) {
    Alert a{title, msg, yes, no};
    if (open()) {
        queue_.push_back(std::move(a));
        return;
    }
    build(a);
}

void AlertDialog::build(const Alert& a) {
    current_ = a;
    rh::SceneObject& root =
        ui::stretched(world_, "AlertDialog", ui::group(world_, ui::Group::Alert));
    root_ = rh::Ref<rh::SceneObject>(&root);
    auto& relay = root.add<ui::ButtonRelay>();
    // Any name other than "AlertYes" counts as "no".
    relay.onPress = [this](std::string_view name) { close(name == "AlertYes" ? "yes" : "no"); };
    ui::image(root, ui::kHeavyDimmer, {}, true);  // modal: nothing under it takes the pointer

    rh::SceneObject& panel = ui::box(world_, "Panel", root, {0, 0}, kPanelSize);
    ui::tall(panel, ui::kCentre, {0, 0}, kTallPanelSize);
    ui::image(panel, ui::kPanel, "panel");
    // Title at the top, buttons at the bottom, the message between them, each kMargin inside.
    rh::UiLabel& title =
        ui::label(world_, "Title", panel, {0, 0}, {0, 0}, a.title, ui::kHeadingSize);
    title.bold = true;
    rh::SceneObject& t = title.object();
    t.ui().anchorMin = {0, 1};
    t.ui().anchorMax = {1, 1};
    t.ui().pivot = {0.5f, 1};
    t.ui().anchoredPosition = {0, -ui::kMargin};
    t.ui().size = {-2 * ui::kMargin, 56};
    rh::UiLabel& message =
        ui::label(world_, "Message", panel, {0, 0}, {0, 0}, a.msg, ui::kBodySize, ui::kTextMuted);
    rh::SceneObject& m = message.object();
    m.ui().anchorMin = {0, 0};
    m.ui().anchorMax = {1, 1};
    m.ui().anchoredPosition = {0, 6};
    // The message gets the height left after two margins, the title's 56, the button row and two
    // gaps of 12.
    m.ui().size = {-2 * ui::kMargin - 16, -(2 * ui::kMargin + 56 + ui::kButtonHeight + 2 * 12)};

    rh::SceneObject& row = ui::node(world_, "Buttons", panel, ui::kBottom,
                                    {0, ui::kMargin + ui::kButtonHeight * 0.5f}, {0, 0});
    ui::oneTextSize(row);
    if (a.no.empty()) {
        ui::button(world_, "AlertYes", row, {0, 0}, kButtonSize, a.yes, relay, ui::kOrange);
    } else {
        ui::button(world_, "AlertNo", row, {-kButtonX, 0}, kButtonSize, a.no, relay, ui::kSlate);
        ui::button(world_, "AlertYes", row, {kButtonX, 0}, kButtonSize, a.yes, relay, ui::kOrange);
    }
}

void AlertDialog::update() {
    if (!open()) return;
    rh::Input& input = world_.input();
    // Back answers "no" even when the alert has just the positive button. If both keys come in one
    // frame, Back wins and Accept is not consumed.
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
    // Reset before the callback runs, so a show() made from inside it finds no open alert and
    // builds at once.
    root_.reset();
    if (answer_) answer_(answer);
    // open() is tested again because the callback may have shown an alert. With B queued and C
    // shown by the callback, C is on screen now and B waits until C closes.
    if (!open() && !queue_.empty()) {
        Alert next = std::move(queue_.front());
        queue_.pop_front();
        build(next);
    }
}
