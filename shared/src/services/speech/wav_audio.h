#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "shared/src/services/speech/audio_recorder.h"

namespace tessarel {

// The conversions between captured PCM, float samples and the WAV files of the speech path. Pure.

// The samples of the chunks in order, each signed 16-bit little-endian value divided by 32768; an odd trailing
// byte of a chunk is skipped.
[[nodiscard]] std::vector<float> pcmChunksToFloat32(const std::vector<PcmChunk>& chunks);

// A WAV file of the samples: the 44-byte header of 16-bit mono PCM at 16000 Hz, then each sample clamped to -1..1,
// times 32767, rounded half away from zero. One buffer of 44 + 2n bytes, allocated once.
[[nodiscard]] std::string buildWavBytes(const std::vector<float>& samples);

// The PCM data of a WAV file and its format.
struct WavPcm {
  int formatTag = 0;  // 1 for PCM
  int channels = 0;
  int sampleRate = 0;
  int bitsPerSample = 0;
  PcmChunk data;
};

// Reads the "fmt " and "data" chunks of a RIFF WAVE file; throws FormatError for bytes that are no such file or
// whose chunks run past its end.
[[nodiscard]] WavPcm readWavPcm(std::span<const std::uint8_t> bytes);

}  // namespace tessarel
