/*
 * Tests how the backend looks for libmpv without loading any library. A recorder takes the place
 * of the function that opens a file: it succeeds for chosen names and notes each name it was asked
 * for, so the tests can check both the order of the search and where it stops. The backend is
 * reached through static calls and keeps its outcome between them, so each test first calls
 * initialize or openOnFirstUse with its own opener.
 */
#include "platform/media/audio_playback_backend.h"

#include <gtest/gtest.h>

#include <glib.h>

#include <string>
#include <vector>

namespace tessarel::platform {
namespace {

// Opens only the named files, recording every attempt.
struct RecordingOpener {
  // Names that count as installed; a name not listed here fails to open.
  std::vector<std::string> opens;
  std::vector<std::string> attempts;
  // Only its address matters: it stands for the library handle, and the tests compare it with what
  // requireLibrary returns.
  int handle = 0;

  AudioPlaybackBackend::Opener opener() {
    // Captures the recorder by address, so the recorder must outlive the last opening. With
    // openOnFirstUse that happens later, inside another call.
    return [this](const std::string& file) -> void* {
      attempts.push_back(file);
      for (const std::string& name : opens) {
        if (name == file) return &handle;
      }
      return nullptr;
    };
  }
};

struct OpenCase {
  const char* variable;  // LIBMPV_LIBRARY_PATH, null when unset
  std::vector<std::string> opens;
  // The names expected to be tried, in order, ending with the one that opens.
  std::vector<std::string> attempts;
};

void PrintTo(const OpenCase& c, std::ostream* os) {
  *os << (c.variable ? c.variable : "(unset)") << " opening";
  for (const std::string& name : c.opens) *os << " " << name;
}

class OpeningLibmpv : public testing::TestWithParam<OpenCase> {};

TEST_P(OpeningLibmpv, TriesTheVariableThenTheNamesAndStopsAtTheFirstThatOpens) {
  const OpenCase& c = GetParam();
  // Set or unset as the case says, whatever case ran before.
  if (c.variable) {
    g_setenv(AudioPlaybackBackend::kLibraryPathVariable, c.variable, TRUE);
  } else {
    g_unsetenv(AudioPlaybackBackend::kLibraryPathVariable);
  }
  // Sets `opens` alone; `attempts` starts empty for each case.
  RecordingOpener recorder{c.opens};
  AudioPlaybackBackend::initialize(recorder.opener());
  EXPECT_EQ(recorder.attempts, c.attempts);
  EXPECT_TRUE(AudioPlaybackBackend::isAvailable());
  EXPECT_EQ(AudioPlaybackBackend::requireLibrary(), &recorder.handle);
}

// A path in the variable goes first and ends the search if it opens; if it fails, the plain names
// follow. An empty variable counts as unset, so no attempt is made with an empty name.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpeningLibmpv,
    testing::Values(OpenCase{nullptr, {"libmpv.so"}, {"libmpv.so"}},
                    OpenCase{nullptr, {"libmpv.so.2"}, {"libmpv.so", "libmpv.so.2"}},
                    OpenCase{nullptr, {"libmpv.so.1"}, {"libmpv.so", "libmpv.so.2", "libmpv.so.1"}},
                    OpenCase{"/opt/mpv/libmpv.so", {"/opt/mpv/libmpv.so", "libmpv.so"}, {"/opt/mpv/libmpv.so"}},
                    OpenCase{
                        "/opt/none/libmpv.so", {"libmpv.so.2"}, {"/opt/none/libmpv.so", "libmpv.so", "libmpv.so.2"}},
                    OpenCase{"", {"libmpv.so"}, {"libmpv.so"}}));

TEST(AudioPlaybackBackendTest, WithoutLibmpvTheStartFailsWithTheInstallTextAndEveryPlayerIsToldWhy) {
  RecordingOpener nothing;
  try {
    AudioPlaybackBackend::initialize(nothing.opener());
    FAIL() << "libmpv was reported open";
  } catch (const AudioPlaybackUnavailable& error) {
    EXPECT_STREQ(error.what(), AudioPlaybackBackend::kMissingLibrary);
  }
  EXPECT_EQ(nothing.attempts, (std::vector<std::string>{"libmpv.so", "libmpv.so.2", "libmpv.so.1"}));
  EXPECT_FALSE(AudioPlaybackBackend::isAvailable());
  // The failed start is remembered, so a player that asks later gets the same install text.
  try {
    (void)AudioPlaybackBackend::requireLibrary();
    FAIL() << "a player got a library";
  } catch (const AudioPlaybackUnavailable& error) {
    EXPECT_STREQ(error.what(), AudioPlaybackBackend::kMissingLibrary);
  }
}

TEST(AudioPlaybackBackendTest, OpenedOnFirstUseNothingIsTriedBeforeAPlayerAsksAndThenOnlyOnce) {
  RecordingOpener recorder{{"libmpv.so"}};
  AudioPlaybackBackend::openOnFirstUse(recorder.opener());
  EXPECT_TRUE(recorder.attempts.empty());
  EXPECT_EQ(AudioPlaybackBackend::requireLibrary(), &recorder.handle);
  EXPECT_TRUE(AudioPlaybackBackend::isAvailable());
  // Still one attempt after requireLibrary and isAvailable have both asked, so the opened handle
  // is kept.
  EXPECT_EQ(recorder.attempts, std::vector<std::string>{"libmpv.so"});

  RecordingOpener nothing;
  // Replaces the opener and drops the library found above; otherwise isAvailable would still be
  // true.
  AudioPlaybackBackend::openOnFirstUse(nothing.opener());
  EXPECT_FALSE(AudioPlaybackBackend::isAvailable());
  EXPECT_THROW((void)AudioPlaybackBackend::requireLibrary(), AudioPlaybackUnavailable);
  // isAvailable went through the three names and failed. requireLibrary then threw without
  // searching again, or there would be six attempts.
  EXPECT_EQ(nothing.attempts.size(), 3u) << "a missing library is looked for once";
}

}  // namespace
}  // namespace tessarel::platform
