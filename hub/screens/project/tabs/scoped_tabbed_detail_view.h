#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/notebook.h>
#include <gtkmm/overlay.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/async/owned_work.h"

namespace tessarel {
class Assessment;
class LineItem;
namespace platform {
class ProviderContainer;
}
}  // namespace tessarel

namespace cadix {

class ListTab;

// Opens the create-task dialog for a child of `parent` in `project`; the created item, or null when none was made
// (cancelled).
// "Add item" calls only this, so that the dialog is the one place that creates the child.
[[nodiscard]] tessarel::platform::Future<std::shared_ptr<tessarel::LineItem>> showScopedCreateTask(
    Gtk::Widget& context, tessarel::platform::ProviderContainer& container, std::shared_ptr<tessarel::LineItem> parent,
    std::shared_ptr<tessarel::Assessment> project);

// `ScopedTabbedDetailView`: the page of an issue with children, as six tabs of one notebook ("scoped_tabs", the tab
// labels keyed "tab_scoped_overview" … "tab_scoped_files"), opening on the overview: `overview` (the caller's, which
// it keeps up to date), then the List, Board and Flow tabs, the Gantt and the Files of the issue's subtree. The
// subtree follows the issue's detail state (the issue as opened while that holds none) and the project's issue list
// (empty while that holds none). Below 640 px the tab bar scrolls; from 640 px the tabs share its width. Over the List
// tab only floats "Add item" ("add_scoped_item_" + id). Main loop only; `container` outlives this.
class ScopedTabbedDetailView : public Gtk::Overlay {
 public:
  ScopedTabbedDetailView(tessarel::platform::ProviderContainer& container, std::shared_ptr<tessarel::LineItem> issue,
                         std::string projectId, Gtk::Widget& overview);
  ~ScopedTabbedDetailView() override;

  [[nodiscard]] Gtk::Notebook& notebook() { return notebook_; }
  // The subtree the tabs show now.
  [[nodiscard]] const std::vector<std::shared_ptr<tessarel::LineItem>>& subtree() const { return subtree_; }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void showSubtree();
  void fitTabBar();
  void restyleTabs();
  void addItem();
  [[nodiscard]] static tessarel::platform::Future<void> addingItem(ScopedTabbedDetailView* self,
                                                                   tessarel::platform::CancellationToken alive,
                                                                   std::shared_ptr<tessarel::LineItem> root,
                                                                   std::shared_ptr<tessarel::Assessment> project);

  tessarel::platform::ProviderContainer& container_;
  std::shared_ptr<tessarel::LineItem> root_;
  std::string rootId_;
  std::string projectId_;
  std::vector<std::shared_ptr<tessarel::LineItem>> projectIssues_;
  std::vector<std::shared_ptr<tessarel::LineItem>> subtree_;
  Gtk::Notebook notebook_;
  Gtk::Box listPage_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box boardPage_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box flowPage_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box ganttPage_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box filesPage_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Button addItem_;
  // The bar and the pages on the theme's surface, which the generated sheet leaves to the toolkit's own notebook.
  Glib::RefPtr<Gtk::CssProvider> surface_ = Gtk::CssProvider::create();
  ListTab* list_ = nullptr;
  // The pages leave the notebook as the members go, each a page switch: dropped first.
  sigc::connection switched_;
  bool scrolls_ = false;
  bool fitted_ = false;
  tessarel::platform::CancellationScope scope_;
  tessarel::platform::CoalescedLater subtreeLater_{scope_, [this] { showSubtree(); }};
};

// A managed ScopedTabbedDetailView, in the form the issue page takes its tabbed page (ScopedPageBuilder).
[[nodiscard]] Gtk::Widget* makeScopedTabbedDetailView(tessarel::platform::ProviderContainer& container,
                                                      std::shared_ptr<tessarel::LineItem> issue,
                                                      const std::string& projectId, Gtk::Widget& overview);

}  // namespace cadix
