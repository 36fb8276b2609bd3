/*
 * Checks the functions that tie a recording's files together by name, find what was left behind in
 * a directory, and measure raw PCM audio. One recording has an output ending in .m4a, a capture
 * ending in .tmp.wav and, while it is being encoded, an output ending in .m4a.part. The directory
 * searches take the paths that are still held and leave them out of their result, and a directory
 * that does not exist gives an empty result.
 */
#include "app/services/records/voice_recording_capture.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/sandbox.h"

namespace tessarel {
namespace {

namespace fs = std::filesystem;

TEST(VoiceRecordingCapture, TheCaptureOfAnOutputReplacesItsLastExtension) {
  EXPECT_EQ(voiceRecordingWavPathOf("/a/recording_u.m4a"), "/a/recording_u.tmp.wav");
  EXPECT_EQ(voiceRecordingWavPathOf("/a/b.c.m4a"), "/a/b.c.tmp.wav");
  EXPECT_EQ(voiceRecordingWavPathOf("/a/noext"), "/a/noext.tmp.wav");
}

TEST(VoiceRecordingCapture, CaptureNamesGiveTheirUuidAndOtherNamesNone) {
  for (const char* name : {"recording_X.tmp.wav", "recording_X.wav", "recording_X.m4a"}) {
    EXPECT_EQ(voiceRecordingUuidFromCaptureName(name), "X") << name;
  }
  // The match is exact in prefix, extension and case, so "recording_X.M4A" and "Recording_X.m4a"
  // give no uuid.
  for (const char* name : {"notes.m4a", "recording_X.mp3", "recording_X.M4A", "Recording_X.m4a", "X.tmp.wav"}) {
    EXPECT_FALSE(voiceRecordingUuidFromCaptureName(name)) << name;
  }
}

TEST(VoiceRecordingCapture, OrphansAreTheUnheldCapturesWithTheM4aTakenOverItsWav) {
  const fs::path dir = test::sandboxDir() / "voice_records";
  fs::create_directories(dir / "pending");
  // X has both files and yields its M4A; Y has just a capture and yields that. H is held, the
  // notes and the MP3 do not match by name, and P shows that subdirectories are not searched.
  for (const char* name : {"recording_X.tmp.wav", "recording_X.m4a", "recording_Y.tmp.wav", "recording_H.m4a",
                           "recording_H.tmp.wav", "notes.m4a", "recording_Z.mp3", "pending/recording_P.m4a"}) {
    std::ofstream(dir / name) << "audio";
  }
  // The results are checked by index, so their order has to be fixed even though directory
  // iteration promises none.
  const auto orphans = voiceRecordingOrphans(dir, {dir / "recording_H.m4a", dir / "recording_H.tmp.wav"});
  ASSERT_EQ(orphans.size(), 2u);
  EXPECT_EQ(orphans[0].file, dir / "recording_X.m4a");
  EXPECT_EQ(orphans[0].uuid, "X");
  EXPECT_EQ(orphans[1].file, dir / "recording_Y.tmp.wav");
  EXPECT_EQ(orphans[1].uuid, "Y");
  EXPECT_TRUE(voiceRecordingOrphans(dir / "missing", {}).empty());
}

TEST(VoiceRecordingCapture, UnfinishedOutputsAreTheUnheldM4aPartsAndACapturesSecondsItsLength) {
  const fs::path dir = test::sandboxDir() / "voice_records";
  fs::create_directories(dir);
  for (const char* name : {"recording_K.m4a.part", "recording_H.m4a.part", "recording_K.tmp.wav", "notes.m4a.part",
                           "recording_W.tmp.wav.part"}) {
    std::ofstream(dir / name) << "audio";
  }
  EXPECT_EQ(voiceRecordingPartPathOf((dir / "recording_K.m4a").string()), (dir / "recording_K.m4a.part").string());
  // The held set names the finished output, recording_H.m4a, and that alone protects its .part
  // file. W is passed over because its part is not one of an M4A.
  EXPECT_EQ(voiceRecordingUnfinishedOutputs(dir, {dir / "recording_H.m4a"}),
            std::vector<fs::path>{dir / "recording_K.m4a.part"});
  EXPECT_TRUE(voiceRecordingUnfinishedOutputs(dir / "missing", {}).empty());

  EXPECT_EQ(voiceRecordingCaptureSeconds(0), 0);
  // A 44-byte header, then 32000 bytes a second (16000 samples of two bytes). Part seconds are
  // dropped: 31999 bytes give 0 and 160000 give 5.
  EXPECT_EQ(voiceRecordingCaptureSeconds(44 + 31999), 0);
  EXPECT_EQ(voiceRecordingCaptureSeconds(44 + 5 * 32000), 5);
}

std::vector<std::uint8_t> captureTestSamples(std::initializer_list<std::int16_t> samples) {
  std::vector<std::uint8_t> bytes;
  for (std::int16_t sample : samples) {
    // Low byte first, as in WAV data: 3277 is 0x0CCD and becomes CD 0C.
    bytes.push_back(static_cast<std::uint8_t>(sample & 0xff));
    bytes.push_back(static_cast<std::uint8_t>((sample >> 8) & 0xff));
  }
  return bytes;
}

TEST(VoiceRecordingCapture, TheLevelReadsMinusSixtyForSilenceAndZeroAtFullScale) {
  EXPECT_EQ(pcmLevelDb(captureTestSamples({0, 0, 0, 0})), -60.0);
  // The rms is the root of 2/4, about 0.71.
  EXPECT_EQ(pcmLevelDb(captureTestSamples({0, 1, 0, -1})), -60.0) << "an rms under 1 is silence";
  EXPECT_EQ(pcmLevelDb(captureTestSamples({-32768, -32768})), 0.0);
  // 3277 / 32768 is about 0.1, which is -20 dB.
  EXPECT_NEAR(*pcmLevelDb(captureTestSamples({3277, -3277})), -20.0, 0.01);
  // 20 / 32768 would be about -64.3 dB.
  EXPECT_EQ(pcmLevelDb(captureTestSamples({20, -20})), -60.0) << "clamped at the floor";
  EXPECT_FALSE(pcmLevelDb(std::vector<std::uint8_t>{0x7f})) << "a one-byte chunk changes nothing";
  EXPECT_FALSE(pcmLevelDb({}));
  auto odd = captureTestSamples({-32768});
  odd.push_back(0x00);
  EXPECT_EQ(pcmLevelDb(odd), 0.0) << "the odd trailing byte is ignored";
}

}  // namespace
}  // namespace tessarel
