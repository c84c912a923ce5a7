// The lists the runtime keeps so that nothing walks the object tree to find things: objects active
// in the hierarchy by tag, and components by class, all of them and those on active objects.
// SceneObject and World keep them up to date as objects are built, activate, deactivate, change
// tag and go; readers get them in scene order (parents before children, siblings in order,
// components in order on their object).
//
// A walk over a list tolerates changes made during it: a member that leaves is skipped, one that
// joins waits for the next walk. A list is put back in order when it is next asked for with no walk
// of it open, so a walk begun inside another walk of the same list may see the members that joined
// since in the order they joined.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/index_range.h"
#include "engine/ordered_list.h"
#include "engine/scene_object.h"

namespace br::engine {

// The components of one class: all of them, and those whose object is active in the hierarchy.
struct ClassLists {
    ComponentList lists[2];
    // Any member, to ask what the class is.
    Component* sample() const;
};

class SceneIndex {
public:
    explicit SceneIndex(const RootObjects& roots) : roots_(roots) {}
    SceneIndex(const SceneIndex&) = delete;
    SceneIndex& operator=(const SceneIndex&) = delete;

    // Objects active in the hierarchy with this tag.
    ObjectRange objectsWithTag(std::string_view tag);
    // Components that `isClass` takes, from every object or from objects active in the hierarchy;
    // `enabledOnly` keeps those enabled as well. `isClass` must answer by class alone: it is asked
    // once per class.
    ComponentRange<Component> components(bool (*isClass)(Component*), std::uint8_t list, bool enabledOnly) {
        return {listsOf(isClass, list), enabledOnly};
    }
    template <class T>
    ComponentRange<T> componentsOf(std::uint8_t list, bool enabledOnly) {
        return {listsOf(&isA<T>, list), enabledOnly};
    }
    // Whether `a` comes before `b` in scene order.
    bool precedes(const SceneObject& a, const SceneObject& b);
    // While held, lists keep the holes their leaving members make; on release every list with holes
    // is compacted once, where a whole scene's removal would compact it at every halving and leave
    // a list of the old scene's holes and the new scene's members for the next removal in play to
    // compact.
    void holdCompaction() { compactionHeld_ = true; }
    void releaseCompaction();

private:
    friend class SceneObject;
    friend class World;

    template <class T>
    static bool isA(Component* c) {
        return dynamic_cast<T*>(c) != nullptr;
    }

    // Kept up to date by SceneObject and World.
    void objectCreated(SceneObject& o);
    void objectDestroyed(SceneObject& o);
    void tagChanged(SceneObject& o);
    // After o.activeInHierarchy_ changed.
    void activityChanged(SceneObject& o);
    // After a component was added at the end of o's components.
    void componentAttached(SceneObject& o);

    // The lists of every class `isClass` takes, ready to walk.
    IndexLists<ComponentEntry> listsOf(bool (*isClass)(Component*), std::uint8_t list);
    void listByTag(SceneObject& o);
    void unlistByTag(SceneObject& o);
    ObjectList& tagList(const std::string& tag);
    ClassLists& classLists(const Component& c);
    const std::vector<ClassLists*>& classesTaken(bool (*isClass)(Component*));
    // Numbers every object in scene order, when objects were created since the last numbering.
    void renumber();
    template <class Entry>
    void prepare(OrderedList<Entry>& list);

    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct Taken {
        std::vector<ClassLists*> yes;
        std::vector<ClassLists*> unknown;  // empty when last asked: no member to ask
        size_t classesSeen = 0;
        std::uint64_t askedAtAttach = ~std::uint64_t{0};  // attached_ when `unknown` was last asked
    };

    const RootObjects& roots_;
    bool keysFresh_ = true;
    bool compactionHeld_ = false;
    std::uint64_t epoch_ = 1;  // bumped by every renumbering
    // Components attached so far: a class with no member can gain one only by an attachment.
    std::uint64_t attached_ = 0;
    std::unordered_map<std::string, std::unique_ptr<ObjectList>, StringHash, std::equal_to<>> tags_;
    std::unordered_map<std::type_index, ClassLists*> classByType_;
    std::unordered_map<const std::type_info*, ClassLists*> classByTypeInfo_;
    std::vector<std::unique_ptr<ClassLists>> classes_;
    std::unordered_map<bool (*)(Component*), Taken> taken_;
    // The last Taken found for each of a few questions: a frame asks the same ones many times.
    struct Asked {
        bool (*isClass)(Component*) = nullptr;
        Taken* taken = nullptr;
    };
    std::array<Asked, 32> asked_{};
};

}  // namespace br::engine
