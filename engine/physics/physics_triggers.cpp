// Trigger volumes and the enter events of each step, read from the narrow phase's contact
// manifolds: bounding-box overlap alone reports bodies well before they reach a rotated volume.
#include <algorithm>
#include <string>

#include "engine/core/log.hpp"
#include "engine/physics/physics_internal.hpp"

namespace rh {

using namespace physics_detail;

namespace {

std::uint64_t pairKey(std::uint32_t high, std::uint32_t low) {
    return (std::uint64_t{high} << 32) | low;
}

// Sorts by key and folds the entries of one pair (a compound body has one manifold per child)
// into the first, keeping the deepest point and the largest impulse.
void mergePairs(std::vector<TouchingPair>& pairs) {
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const TouchingPair& a, const TouchingPair& b) { return a.key < b.key; });
    std::size_t out = 0;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (out > 0 && pairs[out - 1].key == pairs[i].key) {
            TouchingPair& kept = pairs[out - 1];
            if (pairs[i].depth > kept.depth) {
                kept.depth = pairs[i].depth;
                kept.point = pairs[i].point;
            }
            kept.impulse = std::max(kept.impulse, pairs[i].impulse);
        } else {
            pairs[out++] = pairs[i];
        }
    }
    pairs.resize(out);
}

// Replaces `keys` by the keys of `pairs` and calls onEnter for pairs that were not there.
template <typename OnEnter>
void updatePairs(std::vector<std::uint64_t>& keys, std::vector<std::uint64_t>& scratch,
                 const std::vector<TouchingPair>& pairs, OnEnter onEnter) {
    scratch.clear();
    for (const TouchingPair& p : pairs) {
        scratch.push_back(p.key);
        if (!std::binary_search(keys.begin(), keys.end(), p.key)) onEnter(p);
    }
    keys.swap(scratch);
}

}  // namespace

void PhysicsWorld::Impl::collectEvents() {
    triggerEnters.clear();
    collisionEnters.clear();
    scratchTriggers.clear();
    scratchBodies.clear();

    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        const ObjectTag* a = tagOf(m->getBody0());
        const ObjectTag* b = tagOf(m->getBody1());
        if (points == 0 || !a || !b) continue;

        if (a->kind != b->kind) {
            const ObjectTag* trig = a->kind == ObjectKind::Trigger ? a : b;
            const ObjectTag* body = trig == a ? b : a;
            const std::uint64_t key = pairKey(trig->id, body->id);
            bool inside = false;
            for (int p = 0; p < points && !inside; ++p)
                inside = m->getContactPoint(p).getDistance() < 0.f;
            // Once inside, a pair stays so while the narrow phase keeps any point (within the
            // contact breaking distance): a body grazing the surface does not flicker.
            if (!inside && !std::binary_search(triggerPairs.begin(), triggerPairs.end(), key))
                continue;
            scratchTriggers.push_back({key, trig, body});
            continue;
        }
        if (a->kind != ObjectKind::Body) continue;
        if (m->getBody0()->isStaticOrKinematicObject() &&
            m->getBody1()->isStaticOrKinematicObject())
            continue;

        TouchingPair pair;
        const bool aFirst = a->id < b->id;
        pair.first = aFirst ? a : b;
        pair.second = aFirst ? b : a;
        pair.key = pairKey(pair.first->id, pair.second->id);
        pair.depth = -BT_LARGE_FLOAT;
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            if (-pt.getDistance() > pair.depth) {
                pair.depth = -pt.getDistance();
                pair.point = pt.getPositionWorldOnB();
            }
            pair.impulse = std::max(pair.impulse, pt.getAppliedImpulse());
        }
        scratchBodies.push_back(pair);
    }

    mergePairs(scratchTriggers);
    mergePairs(scratchBodies);
    updatePairs(triggerPairs, scratchKeys, scratchTriggers, [this](const TouchingPair& p) {
        triggerEnters.push_back(
            {TriggerId{p.first->id}, BodyId{p.second->id}, p.first->userData, p.second->userData});
    });
    updatePairs(bodyPairs, scratchKeys, scratchBodies, [this](const TouchingPair& p) {
        collisionEnters.push_back({BodyId{p.first->id}, BodyId{p.second->id}, p.first->userData,
                                   p.second->userData, fromBt(p.point), p.impulse});
    });
}

TriggerId PhysicsWorld::createTrigger(const TriggerDesc& desc) {
    const PhysVec3& h = desc.halfExtents;
    if (!isValidPose(desc.pose) || !isFinite(h) || h.x <= 0.f || h.y <= 0.f || h.z <= 0.f) {
        Log::error("physics: createTrigger: needs a valid pose and positive half extents");
        return {};
    }
    auto rec = std::make_unique<TriggerRecord>();
    rec->tag = {ObjectKind::Trigger, impl_->nextTrigger, desc.userData};
    rec->shape = std::make_unique<btBoxShape>(toBt(h));
    rec->object = std::make_unique<btCollisionObject>();
    rec->object->setCollisionShape(rec->shape.get());
    rec->object->setWorldTransform(toBt(desc.pose));
    rec->object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                   btCollisionObject::CF_NO_CONTACT_RESPONSE);
    rec->object->setUserPointer(&rec->tag);
    // Volumes only move through setTriggerPose (which updates their bounds); asleep, the world
    // skips them when it refreshes bounds each step, which hundreds of volumes would cost.
    // Pairs with an awake body are still tested.
    rec->object->setActivationState(ISLAND_SLEEPING);
    impl_->world.addCollisionObject(rec->object.get(), kGroupTrigger, kMaskTrigger);

    const TriggerId id{impl_->nextTrigger++};
    impl_->triggers.emplace(id.value, std::move(rec));
    return id;
}

void PhysicsWorld::destroyTrigger(TriggerId id) {
    if (!impl_->trigger(id, "destroyTrigger")) return;
    auto it = impl_->triggers.find(id.value);
    impl_->world.removeCollisionObject(it->second->object.get());
    impl_->triggers.erase(it);
}

void PhysicsWorld::setTriggerPose(TriggerId id, const PhysPose& pose) {
    TriggerRecord* rec = impl_->trigger(id, "setTriggerPose");
    if (!rec) return;
    if (!isValidPose(pose)) {
        Log::error("physics: setTriggerPose: pose is not valid");
        return;
    }
    rec->object->setWorldTransform(toBt(pose));
    impl_->world.updateSingleAabb(rec->object.get());
}

const std::vector<TriggerEvent>& PhysicsWorld::triggerEnters() const {
    return impl_->triggerEnters;
}

const std::vector<CollisionEvent>& PhysicsWorld::collisionEnters() const {
    return impl_->collisionEnters;
}

}  // namespace rh
