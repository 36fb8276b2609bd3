/*
 * Fixes the rules of a file panel that shows a gallery in a wide column and a rail of small tiles
 * in a narrow one. Width decides the layout and the tile size, while a file's stored object and
 * preview decide its tile type and whether it has a thumbnail. Deletion combines the presence of a
 * delete action with an optional predicate supplied by the caller.
 */
#include "app/services/assessment_files/overview_file_panel_rules.h"

#include <gtest/gtest.h>

#include <memory>

#include "shared/src/models/assessment_file.h"
#include "shared/src/models/s3_object.h"

namespace tessarel::overview_file_panel_rules_test {
namespace {

TEST(OverviewFilePanelRules, TheTitleCountsFilesOnlyWhenThereAreSome) {
  // With no files the count is left out altogether instead of reading "(0)".
  EXPECT_EQ(OverviewFilePanelRules::titleText(0), "Files");
  EXPECT_EQ(OverviewFilePanelRules::titleText(1), "Files (1)");
  EXPECT_EQ(OverviewFilePanelRules::titleText(23), "Files (23)");
}

TEST(OverviewFilePanelRules, AColumnFrom120ShowsTheGalleryAndNarrowerOnesTheRail) {
  EXPECT_TRUE(OverviewFilePanelRules::showsGallery(120));
  EXPECT_TRUE(OverviewFilePanelRules::showsGallery(600));
  // The limit is applied to the exact width: 119.9 is not rounded up to 120.
  EXPECT_FALSE(OverviewFilePanelRules::showsGallery(119.9));
  EXPECT_FALSE(OverviewFilePanelRules::showsGallery(0));
}

TEST(OverviewFilePanelRules, RailTilesAreTheColumnLessSixteenClampedToForty) {
  struct Case {
    double column;
    double tile;
    double icon;
  };
  // A column of 55 gives 55 - 16 = 39 and an icon of half that, 19.5. At 56 the tile reaches its
  // limit of 40 and stays there, so 119 gives 40 and not 103. A column of 8 would give -8 and is
  // held at 0.
  const Case cases[] = {{30, 14, 7}, {8, 0, 0}, {0, 0, 0}, {55, 39, 19.5}, {56, 40, 20}, {119, 40, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    const double tile = OverviewFilePanelRules::railTileSide(c.column);
    EXPECT_DOUBLE_EQ(tile, c.tile);
    EXPECT_DOUBLE_EQ(OverviewFilePanelRules::railIconSize(tile), c.icon);
  }
}

TEST(OverviewFilePanelRules, ARailTilesKindPrefersThePreviewAndItsTooltipIsTheName) {
  // The key ends in ".bin" and the name has no extension, so the type is unsupported until a
  // preview is attached.
  auto drawing = std::make_shared<AssessmentFile>(std::make_shared<S3Object>("o", "b", "k/site.bin"), "f1", "site");
  EXPECT_EQ(OverviewFilePanelRules::railTileType(*drawing), SupportedFileType::unsupported);
  drawing->previewFile = std::make_shared<S3Object>("p", "b", "k/site.pdf");
  EXPECT_EQ(OverviewFilePanelRules::railTileType(*drawing), SupportedFileType::pdf);
  EXPECT_EQ(OverviewFilePanelRules::railTileTooltip(*drawing), "site");
  // A missing name gives an empty tooltip, not a placeholder text.
  auto unnamed = std::make_shared<AssessmentFile>(nullptr, "f2", std::nullopt);
  EXPECT_EQ(OverviewFilePanelRules::railTileTooltip(*unnamed), "");
}

TEST(OverviewFilePanelRules, DeletionNeedsTheActionAndThenFollowsThePredicateWithNoAnswerAsYes) {
  auto file = std::make_shared<AssessmentFile>(nullptr, "f1", "a.pdf");
  using CanManage = OverviewFilePanelRules::CanManage;
  struct Case {
    const char* label;
    bool hasDelete;
    // Given the file, the predicate may answer yes, no or nothing; nullptr in the table stands for
    // having no predicate.
    CanManage canManage;
    bool expected;
  };
  // Without a delete action the answer is no, even when the predicate says yes. With the action,
  // only an explicit no forbids deletion; a missing predicate and a missing answer both allow it.
  const Case cases[] = {
      {"no delete action", false, nullptr, false},
      {"no delete action though managed", false, [](const AssessmentFile&) { return std::optional<bool>(true); },
       false},
      {"no predicate", true, nullptr, true},
      {"predicate says no", true, [](const AssessmentFile&) { return std::optional<bool>(false); }, false},
      {"predicate says yes", true, [](const AssessmentFile&) { return std::optional<bool>(true); }, true},
      {"predicate has no answer", true, [](const AssessmentFile&) { return std::optional<bool>(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(OverviewFilePanelRules::canDelete(*file, c.hasDelete, c.canManage), c.expected);
  }
}

TEST(OverviewFilePanelRules, OnlyPdfsAndCadDrawingsWithAPreviewHaveAThumbnail) {
  // The key doubles as the object's id, which keeps the objects distinct.
  const auto object = [](const char* key) { return std::make_shared<S3Object>(key, "b", key); };
  auto pdf = std::make_shared<AssessmentFile>(object("plans.pdf"), "f1", "plans.pdf");
  // These are shared pointers, so the check demands the file's own object and not an equal copy.
  EXPECT_EQ(OverviewFilePanelRules::thumbnailObject(*pdf), pdf->file);
  auto cad = std::make_shared<AssessmentFile>(object("floor.dxf"), "f2", "floor.dxf");
  EXPECT_EQ(OverviewFilePanelRules::thumbnailObject(*cad), nullptr);
  // The same drawing gains a thumbnail once it has a preview, and the object returned is the
  // preview, not the drawing.
  cad->previewFile = object("floor.pdf");
  EXPECT_EQ(OverviewFilePanelRules::thumbnailObject(*cad), cad->previewFile);
  auto photo = std::make_shared<AssessmentFile>(object("site.jpg"), "f3", "site.jpg");
  EXPECT_EQ(OverviewFilePanelRules::thumbnailObject(*photo), nullptr);
  // The name says PDF, but there is no stored object to draw from, so the result is null.
  auto empty = std::make_shared<AssessmentFile>(nullptr, "f4", "notes.pdf");
  EXPECT_EQ(OverviewFilePanelRules::thumbnailObject(*empty), nullptr);
}

}  // namespace
}  // namespace tessarel::overview_file_panel_rules_test
