// Collision shapes from collider descriptions, with the checks that keep bad data out of the
// physics library (which asserts or crashes on it).
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <cmath>
#include <string>

#include "engine/physics/physics_internal.hpp"

namespace rh::physics_detail {
namespace {

// Turns collider descriptions into Bullet shapes in two stages. validateColliders returns an empty
// string or the first problem found, and buildShapes then builds without checking anything again,
// so it relies on validated input. The resulting ShapeSet owns the shapes together with the
// samples and mesh arrays that Bullet reads through raw pointers, so it must live as long as root
// is in use. Both placement steps go through colliderShapeFrame, which keeps a height field's
// samples at their absolute heights.
std::string describe(std::size_t index, std::string_view problem) {
    return "collider " + std::to_string(index) + ": " + std::string(problem);
}

// The finite test is needed beside the comparisons: NaN <= 0 is false, so a NaN extent would
// otherwise pass.
std::string validateBox(const ColliderDesc& c) {
    const PhysVec3& h = c.halfExtents;
    if (!isFinite(h) || h.x <= 0.f || h.y <= 0.f || h.z <= 0.f)
        return "box half extents must be positive";
    return {};
}

std::string validateHeightField(const ColliderDesc& c) {
    if (c.samplesX < 2 || c.samplesZ < 2) return "height field needs at least 2x2 samples";
    // Widened before multiplying: 50000 x 50000 samples is 2,500,000,000, which would overflow an
    // int.
    const auto count = static_cast<std::size_t>(c.samplesX) * static_cast<std::size_t>(c.samplesZ);
    // A null pointer counts as 0 samples. The expected count is at least 4 here, so null is
    // rejected before the loop below dereferences it.
    const std::size_t samples = c.heights ? c.heights->size() : 0;
    if (samples != count) {
        return "height field has " + std::to_string(samples) + " samples, expected " +
               std::to_string(count);
    }
    if (!isFinite(c.spacingX) || !isFinite(c.spacingZ) || c.spacingX <= 0.f || c.spacingZ <= 0.f)
        return "height field spacing must be positive";
    // Equal limits are accepted and describe a flat field, where each sample must then equal that
    // height.
    if (!isFinite(c.minHeight) || !isFinite(c.maxHeight) || c.minHeight > c.maxHeight)
        return "height field height range is invalid";
    for (float h : *c.heights) {
        if (!isFinite(h) || h < c.minHeight || h > c.maxHeight)
            return "height field sample outside its height range";
    }
    return {};
}

std::string validateMesh(const ColliderDesc& c) {
    if (c.vertices.empty() || c.indices.empty() || c.indices.size() % 3 != 0)
        return "triangle mesh needs vertices and three indices per triangle";
    // buildOne narrows the vertex count to int for Bullet.
    if (c.vertices.size() > static_cast<std::size_t>(INT32_MAX))
        return "triangle mesh has too many vertices";
    for (const PhysVec3& v : c.vertices) {
        if (!isFinite(v)) return "triangle mesh has a non-finite vertex";
    }
    // With 3 vertices the valid indices are 0 to 2; Bullet would read past the vertex array for a
    // larger one.
    for (std::uint32_t i : c.indices) {
        if (i >= c.vertices.size()) return "triangle mesh index out of range";
    }
    return {};
}

// Stores the backing data in the set first, then returns a shape pointing into it. The caller must
// put the shape in set.owned, and gets null for a kind the switch doesn't know.
std::unique_ptr<btCollisionShape> buildOne(const ColliderDesc& c, ShapeSet& set) {
    switch (c.kind) {
        case ColliderKind::Box:
            return std::make_unique<btBoxShape>(toBt(c.halfExtents));
        case ColliderKind::HeightField: {
            // Copies the shared pointer, not the samples. The data address stays valid when
            // set.heights grows, because only the pointers move.
            const float* heights = set.heights.emplace_back(c.heights)->data();
            auto shape = std::make_unique<btHeightfieldTerrainShape>(
                c.samplesX, c.samplesZ, heights, c.minHeight, c.maxHeight, 1, false);
            // Bullet's grid has unit spacing, so x and z are scaled while heights keep scale 1.
            // Five samples at spacing 2 span 8 metres, from -4 to 4.
            shape->setLocalScaling(btVector3(c.spacingX, 1.f, c.spacingZ));
            shape->buildAccelerator();
            return shape;
        }
        case ColliderKind::TriangleMesh: {
            // Each Mesh is allocated separately, so its address survives growth of set.meshes.
            auto& mesh = *set.meshes.emplace_back(std::make_unique<ShapeSet::Mesh>());
            mesh.xyz.reserve(c.vertices.size() * 3);
            for (const PhysVec3& v : c.vertices) mesh.xyz.insert(mesh.xyz.end(), {v.x, v.y, v.z});
            mesh.indices = c.indices;
            btIndexedMesh part;
            part.m_numTriangles = static_cast<int>(mesh.indices.size() / 3);
            // Both base pointers are taken once the vectors are filled; appending to either later
            // could reallocate it and leave Bullet with a dangling pointer.
            part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh.indices.data());
            part.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
            part.m_numVertices = static_cast<int>(c.vertices.size());
            part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh.xyz.data());
            part.m_vertexStride = 3 * sizeof(float);
            part.m_indexType = PHY_INTEGER;
            part.m_vertexType = PHY_FLOAT;
            mesh.array = std::make_unique<btTriangleIndexVertexArray>();
            mesh.array->addIndexedMesh(part, PHY_INTEGER);
            // The flags ask for quantized bounds and for the tree to be built now. The shape
            // refers to mesh.array without owning it.
            return std::make_unique<btBvhTriangleMeshShape>(mesh.array.get(), true, true);
        }
    }
    return nullptr;
}

}  // namespace

bool isFinite(float v) {
    return std::isfinite(v);
}
bool isFinite(const PhysVec3& v) {
    return isFinite(v.x) && isFinite(v.y) && isFinite(v.z);
}

// The limit is on the squared length, so the length must exceed about 1e-6. A unit rotation isn't
// required: (0, 0, 0, 2) gives 4 and passes.
bool isValidPose(const PhysPose& p) {
    const PhysQuat& q = p.rotation;
    if (!isFinite(p.position) || !isFinite(q.x) || !isFinite(q.y) || !isFinite(q.z) ||
        !isFinite(q.w))
        return false;
    return q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w > 1e-12f;
}

std::string validateColliders(const std::vector<ColliderDesc>& colliders, bool movable) {
    if (colliders.empty()) return "a body needs at least one collider";
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        const ColliderDesc& c = colliders[i];
        if (!isValidPose(c.offset)) return describe(i, "offset is not a valid pose");
        std::string problem;
        switch (c.kind) {
            case ColliderKind::Box:
                problem = validateBox(c);
                break;
            case ColliderKind::HeightField:
                problem = validateHeightField(c);
                break;
            case ColliderKind::TriangleMesh:
                problem = validateMesh(c);
                break;
            default:
                problem = "unknown collider kind";
                break;
        }
        // Tested only when the kind's own check passed, so a malformed mesh on a movable body is
        // reported as malformed first.
        if (problem.empty() && movable && c.kind != ColliderKind::Box)
            problem = "height fields and triangle meshes need a body of mass 0";
        if (!problem.empty()) return describe(i, problem);
    }
    return {};
}

// For a range of 0 to 10 the shift is 5: Bullet puts the sample 10 at y = 5 of its shape, and this
// frame brings it back to 10.
btTransform colliderShapeFrame(const ColliderDesc& collider) {
    btTransform frame = toBt(collider.offset);
    // The library centres a height field's bounds on its origin; samples are absolute heights.
    if (collider.kind == ColliderKind::HeightField)
        frame = frame * translation({0, 0.5f * (collider.minHeight + collider.maxHeight), 0});
    return frame;
}

ShapeSet buildShapes(const std::vector<ColliderDesc>& colliders, const btTransform& simFrame) {
    ShapeSet set;
    const btTransform toSim = simFrame.inverse();
    // A lone collider whose frame is the simulated frame needs no compound around it.
    if (colliders.size() == 1 && colliderShapeFrame(colliders[0]) == simFrame) {
        set.root = set.owned.emplace_back(buildOne(colliders[0], set)).get();
        return set;
    }
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(colliders.size()));
    for (const ColliderDesc& c : colliders) {
        btCollisionShape* child = set.owned.emplace_back(buildOne(c, set)).get();
        // With the simulated frame at y = 1 and a collider at y = 3, the child sits at y = 2. The
        // compound keeps only a raw pointer; set.owned holds the child.
        compound->addChildShape(toSim * colliderShapeFrame(c), child);
    }
    set.root = set.owned.emplace_back(std::move(compound)).get();
    return set;
}

}  // namespace rh::physics_detail
