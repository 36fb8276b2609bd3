/*
 * Decides what the file pickers list, in which order and under which texts, without touching any
 * widget. Loaded files go in as shared pointers and come out filtered, grouped or sorted, still
 * pointing at the same objects. Search text must pass through the query function first, because
 * the grouping compares it as given against case-folded names. Names are trimmed and folded the
 * same way for matching and for sorting, so both treat a file alike. Nothing is kept between
 * calls.
 */
#include "app/widgets/files/existing_file_picker_rules.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <optional>

#include "shared/src/models/assessment_file.h"
#include "shared/src/models/model_text.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/utils/number_text.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

// Absent and blank text both become the empty string, so callers need a single emptiness test.
std::string trimmedOf(const std::optional<std::string>& text) {
  return text ? std::string(trimUnicodeSpace(*text)) : std::string();
}

// Empty parts bring no separator: "A", "" and "B" give "A | B", and a lone part stands by itself.
std::string joinParts(const std::vector<std::string>& parts) {
  std::string joined;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    joined += (joined.empty() ? "" : " | ") + part;
  }
  return joined;
}

// Returns an empty string if ICU cannot make the format, and joinParts then leaves the date out.
std::string mediumDate(const DateTime& when, const std::string& locale, const std::string& zone) {
  const icu::Locale place = locale.empty() ? icu::Locale::getDefault() : icu::Locale(locale.c_str());
  const std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateInstance(icu::DateFormat::kMedium, place));
  if (!format) return {};
  // The format takes ownership of the new zone. ICU answers an unknown name with a zone that
  // behaves as GMT, not with null.
  if (!zone.empty()) format->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone)));
  icu::UnicodeString text;
  // ICU counts in milliseconds, so 1,700,000,000,000,000 microseconds become 1,700,000,000,000.
  format->format(static_cast<UDate>(when.microsecondsSinceEpoch() / 1000), text);
  std::string out;
  text.toUTF8String(out);
  return out;
}

// Equal names keep their loaded order. The pointers are dereferenced unchecked, so nulls must be
// filtered out beforehand.
void sortByFoldedName(PickableFiles& files) {
  std::stable_sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
    return foldCase(assessmentFileDisplayName(*a)) < foldCase(assessmentFileDisplayName(*b));
  });
}

}  // namespace

std::string assessmentFileDisplayName(const AssessmentFile& file) {
  std::string name = trimmedOf(file.name);
  if (!name.empty()) return name;
  const std::string key = file.file ? trimmedOf(file.file->key) : std::string();
  // "a/b/plan.pdf" gives "plan.pdf". Without a slash rfind returns npos, which plus 1 wraps to 0,
  // so the whole key is used.
  if (!key.empty()) return key.substr(key.rfind('/') + 1);
  return "Untitled file";
}

std::string existingFileQueryOf(std::string_view text) { return foldCase(trimUnicodeSpace(text)); }

// Makes one pass that finds or creates each file's group, then drops empty groups and sorts. With
// the query "plan", a group named "Floor plans" keeps all its files, while a group named "Site"
// keeps only files with "plan" in their display name.
std::vector<AssessmentFileGroup> buildAssessmentFileGroups(const PickableFiles& files,
                                                           const std::set<std::string>& excludedFileIds,
                                                           const std::string& query) {
  std::vector<AssessmentFileGroup> groups;
  for (const std::shared_ptr<AssessmentFile>& file : files) {
    if (!file) continue;
    const std::string assessmentId = trimmedOf(file->assessmentId);
    if (assessmentId.empty() || (file->id && excludedFileIds.count(*file->id) > 0)) continue;
    auto group = std::find_if(groups.begin(), groups.end(),
                              [&assessmentId](const AssessmentFileGroup& g) { return g.assessmentId == assessmentId; });
    // The group is made before the query is tested, so its name comes from its first listed file
    // even when the query hides that file.
    if (group == groups.end()) {
      std::string name = trimmedOf(file->assessmentName);
      groups.push_back({.assessmentId = assessmentId, .assessmentName = name.empty() ? "Assessment" : name});
      // push_back may move the vector's storage, so the iterator is taken afresh.
      group = std::prev(groups.end());
    }
    if (!query.empty() && foldCase(group->assessmentName).find(query) == std::string::npos &&
        foldCase(assessmentFileDisplayName(*file)).find(query) == std::string::npos) {
      continue;
    }
    group->files.push_back(file);
  }
  // Removes groups whose files were all turned away by the query.
  std::erase_if(groups, [](const AssessmentFileGroup& group) { return group.files.empty(); });
  std::stable_sort(groups.begin(), groups.end(), [](const AssessmentFileGroup& a, const AssessmentFileGroup& b) {
    return foldCase(a.assessmentName) < foldCase(b.assessmentName);
  });
  for (AssessmentFileGroup& group : groups) sortByFoldedName(group.files);
  return groups;
}

std::string assessmentFileCountText(std::size_t count) {
  return std::to_string(count) + " file" + (count == 1 ? "" : "s");
}

std::string assessmentFileSubtitle(const AssessmentFile& file) {
  std::string size;
  std::string type;
  if (file.file) {
    if (file.file->size) size = formatByteSize(*file.file->size);
    type = trimmedOf(file.file->contentType);
  }
  return joinParts({size, type});
}

// A remembered choice wins even over a query: a section the user closed stays closed while
// searching.
bool assessmentFileSectionExpanded(const std::map<std::string, bool>& remembered, const std::string& assessmentId,
                                   std::size_t groupCount, bool hasQuery) {
  if (const auto it = remembered.find(assessmentId); it != remembered.end()) return it->second;
  return groupCount == 1 || hasQuery;
}

std::string attachFilesLabel(std::size_t selectedCount) {
  return selectedCount == 0 ? "Attach files" : "Attach " + std::to_string(selectedCount);
}

PickableFiles confirmedAssessmentFiles(const PickableFiles& loaded, const std::set<std::string>& selectedIds) {
  PickableFiles picked;
  std::set<std::string> taken;
  for (const std::shared_ptr<AssessmentFile>& file : loaded) {
    if (!file || !file->id || selectedIds.count(*file->id) == 0) continue;
    // insert reports false for an id already taken, so a file loaded twice is picked once.
    if (taken.insert(*file->id).second) picked.push_back(file);
  }
  return picked;
}

// A record without an id cannot match an exclusion and stays in; a transcript of only blanks
// counts as none.
PickableFiles pickableRecords(const PickableFiles& records, const std::set<std::string>& excludedFileIds) {
  PickableFiles pickable;
  for (const std::shared_ptr<AssessmentFile>& record : records) {
    if (!record || (record->id && excludedFileIds.count(*record->id) > 0)) continue;
    if (trimmedOf(record->transcriptJson).empty()) continue;
    pickable.push_back(record);
  }
  const auto createdOf = [](const AssessmentFile& record) {
    return record.createdAt ? record.createdAt->microsecondsSinceEpoch() : 0;
  };
  // Records with the same time keep their loaded order.
  std::stable_sort(pickable.begin(), pickable.end(),
                   [&createdOf](const auto& a, const auto& b) { return createdOf(*a) > createdOf(*b); });
  return pickable;
}

// Each missing part is passed on as an empty string, and an empty summary counts as missing.
std::string recordSubtitle(const AssessmentFile& record, const std::string& locale, const std::string& zone) {
  std::string date = record.createdAt ? mediumDate(*record.createdAt, locale, zone) : std::string();
  std::string size = record.file && record.file->size ? formatByteSize(*record.file->size) : "";
  std::string summary = record.summary && !record.summary->empty() ? "Summary" : "";
  return joinParts({date, size, summary});
}

}  // namespace tessarel
