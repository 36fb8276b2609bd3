#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/services/rate_book/rate_book_actions.h"
#include "app/services/rate_book/rate_book_edits.h"
#include "app/services/rate_book/rate_book_listing.h"
#include "app/services/rate_book/rate_book_presentation.h"
#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/notifier_provider.h"
#include "platform/state/provider_container.h"
#include "shared/src/logging/screen_notice.h"

namespace tessarel {

// The rate book's work, which outlives the tab's widgets: its listing (the page, the search, the editors' texts, the
// ticks) and its whole-book actions, made once the file-processing client is there, and every write of the tab (an
// editor's save, a supplier change, a deletion, the new rate, the Actions menu), each sent once however often it is
// pressed, with what each tells the user. From start() on it follows the client, the company role (a new scope starts
// the listing over) and the agent's rate changes (a reload unless one runs). Main loop only.
class RateBookController final : public platform::ControllerNotifier {
 public:
  // Follows the client, the role and the rate changes; later calls do nothing.
  void start();

  // None until the file-processing client is there.
  [[nodiscard]] RateBookListing* listing() { return listing_.get(); }
  [[nodiscard]] RateBookActions* actions() { return actions_.get(); }
  [[nodiscard]] const RateBookRights& rights() const { return rights_; }
  // Moves on each time the scope started over, so that the tab empties its search box.
  [[nodiscard]] int scopeGeneration() const { return scopeGeneration_; }

  // The writes; each does nothing while the same one runs, or before the listing is there.
  [[nodiscard]] bool running(const std::string& write) const { return running_.contains(write); }
  void save(std::string productId);
  void changeSupplier(std::string productId, std::optional<std::string> supplierId,
                      std::optional<std::string> supplierName);
  // After the user confirmed.
  void remove(std::string productId);
  void removeSelected();
  void removeAll();
  // The new rate's dialog texts.
  void create(RateEditorTexts texts);
  // "upload_excel", "download_template" or "export_csv", through the installed file dialogs.
  void runFileAction(std::string action);
  // The page and the summary again.
  void reload();

  // The writes' keys for running().
  [[nodiscard]] static std::string saveKey(const std::string& productId) { return "save:" + productId; }
  [[nodiscard]] static std::string deleteKey(const std::string& productId) { return "delete:" + productId; }
  [[nodiscard]] static std::string supplierKey(const std::string& productId) { return "supplier:" + productId; }

  [[nodiscard]] std::vector<ScreenNotice> takeNotices() { return notices_.take(); }

 private:
  using Self = std::shared_ptr<RateBookController>;

  void serviceChanged(const std::shared_ptr<FileProcessService>& service);
  void roleChanged(const RateBookRights& rights);
  // Runs `work` as the write `key`: once at a time, its notice told when it ends.
  // `suppliers`: whose rates the write changes, published once it is done.
  void run(std::string key, platform::Future<std::optional<ScreenNotice>> work,
           std::vector<std::string> suppliers = {});
  [[nodiscard]] static platform::Future<void> finishing(Self self, std::string key,
                                                        platform::Future<std::optional<ScreenNotice>> work,
                                                        std::vector<std::string> suppliers);
  [[nodiscard]] std::vector<std::string> supplierOf(const std::string& productId) const;

  bool started_ = false;
  std::shared_ptr<FileProcessService> service_;
  std::unique_ptr<RateBookListing> listing_;
  // Goes before the listing it reloads.
  std::unique_ptr<RateBookActions> actions_;
  RateBookRights rights_;
  bool roleKnown_ = false;
  int scopeGeneration_ = 0;
  std::optional<int> productsVersion_;
  std::set<std::string> running_;
  Notices<> notices_;
  platform::ProviderSubscription serviceWatch_;
  platform::ProviderSubscription roleWatch_;
  platform::ProviderSubscription versionWatch_;
};

// The rate book tab's work; disposed with the tab once no write of it runs.
extern const platform::NotifierProvider<RateBookController> rateBookControllerProvider;

}  // namespace tessarel
