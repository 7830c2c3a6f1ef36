/*
 * Shows one full-screen advert at a time over the held game and queues the rest. open() builds the
 * widgets and stops the game, update() counts the time and decides when the advert is watched or
 * over, and refresh() brings the widgets in line with that state. Every way of closing passes
 * through end(), which removes the widgets, lets the game go on and reports whether the advert was
 * watched. The callbacks may call back into the overlay, so state is changed before they run and
 * checked again after.
 */
#include "platform/services/advert_overlay.hpp"

#include <algorithm>
#include <cmath>

#include "engine/app/url_opener.hpp"
#include "engine/core/json.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/world.hpp"
#include "platform/services/services_layer.hpp"

namespace ui = services_ui;

namespace {
constexpr const char* kReason = "advert";
constexpr float kWatchEndingPause = 0.5f;  // "Reward earned" stays this long before closing
constexpr rh::Colour kBlack{0.02f, 0.03f, 0.04f, 1};  // a full-screen advert hides the game
}  // namespace

// Opens at once only when nothing is shown or waiting, so requests keep their order. A queued one
// is opened by an update() that finds no advert showing.
void AdvertOverlay::enqueue(AdvertRequest request) {
    if (current_ || !queue_.empty())
        queue_.push_back(std::move(request));
    else
        open(std::move(request));
}

void AdvertOverlay::open(AdvertRequest request) {
    current_.emplace(std::move(request));
    const AdvertRequest& r = current_->request;
    rh::Log::info("advert: " + r.network + " network " + r.kind + " shown");
    // Both holds are released in end() under the same reason, so the two places must stay paired.
    world_.setGameTimeHold(kReason, true);
    world_.setPauseReason(kReason, true);

    rh::SceneObject& root = ui::stretched(world_, "Advert", ui::group(world_, ui::Group::Adverts));
    current_->root = rh::Ref<rh::SceneObject>(&root);
    auto& relay = root.add<ui::ButtonRelay>();
    // The handler captures this, so the overlay must outlive the root object.
    relay.onPress = [this](std::string_view name) { onButton(name); };
    ui::image(root, kBlack, {}, true);

    ui::label(world_, "Tag", root, {-520, 320}, {220, 40}, "Advert", 24, ui::kSubtle);
    rh::SceneObject& art = ui::box(world_, "Picture", root, {0, 50}, {768, 432});
    rh::UiImage& img = ui::image(art, {1, 1, 1, 1}, r.creative.sprite);
    img.picture = r.creative.picture;
    ui::label(world_, "Title", root, {-120, -230}, {760, 60}, r.creative.title, 44);
    ui::label(world_, "Note", root, {-120, -282}, {760, 40},
              r.rewarded ? "Watch to the end for your reward" : "One of our other games", 24,
              ui::kSubtle);
    if (!r.creative.packageId.empty())
        ui::button(world_, "AdInstall", root, {380, -250}, {240, 80}, "Get it", relay, ui::kAccent);
    ui::label(world_, "Countdown", root, {560, 315}, {120, 50}, "", 34);
    rh::SceneObject& band = ui::box(world_, "Reward", root, {0, 50}, {768, 120});
    ui::image(band, {0.05f, 0.06f, 0.08f, 0.85f});
    auto& reward = ui::stretched(world_, "Text", band).add<rh::UiLabel>();
    reward.text = "Reward earned";
    reward.fontSize = 60;
    reward.colour = ui::kAccent;
    // Hidden until refresh() finds that a rewarded advert has been watched.
    band.setActive(false);
    refresh();
}

// Can be called at any time and any number of times: it adds or changes only what does not match
// the state yet, and does nothing once the root is gone.
void AdvertOverlay::refresh() {
    rh::SceneObject* root = current_ ? current_->root.get() : nullptr;
    if (!root) return;
    const AdvertRequest& r = current_->request;
    const float left = std::max(0.f, r.duration - current_->elapsed);
    // Rounded up, so 4.2 seconds left reads 5, and the text empties at 0 rather than showing a
    // zero.
    if (auto* c = root->child("Countdown"))
        c->get<rh::UiLabel>()->text =
            left > 0 ? std::to_string(static_cast<int>(std::ceil(left))) : std::string();
    const bool earned = current_->watched && r.rewarded;
    if (rh::SceneObject* band = root->child("Reward"); band && band->activeSelf() != earned) {
        band->setActive(earned);
        if (auto* note = root->child("Note"))
            note->get<rh::UiLabel>()->text = "Thanks for watching";
    }
    if (closable() && !root->child("AdClose") && !root->child("AdSkip")) {
        auto* relay = root->get<ui::ButtonRelay>();
        // A video not watched to its end is skipped; an interstitial is simply closed.
        const bool skip = !current_->watched && r.kind != "interstitial";
        ui::button(world_, skip ? "AdSkip" : "AdClose", *root, {560, 315}, {150, 64},
                   skip ? "Skip" : "Close", *relay, ui::kQuiet);
        // The button takes the countdown's place at the same position.
        if (auto* c = root->child("Countdown")) c->setActive(false);
    }
    // Once watched, the skip button becomes the close button.
    if (current_->watched)
        if (rh::SceneObject* s = root->child("AdSkip")) {
            // The new name also keeps the check above from adding a second button.
            s->setName("AdClose");
            if (auto* label = s->child("Label")) label->get<rh::UiLabel>()->text = "Close";
        }
}

// A request taken from the queue is only opened in this call; its time starts with the next one.
void AdvertOverlay::update(float dt) {
    if (!current_) {
        if (queue_.empty()) return;
        AdvertRequest next = std::move(queue_.front());
        queue_.pop_front();
        open(std::move(next));
        return;
    }
    Shown& s = *current_;
    s.elapsed += dt;
    // The small margin absorbs rounding in the summed frame times. The flag is set before the
    // callback, which therefore runs once per advert.
    if (!s.watched && s.elapsed + 1e-6 >= s.request.duration) {
        s.watched = true;
        if (s.request.onWatched) s.request.onWatched();
        // The callback may have ended the advert, and s would then refer to a destroyed object.
        if (!current_) return;
    }
    refresh();

    rh::Input& input = world_.input();
    // Read first, then consumed even while the advert cannot be closed, so the presses do not also
    // act on the game underneath.
    const bool back = input.pressed(rh::Key::Back);
    const bool accept = input.pressed(rh::Key::Accept);
    input.consumePress(rh::Key::Back);
    input.consumePress(rh::Key::Accept);
    input.consumePress(rh::Key::Pause);
    if ((back || accept) && closable()) {
        end();
        return;
    }
    // With Watch, a 5-second advert closes by itself at 5.5 seconds; with Skip, as soon as closing
    // is allowed. Any other ending waits for a button or key.
    const AdvertEnding ending = s.request.ending;
    if ((ending == AdvertEnding::Watch && s.watched &&
         s.elapsed + 1e-6 >= s.request.duration + kWatchEndingPause) ||
        (ending == AdvertEnding::Skip && closable()))
        end();
}

void AdvertOverlay::end() {
    if (!current_) return;
    // The state is moved out and current_ cleared before anything is called, so a repeated end()
    // does nothing and onClosed can enqueue another advert. That one may open at once, which is
    // why the holds are released before the callback: released after it, they would undo the new
    // advert's own.
    Shown s = std::move(*current_);
    current_.reset();
    if (rh::SceneObject* root = s.root.get()) world_.destroy(*root);
    rh::Log::info("advert: " + s.request.network + " network " + s.request.kind +
                  (s.watched ? " watched" : " skipped"));
    world_.setGameTimeHold(kReason, false);
    world_.setPauseReason(kReason, false);  // the game resumes, then hears how it ended
    if (s.request.onClosed) s.request.onClosed(s.watched);
}

void AdvertOverlay::onButton(std::string_view name) {
    if (!current_) return;
    if (name == "AdInstall") {
        // Without an opener service the press has no effect; the advert stays up either way.
        if (auto* opener = world_.service<rh::UrlOpener>())
            opener->open("market://details?id=" + current_->request.creative.packageId);
        return;
    }
    if ((name == "AdClose" || name == "AdSkip") && closable()) end();
}

// Jumps to the end of the running time and lets update() do the rest, so onWatched fires as usual.
// The advert may stay open afterwards, depending on its ending.
bool AdvertOverlay::finish() {
    if (!current_) return false;
    current_->elapsed = std::max(current_->elapsed, current_->request.duration);
    update(0);
    return true;
}

// Unlike close(), this does not ask whether closing is allowed yet; onClosed still gets the true
// watched state.
bool AdvertOverlay::skip() {
    if (!current_) return false;
    end();
    return true;
}

bool AdvertOverlay::close() {
    if (!closable()) return false;
    end();
    return true;
}

// With no advert showing, only the first two fields are written.
std::string AdvertOverlay::json() const {
    rh::JsonWriter j;
    j.field("showing", showing()).field("waiting", static_cast<int>(queue_.size()));
    if (current_) {
        const AdvertRequest& r = current_->request;
        j.field("network", r.network)
            .field("kind", r.kind)
            .field("rewarded", r.rewarded)
            .field("title", r.creative.title)
            .field("elapsed", current_->elapsed)
            .field("duration", r.duration)
            .field("closable", closable())
            .field("watched", current_->watched);
    }
    return j.str();
}
