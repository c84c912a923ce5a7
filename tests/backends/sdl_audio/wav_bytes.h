// Builds small PCM WAV files in memory for audio tests.
#pragma once

#include <cstdint>
#include <string>

namespace br::test {

inline void putLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// 16-bit signed mono PCM holding `frames` copies of `sample`.
inline std::string constantWav16(int sampleRate, int frames, std::int16_t sample) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames) * 2;
    std::string wav = "RIFF";
    putLittleEndian(wav, 36 + dataBytes, 4);
    wav += "WAVEfmt ";
    putLittleEndian(wav, 16, 4);  // fmt chunk size
    putLittleEndian(wav, 1, 2);   // PCM
    putLittleEndian(wav, 1, 2);   // mono
    putLittleEndian(wav, static_cast<std::uint32_t>(sampleRate), 4);
    putLittleEndian(wav, static_cast<std::uint32_t>(sampleRate) * 2, 4);  // bytes per second
    putLittleEndian(wav, 2, 2);                                           // block align
    putLittleEndian(wav, 16, 2);                                          // bits per sample
    wav += "data";
    putLittleEndian(wav, dataBytes, 4);
    for (int i = 0; i < frames; ++i) putLittleEndian(wav, static_cast<std::uint16_t>(sample), 2);
    return wav;
}

}  // namespace br::test
