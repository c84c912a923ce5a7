// Cost of finding an operation by name: directly, behind a button's click binding, and behind a
// delayed call, on a class with as many operations as the game's biggest screen manager.
#include <benchmark/benchmark.h>

#include "engine/builtin_components.h"
#include "engine/describe_tools.h"
#include "engine/world.h"
#include "platform/null/recording_log.h"

namespace {

// Sixteen operations and a handful of fields; the one looked up is described last.
class Switchboard final : public br::Component {
public:
    BR_COMPONENT_TYPE("Switchboard")
    void describe(br::Describer& d) override {
        d.field("level", level);
        d.field("speed", speed);
        d.field("title", title);
        d.field("on", on);
        d.op("Op01", this, &Switchboard::Nop);
        d.op("Op02", this, &Switchboard::Nop);
        d.op("Op03", this, &Switchboard::Nop);
        d.op("Op04", this, &Switchboard::Nop);
        d.op("Op05", this, &Switchboard::Nop);
        d.op("Op06", this, &Switchboard::Nop);
        d.op("Op07", this, &Switchboard::Nop);
        d.op("Op08", this, &Switchboard::Nop);
        d.op("Op09", this, &Switchboard::Nop);
        d.op("Op10", this, &Switchboard::Nop);
        d.op("Op11", this, &Switchboard::Nop);
        d.op("Op12", this, &Switchboard::Nop);
        d.op("Op13", this, &Switchboard::Nop);
        d.op("Op14", this, &Switchboard::Nop);
        d.op("Op15", this, &Switchboard::SetLevel);
        d.op("Press", this, &Switchboard::Press);
    }
    void Nop() {}
    void SetLevel(int value) { level = value; }
    void Press() { ++presses; }
    int level = 0;
    float speed = 0;
    std::string title;
    bool on = false;
    long long presses = 0;
};

struct Board {
    br::RecordingLog log;
    br::engine::World world{br::Services{.log = &log}};
    br::engine::SceneObject& object = world.createObject("Board");
    Switchboard& board = world.addComponent<Switchboard>(object);
    br::engine::ButtonWidget& button = world.addComponent<br::engine::ButtonWidget>(object);
    Board() {
        button.onClick.push_back({object.ref(), "Switchboard", "Press", {}});
        world.awaken({&object});
        world.step();
    }
};

void BM_FindOperation(benchmark::State& state) {
    Board b;
    for (auto _ : state) {
        auto op = br::engine::findOperation(b.board, "Press");
        benchmark::DoNotOptimize(op);
    }
}

void BM_FindMissingOperation(benchmark::State& state) {
    Board b;
    for (auto _ : state) {
        auto op = br::engine::findOperation(b.board, "NoSuchOperation");
        benchmark::DoNotOptimize(op);
    }
}

// One click: the binding's receiver is found by operation name, then the operation is run.
void BM_ButtonClickBinding(benchmark::State& state) {
    Board b;
    for (auto _ : state) b.button.click();
    if (b.board.presses != static_cast<long long>(state.iterations())) state.SkipWithError("clicks were lost");
}

// A delayed call is checked when it is asked for and looked up again when it runs.
void BM_DelayedCallScheduledAndRun(benchmark::State& state) {
    Board b;
    for (auto _ : state) {
        b.board.Invoke("Press", 0);
        b.world.step();
    }
    if (b.board.presses != static_cast<long long>(state.iterations())) state.SkipWithError("calls were lost");
}

}  // namespace

BENCHMARK(BM_FindOperation);
BENCHMARK(BM_FindMissingOperation);
BENCHMARK(BM_ButtonClickBinding);
BENCHMARK(BM_DelayedCallScheduledAndRun);
