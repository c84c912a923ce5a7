// Loading scenes by build index.
#pragma once

namespace br {

class ISceneLoader {
public:
    virtual ~ISceneLoader() = default;
    // Takes effect at the start of the next frame. An index that the scene list lacks is refused
    // with a diagnostic line and the current scene stays.
    virtual void LoadScene(int buildIndex) = 0;
    // Build index of the scene loaded now, or -1 before any.
    virtual int activeSceneBuildIndex() const = 0;
};

}  // namespace br
