/*
 * Gives file and image records one face, so listing, sorting and search needn't know which kind an
 * entry holds. file() and image() unwrap the item, storedObject() builds on them, and the
 * remaining getters read through these with fallbacks for missing fields. Nothing is cached: each
 * call works its answer out from the record as it is now.
 */
#include "shared/src/widgets/files/state/files_entry.h"

#include <algorithm>
#include <cstdint>

#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/services/files/file_type_utils.h"
#include "shared/src/storage/base_upload_service.h"
#include "shared/src/utils/ascii_lower_case.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

// Missing and empty text are treated alike, so an empty name or id leads to the fallback.
bool hasText(const std::optional<std::string>& text) { return text && !text->empty(); }

// Splits on runs of whitespace: "  Floor  PLAN " gives "floor" and "plan", with no empty terms.
std::vector<std::string> searchTerms(const std::string& query) {
  const std::string lower = lowerCaseAscii(trimText(query));
  std::vector<std::string> terms;
  std::string term;
  for (const char c : lower) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
      if (!term.empty()) terms.push_back(std::move(term));
      // A moved-from string has no guaranteed content, so it is emptied before the next term.
      term.clear();
    } else {
      term.push_back(c);
    }
  }
  if (!term.empty()) terms.push_back(std::move(term));
  return terms;
}

}  // namespace

// Null means either that the item holds another type or that its pointer is empty; callers needn't
// tell these apart.
const AssessmentFile* FilesEntry::file() const {
  const auto* held = std::get_if<std::shared_ptr<AssessmentFile>>(&item);
  return held ? held->get() : nullptr;
}

const AssessmentImage* FilesEntry::image() const {
  const auto* held = std::get_if<std::shared_ptr<AssessmentImage>>(&item);
  return held ? held->get() : nullptr;
}

const S3Object* FilesEntry::storedObject() const {
  if (const AssessmentFile* record = file()) return record->file.get();
  if (const AssessmentImage* record = image()) return record->image.get();
  return nullptr;
}

// Takes the custom id, then the record's own, then the record's address. An address serves only
// while the same record object is used: a rebuilt record gets another id, and selection or focus
// on the old one no longer matches.
std::string FilesEntry::id() const {
  if (customId) return *customId;
  const std::optional<std::string>* recordId = nullptr;
  const void* identity = nullptr;
  if (const AssessmentFile* record = file()) {
    recordId = &record->id;
    identity = record;
  } else if (const AssessmentImage* record = image()) {
    recordId = &record->id;
    identity = record;
  }
  if (recordId && hasText(*recordId)) return **recordId;
  return std::to_string(reinterpret_cast<std::uintptr_t>(identity));
}

// Falls back from the record's name to the last part of the stored key, so "a/b/plan.pdf" gives
// "plan.pdf", and then to a fixed text.
std::string FilesEntry::name() const {
  const std::optional<std::string>* own = nullptr;
  if (const AssessmentFile* record = file()) own = &record->name;
  if (const AssessmentImage* record = image()) own = &record->name;
  if (own && hasText(*own)) return **own;
  if (const S3Object* object = storedObject()) {
    const std::size_t slash = object->key.rfind('/');
    return slash == std::string::npos ? object->key : object->key.substr(slash + 1);
  }
  if (file()) return "Unnamed file";
  if (image()) return "Unnamed image";
  return "Unnamed";
}

std::optional<std::string> FilesEntry::description() const {
  if (const AssessmentFile* record = file()) return record->description;
  if (const AssessmentImage* record = image()) return record->description;
  return std::nullopt;
}

std::optional<std::string> FilesEntry::s3Key() const {
  if (const S3Object* object = storedObject()) return object->key;
  return std::nullopt;
}

// An image record counts whatever its content type; a file record is judged by name, content type
// and key.
bool FilesEntry::isImage() const {
  if (image()) return true;
  if (!file()) return false;
  const S3Object* object = storedObject();
  return FileTypeUtils::detect(name(), object ? object->contentType : std::nullopt, s3Key()) ==
         SupportedFileType::image;
}

std::optional<DateTime> FilesEntry::createdAt() const {
  if (const AssessmentFile* record = file()) return record->createdAt;
  if (const AssessmentImage* record = image()) return record->createdAt;
  return std::nullopt;
}

std::optional<std::int64_t> FilesEntry::size() const {
  if (const S3Object* object = storedObject()) return object->size;
  return std::nullopt;
}

// Every term must occur, but in any order and any field: "plan survey" matches a file named "Floor
// plan.pdf" whose summary mentions a survey. A blank query matches everything.
bool FilesEntry::matchesSearch(const std::string& query) const {
  const std::vector<std::string> terms = searchTerms(query);
  if (terms.empty()) return true;
  std::string haystack = name();
  const auto append = [&haystack](const std::optional<std::string>& text) {
    if (!hasText(text)) return;
    // The space keeps a term from matching across two fields, since terms contain no whitespace:
    // "ab" followed by "cd" doesn't match "bc".
    if (!haystack.empty()) haystack += ' ';
    haystack += *text;
  };
  if (const AssessmentFile* record = file()) append(record->path);
  append(description());
  if (const AssessmentFile* record = file()) append(record->summary);
  if (const AssessmentImage* record = image()) append(record->summary);
  haystack = lowerCaseAscii(haystack);
  return std::all_of(terms.begin(), terms.end(),
                     [&](const std::string& term) { return haystack.find(term) != std::string::npos; });
}

// Sections without entries count as empty, and allEntries isn't consulted.
bool FilesData::isEmpty() const {
  return folders.empty() && std::all_of(sections.begin(), sections.end(),
                                        [](const FilesSection& section) { return section.entries.empty(); });
}

// Without a callback from the host, each entry may be deleted.
bool FilesCapabilities::mayDelete(const FilesEntry& entry) const { return !canDeleteEntry || canDeleteEntry(entry); }

std::optional<std::string> formatFileSize(std::optional<std::int64_t> bytes) {
  // An unknown size gives no text, which keeps it distinct from a size of 0.
  if (!bytes) return std::nullopt;
  return BaseUploadService::formatFileSize(*bytes);
}

}  // namespace tessarel
