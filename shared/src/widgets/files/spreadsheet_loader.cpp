/*
 * Loads a spreadsheet without blocking the main loop and keeps the outcome for the view to query.
 * A new file id leads from setFile to reload, which clears the state and spawns the coroutine run;
 * that fetches the bytes, has decode read them on a worker, and stores the content or passes the
 * error to fail. Each reload raises generation_, and run compares its own number with it after an
 * await, so a superseded load leaves the newer one's state alone. The queries at the end only read
 * content_.
 */
#include "shared/src/widgets/files/spreadsheet_loader.h"

#include <stdexcept>

#include "platform/async/owned_work.h"
#include "platform/async/worker.h"
#include "shared/src/files/error_text.h"
#include "shared/src/files/file_bound_error.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/services/files/file_type_utils.h"
#include "shared/src/storage/s3_object_loader.h"
#include "shared/src/utils/ascii_lower_case.h"

namespace tessarel {
namespace {

// Owns all the worker needs, so decoding never reaches into the loader; the shared pointer keeps
// the bytes alive until the job is done.
struct DecodeJob {
  std::shared_ptr<const SpreadsheetReaders::Bytes> bytes;
  bool isCsv = false;
  std::string rawFailurePrefix;
};

// Held by pointer: a future's awaiter gets a copy of its value, and a sheet's rows are many.
std::shared_ptr<SpreadsheetContent> decodeJob(DecodeJob job) {
  return std::make_shared<SpreadsheetContent>(
      SpreadsheetLoader::decode(std::move(job.bytes), job.isCsv, job.rawFailurePrefix));
}

SpreadsheetContent fromRaw(SpreadsheetReaders::Sheets sheets, std::vector<std::string> warnings) {
  SpreadsheetContent content;
  // The names are copied before the sheets are moved away below; in the reverse order this loop
  // would find nothing to read.
  for (const auto& sheet : sheets) content.sheetNames.push_back(sheet.first);
  content.rawSheets = std::move(sheets);
  content.warnings = std::move(warnings);
  return content;
}

// currentSheetData returns a reference, so its empty answer has to be an object that outlives the
// call.
const SpreadsheetReaders::Rows kNoRows;

}  // namespace

SpreadsheetLoader::SpreadsheetLoader(Callbacks callbacks) : SpreadsheetLoader(std::move(callbacks), Options()) {}

SpreadsheetLoader::SpreadsheetLoader(Callbacks callbacks, Options options)
    : callbacks_(std::move(callbacks)), options_(std::move(options)) {}

SpreadsheetLoader::~SpreadsheetLoader() = default;

SpreadsheetContent SpreadsheetLoader::decode(std::shared_ptr<const Bytes> bytes, bool isCsv,
                                             const std::string& rawFailurePrefix) {
  if (isCsv) {
    SpreadsheetContent content;
    content.isCsv = true;
    content.csvRows = SpreadsheetReaders::loadCsv(*bytes);
    // The one made-up name gives a page count of 1 and keeps chip from returning nothing, as it
    // does without names.
    content.sheetNames = {"Sheet 1"};
    return content;
  }
  std::vector<std::string> warnings;
  // Moves out the warnings it captured by reference. Its argument is evaluated first, so when
  // XlsxReader::decode throws, this body never starts and the warnings are still there for the
  // next attempt.
  auto fromWorkbook = [&](XlsxWorkbook workbook) {
    SpreadsheetContent content;
    for (const XlsxSheet& sheet : workbook.sheets) content.sheetNames.push_back(sheet.name);
    content.workbook = std::move(workbook);
    content.warnings = std::move(warnings);
    return content;
  };
  // A bound passed is final: the repair and the raw reading would meet it again.
  try {
    return fromWorkbook(XlsxReader::decode(*bytes));
  } catch (const FileBoundError&) {
    throw;
  } catch (const std::exception& error) {
    warnings.push_back(std::string("Attempting to fix XLSX decode error: ") + error.what());
  }
  std::string repairFailure;
  // No result has two meanings: with repairFailure empty there was nothing to repair, with a text
  // the repair itself failed. Both lead on to the raw reading.
  const std::optional<Bytes> repaired = SpreadsheetReaders::fixNumFmtIdInXlsx(*bytes, &repairFailure);
  if (!repairFailure.empty()) warnings.push_back(std::move(repairFailure));
  if (repaired) {
    try {
      return fromWorkbook(XlsxReader::decode(*repaired));
    } catch (const FileBoundError&) {
      throw;
    } catch (const std::exception& error) {
      warnings.push_back(std::string("Attempting to fix XLSX decode error: ") + error.what());
    }
  }
  // For example, when the repair succeeded but the second reading failed too, two decode errors
  // are already listed and this makes the third warning.
  warnings.emplace_back("Spreadsheet reader failed, reading the cell values from the workbook XML");
  // Without a prefix the raw reader's exception passes through with its own type. With one, it is
  // rethrown as a std::runtime_error carrying the longer text, and only FileBoundError keeps its
  // type.
  if (rawFailurePrefix.empty()) return fromRaw(SpreadsheetReaders::loadExcelRaw(*bytes), std::move(warnings));
  try {
    return fromRaw(SpreadsheetReaders::loadExcelRaw(*bytes), std::move(warnings));
  } catch (const FileBoundError&) {
    throw;
  } catch (const std::exception& error) {
    throw std::runtime_error(rawFailurePrefix + error.what());
  }
}

void SpreadsheetLoader::setFile(std::shared_ptr<AssessmentFile> file) {
  // Two null files do not count as the same, so setting null always goes through reload and
  // reports the missing file.
  const bool sameId = file_ && file && file_->id == file->id && generation_ > 0;
  // The new record replaces the old one even when the ids match, so file() and a later retry use
  // it while the loaded content stays.
  file_ = std::move(file);
  if (!sameId) reload();
}

void SpreadsheetLoader::reload() {
  // Raising the counter makes a load still under way stale: if load 1 is waiting for its bytes
  // while this sets 2, it finds 2 instead of 1 when it resumes and returns.
  const std::uint64_t generation = ++generation_;
  content_ = {};
  error_.reset();
  // With nothing to fetch, the configured text becomes the error as it stands, without the log
  // entry and the prefix that fail adds.
  if (!file_ || !file_->file) {
    loading_ = false;
    error_ = options_.missingFileText;
    if (callbacks_.onChanged) callbacks_.onChanged();
    return;
  }
  loading_ = true;
  // The view hears of the cleared, loading state before the load is spawned, so any result is
  // reported after it.
  if (callbacks_.onChanged) callbacks_.onChanged();
  platform::spawn(scope_, run(this, scope_.token(), file_, generation));
}

// Takes its arguments by value because a coroutine's frame keeps them across awaits: `file` stays
// alive even if the loader shows another one meanwhile. `self` may be gone after an await, so the
// token must be tested before `self` is touched.
platform::Future<void> SpreadsheetLoader::run(SpreadsheetLoader* self, platform::CancellationToken token,
                                              std::shared_ptr<AssessmentFile> file, std::uint64_t generation) {
  const std::shared_ptr<S3Object> object = file->file;
  const std::string fileId = object->id.value_or("unknown");
  // The options are read before the first await, while the loader is still there. By key alone,
  // "a/REPORT.CSV" is lowered to "a/report.csv" and counts as CSV.
  const bool isCsv = self->options_.csvByKind
                         ? FileTypeUtils::detect(file->name, object->contentType, object->key) == SupportedFileType::csv
                         : lowerCaseAscii(object->key).ends_with(".csv");
  const std::string rawFailurePrefix = self->options_.rawFailurePrefix;
  SpreadsheetContent content;
  try {
    platform::Future<std::shared_ptr<const Bytes>> fetching = S3ObjectLoader::getBinary(object);
    std::shared_ptr<const Bytes> bytes = co_await fetching;
    if (token.isCancelled() || self->generation_ != generation) co_return;
    platform::Future<std::shared_ptr<SpreadsheetContent>> decoding =
        platform::runOnWorker(&decodeJob, DecodeJob{bytes, isCsv, rawFailurePrefix});
    std::shared_ptr<SpreadsheetContent> decoded = co_await decoding;
    content = std::move(*decoded);
  } catch (const platform::CancelledError&) {
    // A cancellation is no failure: no error is set and no callback runs.
    co_return;
  } catch (...) {
    // The failure of a superseded load must not replace the state of the newer one, so it is
    // dropped like a late success.
    if (token.isCancelled() || self->generation_ != generation) co_return;
    self->fail(errorText(std::current_exception()), fileId);
    co_return;
  }
  // Tested a second time because another file may have been set while the worker was decoding.
  if (token.isCancelled() || self->generation_ != generation) co_return;
  for (const std::string& warning : content.warnings) logWarning(warning);
  content.warnings.clear();
  // Content and loading_ are set before the callbacks run, so a host that queries the loader from
  // inside one sees the new sheets.
  self->content_ = std::move(content);
  self->loading_ = false;
  try {
    if (self->callbacks_.onTotalPagesChanged) {
      self->callbacks_.onTotalPagesChanged(static_cast<int>(self->content_.sheetNames.size()));
    }
    if (self->callbacks_.onSheetNamesChanged) self->callbacks_.onSheetNamesChanged(self->content_.sheetNames);
  } catch (...) {
    // A throwing host callback counts as a failed load; the content is dropped so that no sheets
    // remain beside the error.
    self->content_ = {};
    self->fail(errorText(std::current_exception()), fileId);
    co_return;
  }
  logInfo("Spreadsheet loaded: " + std::to_string(self->content_.sheetNames.size()) + " sheets");
  if (self->callbacks_.onChanged) self->callbacks_.onChanged();
}

void SpreadsheetLoader::fail(const std::string& error, const std::string& fileId) {
  logError(options_.logPrefix + error, {{"fileId", fileId}, {"stackTrace", ""}});
  error_ = "Failed to load spreadsheet: " + error;
  loading_ = false;
  if (callbacks_.onChanged) callbacks_.onChanged();
}

// The reference points into content_ or to kNoRows, so it must not be kept past the next reload,
// which replaces the content.
const SpreadsheetLoader::Rows& SpreadsheetLoader::currentSheetData(std::size_t selectedPage) const {
  if (content_.isCsv && content_.csvRows) return *content_.csvRows;
  if (content_.sheetNames.empty()) return kNoRows;
  // With three sheets and page 5 this picks the first sheet, whereas chip answers "Sheet 6" for
  // the same page.
  const std::string& name =
      selectedPage < content_.sheetNames.size() ? content_.sheetNames[selectedPage] : content_.sheetNames.front();
  if (content_.rawSheets) {
    for (const auto& [sheetName, rows] : *content_.rawSheets) {
      if (sheetName == name) return rows;
    }
    return kNoRows;
  }
  if (content_.workbook) {
    for (const XlsxSheet& sheet : content_.workbook->sheets) {
      if (sheet.name == name) return sheet.rows;
    }
  }
  return kNoRows;
}

std::optional<std::string> SpreadsheetLoader::chip(std::size_t selectedPage) const {
  if (content_.sheetNames.empty()) return std::nullopt;
  if (content_.isCsv) return "CSV";
  if (selectedPage < content_.sheetNames.size()) return content_.sheetNames[selectedPage];
  return "Sheet " + std::to_string(selectedPage + 1);
}

}  // namespace tessarel
