#pragma once

#include <gtkmm/box.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/rate_book/rate_book_controller.h"
#include "platform/async/cancellation_scope.h"
#include "platform/state/provider_container.h"

namespace Gtk {
class Button;
class Entry;
class Label;
class Menu;
class SearchEntry;
}  // namespace Gtk

namespace tessarel {

class CalibrationSupplierCoverage;
class ContentCard;

// The rate book ("RateBookTab"): the supplier coverage card, the read-only notice for company members, the header with
// the scope badge and the refresh button, the search ("rate-book-search"), the sort and supplier filter bar, and a page
// of rates as a table from 768 wide or as cards below, each opening an editor. It binds the RateBookController of the
// container, which holds the listing and the actions and runs every write (a save, a supplier change, a deletion, the
// new rate, the Actions menu), so that a tab built again finds the page, the typed texts and the writes under way.
// Main loop only; the container outlives the tab.
class RateBookTab : public Gtk::Box {
 public:
  explicit RateBookTab(platform::ProviderContainer& container);
  ~RateBookTab() override;

  // None until the file-processing client is there.
  [[nodiscard]] RateBookListing* listing() { return controller_->listing(); }
  [[nodiscard]] RateBookActions* actions() { return controller_->actions(); }
  // The Actions menu last opened, or null.
  [[nodiscard]] Gtk::Menu* actionsMenu() { return actionsMenu_.get(); }
  [[nodiscard]] const RateBookRights& rights() const { return controller_->rights(); }

 private:
  enum class Width { mobile, tablet, desktop };
  // A row of the table, kept across redraws and bound to whichever rate sits at its place on the page.
  struct TableRow;

  // The controller changed: its notices, the search box of a new scope, then a new build.
  void controllerChanged(RateBookController& controller);
  void scheduleRebuild();
  void rebuild();
  [[nodiscard]] Width widthClass() const;
  // Empties `slot` for a new build when its `key` differs from the one it was built for; false leaves it as it is.
  bool sectionChanged(Gtk::Box& slot, std::string key);
  [[nodiscard]] Gtk::Widget* buildHeader(Width width);
  void showRefreshBusy(bool busy);
  // "Add Product" and the Actions menu, for those who may change the book.
  void addWriterActions(Gtk::Box& actions);
  void openActionsMenu(Gtk::Widget& anchor);
  [[nodiscard]] Gtk::Widget* buildSortBar();
  [[nodiscard]] Gtk::Widget* buildSupplierFilter();
  // Sets the kept page line ("Showing …", the page and its buttons) to the page, building it the first time.
  void bindPageLine();
  // Binds the kept table to the page: its selection bar and head as they are due, each row to its rate.
  void bindTable();
  void watchScroll();
  // The head over the rows; the select-all box ticked for `every` rate of the page, mixed for `some`.
  [[nodiscard]] Gtk::Widget* buildTableHead(bool every, bool some);
  [[nodiscard]] std::unique_ptr<TableRow> buildRow(std::size_t index);
  void bindRow(TableRow& row, const Product& rate, bool last);
  [[nodiscard]] Gtk::Widget* buildCard(const Product& rate);
  // The editor of a rate: its fields row by row ("supplier" is the supplier block), then the actions.
  [[nodiscard]] Gtk::Widget* buildEditor(const Product& rate, const std::vector<std::vector<std::string>>& rows,
                                         bool compact);
  [[nodiscard]] Gtk::Widget* buildField(const std::string& productId, const std::string& key);
  [[nodiscard]] Gtk::Widget* buildSupplierBlock(const Product& rate);
  void toggleExpanded(const std::string& productId);

  // The questions and dialogs belong to the tab; what they lead to, to the controller, reached through `container`.
  static platform::Future<void> askDeleteAll(Gtk::Widget& tab, platform::ProviderContainer& container, bool company,
                                             std::int64_t count);
  static platform::Future<void> askCreate(Gtk::Widget& tab, platform::ProviderContainer& container);
  static platform::Future<void> askDelete(Gtk::Widget& tab, platform::ProviderContainer& container, Product rate);
  static platform::Future<void> askDeleteSelected(Gtk::Widget& tab, platform::ProviderContainer& container,
                                                  std::int64_t count);
  static platform::Future<void> askSupplier(Gtk::Widget& tab, platform::ProviderContainer& container, Product rate);

  platform::ProviderContainer& container_;
  RateBookController* controller_ = nullptr;
  std::unique_ptr<Gtk::Menu> actionsMenu_;
  int scopeShown_ = 0;
  bool rebuildDue_ = false;
  std::optional<Width> shownWidth_;
  ContentCard* card_ = nullptr;
  CalibrationSupplierCoverage* coverage_ = nullptr;
  Gtk::Box* noticeSlot_ = nullptr;
  Gtk::Box* headerSlot_ = nullptr;
  Gtk::SearchEntry* search_ = nullptr;
  Gtk::Box* bodySlot_ = nullptr;
  Gtk::Box* errorSlot_ = nullptr;
  Gtk::Box* sortSlot_ = nullptr;
  Gtk::Box* stateSlot_ = nullptr;
  Gtk::Box* pageSlot_ = nullptr;
  Gtk::Box* cardsSlot_ = nullptr;
  Gtk::Button* refresh_ = nullptr;
  Gtk::Label* showing_ = nullptr;
  Gtk::Label* pageNumber_ = nullptr;
  Gtk::Button* previousPage_ = nullptr;
  Gtk::Button* nextPage_ = nullptr;
  std::optional<bool> refreshBusy_;
  // The key each slot was last built for.
  std::map<Gtk::Box*, std::string> sectionKeys_;
  // Before the table whose signals point at them, so that they outlive it.
  std::vector<std::unique_ptr<TableRow>> rows_;
  // Packed into the body only while the table is the layout; hidden while a page loads.
  std::unique_ptr<Gtk::Box> table_;
  Gtk::Box* selectionSlot_ = nullptr;
  Gtk::Box* headSlot_ = nullptr;
  Gtk::Box* rowsBox_ = nullptr;
  // A page can hold far more rates than it asked for: rows are made for the first rowsWanted_ of them, and more
  // once the view scrolls near the last made (watchScroll).
  static constexpr std::size_t kRowsMadeAhead = 100;
  std::size_t rowsWanted_ = kRowsMadeAhead;
  // The narrow layout's cards, one for each rate of cardKeys_ (each the rate's text form), in order.
  Gtk::Box* cardsBox_ = nullptr;
  std::vector<std::string> cardKeys_;
  sigc::connection scrollWatch_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
