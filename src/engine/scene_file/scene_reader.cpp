/*
 * Reads a scene's JSON, and the files it includes, into a SceneModel in two passes. The first
 * walks the objects depth first, adds them to the model and places each include's objects under
 * the parent it names; component fields and events are only queued. The second converts the queued
 * values, when paths to objects written later, or in another file, can be resolved. Problems are
 * added to one list under the name of the file they belong to, and reading goes on past them, so a
 * single run reports as much as it can. readScene succeeds only if it added none.
 */
#include "engine/scene_file/scene_reader.h"

#include <algorithm>
#include <deque>
#include <optional>

#include "engine/scene_file/class_catalog.h"
#include "engine/scene_file/closest_name.h"
#include "engine/scene_file/field_values.h"
#include "engine/scene_file/problems.h"
#include "engine/scene_file/scene_json.h"
#include "engine/scene_file/scene_paths.h"
#include "engine/scene_file/scene_templates.h"

namespace br::engine::scene_file {

namespace {

// Deeper nesting than any scene needs; the limit keeps a hostile file from exhausting the stack.
constexpr int kMaxDepth = 64;

// Used just for spelling suggestions; the keys accepted are those of the if chain in readObject,
// so a new key has to be added in both places.
const std::vector<std::string> kObjectKeys = {"name",  "active", "position",   "rotation", "scale",
                                              "layer", "tag",    "components", "children", "template"};
// Unlike the other key lists this one is itself the check: readBinding refuses a key that is not
// in it.
const std::vector<std::string> kBindingKeys = {"target", "component", "operation", "argument"};
const std::vector<std::string> kFileKeys = {"objects", "templates", "includes"};
const std::vector<std::string> kIncludeKeys = {"file", "parent"};

// A scene may include files that include files, but a few levels are all content needs; the limits
// keep a file included twice by files included twice, and so on, from multiplying without end.
constexpr int kMaxIncludeDepth = 16;
// Counted over the whole scene, at whatever depth the includes stand.
constexpr int kMaxIncludedFiles = 256;

// Completes "takes ..." in the message about a binding's argument.
std::string kindPhrase(ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return "no argument";
        case ArgKind::Bool: return "a bool";
        case ArgKind::Int: return "an int";
        case ArgKind::Float: return "a float";
        case ArgKind::String: return "a string";
    }
    return "?";
}

// Holds the state of one read. Several members describe the file being read at the moment
// (problems_, file_, templates_, and the tops of chain_, includedBy_ and cameBy_); an include
// switches them to its own file and puts them back afterwards. The queue, the class table and the
// documents grow until the second pass has used them.
class SceneReader {
public:
    // A null `contentDir` leaves contentFiles_ empty, so content files are not checked; a null
    // `opener` turns each include into a problem.
    SceneReader(Problems& problems, SceneModel& model, const std::filesystem::path* contentDir,
                const IncludeOpener* opener, std::vector<std::string>& out)
        : problems_(&problems), model_(model), opener_(opener), out_(out) {
        if (contentDir) contentFiles_.emplace(*contentDir);
    }

    // Into the model: the content files it names, for whoever keeps it to judge again.
    void noteContentFiles() {
        // Useful only after read(), since the files are asked about while fields are converted in
        // its second pass.
        if (!contentFiles_) return;
        for (const auto& [folder, path] : contentFiles_->asked())
            model_.contentFiles.push_back({std::string(folder.folder), std::string(folder.extension), path});
    }

    // To be called once per reader: pending_, classes_ and the model's objects are matched by
    // index and are not reset.
    void read(JsonDocument& document, const IncludedFile& self) {
        // chain_, includedBy_ and cameBy_ are pushed and popped together, so one index means the
        // same file in all three. The scene is entry 0 and has no includer, hence -1.
        chain_.push_back(self);
        includedBy_.push_back(-1);
        model_.files.push_back({problems_->file(), ""});
        cameBy_.push_back("");
        readFile(document, -1, 0);
        cameBy_.pop_back();
        includedBy_.pop_back();
        chain_.pop_back();
        // References may point forward, so values are checked once every object is known.
        PathResolver paths(model_);
        // Points to a local, so paths_ is good only during this loop. The resolver keeps lookup
        // tables built from the model, which is why it is made after the last object has been
        // added.
        paths_ = &paths;
        for (const Pending& p : pending_) {
            // Each value's problems go to the file its component was written in, though all files
            // have been read by now.
            problems_ = p.problems;
            readValues(p);
        }
    }

private:
    // An include of the file being read, waiting for the object it places its objects under.
    struct Include {
        std::string where;  // "includes[2]"
        std::string file;
        std::string parent;    // a path of names; empty: the objects become roots
        std::string lastName;  // the parent's own name and depth, to pass over most objects without a path
        int parentDepth = 0;
        bool placed = false;
    };
    // The file being read and its includes; an include's parent may be an object of a file that
    // this one includes, so every file on the way is looked at when an object is complete.
    struct FileFrame {
        Problems* problems;
        std::vector<Include> includes;
        size_t open = 0;  // includes not placed yet
        // Stored because positions in frames_ and chain_ need not agree: readFile takes its frame
        // off before it places the leftover includes, while the file is still in chain_.
        size_t file = 0;  // its file, in chain_
    };

    // The objects of `document` (the file at the top of chain_) under `parent`, with its includes.
    void readFile(JsonDocument& document, int parent, int depth) {
        // Runs for the scene and again for each include, nested inside the reading of the outer
        // file. `parent` is -1 for roots and `depth` is the depth its top objects get, so nesting
        // is counted across files.
        const Json doc = document.root();
        if (!doc.is_object()) {
            problems_->add(
                "", "expected an object with \"objects\" (and \"templates\", \"includes\"), got " + describeJson(doc));
            return;
        }
        for (const auto [key, value] : doc.members())
            if (key != "objects" && key != "templates" && key != "includes")
                problems_->add("", "unknown key \"" + std::string(key) + "\"" + didYouMean(key, kFileKeys));
        TemplateSet set(document, doc.find("templates"), *problems_);
        // An include can be placed halfway through the outer file's objects, so the outer
        // templates are kept here and put back at the end.
        TemplateSet* outerTemplates = templates_;
        templates_ = &set;

        // The includes are read before the objects, because they are placed while the objects are
        // being read.
        FileFrame frame{problems_, readIncludes(doc.find("includes")), 0, chain_.size() - 1};
        frame.open = frame.includes.size();
        // The frame is a local of this call; it has to leave frames_ before the call returns.
        frames_.push_back(&frame);

        const auto objects = doc.find("objects");
        if (!objects || !objects->is_array()) {
            problems_->add("", "\"objects\" must be an array of objects");
        } else {
            // siblingCount is asked anew for each object, as the list grows with every one read.
            // For a file placed under an object with three children, the first object gets
            // position 3.
            for (size_t i = 0; i < objects->size(); ++i) readObject((*objects)[i], parent, siblingCount(parent), depth);
        }
        frames_.pop_back();
        // What no object claimed: includes without a parent add their objects as roots, after this
        // file's own, even if this file was itself placed under an object. A parent still
        // unmatched is a problem.
        for (Include& include : frame.includes) {
            if (include.placed) continue;
            if (include.parent.empty())
                placeInclude(include, frame, -1, 0);
            else
                frame.problems->add(include.where, "parent \"" + include.parent + "\" names no object of the scene");
        }
        templates_ = outerTemplates;
    }

    // A faulty entry is reported and left out, and the rest are kept. `where` holds the position
    // in the file's list, so it stays right when earlier entries were dropped.
    std::vector<Include> readIncludes(const std::optional<Json>& list) {
        std::vector<Include> out;
        if (!list) return out;
        if (!list->is_array()) {
            problems_->add("includes", "wrong type: expected a list of { \"file\": ..., \"parent\": ... }, got " +
                                           describeJson(*list));
            return out;
        }
        for (size_t i = 0; i < list->size(); ++i) {
            const Json entry = (*list)[i];
            Include include;
            include.where = "includes[" + std::to_string(i) + "]";
            if (!entry.is_object()) {
                problems_->add(include.where,
                               "wrong type: expected { \"file\": ..., \"parent\": ... }, got " + describeJson(entry));
                continue;
            }
            bool fine = true;
            for (const auto [key, value] : entry.members()) {
                if (key == "file" || key == "parent") {
                    // Skips the `fine = false` at the end of the loop body, which all the other
                    // cases reach.
                    if (value.is_string()) continue;
                    problems_->add(include.where + " [" + std::string(key) + "]",
                                   "wrong type: expected a string, got " + describeJson(value));
                } else {
                    problems_->add(include.where,
                                   "unknown key \"" + std::string(key) + "\"" + didYouMean(key, kIncludeKeys));
                }
                fine = false;
            }
            const auto file = entry.find("file");
            // Covers only a missing "file"; one of the wrong type was reported in the loop above.
            if (!file) {
                problems_->add(include.where, "an include needs a \"file\": a scene file, relative to this one");
                fine = false;
            }
            if (!fine) continue;
            // Both strings can be read unchecked here, because an entry with a wrong type has
            // already been skipped.
            include.file = std::string(file->string());
            if (const auto parent = entry.find("parent")) include.parent = std::string(parent->string());
            // "Canvas/HUD" gives the last name "HUD" and the depth 1, the number of slashes, which
            // is how readObject counts depth with roots at 0.
            const size_t slash = include.parent.rfind('/');
            include.lastName = slash == std::string::npos ? include.parent : include.parent.substr(slash + 1);
            include.parentDepth = static_cast<int>(std::count(include.parent.begin(), include.parent.end(), '/'));
            out.push_back(std::move(include));
        }
        return out;
    }

    int siblingCount(int parent) const {
        return static_cast<int>(parent < 0 ? model_.roots.size()
                                           : model_.objects[static_cast<size_t>(parent)].children.size());
    }

    // Called once an object and its children are read: the includes that name it as their parent
    // (the first object of that path, as a path names the first match) place their objects after
    // its own children, so the objects keep the order a single file would give them.
    void placeIncludesUnder(int index, int depth) {
        // The path is put together at most once per call, and only if some include passes the
        // cheap tests.
        bool pathKnown = false;
        std::string objectPathText;
        // frames_ may grow while an include is read; indices stay valid where pointers would not.
        for (size_t f = 0; f < frames_.size(); ++f) {
            // The frame belongs to a readFile call that is still running, so this reference
            // survives growth of frames_.
            FileFrame& frame = *frames_[f];
            if (frame.open == 0) continue;
            for (size_t i = 0; i < frame.includes.size(); ++i) {
                Include& include = frame.includes[i];
                // Depth and last name rule out nearly every object without building its path.
                // `placed` makes the first match the only one.
                if (include.placed || include.parentDepth != depth || include.parent.empty() ||
                    include.lastName != object(index).name)
                    continue;
                if (!pathKnown) {
                    objectPathText = path(index);
                    pathKnown = true;
                }
                if (objectPathText != include.parent) continue;
                placeInclude(include, frame, index, depth + 1);
            }
        }
    }

    void placeInclude(Include& include, FileFrame& frame, int parent, int depth) {
        // Marked before anything is read, because the included objects run through
        // placeIncludesUnder themselves and would find this include again. A failed include stays
        // marked too, so it is not also reported as having no parent.
        include.placed = true;
        --frame.open;
        Problems& here = *frame.problems;
        const std::string named = "file \"" + include.file + "\" ";
        if (!opener_) {
            here.add(include.where, named + "cannot be read: includes are not followed here");
            return;
        }
        // The include is its own file's, though it may be placed while a file that file includes is
        // read (its parent an object of that one): found from its own file's folder, its way up the
        // files that include that one.
        const size_t from = frame.file;
        // The file just read need not be the includer. Say the scene includes A under "X" and B
        // under "X/Y", where Y comes from A. B is placed while A is being read, yet `from` is 0
        // and `way` holds only the scene.
        std::vector<size_t> way;  // from the scene down to `from`
        for (long at = static_cast<long>(from); at >= 0; at = includedBy_[static_cast<size_t>(at)])
            way.insert(way.begin(), static_cast<size_t>(at));
        // `way` counts the scene itself, so its own includes see a size of 1. At 17 the including
        // file is already 16 includes deep, and one more is refused.
        if (static_cast<int>(way.size()) > kMaxIncludeDepth) {
            here.add(include.where,
                     named + "is included more than " + std::to_string(kMaxIncludeDepth) + " files deep");
            return;
        }
        // Counted before opening, so includes that fail to open or parse use up the allowance as
        // well. The 256th passes and the 257th is refused.
        if (++filesIncluded_ > kMaxIncludedFiles) {
            here.add(include.where,
                     named + "is one include more than the " + std::to_string(kMaxIncludedFiles) + " a scene may have");
            return;
        }
        // The opener gets the including file's own record, from which the include's relative name
        // can be found.
        IncludedFile file = (*opener_)(chain_[from], include.file);
        if (!file.problem.empty()) {
            here.add(include.where, named + file.problem);
            return;
        }
        // Only files on the way up are compared, so one file may be included several times side by
        // side; just a file that contains itself is refused.
        for (const size_t on : way)
            if (chain_[on].name == file.name) {
                std::string names;
                for (const size_t f : way) names += chain_[f].name + " -> ";
                here.add(include.where, named + "includes itself again: " + names + file.name);
                return;
            }
        // Kept in a deque, whose elements stay put when more are added; queued values and
        // Pending::problems rely on that for the documents and the problem sets.
        JsonDocument& document = documents_.emplace_back();
        // A generated level's problem is mended in its own file, but the file alone does not say which
        // scene took it in, or by which entry: both are named.
        std::string cameBy = chain_[from].name + " " + include.where;
        // For a file included by b.json, itself included by a.json, this gives "b.json
        // includes[1], in turn by a.json includes[0]".
        if (!cameBy_[from].empty()) cameBy += ", in turn by " + cameBy_[from];
        const ModelFile written{file.name, cameBy};
        Problems& problems = problemSets_.emplace_back(written.shown(), out_);
        std::string error;
        // A file that does not parse adds nothing to the model, not even an entry in `files`.
        if (!document.parse(std::move(file.text), error)) {
            problems.add("", error);
            return;
        }
        // From here to the end the reader stands in the included file. Whatever is switched has to
        // be put back in full, since the outer file may be in the middle of an object list.
        Problems* outer = problems_;
        const int outerFile = file_;
        problems_ = &problems;
        // Taken before the push, so it is the position the new entry gets.
        file_ = static_cast<int>(model_.files.size());
        model_.files.push_back(written);
        // chain_ may move its elements here, which is why files are referred to by index and never
        // by a kept reference.
        chain_.push_back(std::move(file));
        includedBy_.push_back(static_cast<long>(from));
        cameBy_.push_back(std::move(cameBy));
        readFile(document, parent, depth);
        cameBy_.pop_back();
        includedBy_.pop_back();
        chain_.pop_back();
        problems_ = outer;
        file_ = outerFile;
    }

    // A component whose fields and events wait for the second pass.
    struct Pending {
        // Indices instead of pointers, as the object list is still growing when this is queued.
        int object;
        int component;
        const ClassInfo* cls;
        // Kept because problems_ will have moved on to other files by the second pass.
        Problems* problems;  // of the file the component is written in
        std::optional<Json> fields;
        std::vector<std::pair<std::string, Json>> events;
    };

    // The reference is good only until the next object is added; code that reads children or
    // includes has to ask again.
    ModelObject& object(int index) { return model_.objects[static_cast<size_t>(index)]; }

    // "Parent/segment" for messages.
    std::string join(int parent, const std::string& segment) const {
        return parent < 0 ? segment : objectPath(model_, parent) + "/" + segment;
    }
    std::string path(int index) const { return objectPath(model_, index); }

    // Adds one object with its components and its subtree. `position` is its place among its
    // siblings and becomes the N of "#N" when it has no usable name.
    void readObject(Json definition, int parent, size_t position, int depth) {
        const auto byPosition = [&] { return join(parent, "#" + std::to_string(position)); };
        // Where the object is before it joins the model: by its name when it has one.
        const auto where = [&] {
            if (auto n = definition.find("name"); n && n->is_string() && !n->string().empty())
                return join(parent, std::string(n->string()));
            return byPosition();
        };
        // Tested before templates are expanded and before the object joins the model. Roots have
        // depth 0, so depths 0 to 63 pass.
        if (depth >= kMaxDepth) {
            problems_->add(where(), "objects are nested deeper than " + std::to_string(kMaxDepth) + " levels");
            return;
        }
        // From here on `o` is used, not `definition`: a name or component that comes from a
        // template counts like one written in place.
        const Json o = templates_->expand(definition, where);
        if (!o.is_object()) {
            problems_->add(where(), "wrong type: expected an object, got " + describeJson(o));
            return;
        }

        // The object joins the model even if its name or other keys prove wrong, so that its
        // contents are checked in the same run.
        const int index = static_cast<int>(model_.objects.size());
        model_.objects.emplace_back();
        // One list per object, kept in step with model_.objects: the same index has to be valid in
        // both.
        classes_.emplace_back();
        object(index).parent = parent;
        object(index).siblingIndex = static_cast<int>(position);
        object(index).file = file_;
        if (parent < 0)
            model_.roots.push_back(index);
        else
            object(parent).children.push_back(index);

        // Name problems are located by position, because the name is just what cannot be used. The
        // model's name stays empty then, and paths show "#N".
        const auto n = o.find("name");
        if (!n) {
            problems_->add(byPosition(), "object has no \"name\"");
        } else if (!n->is_string()) {
            problems_->add(byPosition(), "wrong type: \"name\" expects a string, got " + describeJson(*n));
        } else if (n->string().empty()) {
            problems_->add(byPosition(), "object name is empty");
        } else if (n->string().find('/') != std::string_view::npos) {
            // A slash separates the steps of a path, so a name containing one could not be told
            // from two objects.
            problems_->add(byPosition(), "object name \"" + std::string(n->string()) + "\" may not contain \"/\"");
        } else {
            object(index).name = std::string(n->string());
        }

        // Set aside until the other keys are read. Components then come before children whatever
        // order the file has them in.
        std::optional<Json> components, children;
        for (const auto [key, value] : o.members()) {
            const auto at = [&, key = key] { return path(index) + " [" + std::string(key) + "]"; };
            std::string problem;
            // Safe to hold for one turn of the loop, as nothing in it adds an object.
            ModelObject& m = object(index);
            if (key == "name" || key == "template") {  // the name is read above; templates are expanded
            } else if (key == "active") {
                if (value.is_boolean())
                    m.active = value.boolean();
                else
                    problems_->add(at(), "wrong type: expected true or false, got " + describeJson(value));
            } else if (key == "position" || key == "rotation" || key == "scale") {
                Vec3& target = key == "position" ? m.position : key == "rotation" ? m.rotation : m.scale;
                if (!toVec3(value, target, problem)) problems_->add(at(), problem);
            } else if (key == "layer") {
                // Tried in a local first, so a layer such as 32 is reported and the object keeps
                // its default.
                int layer = 0;
                if (!toInt(value, layer, problem))
                    problems_->add(at(), problem);
                else if (layer < 0 || layer > 31)
                    problems_->add(at(), "out of range: layers run from 0 to 31, got " + std::to_string(layer));
                else
                    m.layer = layer;
            } else if (key == "tag") {
                if (value.is_string())
                    m.tag = std::string(value.string());
                else
                    problems_->add(at(), "wrong type: expected a string, got " + describeJson(value));
            } else if (key == "components") {
                if (value.is_array())
                    components = value;
                else
                    problems_->add(at(), "wrong type: expected a list of components, got " + describeJson(value));
            } else if (key == "children") {
                if (value.is_array())
                    children = value;
                else
                    problems_->add(at(), "wrong type: expected a list of objects, got " + describeJson(value));
            } else {
                problems_->add(path(index), "unknown key \"" + std::string(key) + "\"" + didYouMean(key, kObjectKeys));
            }
        }
        if (components) {
            object(index).components.reserve(components->size());
            classes_[static_cast<size_t>(index)].reserve(components->size());
            for (size_t i = 0; i < components->size(); ++i) readComponent((*components)[i], index, i);
        }
        if (children) {
            object(index).children.reserve(children->size());
            for (size_t i = 0; i < children->size(); ++i) readObject((*children)[i], index, i, depth + 1);
        }
        // Comes last so that included objects follow the object's own children. An object without
        // a name is passed over, as an include names its parent by name.
        if (!frames_.empty() && !object(index).name.empty()) placeIncludesUnder(index, depth);
    }

    // A component that is no object, has no type or is of an unknown class is reported and not
    // added. Positions in the model can therefore differ from those in the file, and `position`
    // serves only for messages.
    void readComponent(Json c, int owner, size_t position) {
        const auto byPosition = [&] { return path(owner) + " [components[" + std::to_string(position) + "]]"; };
        if (!c.is_object()) {
            problems_->add(byPosition(), "wrong type: expected a component { \"type\": ... }, got " + describeJson(c));
            return;
        }
        const auto type = c.find("type");
        if (!type || !type->is_string()) {
            problems_->add(byPosition(), "component has no \"type\" string");
            return;
        }
        const std::string typeName(type->string());
        const ClassInfo* cls = catalog_.find(typeName);
        if (!cls) {
            problems_->add(path(owner),
                           "unknown component \"" + typeName + "\"" + didYouMean(typeName, catalog_.registeredNames()));
            return;
        }
        // The current count is the index the component will have once it is pushed below; no other
        // component may be added to this object in between.
        Pending pending{owner, static_cast<int>(object(owner).components.size()), cls, problems_, std::nullopt, {}};
        ModelComponent model;
        model.type = typeName;
        model.registered = cls->registered;
        const auto at = [&] { return path(owner) + " [" + typeName + "]"; };
        for (const auto [key, value] : c.members()) {
            if (key == "type") {
            } else if (key == "enabled") {
                if (value.is_boolean())
                    model.enabled = value.boolean();
                else
                    problems_->add(fieldLocation(path(owner), typeName, key),
                                   "wrong type: expected true or false, got " + describeJson(value));
            } else if (key == "fields") {
                if (value.is_object())
                    pending.fields = value;
                else
                    problems_->add(
                        at(), "wrong type: \"fields\" expects an object of field values, got " + describeJson(value));
            } else if (cls->hasEvent(key)) {
                // Whether a key is an event depends on the class. Its value is queued unchecked,
                // and readEvent judges its shape later.
                pending.events.emplace_back(std::string(key), value);
            } else {
                // Suggests only the events this class really has, so a suggestion is never itself
                // an unknown key.
                std::vector<std::string> keys = {"type", "enabled", "fields"};
                for (const char* event : {"onClick", "onValueChanged"})
                    if (cls->hasEvent(event)) keys.emplace_back(event);
                problems_->add(at(), "unknown key \"" + std::string(key) + "\"" + didYouMean(key, keys));
            }
        }
        // The model's component and its entry in classes_ are added together; readBinding takes an
        // object's classes to be those of its components.
        object(owner).components.push_back(std::move(model));
        classes_[static_cast<size_t>(owner)].push_back(cls);
        pending_.push_back(std::move(pending));
    }

    // The second pass for one component. Fields that fail are reported and left out, and the
    // others are still converted. It relies on read() having set problems_ and paths_.
    void readValues(const Pending& p) {
        const std::string& type = p.cls->name;
        std::vector<ModelField> fields;
        if (p.fields) {
            fields.reserve(p.fields->size());
            // Gives the conversion the object holding the field, where relative paths start, and a
            // null checker when there is no content folder.
            const FieldContext context{model_,   *paths_,  classes_,
                                       catalog_, p.object, contentFiles_ ? &*contentFiles_ : nullptr};
            for (const auto [key, value] : p.fields->members()) {
                const FieldInfo* field = p.cls->field(key);
                if (!field) {
                    std::vector<std::string> names;
                    for (const auto& f : p.cls->fields) names.push_back(f.name);
                    problems_->add(fieldLocation(path(p.object), type, key),
                                   "unknown field \"" + std::string(key) + "\"" + didYouMean(key, names));
                    continue;
                }
                std::vector<ValueProblem> problems;
                if (auto converted = convertField(*field, value, context, problems)) {
                    fields.push_back({std::string(key), std::move(*converted)});
                    continue;
                }
                // A negative element means the field as a whole; otherwise the location names the
                // element, as in clips[2] for a field "clips".
                for (const auto& problem : problems)
                    problems_->add(fieldLocation(path(p.object), type,
                                                 problem.element < 0
                                                     ? std::string(key)
                                                     : std::string(key) + "[" + std::to_string(problem.element) + "]"),
                                   problem.what);
            }
        }
        std::vector<ModelEvent> events;
        for (const auto& [event, list] : p.events) events.push_back(readEvent(p, event, list));
        ModelComponent& c = object(p.object).components[static_cast<size_t>(p.component)];
        c.fields = std::move(fields);
        c.events = std::move(events);
    }

    // The event is kept even when its value is no list; it then simply has no bindings. Faulty
    // bindings are dropped one by one.
    ModelEvent readEvent(const Pending& p, const std::string& event, const Json& list) {
        const std::string path = this->path(p.object);
        const std::string& type = p.cls->name;
        ModelEvent out{event, {}};
        if (!list.is_array()) {
            problems_->add(fieldLocation(path, type, event),
                           "wrong type: expected a list of bindings, got " + describeJson(list));
            return out;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string at = fieldLocation(path, type, event + "[" + std::to_string(i) + "]");
            if (auto binding = readBinding(p, event, list[i], at)) out.bindings.push_back(std::move(*binding));
        }
        return out;
    }

    // Checks a binding in two steps: first its shape, reporting all faults at once, then what it
    // refers to, where the first fault ends it because the later checks build on the earlier ones.
    std::optional<ModelBinding> readBinding(const Pending& p, const std::string& event, const Json& b,
                                            const std::string& at) {
        if (!b.is_object()) {
            problems_->add(
                at, "wrong type: expected a binding { \"target\": PATH, \"operation\": NAME }, got " + describeJson(b));
            return std::nullopt;
        }
        bool fine = true;
        for (const auto [key, value] : b.members())
            if (std::find(kBindingKeys.begin(), kBindingKeys.end(), key) == kBindingKeys.end()) {
                problems_->add(at, "unknown key \"" + std::string(key) + "\"" + didYouMean(key, kBindingKeys));
                fine = false;
            }
        auto target = b.find("target");
        auto operation = b.find("operation");
        auto component = b.find("component");
        if (!target || !target->is_string()) {
            problems_->add(at, "a binding needs a \"target\": the path of an object");
            fine = false;
        }
        if (!operation || !operation->is_string()) {
            problems_->add(at, "a binding needs an \"operation\": the name of an operation");
            fine = false;
        }
        if (component && !component->is_string()) {
            problems_->add(at, "wrong type: \"component\" expects a component type, got " + describeJson(*component));
            fine = false;
        }
        if (!fine) return std::nullopt;

        ModelBinding out;
        out.operation = std::string(operation->string());
        out.component = component ? std::string(component->string()) : std::string();
        const std::string targetPath(target->string());
        std::string problem;
        // Starts from the object that holds the event, so "./" and "../" are relative to it. The
        // resolver supplies the whole message when it returns -1.
        out.target = paths_->resolve(targetPath, p.object, problem);
        if (out.target < 0) {
            problems_->add(at, problem);
            return std::nullopt;
        }
        const auto& targetClasses = classes_[static_cast<size_t>(out.target)];

        // The receiver as the runtime will find it (bindings.h): the named component, else the first
        // component with the operation, else the object's own SetActive.
        std::optional<ArgKind> kind;
        // Only for the message about a wrong argument; the binding itself keeps the component as
        // written, possibly empty.
        std::string receiver;
        // "GameObject" stands for the object itself and is not looked up in the catalog.
        if (!out.component.empty() && out.component != "GameObject") {
            const ClassInfo* cls = catalog_.find(out.component);
            if (!cls) {
                problems_->add(at, "unknown component \"" + out.component + "\"" +
                                       didYouMean(out.component, catalog_.registeredNames()));
                return std::nullopt;
            }
            // The operation is looked up on the class before the target is searched for the
            // component, so a misspelled operation is reported even if the component is absent
            // too.
            kind = cls->operation(out.operation);
            if (!kind) {
                std::vector<std::string> names;
                for (const auto& [name, k] : cls->operations) names.push_back(name);
                problems_->add(at, "unknown operation \"" + out.operation + "\" on " + out.component +
                                       didYouMean(out.operation, names));
                return std::nullopt;
            }
            bool present = false;
            for (const ClassInfo* c : targetClasses) present = present || c->typeName == cls->typeName;
            if (!present) {
                problems_->add(at,
                               "dangling reference \"" + targetPath + "\": it has no " + out.component + " component");
                return std::nullopt;
            }
            receiver = out.component;
        } else {
            // The single = is meant: it stores the kind and tests whether there is one. The first
            // component in order that has the operation wins, as ModelBinding::component describes
            // for an empty name.
            if (out.component.empty())
                for (const ClassInfo* c : targetClasses)
                    if ((kind = c->operation(out.operation))) {
                        receiver = c->name;
                        break;
                    }
            // Reached with no kind if no component offered SetActive, or if "GameObject" was
            // named. A component with its own SetActive thus goes first unless the binding names
            // "GameObject".
            if (!kind && out.operation == "SetActive") {
                kind = ArgKind::Bool;
                receiver = "GameObject";
            }
            if (!kind) {
                std::vector<std::string> names = {"SetActive"};
                for (const ClassInfo* c : targetClasses)
                    for (const auto& [name, k] : c->operations) names.push_back(name);
                problems_->add(at, "unknown operation \"" + out.operation + "\": " +
                                       (out.component.empty() ? "no component on \"" + targetPath + "\" has it"
                                                              : std::string("GameObject has only SetActive")) +
                                       didYouMean(out.operation, names));
                return std::nullopt;
            }
        }

        const auto argument = b.find("argument");
        // A null argument counts as none, just like a missing key.
        const Json* given = !argument || argument->is_null() ? nullptr : &*argument;
        // `kind` is set by now: each path that found no operation has returned.
        if (!readArgument(*kind, given, p.cls->eventCarriesFloat(event), out.argument)) {
            problems_->add(at, "argument of the wrong kind: " + receiver + "." + out.operation + " takes " +
                                   kindPhrase(*kind) + ", got " + (given ? describeJson(*given) : "none"));
            return std::nullopt;
        }
        return out;
    }

    // True if the argument suits the operation, with `out` holding it in that kind. On false the
    // caller drops the binding, so what `out` holds then does not matter.
    static bool readArgument(ArgKind kind, const Json* given, bool eventGivesFloat, OpArg& out) {
        // The converters' own messages are not used, because the caller words one that names the
        // receiver and the kind it takes.
        std::string ignored;
        switch (kind) {
            case ArgKind::None: out = std::monostate{}; return !given;
            case ArgKind::Bool:
                if (!given || !given->is_boolean()) return false;
                out = given->boolean();
                return true;
            case ArgKind::Int: {
                int value = 0;
                if (!given || !toInt(*given, value, ignored)) return false;
                out = value;
                return true;
            }
            case ArgKind::Float: {
                if (!given) {
                    // A float operation may go without an argument only if the event carries a
                    // float. The empty value marks that, so with a slider-like event the value is
                    // left to be filled in when it fires.
                    out = std::monostate{};  // the event's own value
                    return eventGivesFloat;
                }
                float value = 0;
                if (!toFloat(*given, value, ignored)) return false;
                out = value;
                return true;
            }
            case ArgKind::String:
                if (!given || !given->is_string()) return false;
                out = std::string(given->string());
                return true;
        }
        return false;
    }

    // A pointer, not a reference, because it is switched to another file's set for each include
    // and again for each queued component.
    Problems* problems_;  // of the file being read
    SceneModel& model_;
    const IncludeOpener* opener_;
    // The list all files share; each include's Problems in problemSets_ writes to it.
    std::vector<std::string>& out_;
    // The file being read and the files being read around it: those that include it, and those
    // whose objects its include was placed under.
    std::vector<IncludedFile> chain_;
    // For each file of chain_, the one that includes it (-1 for the scene), and the includes it came
    // by ("scenes/gameplay.scene.json includes[0]").
    std::vector<long> includedBy_;
    std::vector<std::string> cameBy_;
    int file_ = 0;  // the file being read, in model_.files
    // The files whose objects are being read, outermost first. Their includes are all candidates
    // whenever an object is complete.
    std::vector<FileFrame*> frames_;
    int filesIncluded_ = 0;
    // Values of the second pass point into these, so they live as long as the reader.
    std::deque<JsonDocument> documents_;
    std::deque<Problems> problemSets_;
    // One per file read: each clip a scene names is looked at on disk once, and afresh next read.
    std::optional<ContentFileChecker> contentFiles_;
    ClassCatalog catalog_;
    // Set only while readFile runs, to the templates of the file being read.
    TemplateSet* templates_ = nullptr;
    // Set by read() for the second pass; nothing in the first pass may use it.
    const PathResolver* paths_ = nullptr;
    std::vector<std::vector<const ClassInfo*>> classes_;  // per object, per component
    // In the order the components were read, which is also the order their value problems are
    // reported in.
    std::vector<Pending> pending_;
};

}  // namespace

// Appends to `problems` and keeps what is already there. On false the model may be partly filled
// and should not be built from.
bool readScene(std::string text, const std::string& file, SceneModel& model, std::vector<std::string>& problems,
               const std::filesystem::path* contentDir, const IncludeOpener* includes,
               const std::filesystem::path& path) {
    // Success is judged by growth of the list, so problems left by an earlier call do not count
    // against this file.
    const size_t before = problems.size();
    Problems found(file, problems);
    // Declared before the reader because queued values point into it until read() is done.
    JsonDocument doc;
    std::string error;
    if (!doc.parse(std::move(text), error)) {
        found.add("", error);
        return false;
    }
    SceneReader reader(found, model, contentDir, includes, problems);
    // The text and problem are left empty, as the document is already parsed; name and path are
    // what includes are found from and compared with.
    reader.read(doc, IncludedFile{file, path, {}, {}});
    reader.noteContentFiles();
    return problems.size() == before;
}

}  // namespace br::engine::scene_file
