/*
 * Resolves an operation name once, when the call is scheduled, and keeps the host as a handle
 * rather than a pointer. runDue resolves that handle again just before running, so a host removed
 * in the meantime is skipped.
 */
#include "engine/delayed_calls.h"

#include <algorithm>

#include "engine/describe_tools.h"
#include "platform/device_log.h"
#include "platform/scene.h"

namespace br::engine {

void DelayedCalls::schedule(Component& host, std::string_view operation, Flicks dueAt, long long frame,
                            IDeviceLog& log) {
    const OperationEntry* op = operationOf(host, operation);
    if (!op) {
        log.diagnostic(std::string("delayed call: ") + host.typeName() + " on " + host.gameObject().path() +
                       " has no operation named \"" + std::string(operation) + "\"; nothing will run");
        return;
    }
    if (op->kind != ArgKind::None) {
        log.diagnostic(std::string("delayed call: ") + host.typeName() + "." + std::string(operation) +
                       " takes an argument and cannot be called by name; nothing will run");
        return;
    }
    // A call scheduled in frame 10 may run from frame 11, even with a zero delay.
    calls_.push_back({host.slot(), op, dueAt, frame + 1, false});
}

void DelayedCalls::runDue(Flicks now, long long frame) {
    // Fixing the count leaves out calls appended by the ones running. Due calls run in the order
    // scheduled, not by dueAt.
    const size_t n = calls_.size();
    for (size_t i = 0; i < n; ++i) {
        if (calls_[i].done || frame < calls_[i].minFrame || now < calls_[i].dueAt) continue;
        calls_[i].done = true;
        const Call call = calls_[i];  // the list may grow during the call
        if (Component* c = resolveComponent(call.host)) call.operation->run(*c, OpArg{});
    }
    std::erase_if(calls_, [](const Call& c) { return c.done || !resolveComponent(c.host); });
}

}  // namespace br::engine
