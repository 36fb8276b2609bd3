/*
 * Keeps a listing and its actions for the current service, and reloads them as the service, the
 * company role or the products version changes. User commands check that those objects exist and
 * that the same key is not already running, then hand a future to run. That marks the key and
 * passes the future to finishing, which clears the key, publishes supplier changes and queues the
 * toast. Call start first: until it has brought a service, commands start no work.
 */
#include "app/services/rate_book/rate_book_controller.h"

#include <utility>
#include <vector>

#include "app/services/providers/company_provider.h"
#include "app/services/providers/file_process_service_provider.h"
#include "app/services/providers/user_products_version_provider.h"
#include "platform/async/owned_work.h"
#include "platform/state/change_hub.h"
#include "shared/src/files/installed_file_selector.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/record_kinds.h"

namespace tessarel {

namespace {

// A write whose notice is always there, as one that may have none.
platform::Future<std::optional<ScreenNotice>> always(platform::Future<ScreenNotice> work) {
  // Lets writes that return a plain notice go through run, which takes an optional one.
  ScreenNotice notice = co_await work;
  co_return std::optional<ScreenNotice>(std::move(notice));
}

}  // namespace

void RateBookController::start() {
  // A second start would set up the three watches again.
  if (started_) return;
  started_ = true;
  platform::ProviderContainer& container = this->container();
  serviceWatch_ = container.listenWithCurrent(
      fileProcessServiceProvider, [this](const platform::AsyncValue<std::shared_ptr<FileProcessService>>*,
                                         const platform::AsyncValue<std::shared_ptr<FileProcessService>>& service) {
        // Without a value to read, the listing and actions already built stay in use.
        if (const std::shared_ptr<FileProcessService>* value = service.value()) serviceChanged(*value);
      });
  roleWatch_ = container.listenWithCurrent(
      companyRoleProvider,
      [this](const CompanyRoleValue*, const CompanyRoleValue& role) { roleChanged(RateBookRights::of(role)); });
  // Rates the agent wrote; a load under way already brings them, so the change is let go then.
  versionWatch_ = container.listenWithCurrent(userProductsVersionProvider, [this](const int*, const int& version) {
    if (version == productsVersion_) return;
    // Noted even when no reload starts, so a raise that came before the listing existed is not
    // acted on later; the listing's first load reads the rates anyway.
    productsVersion_ = version;
    if (listing_ && !listing_->loading()) platform::spawn(scope(), listing_->reloadAll());
  });
}

void RateBookController::serviceChanged(const std::shared_ptr<FileProcessService>& service) {
  // Hearing the same service again must not rebuild the listing, which would throw away its loaded
  // rates.
  if (!service || service == service_) return;
  service_ = service;
  // The actions hold a reference to the listing, so they go before it is replaced and are built
  // again after it.
  actions_.reset();
  listing_ = std::make_unique<RateBookListing>(*service, [this] { changed(); });
  actions_ = std::make_unique<RateBookActions>(*service, *listing_, [this] { changed(); });
  listing_->loadProducts();
  listing_->loadSupplierSummary();
  changed();
}

void RateBookController::roleChanged(const RateBookRights& rights) {
  // Worked out before rights_ is overwritten. If the first role heard has a company, only
  // firstDiffers is true and the rates reload; the same role again sets neither flag; losing the
  // company later sets scopeChanged. A first role without a company needs no reload.
  const bool scopeChanged = roleKnown_ && rights.hasCompanyRole != rights_.hasCompanyRole;
  // The first role heard may differ from the "no company" the first load assumed.
  const bool firstDiffers = !roleKnown_ && rights.hasCompanyRole;
  rights_ = rights;
  // Once known, the role stays known. A role without a company counts as known only when the
  // provider has a value, so a role still loading is not taken for an answer.
  roleKnown_ = roleKnown_ || rights.hasCompanyRole || container().read(companyRoleProvider).hasValue();
  if (listing_ && (scopeChanged || firstDiffers)) {
    ++scopeGeneration_;
    // The scope is reset before the reload starts, so that the reload does not run under the old
    // one.
    listing_->resetScope();
    platform::spawn(scope(), listing_->reloadAll());
  }
  changed();
}

void RateBookController::reload() {
  if (listing_) platform::spawn(scope(), listing_->reloadAll());
}

void RateBookController::run(std::string key, platform::Future<std::optional<ScreenNotice>> work,
                             std::vector<std::string> suppliers) {
  // Marked before the coroutine is spawned, so a second press finds the key taken and a write that
  // ends at once still has its key to erase.
  running_.insert(key);
  changed();
  spawnHeld(finishing(self<RateBookController>(), std::move(key), std::move(work), std::move(suppliers)));
}

platform::Future<void> RateBookController::finishing(Self self, std::string key,
                                                     platform::Future<std::optional<ScreenNotice>> work,
                                                     std::vector<std::string> suppliers) {
  const std::optional<ScreenNotice> notice = co_await work;
  self->running_.erase(key);
  // The suppliers' rates, shown in the contacts, change with the write the server took.
  if (notice && notice->severity == UserNotificationSeverity::success) {
    // A warning, an error or no notice at all skips this, so contacts are told only of writes that
    // succeeded.
    for (std::string& supplier : suppliers) {
      platform::publishChange(self->container(), {record_kinds::contactRates, std::move(supplier)});
    }
  }
  // A blank notice comes from work whose owner went away, and it must not show as an empty toast.
  if (notice && !notice->text.empty()) self->notices_.post(*notice);
  self->changed();
}

void RateBookController::save(std::string productId) {
  const std::string key = saveKey(productId);
  if (!listing_ || running(key)) return;
  // Read before productId is moved into the save, after which the id can no longer be looked up.
  std::vector<std::string> suppliers = supplierOf(productId);
  run(key, listing_->saveProduct(std::move(productId)), std::move(suppliers));
}

void RateBookController::changeSupplier(std::string productId, std::optional<std::string> supplierId,
                                        std::optional<std::string> supplierName) {
  const std::string key = supplierKey(productId);
  if (!listing_ || running(key)) return;
  // The supplier is read before the change begins, while the listing still names the old one.
  // Moving a rate from "s1" to "s2" gives both, so both contacts refresh; clearing the supplier
  // gives just "s1".
  std::vector<std::string> suppliers = supplierOf(productId);
  if (supplierId) suppliers.push_back(*supplierId);
  run(key, listing_->setProductSupplier(std::move(productId), std::move(supplierId), std::move(supplierName)),
      std::move(suppliers));
}

void RateBookController::remove(std::string productId) {
  const std::string key = deleteKey(productId);
  if (!listing_ || running(key)) return;
  // The supplier has to be read while the rate is still in the listing.
  std::vector<std::string> suppliers = supplierOf(productId);
  run(key, always(listing_->deleteProduct(std::move(productId))), std::move(suppliers));
}

// Gives one id or an empty list, never an empty id. An unknown rate or one without a supplier thus
// publishes nothing, and callers can append to the result.
std::vector<std::string> RateBookController::supplierOf(const std::string& productId) const {
  const Product* rate = listing_ ? listing_->product(productId) : nullptr;
  if (!rate || !rate->supplierId || rate->supplierId->empty()) return {};
  return {*rate->supplierId};
}

void RateBookController::removeSelected() {
  // An empty selection stops here, so no request is sent and no toast appears.
  if (!listing_ || running("delete_selected") || listing_->selectedIds().empty()) return;
  run("delete_selected", always(listing_->deleteSelected()));
}

void RateBookController::removeAll() {
  if (!actions_ || running("delete_all")) return;
  run("delete_all", always(actions_->deleteAll()));
}

void RateBookController::create(RateEditorTexts texts) {
  if (!actions_ || running("create")) return;
  run("create", always(actions_->createProduct(std::move(texts))));
}

void RateBookController::runFileAction(std::string action) {
  platform::FileSelectorClient* selector = InstalledFileSelector::get();
  // Covers both a missing service and missing dialogs. The user gets no toast, just a line in the
  // log.
  if (!actions_ || !selector) {
    logWarning("RateBookTab: No file dialogs to run " + action);
    return;
  }
  // The menu locks while one of them runs.
  if (actions_->locked()) return;
  // The action's name doubles as its running key. A name that matches none of the three does
  // nothing.
  if (action == "upload_excel") {
    run(action, actions_->uploadRateBook(*selector));
  } else if (action == "download_template") {
    run(action, actions_->downloadTemplate(*selector));
  } else if (action == "export_csv") {
    run(action, actions_->exportCsv(*selector));
  }
}

// A write under way holds its own share of the controller through finishing, so it can still end
// properly after the provider lets go.
const platform::NotifierProvider<RateBookController> rateBookControllerProvider =
    platform::NotifierProvider<RateBookController>("rateBookControllerProvider").autoDispose();

}  // namespace tessarel
