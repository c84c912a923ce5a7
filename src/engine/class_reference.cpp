/*
 * Writes the Markdown reference of component classes and reports where a committed copy departs
 * from it. classReference() hands each registered class that has a table to writeClass(), which
 * takes field types, rules and operations from that table but default values from a fresh instance
 * described to a DefaultsReader; the two are joined by field name. staleReference() never touches
 * the registry: it compares two finished texts, first whole and then line by line to find a place
 * to report.
 */
#include "engine/class_reference.h"

#include <charconv>
#include <sstream>
#include <string_view>
#include <vector>

#include "engine/component_registry.h"
#include "engine/field_rule_text.h"

namespace br::engine {
namespace {

// Takes a float and not a double, because to_chars writes the shortest text that reads back as the
// same value of its argument's type: 0.1f gives 0.1, but widened to double it would give
// 0.10000000149011612.
std::string floatText(float value) {
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc{} ? std::string(text, end) : std::string("?");
}

// As JSON writes a string; a line break would end the table row.
std::string quoted(std::string_view text) {
    std::string q(1, '"');
    for (const char c : text) {
        if (c == '\n') {
            q += "\\n";
            continue;
        }
        // The backslash goes in ahead of the character it escapes, so the text a"b is written as
        // "a\"b".
        if (c == '"' || c == '\\') q += '\\';
        q += c;
    }
    q += '"';
    return q;
}

// Turns each element into text with `write` and joins the results: 1 and 2 give [1, 2], an empty
// list gives [].
template <class T, class Write>
std::string listText(const std::vector<T>& list, Write write) {
    std::string text = "[";
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) text += ", ";
        text += write(list[i]);
    }
    text += ']';
    return text;
}

// Compares the id with the null one and does not resolve it, so any other id reads as set, whether
// or not its target still exists.
std::string refText(SlotId id) { return id == SlotId{} ? "null" : "(set)"; }

// Each field's value on a fresh instance, as a scene file would write it; the first of a name kept.
class DefaultsReader final : public Describer {
public:
    using Describer::field;
    void field(std::string_view n, int& v) override { add(n, std::to_string(v)); }
    void field(std::string_view n, float& v) override { add(n, floatText(v)); }
    void field(std::string_view n, bool& v) override { add(n, v ? "true" : "false"); }
    void field(std::string_view n, std::string& v) override { add(n, quoted(v)); }
    void field(std::string_view n, Vec3& v) override { add(n, listText(std::vector{v.x, v.y, v.z}, floatText)); }
    void field(std::string_view n, Color& v) override { add(n, listText(std::vector{v.r, v.g, v.b, v.a}, floatText)); }
    void field(std::string_view n, ObjectRef& v) override { add(n, refText(v.id())); }
    void field(std::string_view n, std::vector<int>& v) override {
        add(n, listText(v, [](int i) { return std::to_string(i); }));
    }
    void field(std::string_view n, std::vector<float>& v) override { add(n, listText(v, floatText)); }
    void field(std::string_view n, std::vector<std::string>& v) override { add(n, listText(v, quoted)); }
    void field(std::string_view n, std::vector<ObjectRef>& v) override {
        add(n, listText(v, [](const ObjectRef& r) { return refText(r.id()); }));
    }
    void componentField(std::string_view n, const ComponentRefSlot& slot) override { add(n, refText(slot.current())); }
    void componentList(std::string_view n, const ComponentRefListSlot& slot) override {
        add(n, listText(slot.current(), refText));
    }
    // Operations are listed from the class table, so this reader needs only the fields.
    void operation(std::string_view, const Operation&) override {}
    void classOperation(std::string_view, ArgKind, Component&, const ClassOperation&) override {}

    std::string of(std::string_view name) const {
        for (const auto& [n, text] : values_)
            if (n == name) return text;
        // A name that was never described to this reader leaves its default cell empty.
        return "";
    }

private:
    void add(std::string_view n, std::string text) {
        // ClassTable keeps the first entry of a repeated name too, so the default shown comes from
        // the same description as the type and rule beside it.
        for (const auto& value : values_)
            if (value.first == n) return;
        values_.emplace_back(std::string(n), std::move(text));
    }
    std::vector<std::pair<std::string, std::string>> values_;
};

std::string typeText(const FieldEntry& f) {
    const std::string component = std::string("`") + (f.componentType ? f.componentType : "?") + "`";
    switch (f.type) {
        case FieldType::Int: return "int";
        case FieldType::Float: return "number";
        case FieldType::Bool: return "bool";
        case FieldType::String:
            if (f.content) {
                // The folder is left out when empty, to avoid a double slash: folder "maps" with
                // extension ".txt" gives content/maps/NAME.txt, no folder gives content/NAME.txt.
                std::string where = "content/";
                if (!f.content->folder.empty()) where += std::string(f.content->folder) + "/";
                return "file name (" + where + "NAME" + std::string(f.content->extension) + ")";
            }
            return "string";
        case FieldType::Vector: return "vector [x, y, z]";
        case FieldType::Colour: return "colour [r, g, b, a]";
        case FieldType::Object: return "object path";
        case FieldType::IntList: return "list of ints";
        case FieldType::FloatList: return "list of numbers";
        case FieldType::StringList: return "list of strings";
        case FieldType::ObjectList: return "list of object paths";
        case FieldType::Component: return component + " reference";
        case FieldType::ComponentList: return "list of " + component + " references";
    }
    // Each enumerator returns above, so only a value outside the enum gets here. A new FieldType
    // needs its own case, or its fields are listed as "?".
    return "?";
}

// A table cell: a `|` would end it.
std::string cell(std::string_view text) {
    std::string out;
    for (const char c : text) {
        // Markdown reads an escaped bar as text, so a|b goes out as a\|b and the row keeps its
        // five columns.
        if (c == '|') out += '\\';
        out += c;
    }
    return out;
}

// The caller must have checked that cls.table is not null, as it is dereferenced here. The heading
// starts with a line break to part it from whatever was written before.
void writeClass(std::ostream& out, const ComponentClass& cls) {
    out << "\n## " << cls.name << "\n\n";
    const std::unique_ptr<Component> sample = cls.create();
    DefaultsReader defaults;
    // Must run before the rows are written, since they ask `defaults` for each field's text by
    // name.
    sample->describe(defaults);
    if (sample->typeName() != std::string_view(cls.name))
        out << "Its instances are of type `" << sample->typeName() << "`.\n\n";
    const ClassTable& table = *cls.table;
    if (table.fields().empty()) {
        out << "No fields.\n";
    } else {
        out << "| Field | Type | Default | Allowed | About |\n|---|---|---|---|---|\n";
        for (const FieldEntry& f : table.fields()) {
            // A field without a rule leaves both cells empty; a rule that only describes leaves
            // just this one empty.
            const std::string allowed = f.rule ? allowedValues(*f.rule) : "";
            const std::string about = f.rule ? f.rule->description() : "";
            out << "| `" << f.name << "` | " << typeText(f) << " | `" << cell(defaults.of(f.name)) << "` | "
                << cell(allowed) << " | " << cell(about) << " |\n";
        }
    }
    if (!table.operations().empty()) {
        out << "\n| Operation | Argument |\n|---|---|\n";
        for (const OperationEntry& op : table.operations())
            out << "| `" << op.name << "` | " << argKindName(op.kind) << " |\n";
    }
}

// The views point into `text`, which must outlive them. A final line break adds no empty line, so
// "a\nb\n" and "a\nb" both give a and b, while an empty line in the middle is kept.
std::vector<std::string_view> linesOf(const std::string& text) {
    std::vector<std::string_view> lines;
    std::string_view rest = text;
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        // On the last line without a break `end` is npos, and substr then takes all that is left.
        lines.push_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
    return lines;
}

}  // namespace

std::string classReference() {
    std::ostringstream out;
    out << "# Component classes\n\n"
           "Every class a scene file may name, with the fields its `\"fields\"` may set and the operations its\n"
           "bindings may call (docs/scene-files.md tells how). Defaults are those of a fresh instance;\n"
           "`busroute check` refuses a number outside its Allowed values.\n\n"
           "Written from the registered class tables by `"
        << kClassReferenceCommand << "`;\na test fails when this file is not what that command writes.\n";
    ComponentRegistry& registry = ComponentRegistry::global();
    // Names come first and each is looked up again, so a class that is not found or has no table
    // is passed over without a heading.
    for (const std::string& name : registry.names())
        if (const ComponentClass* cls = registry.find(name); cls && cls->table) writeClass(out, *cls);
    return out.str();
}

std::optional<std::string> staleReference(const std::string& committed, const std::string& generated) {
    // Whole texts are compared first because linesOf() hides a difference in the final line break.
    if (committed == generated) return std::nullopt;
    const auto was = linesOf(committed), now = linesOf(generated);
    // Counts from zero and stops at the first difference or at the end of the shorter text, so it
    // may equal the size of one list or of both.
    size_t line = 0;
    while (line < was.size() && line < now.size() && was[line] == now[line]) ++line;
    std::ostringstream message;
    message << "docs/classes.md is stale: ";
    // `at` may lie just past the last line when one text is the beginning of the other; that side
    // is then reported as ended.
    const auto shown = [&message](const std::vector<std::string_view>& lines, size_t at) {
        if (at < lines.size())
            message << '"' << lines[at] << '"';
        else
            message << "the end of the file";
    };
    // All lines match though the texts differ, which leaves only the final line break, the one
    // thing linesOf() drops.
    if (line == was.size() && line == now.size()) {
        message << "its lines are the classes' but its last line ends otherwise";
    } else {
        message << "line " << line + 1 << " reads ";
        shown(was, line);
        message << " where the classes give ";
        shown(now, line);
    }
    message << "; write it afresh with `" << kClassReferenceCommand << "` from the source folder";
    return message.str();
}

}  // namespace br::engine
