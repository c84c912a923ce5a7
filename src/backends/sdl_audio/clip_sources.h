// Where a clip's samples come from: a WAV file converted to the device's format, or a short tone
// made up from the clip's name so that every sound of the game is audible and tells itself apart
// even before its recording exists.
//
// Samples are 32-bit floats, interleaved by channel, at the device's rate.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace br {

struct SampleFormat {
    int sampleRate = 48000;
    int channels = 2;
};

// A sine blip of about 120 ms whose pitch (one of two octaves of semitones from A4) comes from a
// hash of the name; the same name always gives the same tone.
std::vector<float> synthesiseTone(std::string_view clip, SampleFormat format);
float toneFrequency(std::string_view clip);

// Loads a WAV file of any format SDL reads and converts it. On failure returns false and says why
// in `error`; `samples` is then left empty.
bool loadWavClip(const std::filesystem::path& file, SampleFormat format, std::vector<float>& samples,
                 std::string& error);

}  // namespace br
