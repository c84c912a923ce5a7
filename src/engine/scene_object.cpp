/*
 * Keeps a tree of scene objects whose world poses are computed on demand from local ones. A pose
 * setter stores the local value, raises change stamps up the ancestors, marks the subtree dirty
 * downwards and tells the world's physics side; the next read of a world value recomputes it,
 * parents first. World-space setters convert into the parent's frame and end in the local setters,
 * so they follow the same path. Active state is cached per object and pushed down the tree, and
 * the scene index is told of creation, destruction, tag and activity changes.
 */
#include "engine/scene_object.h"

#include <algorithm>
#include <cmath>

#include "engine/angles.h"
#include "engine/handle_table.h"
#include "engine/world.h"

namespace br::engine {

namespace {

Vec3 times(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

}  // namespace

// One counter serves all objects, so stamps taken on different objects can be compared by size.
std::uint64_t SceneObject::lastStamp_ = 0;

SceneObject::SceneObject(World& world, std::string name, SceneObject* parent)
    : world_(world),
      name_(std::move(name)),
      activeInHierarchy_(!parent || parent->activeInHierarchy_),
      parent_(parent) {
    ownPoseStamp_ = subtreeStamp_ = ++lastStamp_;
    if (parent) parent->subtreeChanged();
    slot_ = HandleTable::global().addObject(this);
    world_.sceneIndex().objectCreated(*this);
}

SceneObject::~SceneObject() {
    // Runs while the slot, components and children still exist, since members are destroyed only
    // after this body.
    world_.sceneIndex().objectDestroyed(*this);
    // Handles to the components go with the object; children release their own as they go.
    for (const auto& c : components_) HandleTable::global().release(c->slot());
    HandleTable::global().release(slot_);
}

std::string SceneObject::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

void SceneObject::SetActive(bool active) { world_.setObjectActive(*this, active); }

void SceneObject::setActiveSelf(bool active) {
    activeSelf_ = active;
    refreshActiveInHierarchy();
}

void SceneObject::refreshActiveInHierarchy() {
    // A child of an inactive parent stays inactive here whatever its own flag says, and regains
    // its state when the parent does.
    const bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    if (now == activeInHierarchy_) return;  // then no child changes either
    activeInHierarchy_ = now;
    world_.sceneIndex().activityChanged(*this);
    for (const auto& c : children_) c->refreshActiveInHierarchy();
}

void SceneObject::setLayer(int layer) {
    layer_ = layer;
    world_.physicsChanged(*this);
}

void SceneObject::setTag(std::string tag) {
    tag_ = std::move(tag);
    world_.sceneIndex().tagChanged(*this);
}

GameObject* SceneObject::child(int index) const {
    return index >= 0 && index < childCount() ? children_[static_cast<size_t>(index)].get() : nullptr;
}

// Walks one name per round: "a/b" looks for "a" here, then "b" below it. The first match in child
// order is taken without backtracking, so a later sibling also named "a" is not tried. An empty
// path gives this object itself.
GameObject* SceneObject::find(std::string_view relativePath) const {
    const SceneObject* at = this;
    while (!relativePath.empty()) {
        const size_t slash = relativePath.find('/');
        const std::string_view part = relativePath.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const auto& c : at->children_)
            if (c->name_ == part && !c->removal_) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        at = next;
        // Without a slash left, substr above took the whole rest, and the empty view ends the
        // loop.
        relativePath = slash == std::string_view::npos ? std::string_view{} : relativePath.substr(slash + 1);
    }
    return const_cast<SceneObject*>(at);
}

Component* SceneObject::component(int index) const {
    return index >= 0 && index < componentCount() ? components_[static_cast<size_t>(index)].get() : nullptr;
}

IRuntime& SceneObject::runtime() const { return world_; }

void SceneObject::keepAcrossSceneLoads() {
    SceneObject* root = this;
    while (root->parent_) root = root->parent_;
    root->survives_ = true;
}

void SceneObject::poseChanged() {
    if (poseDirty_) return;
    poseDirty_ = true;
    for (const auto& c : children_) c->poseChanged();
}

void SceneObject::stampPoseSet() {
    ownPoseStamp_ = ++lastStamp_;
    for (SceneObject* o = this; o; o = o->parent_) o->subtreeStamp_ = lastStamp_;
}

void SceneObject::subtreeChanged() {
    ++lastStamp_;
    for (SceneObject* o = this; o; o = o->parent_) o->subtreeStamp_ = lastStamp_;
}

// Stamps only grow, so a set anywhere that moves the subtree raises the largest of them.
std::uint64_t SceneObject::subtreePoseStamp() const {
    std::uint64_t stamp = subtreeStamp_;
    // Ancestors count by their own pose stamp, not their subtree stamp, which a change in an
    // unrelated sibling branch would raise too.
    for (const SceneObject* o = parent_; o; o = o->parent_) stamp = std::max(stamp, o->ownPoseStamp_);
    return stamp;
}

void SceneObject::refreshPose() const {
    if (!poseDirty_) return;
    if (!parent_) {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    } else {
        // The parent must be clean before this object is marked clean. A clean child under a dirty
        // parent would be missed by poseChanged, which stops at the dirty parent, and would keep a
        // stale pose.
        parent_->refreshPose();
        // The offset lies in the parent's frame, which every scale above it has stretched.
        const Vec3 s = parent_->worldScale_;
        worldPosition_ = parent_->worldPosition_ + parent_->worldRotation_.rotate(times(localPosition_, s));
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        worldScale_ = times(s, localScale_);
    }
    poseDirty_ = false;
}

Vec3 SceneObject::position() const {
    refreshPose();
    return worldPosition_;
}

void SceneObject::setPosition(Vec3 p) {
    if (!parent_) {
        setLocalPosition(p);
        return;
    }
    // Undoes refreshPose in reverse order: offset, rotation, then scale. With an unrotated parent
    // at x = 10 and scale 2, a world x of 14 gives a local x of (14 - 10) / 2 = 2.
    const Vec3 local = parent_->rotation().conjugate().rotate(p - parent_->position());
    const Vec3 s = parent_->worldScale();
    // An axis the parent scales to zero has no inverse, so its local coordinate becomes 0 instead
    // of a division by zero.
    setLocalPosition({s.x != 0 ? local.x / s.x : 0, s.y != 0 ? local.y / s.y : 0, s.z != 0 ? local.z / s.z : 0});
}

Vec3 SceneObject::worldScale() const {
    refreshPose();
    return worldScale_;
}

Quat SceneObject::rotation() const {
    refreshPose();
    return worldRotation_;
}

// The world rotation is parent times local, so the parent's inverse goes on the left; the
// conjugate is that inverse for unit quaternions.
void SceneObject::setRotation(Quat q) { setLocalRotation(parent_ ? parent_->rotation().conjugate() * q : q); }

void SceneObject::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    stampPoseSet();
    poseChanged();
    world_.physicsChanged(*this);
}

void SceneObject::setLocalRotation(Quat q) {
    localRotation_ = q;
    stampPoseSet();
    poseChanged();
    world_.physicsChanged(*this);
}

void SceneObject::setLocalScale(Vec3 s) {
    localScale_ = s;  // moves the children, not this object
    stampPoseSet();
    poseChanged();
    world_.physicsChanged(*this);
}

void SceneObject::lookAt(Vec3 target) {
    const Vec3 d = target - position();
    const float len = d.length();
    // A target at this very place gives no direction, so the rotation stays as it is.
    if (len < 1e-6f) return;
    const Vec3 f = d * (1.0f / len);
    // Yaw about +Y, then pitch about the local X axis.
    const float yaw = std::atan2(f.x, f.z);
    // Rounding can push f.y just past 1, where asin gives NaN. The sign is negative because a
    // positive turn about X tips +Z downwards: a target straight above gives -90 degrees.
    const float pitch = -std::asin(std::fmax(-1.0f, std::fmin(1.0f, f.y)));
    const Quat qy{0, std::sin(yaw / 2), 0, std::cos(yaw / 2)};
    const Quat qx{std::sin(pitch / 2), 0, 0, std::cos(pitch / 2)};
    setRotation(qy * qx);
}

void SceneObject::rotateAround(Vec3 point, Vec3 axis, float degrees) {
    const float len = axis.length();
    if (len < 1e-6f) return;
    const Vec3 a = axis * (1.0f / len);
    const Quat q = angleAxisDegrees(degrees, a);
    // Turns the offset from the point, then the orientation by the same q: half a turn about +Y
    // through the origin takes (3, 0, 0) to (-3, 0, 0).
    setPosition(point + q.rotate(position() - point));
    setRotation(q * rotation());
}

}  // namespace br::engine
