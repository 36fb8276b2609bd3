/*
 * Carries out the whole-book operations as coroutines that end in a toast. Each takes a
 * cancellation token and its own copy of the service before the first wait, then asks the token
 * before it uses the listing or a flag again. The file operations raise a busy flag around their
 * work, while deleting and creating leave the flags alone. Errors pass through one helper, which
 * tells a refused write from one whose answer was lost.
 */
#include "app/services/rate_book/rate_book_actions.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "app/services/rate_book/rate_book_export.h"
#include "platform/async/owned_work.h"
#include "shared/src/api/write_outcome.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/files/document_download_service.h"
#include "shared/src/files/file_picker_lock.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

// A reply that does not say the parse succeeded; its text is what the user reads after "Failed to upload rate book: ":
// the parser's own reason when it gives one, so that a refused file says what is wrong with it.
class RateBookUploadRefused : public std::runtime_error {
 public:
  explicit RateBookUploadRefused(const Json& reply) : std::runtime_error(reason(reply)) {}

 private:
  // Static because it runs while the base class is still being built. An error of "  Bad header "
  // gives "Bad header"; a missing, blank or non-string error falls back to the fixed text.
  static std::string reason(const Json& reply) {
    const Json* error = findValue(reply, "error");
    if (error && error->is_string() && !trimText(error->get_ref<const std::string&>()).empty()) {
      return std::string(trimText(error->get_ref<const std::string&>()));
    }
    return "Upload failed";
  }
};

// Logs an operation that failed and words its toast, each "<what>: " and the error's text.
ScreenNotice actionFailure(const std::string& logged, const std::string& shown, const std::exception_ptr& error) {
  const std::string text = describeException(error).text;
  logError("RateBookTab: " + logged + ": " + text);
  // A lost answer is no failure: its own words say whether the write landed.
  if (notConfirmed(error)) return ScreenNotice{UserNotificationSeverity::warning, text};
  return ScreenNotice{UserNotificationSeverity::error, shown + ": " + text};
}

// Whether the book holds a rate named `name` that the page shown (`known`) did not: a create whose answer was lost,
// landed.
platform::Future<bool> findCreated(FileProcessService service, std::string name, std::vector<std::string> known) {
  // The search only narrows the candidates, asking for up to 50; the loop below decides by exact
  // name.
  platform::Future<UserProductPage> reading = service.getUserProducts({.limit = 50, .search = name});
  const UserProductPage page = co_await reading;
  for (const Json& product : page.products) {
    const Product rate = Product::fromJson(product);
    // With "a" known, a page holding "Paint" under ids "a" and "c" gives true because of "c",
    // while "a" alone gives false. A rate without an id proves nothing and is passed over.
    if (rate.name == name && rate.id && std::ranges::find(known, *rate.id) == known.end()) co_return true;
  }
  co_return false;
}

std::vector<std::uint8_t> actionBytes(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

RateBookActions::RateBookActions(FileProcessService service, RateBookListing& listing, std::function<void()> onChanged)
    : service_(std::move(service)), listing_(listing), onChanged_(std::move(onChanged)) {}

std::string RateBookActions::menuLabel() const {
  if (importing_) return "Importing...";
  if (downloading_) return "Downloading...";
  return "Actions";
}

void RateBookActions::setBusy(bool* flag, bool value) {
  *flag = value;
  if (onChanged_) onChanged_();
}

platform::Future<std::optional<ScreenNotice>> RateBookActions::uploadRateBook(platform::FileSelectorClient& selector) {
  if (locked()) co_return std::nullopt;
  const platform::CancellationToken owner = scope_.token();
  // The copy lives in the coroutine's frame, so the requests do not depend on service_, which goes
  // when this object goes.
  FileProcessService service = service_;
  PickFilesOptions spreadsheets;
  spreadsheets.type = PickerFileType::custom;
  // The book's own export reads back in as well as the template.
  spreadsheets.allowedExtensions = std::vector<std::string>{"xlsx", "xls", "csv"};
  std::optional<PlatformFile> file;
  try {
    file = co_await FilePickerLock::pickFile(selector, spreadsheets);
  } catch (...) {
    // The picker logged its failure; nothing was chosen.
  }
  // A picker failure leaves the file empty just as a cancelled dialog does, so both end here
  // without a toast.
  if (owner.isCancelled() || !file) co_return std::nullopt;
  // Raised only once a file is chosen, so a cancelled dialog never shows as an import.
  setBusy(&importing_, true);
  std::optional<ScreenNotice> notice;
  try {
    const PlatformFile::Bytes bytes = co_await file->readAsBytes();
    const Json reply = co_await service.uploadRateBook(file->name(), std::string(bytes.begin(), bytes.end()));
    const Json* success = findValue(reply, "success");
    // Only a JSON boolean true counts as success: a missing field, the text "true" or the number 1
    // is refused. The exception goes to the handler below, which words the toast.
    if (!success || !success->is_boolean() || !success->get<bool>()) throw RateBookUploadRefused(reply);
    const Json* number = findValue(reply, "num_products");
    // The count serves the toast alone. When it is missing or not a number it reads as 0, and the
    // upload still counts as done.
    const std::int64_t count = number && number->is_number() ? asTruncatedInt(*number, "num_products").value_or(0) : 0;
    // listing_ is reached through this object, so the token must be asked before the reload and
    // not just at the end.
    if (owner.isCancelled()) co_return std::nullopt;
    co_await listing_.reloadFromFirstPage();
    notice =
        ScreenNotice{UserNotificationSeverity::success, "Successfully uploaded " + std::to_string(count) + " products"};
  } catch (...) {
    notice = actionFailure("Failed to upload rate book", "Failed to upload rate book", std::current_exception());
  }
  if (owner.isCancelled()) co_return std::nullopt;
  setBusy(&importing_, false);
  co_return notice;
}

platform::Future<std::optional<ScreenNotice>> RateBookActions::downloadTemplate(
    platform::FileSelectorClient& selector) {
  if (locked()) co_return std::nullopt;
  const platform::CancellationToken owner = scope_.token();
  FileProcessService service = service_;
  setBusy(&downloading_, true);
  std::optional<ScreenNotice> notice;
  try {
    std::string bytes = co_await service.downloadRateBookTemplate();
    // Asked before the save step, so that no dialog opens for an owner that has gone.
    if (owner.isCancelled()) co_return std::nullopt;
    const bool saved =
        co_await triggerBrowserDownload(selector, actionBytes(bytes), kTemplateName,
                                        "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
    // A cancelled save dialog is no success to report.
    if (saved) notice = ScreenNotice{UserNotificationSeverity::success, "Template downloaded successfully"};
  } catch (...) {
    notice = actionFailure("Failed to download template", "Failed to download template", std::current_exception());
  }
  if (owner.isCancelled()) co_return std::nullopt;
  setBusy(&downloading_, false);
  co_return notice;
}

platform::Future<std::optional<ScreenNotice>> RateBookActions::exportCsv(platform::FileSelectorClient& selector) {
  if (locked()) co_return std::nullopt;
  const platform::CancellationToken owner = scope_.token();
  FileProcessService service = service_;
  setBusy(&downloading_, true);
  std::optional<ScreenNotice> notice;
  try {
    // The rates are collected through the service and not taken from the listing, so the export
    // does not depend on what the tab has loaded.
    const std::vector<Product> rates = co_await collectAllRates(service);
    if (owner.isCancelled()) co_return std::nullopt;
    // With nothing to write, the user gets a warning and no save dialog opens.
    if (rates.empty()) {
      notice = ScreenNotice{UserNotificationSeverity::warning, "No rates to export"};
    } else {
      const bool saved =
          co_await triggerBrowserDownload(selector, actionBytes(rateBookCsv(rates)), kExportName, "text/csv");
      // A cancelled dialog leaves the notice empty, and the flag is still lowered below.
      if (saved) {
        notice = ScreenNotice{UserNotificationSeverity::success,
                              "Exported " + std::to_string(rates.size()) + " rates to CSV"};
      }
    }
  } catch (...) {
    notice = actionFailure("Failed to export rates to CSV", "Failed to export rates", std::current_exception());
  }
  if (owner.isCancelled()) co_return std::nullopt;
  setBusy(&downloading_, false);
  co_return notice;
}

platform::Future<ScreenNotice> RateBookActions::deleteAll() {
  const platform::CancellationToken owner = scope_.token();
  FileProcessService service = service_;
  logInfo("RateBookTab: Deleting all rates (" + std::to_string(listing_.totalCount()) + " total)");
  // The future is kept in a variable because it is used twice: first to wait for a failure, then,
  // after the reload, to read the number deleted.
  platform::Future<std::int64_t> deleting = service.deleteAllUserProducts();
  std::optional<ScreenNotice> failure;
  // The failure comes back as a value, null on success, so the code can go on to the reload in
  // either case.
  if (const std::exception_ptr error = co_await platform::failureOf(deleting, platform::Cancellation::returned)) {
    failure = actionFailure("Failed to delete all rates", "Failed to delete all rates", error);
  }
  // The return type has no "none", so a blank notice stands for an owner that has gone.
  if (owner.isCancelled()) co_return ScreenNotice{};
  co_await listing_.reloadFromFirstPage();
  // From here on the delete is known to have succeeded, so get() below yields the count and does
  // not throw.
  if (failure) co_return *failure;
  const std::int64_t deleted = deleting.get();
  // A count of 1 reads "Deleted 1 rate successfully"; 0 and 2 both take the plural "rates".
  co_return ScreenNotice{UserNotificationSeverity::success,
                         "Deleted " + std::to_string(deleted) + " rate" + (deleted == 1 ? "" : "s") + " successfully"};
}

platform::Future<ScreenNotice> RateBookActions::createProduct(RateEditorTexts texts) {
  const std::optional<Json> body = newProductBody(texts);
  if (!body) co_return ScreenNotice{UserNotificationSeverity::error, "Product name is required"};
  const platform::CancellationToken owner = scope_.token();
  FileProcessService service = service_;
  logInfo("RateBookTab: Creating product with data: " + body->dump());
  std::vector<std::string> known;
  // The ids are gathered before the request is sent. Gathered later, they could include the new
  // rate, and the search after a lost answer would then take it for an old one.
  for (const Product& rate : listing_.products()) {
    if (rate.id) known.push_back(*rate.id);
  }
  // The name is read from the body and not from the dialog's texts, so the search looks for
  // exactly what was sent.
  const std::string name = readString(*body, "name").value_or("");
  // The server may hold it although its answer was lost: the book says, before Create is offered again.
  platform::Future<void> creating = foundOutIfLost<void>(
      service.createUserProduct(*body), [service, name, known] { return findCreated(service, name, known); });
  std::optional<ScreenNotice> failure;
  try {
    co_await creating;
    logInfo("RateBookTab: Product created successfully");
  } catch (...) {
    failure = actionFailure("Failed to create product", "Failed to create product", std::current_exception());
  }
  // Returned ahead of the token check because it uses only the coroutine's own data. The listing
  // is left as it was, since no new rate is known to exist.
  if (failure) co_return *failure;
  if (owner.isCancelled()) co_return ScreenNotice{};
  co_await listing_.reloadFromFirstPage();
  co_return ScreenNotice{UserNotificationSeverity::success, "Product created successfully"};
}

}  // namespace tessarel
