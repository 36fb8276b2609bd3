#pragma once

#include <gtkmm/scrolledwindow.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "hub/providers/issue_tree.h"
#include "shared/src/widgets/recycling_row_list.h"

namespace cadix {

class IssueListViewState;

// Opens an issue (id, project id) in the list's side pane; while none is given, a row opens the issue's own page.
struct IssueTreeNavigation {
  std::function<void(const std::string&, const std::string&)> onOpenIssue;
  std::optional<std::string> activeIssueId;
};

// One row of the forest: its piece of the root's card (the card's corners, its 3 px bar in the root type's colour at
// α 170, the 1 px divider above all but its first row), indented by depth, holding the issue's SelectableIssueTile
// over the read-only issue card (chevron, type tile, name block, status pill). Named "issue_" + id.
class IssueTreeRowView : public Gtk::Box {
 public:
  struct Actions {
    std::function<void()> onToggleExpand;
    std::function<void()> onToggleSelection;
    std::function<void()> onEnterSelection;
    std::function<void()> onOpen;
  };

  IssueTreeRowView();
  void show(const IssueTreeRow& row, bool selectionMode, bool selected, bool active, Actions actions);
};

// The forest over the state's filtered list: one recycling list of rows, so only the rows in view have widgets.
// Named "issue_tree". Main loop only; `state` outlives the view.
class IssueTreeView : public Gtk::ScrolledWindow, private tessarel::RecyclingRowSource {
 public:
  IssueTreeView(IssueListViewState& state, std::function<std::string(const tessarel::LineItem&)> projectIdFor,
                std::function<void()> changed);
  ~IssueTreeView() override;

  // The rows, the selection or the navigation changed.
  void refresh(IssueTreeNavigation navigation);

  [[nodiscard]] tessarel::RecyclingRowList& rows() { return list_; }

 private:
  [[nodiscard]] int kindOf(std::size_t index) const override;
  [[nodiscard]] std::string keyOf(std::size_t index) const override;
  [[nodiscard]] std::string contentOf(std::size_t index) const override;
  [[nodiscard]] std::unique_ptr<Gtk::Widget> create(int kind) override;
  void bind(Gtk::Widget& widget, std::size_t index) override;
  [[nodiscard]] int estimateHeight(std::size_t index, int width) const override;

  void open(const tessarel::LineItem& issue);

  IssueListViewState& state_;
  std::function<std::string(const tessarel::LineItem&)> projectIdFor_;
  std::function<void()> changed_;
  IssueTreeNavigation navigation_;
  tessarel::RecyclingRowList list_;
};

}  // namespace cadix
