/*
 * Checks the functions that decide what a file tile shows: its text lines, menu entries, preview
 * and status badge. Each is called with plain values or a small AssessmentFile and its result
 * compared directly, so no widget is built.
 */
#include "shared/src/widgets/files/state/file_tile_rules.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/models/assessment_file.h"
#include "shared/src/models/s3_object.h"

namespace tessarel {
namespace {

// Without a content type the preview has only the other fields to go by: user/u1/site.jpg is still
// taken as a stored image further down.
std::shared_ptr<S3Object> tileObject(const std::string& id, const std::string& key,
                                     std::optional<std::string> contentType = std::nullopt) {
  auto object = std::make_shared<S3Object>(id, "bucket", key);
  object->contentType = std::move(contentType);
  return object;
}

TEST(FileTileRulesTest, FolderCountsAndSizeDateLinesReadAsShown) {
  EXPECT_EQ(folderCountText(1), "1 file");
  EXPECT_EQ(folderCountText(0), "0 files");
  EXPECT_EQ(folderCountText(12), "12 files");
  const DateTime time = DateTime::local(2024, 3, 5, 14, 7);
  EXPECT_EQ(fileTileDate(time), "5 Mar 2024 14:07");
  EXPECT_EQ(fileTileDate(std::nullopt), "");
  // 2048 / 1024 gives 2.0 KB. The dot separator appears only when both parts exist, as the next
  // two lines show.
  EXPECT_EQ(fileTileSizeAndDate(2048, time), "2.0 KB \u00b7 5 Mar 2024 14:07");
  EXPECT_EQ(fileTileSizeAndDate(std::nullopt, time), "5 Mar 2024 14:07");
  EXPECT_EQ(fileTileSizeAndDate(2048, std::nullopt), "2.0 KB");
  EXPECT_EQ(fileTileMetadata(std::nullopt, "ab12"), "UID: ab12");
  // An empty string counts as no metadata and falls back to the UID, just like nullopt.
  EXPECT_EQ(fileTileMetadata(std::string(), "ab12"), "UID: ab12");
  EXPECT_EQ(fileTileMetadata("Plans/2024", "ab12"), "Plans/2024");
}

TEST(FileTileRulesTest, TheMenuListsOnlyTheGivenActionsInOrder) {
  const auto labels = [](const std::vector<FileTileActionEntry>& entries) {
    std::string text;
    // Packs label, order and the destructive mark into one string, so Delete!, means a destructive
    // Delete entry and a single comparison covers the whole menu.
    for (const FileTileActionEntry& entry : entries) text += entry.label + (entry.isDestructive ? "!" : "") + ",";
    return text;
  };
  EXPECT_EQ(labels(fileTileActions(true, true, true, true)), "Reindex,Share,Download,Delete!,");
  EXPECT_EQ(labels(fileTileActions(false, false, true, false)), "Download,");
  EXPECT_TRUE(fileTileActions(false, false, false, false).empty());
}

TEST(FileTileRulesTest, ThePreviewIsTheThumbnailThenTheImageThenTheBuilderThenTheBadge) {
  // One file walks down the order of preference: with its thumbnail set the key carries the
  // thumbnail's id t1, and once that is cleared it carries the object's own id o1. The flag is
  // true in both calls, so an available builder doesn't displace an image.
  AssessmentFile file(tileObject("o1", "user/u1/site.jpg"), "f1", std::nullopt);
  file.thumbnail = tileObject("t1", "thumbs/t1.png");
  EXPECT_EQ(fileTilePreview(file, true).key, "file_grid_thumb_t1");
  file.thumbnail = nullptr;
  EXPECT_EQ(fileTilePreview(file, true).kind, FileTilePreviewKind::storedImage);
  EXPECT_EQ(fileTilePreview(file, true).key, "file_grid_img_o1");
  AssessmentFile pdf(tileObject("o2", "user/u1/plan.pdf", "application/pdf"), "f2", "Plan");
  EXPECT_EQ(fileTilePreview(pdf, true).kind, FileTilePreviewKind::builder);
  EXPECT_EQ(fileTilePreview(pdf, false).kind, FileTilePreviewKind::badge);
}

TEST(FileTileRulesTest, NoBadgeForSucceededOrNoStatusAndARingWhileIndexing) {
  EXPECT_FALSE(fileTileStatusBadge(std::nullopt));
  EXPECT_FALSE(fileTileStatusBadge(ProcessingStatus::succeeded));
  const auto indexing = fileTileStatusBadge(ProcessingStatus::indexing);
  ASSERT_TRUE(indexing);
  EXPECT_EQ(indexing->label, "Indexing");
  // A glyph of 0 stands for the progress ring in place of an icon.
  EXPECT_EQ(indexing->glyph, 0u);
  const auto failed = fileTileStatusBadge(ProcessingStatus::errored);
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->label, "Failed");
  EXPECT_EQ(failed->tone, FileTileStatusTone::error);
  EXPECT_EQ(fileTileStatusBadge(ProcessingStatus::queued)->tone, FileTileStatusTone::amber);
  EXPECT_EQ(fileTileStatusBadge(ProcessingStatus::backlog)->label, "Backlog");
  // Goes through values() instead of a fixed list, so a status added later without a badge fails
  // here and names itself.
  for (const ProcessingStatus status : ProcessingStatus::values()) {
    if (status != ProcessingStatus::succeeded) {
      EXPECT_TRUE(fileTileStatusBadge(status)) << status.toString();
    }
  }
}

}  // namespace
}  // namespace tessarel
