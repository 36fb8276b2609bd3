/*
 * Drives the state behind a file picker through folder moves, ticking and confirming, and checks
 * the texts made for its rows. A move changes the location and empties the selection, so ticks
 * belong to one visit of one folder. Confirming matches the ticked ids against the list handed in
 * and turns the matches into PickedFile values. The static helpers need no state and are tested on
 * single files.
 */
#include "app/services/assessment_files/file_picker_state.h"

#include <gtest/gtest.h>

#include <memory>

#include "shared/src/models/assessment_file.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/storage/base_upload_service.h"
#include "shared/src/utils/date_time.h"

namespace tessarel::file_picker_state_test {
namespace {

// The defaults describe a complete file; passing std::nullopt for size or type leaves that field
// unset on a stored object that still exists.
std::shared_ptr<AssessmentFile> libraryFile(std::string id, std::optional<std::string> name,
                                            std::optional<std::int64_t> size = 2048,
                                            std::optional<std::string> contentType = "application/pdf") {
  auto object = std::make_shared<S3Object>(id, "bucket", id + ".pdf");
  object->size = size;
  object->contentType = contentType;
  // The id is moved only here, after the stored object has been built from it.
  return std::make_shared<AssessmentFile>(object, std::move(id), std::move(name));
}

TEST(FilePickerState, TheLocationFollowsEachMoveAndBackRetracesIt) {
  FilePickerState state;
  EXPECT_FALSE(state.isInFolder());
  EXPECT_EQ(state.locationName(), std::nullopt);

  state.openFolder("Schedules", false);
  EXPECT_TRUE(state.showsFiles());
  EXPECT_EQ(state.locationName(), "Schedules");
  state.goBack();
  EXPECT_FALSE(state.isInFolder());

  // The second argument marks a folder that holds sub-folders instead of files, so being in a
  // folder and showing files become separate answers.
  state.openFolder("Assessments", true);
  EXPECT_TRUE(state.isInFolder());
  EXPECT_FALSE(state.showsFiles());
  EXPECT_EQ(state.locationName(), "Assessments");
  state.openAssessmentSubFolder("Harbour Street");
  EXPECT_TRUE(state.showsFiles());
  EXPECT_EQ(state.locationName(), "Assessments / Harbour Street");
  // Back from a sub-folder leads to its container, not to the root; a second step back is needed
  // to leave.
  state.goBack();
  EXPECT_EQ(state.locationName(), "Assessments");
  EXPECT_FALSE(state.showsFiles());
  state.goBack();
  EXPECT_FALSE(state.isInFolder());
  EXPECT_EQ(state.locationName(), std::nullopt);
}

TEST(FilePickerState, TickedFilesCountOnTheConfirmActionAndEveryMoveClearsThem) {
  FilePickerState state;
  state.openFolder("Schedules", false);
  EXPECT_EQ(state.confirmLabel(), "Select");
  EXPECT_FALSE(state.canConfirm());
  for (const char* id : {"a", "b", "c"}) state.toggle(id);
  EXPECT_EQ(state.confirmLabel(), "Select (3)");
  EXPECT_TRUE(state.canConfirm());
  // Toggling an id that is already ticked unticks it, taking the count from 3 to 2.
  state.toggle("b");
  EXPECT_EQ(state.confirmLabel(), "Select (2)");

  state.goBack();
  EXPECT_TRUE(state.selection().empty());
  state.openFolder("Site photos", false);
  EXPECT_EQ(state.confirmLabel(), "Select");
  EXPECT_FALSE(state.canConfirm());

  // Here the next folder is opened without going back first, which must clear the tick as well.
  state.toggle("d");
  state.openFolder("Assessments", true);
  EXPECT_TRUE(state.selection().empty());
  state.toggle("e");
  EXPECT_FALSE(state.canConfirm());  // the container lists sub-folders, not files
  // Going deeper also drops "e", which was ticked at container level.
  state.openAssessmentSubFolder("Harbour Street");
  EXPECT_TRUE(state.selection().empty());
}

TEST(FilePickerState, ConfirmingReturnsTheTickedFilesStillListedInTheListsOrder) {
  FilePickerState state;
  state.openFolder("Schedules", false);
  // Ticked in the order c, a, but returned as a, c, because the result follows the listed files.
  // "gone" matches no listed file and is dropped without an error, and "b" was never ticked.
  state.toggle("c");
  state.toggle("a");
  state.toggle("gone");
  const auto listed = std::vector{libraryFile("a", "a.pdf"), libraryFile("b", "b.pdf"), libraryFile("c", "c.pdf")};
  const std::vector<PickedFile> picked = state.confirm(listed);
  ASSERT_EQ(picked.size(), 2u);
  EXPECT_EQ(picked[0], (PickedFile{"a", "a.pdf", "application/pdf", 2048}));
  EXPECT_EQ(picked[1].id, "c");
  // With no files listed there is nothing to match, so the result is empty.
  EXPECT_TRUE(state.confirm({}).empty());
}

TEST(FilePickerState, AFileWithoutNameOrStoredObjectIsUnnamedWithNoTypeAndSizeZero) {
  // Type and size are read from the stored object, and there is none here; the name has its own
  // fallback text.
  auto bare = std::make_shared<AssessmentFile>(nullptr, "x", std::nullopt);
  EXPECT_EQ(FilePickerState::pickedFileOf(*bare), (PickedFile{"x", "Unnamed file", "", 0}));
  // This file has a stored object with both fields unset. The fallbacks work field by field, so
  // the name survives while type and size become empty and zero.
  auto partial = libraryFile("y", "y.bin", std::nullopt, std::nullopt);
  EXPECT_EQ(FilePickerState::pickedFileOf(*partial), (PickedFile{"y", "y.bin", "", 0}));
}

TEST(FilePickerState, FolderCountsReadOneFileOrNFiles) {
  // Zero takes the plural; just 1 is singular.
  EXPECT_EQ(FilePickerState::fileCountText(0), "0 files");
  EXPECT_EQ(FilePickerState::fileCountText(1), "1 file");
  EXPECT_EQ(FilePickerState::fileCountText(2), "2 files");
}

TEST(FilePickerState, TheSubtitleJoinsSizeAndDateOrShowsWhicheverIsThere) {
  auto both = libraryFile("a", "a.pdf", 2048);
  both->createdAt = DateTime::local(2024, 3, 5, 15, 7);
  // Taken from the shared formatter, so this test fixes how the parts are joined and not how a
  // size is worded.
  const std::string size = BaseUploadService::formatFileSize(2048);
  // The day has no leading zero, the clock runs to 24 hours, and the dot has two spaces on either
  // side.
  EXPECT_EQ(FilePickerState::subtitle(*both), size + "  ·  Mar 5, 2024 15:07");

  auto sizeOnly = libraryFile("b", "b.pdf", 2048);
  EXPECT_EQ(FilePickerState::subtitle(*sizeOnly), size);

  // No stored object means no size, and the separator must disappear along with it.
  auto dateOnly = std::make_shared<AssessmentFile>(nullptr, "c", std::nullopt);
  dateOnly->createdAt = DateTime::local(2023, 12, 25, 9, 0);
  EXPECT_EQ(FilePickerState::subtitle(*dateOnly), "Dec 25, 2023 09:00");

  auto neither = std::make_shared<AssessmentFile>(nullptr, "d", std::nullopt);
  EXPECT_EQ(FilePickerState::subtitle(*neither), "");
}

}  // namespace
}  // namespace tessarel::file_picker_state_test
