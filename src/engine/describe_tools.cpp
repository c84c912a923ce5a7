#include "engine/describe_tools.h"

namespace br::engine {

namespace {

class OperationFinder final : public IgnoringDescriber {
public:
    explicit OperationFinder(std::string_view wanted) : wanted_(wanted) {}
    void operation(std::string_view name, const Operation& op) override {
        if (!found && name == wanted_) found = op;
    }
    std::optional<Operation> found;

private:
    std::string_view wanted_;
};

class OperationLister final : public IgnoringDescriber {
public:
    void operation(std::string_view name, const Operation&) override { names.emplace_back(name); }
    std::vector<std::string> names;
};

}  // namespace

std::optional<Operation> findOperation(Component& component, std::string_view name) {
    OperationFinder finder(name);
    component.describe(finder);
    return finder.found;
}

std::vector<std::string> operationNames(Component& component) {
    OperationLister lister;
    component.describe(lister);
    return lister.names;
}

}  // namespace br::engine
