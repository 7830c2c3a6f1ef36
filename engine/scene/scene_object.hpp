// A named object of a scene: transform (local position, rotation, scale, parent and children),
// tag, layer, active flag, optional UI rectangle, and the components it owns. Objects are created
// and destroyed through the World.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/ui/ui_rect.hpp"

namespace rh {

class SceneObject {
  public:
    SceneObject(World& world, std::string name, std::uint64_t serial);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }
    World& world() const { return *world_; }
    const LifeToken& lifeToken() const { return life_; }
    std::uint64_t serial() const { return serial_; }
    bool destroyed() const { return destroyed_; }
    // "Parent/Child/Leaf" from the root.
    std::string path() const;

    // Activation. Activating an object creates any of its components not yet created.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    // Kept when the next scene replaces this one (root objects only; a child survives with it).
    void surviveSceneLoads();
    bool survivesSceneLoads() const;

    // Hierarchy. setParent keeps the world pose when keepWorldPose is true.
    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    void setParent(SceneObject* parent, bool keepWorldPose = false);
    SceneObject* child(std::string_view name) const;           // direct child by name
    SceneObject* findDescendant(std::string_view name) const;  // depth-first, self excluded
    int siblingIndex() const;
    void setSiblingIndex(int index);

    // Transform, local space.
    Vec3 localPosition() const;
    void setLocalPosition(Vec3 p);
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q);
    Vec3 localEuler() const { return localRotation_.toEuler(); }
    void setLocalEuler(Vec3 degrees) { setLocalRotation(Quat::fromEuler(degrees)); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);
    // Transform, world space.
    Vec3 worldPosition() const;
    void setWorldPosition(Vec3 p);
    Quat worldRotation() const;
    void setWorldRotation(Quat q);
    Vec3 worldEuler() const { return worldRotation().toEuler(); }
    void setWorldEuler(Vec3 degrees) { setWorldRotation(Quat::fromEuler(degrees)); }
    Vec3 worldScale() const;
    Vec3 forward() const { return worldRotation().rotate({0, 0, 1}); }
    // Right-handed with y up and +z forward: an object's right is its -x.
    Vec3 right() const { return worldRotation().rotate({-1, 0, 0}); }
    Vec3 up() const { return worldRotation().rotate({0, 1, 0}); }
    Vec3 toWorld(Vec3 localPoint) const;
    Vec3 toLocal(Vec3 worldPoint) const;
    // Increases whenever this object's or an ancestor's transform is set (physics teleports).
    std::uint64_t poseVersion() const;

    // UI rectangle; created on first use. An object with one lays out on the canvas.
    UiRect& ui();
    const UiRect* uiRect() const { return ui_.get(); }
    bool hasUi() const { return ui_ != nullptr; }

    // Components.
    template <class T, class... Args>
    T& add(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* getInChildren(bool includeInactive = false) const {
        if (auto* t = get<T>()) return t;
        for (auto* ch : children_)
            if (includeInactive || ch->activeSelf())
                if (auto* t = ch->getInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class World;
    void attach(std::unique_ptr<Component> c);
    void markPoseChanged();

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    std::uint64_t serial_;
    LifeToken life_;
    bool activeSelf_ = true;
    bool survive_ = false;
    bool destroyed_ = false;
    bool listedAsRoot_ = false;  // in the world's list of root objects
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    std::uint64_t poseVersion_ = 0;
    std::unique_ptr<UiRect> ui_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace rh
