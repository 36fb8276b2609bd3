/*
 * Checks the WAV writer, the conversion of PCM chunks to floats and the WAV reader against fixed
 * byte counts and sample values. Two little-endian helpers pick header fields and samples out of
 * the written bytes. The last test feeds the writer's output to the reader, then damages copies of
 * it, so a change of format has to be made on both sides.
 */
#include "shared/src/services/speech/wav_audio.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/json/format_error.h"

namespace tessarel {
namespace {

std::uint32_t u32At(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  // The cast to an unsigned byte keeps a char above 0x7f from being sign-extended over the higher
  // bits.
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

std::int16_t sampleAt(const std::string& wav, std::size_t index) {
  const std::size_t at = 44 + 2 * index;
  return static_cast<std::int16_t>(static_cast<std::uint8_t>(wav[at]) | (static_cast<std::uint8_t>(wav[at + 1]) << 8));
}

TEST(WavAudioTest, OneSecondIsTheHeaderAndTwoBytesASample) {
  const std::string wav = buildWavBytes(std::vector<float>(16000, 0.0F));
  ASSERT_EQ(wav.size(), 32044U);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  // The RIFF size leaves out the tag and the size field itself: 32044 - 8 = 32036.
  EXPECT_EQ(u32At(wav, 4), 32036U);
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(u32At(wav, 16), 16U);
  EXPECT_EQ(u32At(wav, 20), 1U | (1U << 16)) << "PCM, one channel";
  EXPECT_EQ(u32At(wav, 24), 16000U);
  EXPECT_EQ(u32At(wav, 28), 32000U);
  EXPECT_EQ(u32At(wav, 32), 2U | (16U << 16)) << "block align 2, 16 bits";
  EXPECT_EQ(wav.substr(36, 4), "data");
  EXPECT_EQ(u32At(wav, 40), 32000U);
}

TEST(WavAudioTest, SamplesAreClampedScaledAndRoundedHalfAwayFromZero) {
  const std::string wav = buildWavBytes({0.5F, -1.2F, 1.0F, -0.5F, 0.0F, 2.0F});
  // 0.5 * 32767 = 16383.5 rounds away from zero to 16384; -1.2 is clamped to -1.0 first and gives
  // -32767.
  const std::vector<std::int16_t> expected{16384, -32767, 32767, -16384, 0, 32767};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(sampleAt(wav, i), expected[i]) << "sample " << i;
}

TEST(WavAudioTest, ChunksBecomeFloatsAndAnOddTrailingByteIsSkipped) {
  // 0x4000 = 16384, 0x8000 = -32768, 0xffff = -1; the fifth byte of the first chunk has no partner.
  const std::vector<PcmChunk> chunks{{0x00, 0x40, 0x00, 0x80, 0x7f}, {0xff, 0xff}, {}};
  const std::vector<float> samples = pcmChunksToFloat32(chunks);
  // Reading divides by 32768, not by the writer's 32767, so -32768 maps to exactly -1.0.
  EXPECT_EQ(samples, (std::vector<float>{0.5F, -1.0F, -1.0F / 32768.0F}));
  EXPECT_EQ(pcmChunksToFloat32({{0, 0, 0, 0, 0}}).size(), 2U) << "a chunk of 5 bytes holds 2 samples";
}

TEST(WavAudioTest, AWrittenFileReadsBackAndBrokenFilesAreRefused) {
  const std::string wav = buildWavBytes({0.5F, -0.5F});
  const std::vector<std::uint8_t> bytes(wav.begin(), wav.end());
  const WavPcm read = readWavPcm(bytes);
  EXPECT_EQ(read.formatTag, 1);
  EXPECT_EQ(read.channels, 1);
  EXPECT_EQ(read.sampleRate, 16000);
  EXPECT_EQ(read.bitsPerSample, 16);
  EXPECT_EQ(read.data, (PcmChunk{0x00, 0x40, 0x00, 0xc0}));

  std::vector<std::uint8_t> cut(bytes.begin(), bytes.end() - 1);
  // 36 bytes are the 12 of the RIFF header and the 24 of the fmt chunk, so no data chunk follows.
  std::vector<std::uint8_t> noData(bytes.begin(), bytes.begin() + 36);
  std::vector<std::uint8_t> notRiff = bytes;
  std::memcpy(notRiff.data(), "RIFX", 4);
  for (const auto& broken : {cut, noData, notRiff, std::vector<std::uint8_t>{}}) {
    EXPECT_THROW((void)readWavPcm(broken), FormatError) << broken.size() << " bytes";
  }
}

}  // namespace
}  // namespace tessarel
