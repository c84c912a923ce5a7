// A headless frame of the shipped gameplay scene with ads at work (the ad manager live, the smart
// banner shown and laid out for a window, the network's answers delivered, the main-thread queue
// drained) against the same scene without an ad manager. Target: at most 5 microseconds apart.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "frontend/ad_layout.h"
#include "session/game_classes.h"
#include "session/game_session.h"

namespace {

namespace fs = std::filesystem;

// A copy of the shipped content, with or without the ad manager in its scenes.
class Content {
public:
    explicit Content(bool withAds) {
        std::string pattern = (fs::temp_directory_path() / "busroute-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        root = pattern;
        fs::copy(fs::path(BR_SOURCE_DIR) / "content", root / "content", fs::copy_options::recursive);
        if (!withAds) {
            for (const char* name : {"gameplay", "menu"}) {
                const fs::path scene = root / "content/scenes" / (std::string(name) + ".scene.json");
                nlohmann::json doc = nlohmann::json::parse(std::ifstream(scene));
                auto& objects = doc["objects"];
                for (auto it = objects.begin(); it != objects.end();)
                    it = it->value("name", "") == "BusAdsManager" ? objects.erase(it) : it + 1;
                std::ofstream(scene) << doc.dump(1);
            }
        }
        fs::create_directories(root / "data");
    }
    ~Content() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path root;
};

void frame(benchmark::State& state, bool withAds) {
    br::app::registerGameClasses();
    Content content(withAds);
    br::app::SessionConfig config;
    config.contentDir = content.root / "content";
    config.dataDir = content.root / "data";
    config.ads.online = true;
    config.ads.stepped = true;
    br::app::GameSession session(config);
    if (!session.world().loadSceneNow(1)) {
        state.SkipWithError("the gameplay scene does not load");
        return;
    }
    auto oneFrame = [&] {
        session.world().step();
        session.deliverAdAnswers();
    };
    for (int i = 0; i < 300; ++i) oneFrame();  // banner shown, full-screen kinds loaded
    if (withAds && session.ads().banners().empty()) {
        state.SkipWithError("no banner is shown");
        return;
    }
    br::app::AdFrame drawn;
    for (auto _ : state) {
        oneFrame();
        br::app::layoutAds(session.ads().banners(), session.ads().shownAd(), 1280, 720, 1, drawn);
        benchmark::DoNotOptimize(drawn);
    }
    br::app::resetProcessState();
}

void BM_GameplayFrameWithoutAds(benchmark::State& state) { frame(state, false); }
void BM_GameplayFrameWithAds(benchmark::State& state) { frame(state, true); }

BENCHMARK(BM_GameplayFrameWithoutAds);
BENCHMARK(BM_GameplayFrameWithAds);

}  // namespace
