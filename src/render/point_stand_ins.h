// Draws runs of the frame's instance buffer as points, one per instance: the far items the draw
// list gives as points. The instances are read as vertices, so a run of ten thousand is one plain
// draw; a software rasteriser runs its vertex pipeline once per instance of an instanced draw.
#pragma once

#include <cstdint>

namespace br::app::render {

class PointStandIns {
public:
    explicit PointStandIns(unsigned instanceBuffer);
    ~PointStandIns();
    PointStandIns(const PointStandIns&) = delete;
    PointStandIns& operator=(const PointStandIns&) = delete;

    // Draws instances `first` .. `first + count` of the buffer given at construction.
    void draw(std::uint32_t first, std::uint32_t count) const;

private:
    unsigned vao_ = 0;
};

}  // namespace br::app::render
