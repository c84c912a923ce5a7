// A scene object: its place in the hierarchy, its pose and its components.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene.h"

namespace br::engine {

class World;
template <class Entry>
class OrderedList;
struct ObjectEntry;
struct ClassLists;
using ObjectList = OrderedList<ObjectEntry>;

// Where one of an object's components stands in the scene index's lists of its class.
struct IndexedComponent {
    ClassLists* lists = nullptr;
    std::int32_t position[2] = {-1, -1};  // in all of the class, in those on active objects
};

class SceneObject;
// The scene's root objects, in scene order. A deque: roots go from either end in constant time (a
// closing world removes the last first, a scene change the first first), in order.
using RootObjects = std::deque<std::unique_ptr<SceneObject>>;

class SceneObject final : public GameObject, public Transform {
public:
    SceneObject(World& world, std::string name, SceneObject* parent);
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    // GameObject
    const std::string& name() const override { return name_; }
    std::string path() const override;
    const std::string& tag() const override { return tag_; }
    int layer() const override { return layer_; }
    bool activeSelf() const override { return activeSelf_; }
    bool activeInHierarchy() const override { return activeInHierarchy_; }
    void SetActive(bool active) override;
    Transform& transform() override { return *this; }
    GameObject* parent() const override { return parent_; }
    int childCount() const override { return static_cast<int>(children_.size()); }
    GameObject* child(int index) const override;
    GameObject* find(std::string_view relativePath) const override;
    int componentCount() const override { return static_cast<int>(components_.size()); }
    Component* component(int index) const override;
    ObjectRef ref() const override { return ObjectRef(slot_); }
    IRuntime& runtime() const override;
    void keepAcrossSceneLoads() override;

    // Transform
    GameObject& gameObject() override { return *this; }
    Vec3 position() const override;
    void setPosition(Vec3 p) override;
    Quat rotation() const override;
    void setRotation(Quat q) override;
    Vec3 localPosition() const override { return localPosition_; }
    void setLocalPosition(Vec3 p) override;
    Quat localRotation() const override { return localRotation_; }
    std::uint64_t subtreePoseStamp() const override;
    // An object was added below this one or is about to be removed from below it.
    void subtreeChanged();
    void setLocalRotation(Quat q) override;
    Vec3 localScale() const override { return localScale_; }
    void setLocalScale(Vec3 s) override;
    void lookAt(Vec3 target) override;
    void rotateAround(Vec3 point, Vec3 axis, float degrees) override;

    // Runtime side.
    // The scale the object is drawn at: its own times every ancestor's, axis by axis (a rotated
    // parent's non-uniform scale is not turned into a shear).
    Vec3 worldScale() const;
    World& world() const { return world_; }
    SceneObject* parentObject() const { return parent_; }
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    void setTag(std::string tag);
    void setLayer(int layer);
    // Room for this many components, when a builder knows how many are coming: the lists grow by
    // doubling otherwise, and 10,000 coins of three components each kept a fourth place apiece.
    void reserveComponents(size_t count) {
        components_.reserve(count);
        indexed_.reserve(count);
    }
    void reserveChildren(size_t count) { children_.reserve(count); }
    // Sets the flag alone, without lifecycle steps; for building a scene before it is awakened.
    void setActiveFlag(bool active) { setActiveSelf(active); }
    SlotId slot() const { return slot_; }

private:
    friend class World;
    friend class SceneIndex;
    friend struct ObjectEntry;
    friend struct ComponentEntry;
    friend class PhysicsSceneView;
    // Every change of the flag goes through here, so that the cached state of the subtree and the
    // scene index follow it at once.
    void setActiveSelf(bool active);
    void refreshActiveInHierarchy();
    // The world pose (and scale) is kept from the last read and recomputed only after a local change
    // here or above. A dirty object's whole subtree is dirty, so marking stops at the first dirty child.
    void poseChanged();
    void refreshPose() const;
    // A local pose or scale of this object was set: its own stamp and its ancestors' subtree stamps.
    void stampPoseSet();

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool survives_ = false;
    bool removal_ = false;
    SceneObject* parent_;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_{1, 1, 1};
    mutable Vec3 worldPosition_;
    mutable Quat worldRotation_;
    mutable Vec3 worldScale_{1, 1, 1};
    mutable bool poseDirty_ = true;
    // Stamps for subtreePoseStamp(): the last pose set here, and the last change at or below here.
    std::uint64_t ownPoseStamp_ = 0;
    std::uint64_t subtreeStamp_ = 0;
    static std::uint64_t lastStamp_;
    SlotId slot_;
    // The scene index's bookkeeping (engine/scene_index.h).
    ObjectList* tagList_ = nullptr;
    std::int32_t tagPosition_ = -1;
    std::uint64_t sceneOrder_ = 0;
    std::vector<IndexedComponent> indexed_;  // one per component, in the same order
    // The physics step's journal of changes (engine/physics_scene_view.h): the round it was last put in.
    std::uint64_t physicsJournalled_ = 0;
};

}  // namespace br::engine
