/*
 * Runs each wait as a sequence started from Start(), which returns at once; the scene load follows
 * when the sequence resumes after the wait.
 */
#include "screens/loading.h"

#include "platform/runtime.h"

namespace br {

namespace {
constexpr float kLoadingSeconds = 3.0f;
}

void Loading::Start() { StartSequence(OnLoading()); }

Sequence Loading::OnLoading() {
    co_await Wait{kLoadingSeconds};
    runtime().scenes().LoadScene(kGameSceneBuildIndex);
}

void AdsLoading::Start() { StartSequence(LoadScene()); }

Sequence AdsLoading::LoadScene() {
    co_await Wait{kLoadingSeconds};
    runtime().scenes().LoadScene(kGameSceneBuildIndex);
}

}  // namespace br
