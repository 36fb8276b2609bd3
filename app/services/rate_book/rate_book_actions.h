#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/services/api/file_process_service.h"
#include "app/services/rate_book/rate_book_edits.h"
#include "app/services/rate_book/rate_book_listing.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"

namespace tessarel {

namespace platform {
class FileSelectorClient;
}

// The rate book's whole-book operations behind the tab's "Actions" menu and its "Add Product" button: upload a
// filled-in price list, download the empty template, export every rate as CSV, empty the book, create one rate.
// Where an operation changed the book it reloads the listing from its first page. An upload, a template download
// or an export locks the menu until it is over, so at most one of them runs. Each returns the toast to show; none
// when the user cancelled a dialog. Main loop only; the listing outlives it, and work under way is dropped with
// it, telling nothing.
class RateBookActions {
 public:
  static constexpr const char* kTemplateName = "rate_book_template.xlsx";
  static constexpr const char* kExportName = "rate_book_export.csv";

  RateBookActions(FileProcessService service, RateBookListing& listing, std::function<void()> onChanged);
  RateBookActions(const RateBookActions&) = delete;
  RateBookActions& operator=(const RateBookActions&) = delete;

  [[nodiscard]] bool importing() const { return importing_; }
  [[nodiscard]] bool downloading() const { return downloading_; }
  [[nodiscard]] bool locked() const { return importing_ || downloading_; }
  // "Importing...", "Downloading..." or "Actions".
  [[nodiscard]] std::string menuLabel() const;

  // Each does nothing (none) while the menu is locked.
  [[nodiscard]] platform::Future<std::optional<ScreenNotice>> uploadRateBook(platform::FileSelectorClient& selector);
  [[nodiscard]] platform::Future<std::optional<ScreenNotice>> downloadTemplate(platform::FileSelectorClient& selector);
  [[nodiscard]] platform::Future<std::optional<ScreenNotice>> exportCsv(platform::FileSelectorClient& selector);
  // After the user confirmed; reloads also after a failure, so the tab shows what survived.
  [[nodiscard]] platform::Future<ScreenNotice> deleteAll();
  // The texts of the create dialog; a blank name sends nothing.
  [[nodiscard]] platform::Future<ScreenNotice> createProduct(RateEditorTexts texts);

 private:
  void setBusy(bool* flag, bool value);

  FileProcessService service_;
  RateBookListing& listing_;
  std::function<void()> onChanged_;
  bool importing_ = false;
  bool downloading_ = false;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
