#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/files/xlsx_reader.h"
#include "shared/src/widgets/files/spreadsheet_readers.h"

namespace tessarel {

class AssessmentFile;

// What one load of a spreadsheet read: the sheet names and exactly one kind of content, plus the warnings the
// readers met on the way (logged on the main loop, where the log lives).
struct SpreadsheetContent {
  bool isCsv = false;
  std::vector<std::string> sheetNames;
  std::optional<XlsxWorkbook> workbook;
  std::optional<SpreadsheetReaders::Sheets> rawSheets;
  std::optional<SpreadsheetReaders::Rows> csvRows;
  std::vector<std::string> warnings;
};

// The state of the spreadsheet viewer, without a window: loads the shown file once per file id (and on retry),
// decodes it on the worker pool from the shared bytes, and answers the selected sheet's rows and the chip. A load
// for a file no longer shown, or finishing after the loader is gone, changes nothing. Main loop only.
class SpreadsheetLoader {
 public:
  using Rows = SpreadsheetReaders::Rows;
  using Bytes = SpreadsheetReaders::Bytes;

  struct Callbacks {
    std::function<void(int)> onTotalPagesChanged;
    std::function<void(const std::vector<std::string>&)> onSheetNamesChanged;
    // The state changed: the view redraws.
    std::function<void()> onChanged;
  };

  // What differs between the hosts of the loader; the defaults are the application's viewer's.
  struct Options {
    std::string missingFileText = "No file attached";
    std::string logPrefix = "Error loading spreadsheet: ";
    // CSV by the file's detected kind (name, content type and key), so that a content-addressed key without an
    // extension is CSV too; else by the key's ".csv".
    bool csvByKind = false;
    // Put before the text of the raw reader's failure.
    std::string rawFailurePrefix;
  };

  explicit SpreadsheetLoader(Callbacks callbacks);
  SpreadsheetLoader(Callbacks callbacks, Options options);
  ~SpreadsheetLoader();
  SpreadsheetLoader(const SpreadsheetLoader&) = delete;
  SpreadsheetLoader& operator=(const SpreadsheetLoader&) = delete;

  // Shows `file`: loads it when its id differs from the shown one's (or nothing was shown yet); the same id keeps
  // what was loaded.
  void setFile(std::shared_ptr<AssessmentFile> file);
  // Loads the shown file again ("Retry").
  void reload();

  [[nodiscard]] bool loading() const { return loading_; }
  [[nodiscard]] const std::optional<std::string>& error() const { return error_; }
  [[nodiscard]] bool isCsv() const { return content_.isCsv; }
  [[nodiscard]] const std::vector<std::string>& sheetNames() const { return content_.sheetNames; }
  [[nodiscard]] const std::shared_ptr<AssessmentFile>& file() const { return file_; }

  // The rows of the sheet at `selectedPage` (the first sheet when the index is past the names; CSV rows for CSV).
  [[nodiscard]] const Rows& currentSheetData(std::size_t selectedPage) const;
  // The chip beside the title: "CSV", the selected sheet's name, or "Sheet <index + 1>" past the names; none
  // without sheet names.
  [[nodiscard]] std::optional<std::string> chip(std::size_t selectedPage) const;

  // The readers' decision, run on a worker: CSV, else the workbook reader, then the repair and the reader again,
  // and the raw reader as the last resort. Throws what the last reader threw (the raw reader's text after
  // `rawFailurePrefix`); a FileBoundError at once.
  [[nodiscard]] static SpreadsheetContent decode(std::shared_ptr<const Bytes> bytes, bool isCsv,
                                                 const std::string& rawFailurePrefix = {});

 private:
  static platform::Future<void> run(SpreadsheetLoader* self, platform::CancellationToken token,
                                    std::shared_ptr<AssessmentFile> file, std::uint64_t generation);
  void fail(const std::string& error, const std::string& fileId);

  Callbacks callbacks_;
  Options options_;
  std::shared_ptr<AssessmentFile> file_;
  bool loading_ = true;
  std::optional<std::string> error_;
  SpreadsheetContent content_;
  std::uint64_t generation_ = 0;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
