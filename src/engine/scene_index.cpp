/*
 * Keeps lists of objects by tag and of components by class, and hands them out in scene order.
 * Upkeep calls add and remove entries as the tree changes, while the sorting is put off until a
 * query. A query passes its lists through prepare, which renumbers the tree if objects were
 * created since and tidies the list. keysFresh_ says whether the order numbers cover every created
 * object, and epoch_ tells lists which numbering is current.
 */
#include "engine/scene_index.h"

#include <algorithm>

#include "engine/world.h"

namespace br::engine {

// Looks in the list of all components, so inactive objects serve too, and steps over the holes
// left by removed members.
Component* ClassLists::sample() const {
    for (const auto& e : lists[kAllList].entries())
        if (!e.empty()) return e.component;
    return nullptr;
}

// ---------------------------------------------------------------- upkeep

void SceneIndex::listByTag(SceneObject& o) {
    // A position of zero or more means already listed, so repeated calls add no duplicate.
    if (o.tagPosition_ >= 0) return;
    // The list stays cached on the object while it is inactive, which saves the lookup by tag when
    // it is activated again.
    if (!o.tagList_) o.tagList_ = &tagList(o.tag_);
    o.tagList_->add({&o}, keysFresh_, epoch_);
}

void SceneIndex::unlistByTag(SceneObject& o) {
    if (o.tagList_) o.tagList_->remove(o.tagPosition_, !compactionHeld_);
}

void SceneIndex::releaseCompaction() {
    // Cleared first, so that removals from here on may compact again.
    compactionHeld_ = false;
    for (auto& [tag, list] : tags_) list->compact();
    for (auto& c : classes_)
        for (ComponentList& list : c->lists) list.compact();
}

void SceneIndex::objectCreated(SceneObject& o) {
    // The new object has no order number yet. This comes before listing it, so that the add is
    // told the numbers are stale. Destroying an object needs no such step, as the others keep
    // their relative order.
    keysFresh_ = false;
    if (o.activeInHierarchy_) listByTag(o);
}

void SceneIndex::objectDestroyed(SceneObject& o) {
    o.world().physicsChanged(o);
    unlistByTag(o);
    for (auto& c : o.indexed_)
        for (std::uint8_t list : {kAllList, kActiveList})
            c.lists->lists[list].remove(c.position[list], !compactionHeld_);
}

void SceneIndex::tagChanged(SceneObject& o) {
    // Must run before the cached list is dropped, as it removes through that pointer; the null
    // then makes listByTag look up the new tag.
    unlistByTag(o);
    o.tagList_ = nullptr;
    if (o.activeInHierarchy_) listByTag(o);
}

void SceneIndex::activityChanged(SceneObject& o) {
    o.world().physicsChanged(o);
    if (o.activeInHierarchy_) {
        listByTag(o);
        for (std::uint32_t i = 0; i < o.indexed_.size(); ++i) {
            // indexed_ and components_ run in parallel: entry i of one describes component i of
            // the other.
            IndexedComponent& c = o.indexed_[i];
            if (c.position[kActiveList] < 0)
                c.lists->lists[kActiveList].add({o.components_[i].get(), &o, i, kActiveList}, keysFresh_, epoch_);
        }
    } else {
        unlistByTag(o);
        for (auto& c : o.indexed_) c.lists->lists[kActiveList].remove(c.position[kActiveList], !compactionHeld_);
    }
}

void SceneIndex::componentAttached(SceneObject& o) {
    const auto i = static_cast<std::uint32_t>(o.components_.size() - 1);
    Component& c = *o.components_[i];
    // Makes classesTaken look again at classes that had no member to ask.
    ++attached_;
    o.world().physicsChanged(o);
    ClassLists& lists = classLists(c);
    // Exactly one entry per attachment keeps indexed_ in step with components_; -1 marks a list
    // the component is not in.
    o.indexed_.push_back({&lists, {-1, -1}});
    lists.lists[kAllList].add({&c, &o, i, kAllList}, keysFresh_, epoch_);
    if (o.activeInHierarchy_) lists.lists[kActiveList].add({&c, &o, i, kActiveList}, keysFresh_, epoch_);
}

ObjectList& SceneIndex::tagList(const std::string& tag) {
    auto it = tags_.find(tag);
    // Held by pointer, so the list stays put when the map grows and the pointers cached on objects
    // remain valid.
    if (it == tags_.end()) it = tags_.emplace(tag, std::make_unique<ObjectList>()).first;
    return *it->second;
}

ClassLists& SceneIndex::classLists(const Component& c) {
    // A type's name is hashed and compared only the first time its type_info object is met; a
    // class normally has one such object, so the lookup by address answers almost every time.
    const std::type_info& type = typeid(c);
    if (auto known = classByTypeInfo_.find(&type); known != classByTypeInfo_.end()) return *known->second;
    // Several type_info objects can describe one class, for instance across shared libraries;
    // comparing by type_index leads them all to the same lists.
    auto [it, added] = classByType_.try_emplace(std::type_index(type), nullptr);
    if (added) {
        classes_.push_back(std::make_unique<ClassLists>());
        it->second = classes_.back().get();
    }
    classByTypeInfo_.emplace(&type, it->second);
    return *it->second;
}

// ---------------------------------------------------------------- order

void SceneIndex::renumber() {
    if (keysFresh_) return;
    std::uint64_t next = 0;
    std::vector<SceneObject*> stack;
    // Pushed in reverse so that the first is popped first. Root A with children B and C, then root
    // D, are numbered A 1, B 2, C 3, D 4. The explicit stack keeps deep trees off the call stack.
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->sceneOrder_ = ++next;
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
    }
    keysFresh_ = true;
    ++epoch_;
}

template <class Entry>
void SceneIndex::prepare(OrderedList<Entry>& list) {
    // An open walk relies on the entries staying where they are, so the list is left alone until a
    // later request.
    if (list.walkers > 0) return;
    if (list.needsOrdering()) {
        // Before tidy, because it may raise the epoch that tidy is given.
        renumber();
        list.tidy(epoch_);
    } else if (list.worthCompacting()) {
        // The order is already right here, so no renumbering is paid for.
        list.tidy(epoch_);
    }
}

bool SceneIndex::precedes(const SceneObject& a, const SceneObject& b) {
    // Only objects reachable from the roots get a fresh number, so both must be in the tree.
    renumber();
    return a.sceneOrder_ < b.sceneOrder_;
}

// ---------------------------------------------------------------- queries

ObjectRange SceneIndex::objectsWithTag(std::string_view tag) {
    const auto it = tags_.find(tag);
    if (it == tags_.end()) return {};
    prepare(*it->second);
    return {{it->second.get()}, false};
}

const std::vector<ClassLists*>& SceneIndex::classesTaken(bool (*isClass)(Component*)) {
    // Function address 0x1230 shifted by 4 is 291, and 291 % 32 gives slot 3. Questions sharing a
    // slot evict each other, and the comparison below refills it from taken_.
    Asked& asked = asked_[(reinterpret_cast<std::uintptr_t>(isClass) >> 4) % asked_.size()];
    // taken_'s entries stay where they are as it grows, and none is ever removed.
    if (asked.isClass != isClass) asked = {isClass, &taken_[isClass]};
    Taken& t = *asked.taken;
    // With nothing attached since, no class can have gained its first member. The initial value is
    // all ones, so the first call gets past this.
    if (t.askedAtAttach == attached_) return t.yes;
    t.askedAtAttach = attached_;
    for (; t.classesSeen < classes_.size(); ++t.classesSeen) t.unknown.push_back(classes_[t.classesSeen].get());
    // A class is asked once, through any one of its components; one with none is asked later.
    std::erase_if(t.unknown, [&](ClassLists* c) {
        Component* sample = c->sample();
        if (!sample) return false;
        if (isClass(sample)) t.yes.push_back(c);
        // Settled either way, so the class leaves `unknown`; a refused one is simply never put in
        // `yes`.
        return true;
    });
    return t.yes;
}

IndexLists<ComponentEntry> SceneIndex::listsOf(bool (*isClass)(Component*), std::uint8_t list) {
    IndexLists<ComponentEntry> lists;
    for (ClassLists* c : classesTaken(isClass)) {
        ComponentList& l = c->lists[list];
        if (l.entries().empty()) continue;
        prepare(l);
        lists.push_back(&l);
    }
    // prepare skips the numbering for a list that is in order or being walked, so the numbers may
    // still be stale here. A single list needs no comparing with others.
    if (lists.size() > 1) renumber();  // merged by scene order number
    return lists;
}

}  // namespace br::engine
