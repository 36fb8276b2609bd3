/*
 * Converts speech audio between three forms: 16-bit chunks to floats, floats to a complete WAV
 * file, and a WAV file back to its format fields and raw sample bytes. The functions share no
 * state and need no order of calls. Numbers are split and joined byte by byte, so the layout does
 * not depend on the host's byte order. The two sample scales differ, 32768 on the way in and 32767
 * on the way out, so -32768 becomes -1.0 and is written as -32767.
 */
#include "shared/src/services/speech/wav_audio.h"

#include <cstring>
#include <string_view>

#include "platform/json/format_error.h"

namespace tessarel {
namespace {

constexpr int kSampleRate = 16000;
constexpr std::size_t kHeaderBytes = 44;

void putU32(char* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

void putU16(char* at, std::uint16_t value) {
  at[0] = static_cast<char>(value & 0xff);
  at[1] = static_cast<char>(value >> 8);
}

std::uint32_t u32At(std::span<const std::uint8_t> bytes, std::size_t at) {
  // The top byte is widened to unsigned before the shift, because a value of 128 or more moved up
  // 24 bits would not fit the int that the other bytes are promoted to. The caller must have
  // checked that four bytes are there.
  return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (std::uint32_t{bytes[at + 3]} << 24);
}

std::uint16_t u16At(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

bool tagAt(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view tag) {
  return std::memcmp(bytes.data() + at, tag.data(), 4) == 0;
}

}  // namespace

std::vector<float> pcmChunksToFloat32(const std::vector<PcmChunk>& chunks) {
  std::size_t total = 0;
  // Halved per chunk, not over the sum, to match what the loop below writes: two chunks of 3 bytes
  // give 1 + 1 samples, not 3.
  for (const PcmChunk& chunk : chunks) total += chunk.size() / 2;
  std::vector<float> samples(total);
  float* out = samples.data();
  for (const PcmChunk& chunk : chunks) {
    const std::uint8_t* in = chunk.data();
    const std::size_t count = chunk.size() / 2;
    for (std::size_t i = 0; i < count; ++i) {
      // The cast to 16 bits restores the sign: bytes 00 80 join to 32768, which turns into -32768
      // and then -1.0.
      const auto value = static_cast<std::int16_t>(in[2 * i] | (in[2 * i + 1] << 8));
      out[i] = static_cast<float>(value) * (1.0F / 32768.0F);
    }
    out += count;
  }
  return samples;
}

std::string buildWavBytes(const std::vector<float>& samples) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::string wav(kHeaderBytes + dataBytes, '\0');
  char* out = wav.data();
  std::memcpy(out, "RIFF", 4);
  // The RIFF size leaves out its own tag and size field, so it is 44 - 8 = 36 plus the data; 10
  // samples give 56.
  putU32(out + 4, 36 + dataBytes);
  std::memcpy(out + 8, "WAVEfmt ", 8);
  putU32(out + 16, 16);
  putU16(out + 20, 1);
  putU16(out + 22, 1);
  putU32(out + 24, kSampleRate);
  putU32(out + 28, kSampleRate * 2);
  putU16(out + 32, 2);
  putU16(out + 34, 16);
  std::memcpy(out + 36, "data", 4);
  putU32(out + 40, dataBytes);
  auto* sample = reinterpret_cast<std::uint8_t*>(out + kHeaderBytes);
  for (const float value : samples) {
    // Clamped to -1..1 (NaN counts as silence), scaled, and rounded half away from zero: adding a signed half and
    // cutting toward zero does that without a call per sample.
    double scaled = 0.0;
    if (value >= 1.0F) {
      scaled = 32767.0;
    } else if (value <= -1.0F) {
      scaled = -32767.0;
    } else if (value == value) {
      scaled = static_cast<double>(value) * 32767.0;
    }
    // For example 0.5 scales to 16383.5 and becomes 16384, and -0.5 becomes -16384. The clamp
    // keeps the result within 16 bits.
    const auto rounded = static_cast<std::int16_t>(scaled + (scaled >= 0.0 ? 0.5 : -0.5));
    const auto bits = static_cast<std::uint16_t>(rounded);
    sample[0] = static_cast<std::uint8_t>(bits & 0xff);
    sample[1] = static_cast<std::uint8_t>(bits >> 8);
    sample += 2;
  }
  return wav;
}

WavPcm readWavPcm(std::span<const std::uint8_t> bytes) {
  // The length test comes first, since the tag comparisons read up to byte 11 without a check of
  // their own.
  if (bytes.size() < 12 || !tagAt(bytes, 0, "RIFF") || !tagAt(bytes, 8, "WAVE")) {
    throw FormatError("Not a WAV file");
  }
  WavPcm wav;
  bool haveFormat = false;
  bool haveData = false;
  std::size_t at = 12;
  // Fewer than 8 bytes left cannot hold a chunk header, so such a tail is ignored.
  while (at + 8 <= bytes.size()) {
    const std::uint32_t size = u32At(bytes, at + 4);
    const std::size_t body = at + 8;
    // The loop condition guarantees that body is within the file, so this subtraction cannot wrap,
    // whatever size the chunk claims.
    if (size > bytes.size() - body) throw FormatError("A WAV chunk runs past the end of the file");
    if (tagAt(bytes, at, "fmt ")) {
      // The last field read below ends at byte 16 of the chunk; a longer format chunk is accepted
      // and its rest skipped.
      if (size < 16) throw FormatError("The WAV format chunk is too short");
      wav.formatTag = u16At(bytes, body);
      wav.channels = u16At(bytes, body + 2);
      wav.sampleRate = static_cast<int>(u32At(bytes, body + 4));
      wav.bitsPerSample = u16At(bytes, body + 14);
      haveFormat = true;
    } else if (tagAt(bytes, at, "data")) {
      // If the file has several data chunks, the last one replaces those before it.
      wav.data.assign(bytes.begin() + static_cast<std::ptrdiff_t>(body),
                      bytes.begin() + static_cast<std::ptrdiff_t>(body + size));
      haveData = true;
    }
    // Chunks are padded to an even length.
    at = body + size + (size % 2);
  }
  if (!haveFormat || !haveData) throw FormatError("The WAV file has no format or no data chunk");
  return wav;
}

}  // namespace tessarel
