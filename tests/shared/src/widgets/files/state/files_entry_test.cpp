/*
 * Checks how a file entry presents an assessment file or image: its name, id, kind, search match
 * and size text. Small builders turn a name, a stored object and an id into an entry, and most
 * tests run a table of such entries through one method. Traced labels tell which row failed. The
 * last tests cover the emptiness of a whole view's data, the permission to delete and the printed
 * enumerations.
 */
#include "shared/src/widgets/files/state/files_entry.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/s3_object.h"

namespace tessarel {
namespace {

// Without a content type the object offers just its key, so name and kind tests can add a type
// where it matters.
std::shared_ptr<S3Object> stored(const std::string& key, std::optional<std::string> contentType = std::nullopt) {
  auto object = std::make_shared<S3Object>(std::nullopt, "bucket", key);
  object->contentType = std::move(contentType);
  return object;
}

// Entries built with the default id share "f-1", so a test that compares ids must pass its own or
// set a custom one.
FilesEntry fileEntry(std::optional<std::string> name, std::shared_ptr<S3Object> object = nullptr,
                     std::optional<std::string> id = "f-1") {
  return FilesEntry{.item = std::make_shared<AssessmentFile>(std::move(object), std::move(id), std::move(name))};
}

// The image record gets no id, which the test of unsaved records relies on.
FilesEntry imageEntry(std::optional<std::string> name, std::shared_ptr<S3Object> object = nullptr) {
  auto image = std::make_shared<AssessmentImage>();
  image->name = std::move(name);
  image->image = std::move(object);
  return FilesEntry{.item = image};
}

// An empty own name counts as absent, but an empty last piece of a key does not.
// "user/u1/report.pdf" gives "report.pdf", while "user/u1/" gives "" and never reaches "Unnamed
// file"; that text needs a record with no object at all.
TEST(FilesEntryTest, TheNameFallsBackToTheLastPieceOfTheKeyThenToUnnamed) {
  struct Case {
    const char* label;
    FilesEntry entry;
    const char* name;
  };
  const std::vector<Case> cases = {
      {"own name", fileEntry("Plans.pdf", stored("user/u1/report.pdf")), "Plans.pdf"},
      {"empty name, keyed", fileEntry(std::string(), stored("user/u1/report.pdf")), "report.pdf"},
      {"no name, key without slash", fileEntry(std::nullopt, stored("report.pdf")), "report.pdf"},
      {"key ending in a slash", fileEntry(std::nullopt, stored("user/u1/")), ""},
      {"file without object", fileEntry(std::string()), "Unnamed file"},
      {"image without object", imageEntry(std::nullopt), "Unnamed image"},
      {"image keyed", imageEntry(std::nullopt, stored("img/site.jpg")), "site.jpg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.entry.name(), c.name);
  }
}

TEST(FilesEntryTest, ACustomIdReplacesTheRecordIdAndAnUnsavedRecordIsItsOwn) {
  const auto file = std::make_shared<AssessmentFile>(nullptr, "f-1", "a.pdf");
  // Both entries share one record, so nothing but the custom id can keep them apart when a file is
  // listed under a project and a task at once.
  const FilesEntry asProject{.item = file, .customId = "project:f-1"};
  const FilesEntry asTask{.item = file, .customId = "task:f-1"};
  EXPECT_NE(asProject.id(), asTask.id());
  EXPECT_EQ(asProject.id(), "project:f-1");
  EXPECT_EQ(FilesEntry{.item = file}.id(), "f-1");

  // Two records without an id and with the same name must still differ, or a selection keyed by id
  // would mix them up. Copying an entry keeps its item pointer, so the copy has to report the same
  // id as its source.
  const FilesEntry first = imageEntry("a.jpg");
  const FilesEntry second = imageEntry("a.jpg");
  EXPECT_NE(first.id(), second.id());
  EXPECT_EQ(first.id(), FilesEntry{first}.id());
}

// An image record is an image even when named "notes.pdf". For a file the name's extension is
// enough, and so is a content type in any letter case: "u/scan" has no extension, so "IMAGE/PNG"
// alone decides. With neither to go on, the answer is no.
TEST(FilesEntryTest, AFileIsAnImageByItsDetectedKind) {
  EXPECT_TRUE(imageEntry("notes.pdf").isImage());
  EXPECT_TRUE(fileEntry("site.jpg").isImage());
  EXPECT_TRUE(fileEntry(std::nullopt, stored("u/scan", "IMAGE/PNG")).isImage());
  EXPECT_FALSE(fileEntry("plans.pdf", stored("u/plans.pdf", "application/pdf")).isImage());
  EXPECT_FALSE(fileEntry(std::nullopt).isImage());
}

TEST(FilesEntryTest, EveryTermOfTheQueryMustOccurInSomeField) {
  // The entries have no stored object and share the id "f", so a match can come from the name,
  // summary or path given here.
  auto named = [](const std::string& name, std::optional<std::string> summary,
                  std::optional<std::string> path = std::nullopt) {
    auto file = std::make_shared<AssessmentFile>(nullptr, "f", name);
    file->summary = std::move(summary);
    file->path = std::move(path);
    return FilesEntry{.item = file};
  };
  struct Case {
    const char* label;
    FilesEntry entry;
    const char* query;
    bool matches;
  };
  // "  Roof   REPORT " splits at runs of blanks into two terms compared without regard to case:
  // "roof" is found in the summary and "report" in the name. A blank query has no terms, so
  // nothing can fail to match. Fields are searched one by one, so "roofreport" is not found across
  // "roof" and "report".
  const std::vector<Case> cases = {
      {"terms across name and summary", named("report", "Survey of the roof"), "  Roof   REPORT ", true},
      {"one term missing", named("roof", std::nullopt), "  Roof   REPORT ", false},
      {"blank query", named("anything", std::nullopt), "   ", true},
      {"the path counts", named("a.pdf", std::nullopt, "Site Photos"), "photos", true},
      {"a term spanning two fields does not join them", named("roof", "report"), "roofreport", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.entry.matchesSearch(c.query), c.matches);
  }
}

TEST(FilesEntryTest, DataIsEmptyWithoutFoldersAndEntriesWhateverTheBreadcrumbs) {
  // A titled section without entries, a filled allEntries and a breadcrumb are all present here,
  // and none of them makes the data count as filled.
  FilesData data{.sections = {FilesSection{.title = "Files"}},
                 .allEntries = std::vector<FilesEntry>{fileEntry("a.pdf")},
                 .breadcrumbs = {FolderItem{.name = "Plans"}}};
  EXPECT_TRUE(data.isEmpty());
  EXPECT_TRUE(FilesData{}.isEmpty());
  // One entry inside a section is enough, even beside the empty section added before; a folder
  // alone is enough as well.
  data.sections.push_back(FilesSection{.entries = {fileEntry("a.pdf")}});
  EXPECT_FALSE(data.isEmpty());
  EXPECT_FALSE(FilesData{.folders = {FolderItem{.name = "Plans"}}}.isEmpty());
}

TEST(FilesEntryTest, WithoutAPredicateEveryEntryMayBeDeleted) {
  // The predicate starts unset and must not be called then; the general permission decides alone.
  // Once set, it narrows that permission entry by entry, here to images.
  FilesCapabilities capabilities{.canDelete = true};
  EXPECT_TRUE(capabilities.mayDelete(fileEntry("a.pdf")));
  capabilities.canDeleteEntry = [](const FilesEntry& entry) { return entry.image() != nullptr; };
  EXPECT_FALSE(capabilities.mayDelete(fileEntry("a.pdf")));
  EXPECT_TRUE(capabilities.mayDelete(imageEntry("a.jpg")));
}

TEST(FilesEntryTest, SizesReadWithOneDecimalUpToGigabytes) {
  struct Case {
    std::optional<std::int64_t> bytes;
    std::optional<std::string> text;
  };
  // A unit changes at exactly 1024: 1023 stays in bytes, and 1536 / 1024 gives "1.5 KB". Gigabytes
  // are the largest unit, so 2048 of them are not turned into a bigger one. That product is 2^41,
  // which is why its first factor is a 64-bit integer. A missing size gives no text, unlike a size
  // of zero.
  const std::vector<Case> cases = {
      {std::nullopt, std::nullopt},
      {0, "0.0 B"},
      {1023, "1023.0 B"},
      {1024, "1.0 KB"},
      {1536, "1.5 KB"},
      {1048576, "1.0 MB"},
      {std::int64_t{1024} * 1024 * 1024 * 2048, "2048.0 GB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes ? std::to_string(*c.bytes) : "none");
    EXPECT_EQ(formatFileSize(c.bytes), c.text);
  }
}

TEST(FilesEntryTest, TheEnumerationsPrintTheirTypeAndMember) {
  // The printed form carries the type's name before the member, while the label is the bare word
  // for display.
  EXPECT_EQ(toString(FilesViewMode::gallery), "FilesViewMode.gallery");
  EXPECT_EQ(toString(FilesSortField::size), "FilesSortField.size");
  EXPECT_EQ(filesSortFieldLabel(FilesSortField::type), "Type");
}

}  // namespace
}  // namespace tessarel
