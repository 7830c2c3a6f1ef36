/*
 * Keeps the tree of scene objects: parent links, active state and poses. Only local poses are
 * stored; world poses are worked out on each call by walking up the parents. A UI object's x and y
 * come from its rect instead. The world is told when an object's effective active state changes,
 * when it gets a new parent and when a component is attached.
 */
#include "engine/scene/scene_object.hpp"

#include <algorithm>

#include "engine/scene/world.hpp"
#include "engine/ui/ui_layout.hpp"

namespace rh {

SceneObject::SceneObject(World& world, std::string name, std::uint64_t serial)
    : world_(&world), name_(std::move(name)), serial_(serial), life_(makeLifeToken()) {}

SceneObject::~SceneObject() = default;

std::string SceneObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

bool SceneObject::activeInHierarchy() const {
    // One inactive or destroyed ancestor is enough to make the whole branch below it inactive.
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_ || o->destroyed_) return false;
    return true;
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    // Under an inactive parent the effective state stays the same, so only the flag is stored and
    // the world hears nothing.
    bool parentActive = !parent_ || parent_->activeInHierarchy();
    activeSelf_ = active;
    if (!parentActive || destroyed_) return;
    if (active)
        world_->onObjectActivated(*this);
    else
        world_->onObjectDeactivated(*this);
}

void SceneObject::surviveSceneLoads() {
    // The flag sits on the root, so a whole tree survives together, and an object moved to another
    // tree follows that root's flag.
    SceneObject* root = this;
    while (root->parent_) root = root->parent_;
    root->survive_ = true;
}

bool SceneObject::survivesSceneLoads() const {
    const SceneObject* root = this;
    while (root->parent_) root = root->parent_;
    return root->survive_;
}

void SceneObject::setParent(SceneObject* parent, bool keepWorldPose) {
    if (parent == parent_ || parent == this) return;
    // Walks up the parents elsewhere end only at a null parent, so a loop would never finish.
    for (SceneObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Read before relinking, since afterwards the same calls would go through the new parent. The
    // scale is not kept.
    Vec3 wp = worldPosition();
    Quat wr = worldRotation();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    world_->onParentChanged(*this);
    if (keepWorldPose) {
        setWorldPosition(wp);
        setWorldRotation(wr);
    }
    // Needed when the world pose is not kept, as no setter has then counted the change.
    markPoseChanged();
}

SceneObject* SceneObject::child(std::string_view name) const {
    for (SceneObject* c : children_)
        if (!c->destroyed_ && c->name_ == name) return c;
    return nullptr;
}

SceneObject* SceneObject::findDescendant(std::string_view name) const {
    for (SceneObject* c : children_) {
        if (c->destroyed_) continue;
        if (c->name_ == name) return c;
        // Depth first: a child's whole branch is searched before its next sibling, and a destroyed
        // child's branch is skipped.
        if (SceneObject* d = c->findDescendant(name)) return d;
    }
    return nullptr;
}

int SceneObject::siblingIndex() const {
    // A root answers 0, just like a first child. Destroyed children still in the list count,
    // unlike in child().
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void SceneObject::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    std::erase(sib, this);
    // The index counts places after removal: in A, B, C, moving A to 1 gives B, A, C, and 9 is
    // clamped to 2, the end.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

Vec3 SceneObject::localPosition() const {
    if (ui_) {
        // With the anchor reference at x = 100 and an anchored x of 20, the local x is 120;
        // setLocalPosition reverses this. z still comes from localPosition_.
        Vec2 a = uiAnchorReference(*this);
        return {a.x + ui_->anchoredPosition.x, a.y + ui_->anchoredPosition.y, localPosition_.z};
    }
    return localPosition_;
}

void SceneObject::setLocalPosition(Vec3 p) {
    if (ui_) {
        Vec2 a = uiAnchorReference(*this);
        ui_->anchoredPosition = {p.x - a.x, p.y - a.y};
    }
    localPosition_ = p;
    markPoseChanged();
}

void SceneObject::setLocalRotation(Quat q) {
    localRotation_ = q.normalized();
    markPoseChanged();
}

void SceneObject::setLocalScale(Vec3 s) {
    localScale_ = s;
    markPoseChanged();
}

Vec3 SceneObject::worldPosition() const {
    return parent_ ? parent_->toWorld(localPosition()) : localPosition();
}

void SceneObject::setWorldPosition(Vec3 p) {
    setLocalPosition(parent_ ? parent_->toLocal(p) : p);
}

Quat SceneObject::worldRotation() const {
    return parent_ ? parent_->worldRotation() * localRotation_ : localRotation_;
}

void SceneObject::setWorldRotation(Quat q) {
    // The conjugate is the inverse only for unit quaternions, which setLocalRotation keeps by
    // normalizing.
    setLocalRotation(parent_ ? parent_->worldRotation().conjugate() * q : q);
}

Vec3 SceneObject::worldScale() const {
    return parent_ ? mul(parent_->worldScale(), localScale_) : localScale_;
}

Vec3 SceneObject::toWorld(Vec3 p) const {
    // Scale, then rotate, then move, one level at a time up to the root.
    Vec3 v = localRotation_.rotate(mul(p, localScale_)) + localPosition();
    return parent_ ? parent_->toWorld(v) : v;
}

Vec3 SceneObject::toLocal(Vec3 p) const {
    // Undoes toWorld in reverse order: the ancestors first, then this object's offset, rotation
    // and scale.
    Vec3 v = parent_ ? parent_->toLocal(p) : p;
    v = localRotation_.conjugate().rotate(v - localPosition());
    // An axis scaled to nearly zero is divided by 1e-12 instead, which avoids dividing by zero.
    auto safe = [](float s) { return std::fabs(s) > 1e-12f ? s : 1e-12f; };
    return {v.x / safe(localScale_.x), v.y / safe(localScale_.y), v.z / safe(localScale_.z)};
}

std::uint64_t SceneObject::poseVersion() const {
    std::uint64_t v = 0;
    // Summing the chain makes an ancestor's change show here too: counts 2 and 5 give 7, and 8
    // once the parent moves.
    for (const SceneObject* o = this; o; o = o->parent_) v += o->poseVersion_;
    return v;
}

void SceneObject::markPoseChanged() {
    ++poseVersion_;
}

UiRect& SceneObject::ui() {
    // The first call creates the rect, and from then on the object's position follows its anchor.
    if (!ui_) ui_ = std::make_unique<UiRect>();
    return *ui_;
}

void SceneObject::attach(std::unique_ptr<Component> c) {
    // Set before the world is told, because the component finds its world through its object.
    c->object_ = this;
    // Taken before the move, which leaves `c` null; the component itself stays where it is in
    // memory.
    Component& ref = *c;
    components_.push_back(std::move(c));
    world_->onComponentAttached(ref);
}

}  // namespace rh
