// The class reference (docs/classes.md): every registered component class with its fields (type,
// default, allowed values, what it is for) and its operations, written from the class tables.
#pragma once

#include <optional>
#include <string>

namespace br::engine {

// What regenerates the committed reference, for messages that find it stale.
inline constexpr const char* kClassReferenceCommand = "busroute classes --output docs/classes.md";

// The reference of every class registered now, in Markdown: classes by name, fields and operations
// in the order their describe() gives them. The same registrations always give the same text.
std::string classReference();

// Nothing when `committed` is `generated`; otherwise the first line that differs, both ways, and the
// command that writes the file afresh.
std::optional<std::string> staleReference(const std::string& committed, const std::string& generated);

}  // namespace br::engine
