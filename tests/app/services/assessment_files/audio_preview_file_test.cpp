/*
 * Exercises the on-disk side of an audio preview: how the file name is built from an item id and
 * an extension, which permissions the file and its directory get, and how write and remove treat
 * paths that already exist. The tests work in the real private temp directory, so each uses its
 * own item id to keep the file names apart.
 */
#include "app/services/assessment_files/audio_preview_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shared/src/files/private_temp_directory.h"

namespace tessarel::audio_preview_file_test {
namespace {

TEST(AudioPreviewFileTest, OnlyPlainExtensionsReachTheFileName) {
  // Computed rather than written as a literal because std::hash values differ between standard
  // libraries.
  const std::string hash = std::to_string(std::hash<std::string>{}("item-1"));
  // Ten characters are still kept and eleven are not. Upper case, a space, a slash or an empty
  // extension also falls back to "bin".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"wav", "wav"},         {"m4a", "m4a"}, {"audio", "audio"}, {"0123456789", "0123456789"},
      {"01234567890", "bin"}, {"", "bin"},    {"WAV", "bin"},     {"../../x", "bin"},
      {"a/b", "bin"},         {"mp3 ", "bin"}};
  for (const auto& [extension, kept] : cases) {
    EXPECT_EQ(AudioPreviewFile::fileName("item-1", extension), "audio_preview_" + hash + "." + kept) << extension;
  }
}

TEST(AudioPreviewFileTest, TheFileIsPrivateReplacedOnRewriteAndRemovedOnClose) {
  const std::vector<std::uint8_t> first = {'R', 'I', 'F', 'F'};
  const std::filesystem::path path = AudioPreviewFile::write("item-2", "wav", first);
  EXPECT_EQ(path.parent_path(), privateTempDirectory());
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  // The mask drops the file type bits that st_mode also carries.
  EXPECT_EQ(status.st_mode & 0777, 0600U);
  ASSERT_EQ(::stat(privateTempDirectory().c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700U);
  const std::vector<std::uint8_t> second = {'x'};
  // Same id and extension give the same path. A size of 1 instead of 4 then shows that no bytes of
  // the first write remain.
  EXPECT_EQ(AudioPreviewFile::write("item-2", "wav", second), path);
  EXPECT_EQ(std::filesystem::file_size(path), 1U);
  AudioPreviewFile::remove(path);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(AudioPreviewFileTest, ALinkPlantedInPlaceOfTheFileIsReplacedNotFollowed) {
  const std::filesystem::path target = privateTempDirectory() / "target";
  std::ofstream(target) << "keep";
  const std::filesystem::path link = privateTempDirectory() / AudioPreviewFile::fileName("item-3", "wav");
  std::filesystem::create_symlink(target, link);
  const std::vector<std::uint8_t> bytes = {'n', 'e', 'w'};
  (void)AudioPreviewFile::write("item-3", "wav", bytes);
  // Had the write gone through the link, the target would now hold "new".
  EXPECT_FALSE(std::filesystem::is_symlink(link));
  std::ifstream in(target);
  std::string kept;
  in >> kept;
  EXPECT_EQ(kept, "keep");
}

TEST(AudioPreviewFileTest, PathsOutsideThePrivateDirectoryAreNeverRemoved) {
  const std::filesystem::path outside = std::filesystem::temp_directory_path() / "tessarel-audio-outside-test";
  std::ofstream(outside) << "x";
  // The path sits directly in the system temp directory, so remove must leave it alone; the test
  // deletes it itself afterwards.
  AudioPreviewFile::remove(outside);
  EXPECT_TRUE(std::filesystem::exists(outside));
  std::filesystem::remove(outside);
}

}  // namespace
}  // namespace tessarel::audio_preview_file_test
