#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hub/providers/issue_list_filter.h"
#include "hub/utils/board_columns.h"
#include "platform/async/cancellation_scope.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/frame_animation.h"
#include "shared/src/widgets/recycling_row_list.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

class BoardController;

// One column of the board: an 8 px dot, the title, the number of its cards and "board_add_" + title ("Add a task to "
// + title, which opens the capture sheet with the column's first status); under them "No tasks" in italics, or its
// cards in a recycling list that scrolls upright. The whole column is a drop target for a card dragged from the board:
// one whose status the column lists is refused (no highlight, nothing sent); one it takes lights the column in its
// colour at α 25 with a 2 px border, moving there and back over 120 ms, and a drop moves it through the board's
// controller. Named "board_column_" + title. Main loop only.
class BoardColumnView : public tessarel::DecoratedBox, private tessarel::RecyclingRowSource {
 public:
  // The board's issue of an id, looked up afresh on every drag step and drop; null for none.
  using Lookup = std::function<std::shared_ptr<tessarel::LineItem>(const std::string& issueId)>;

  BoardColumnView(tessarel::platform::ProviderContainer& container, BoardController& controller, BoardColumn column,
                  Lookup lookup);
  ~BoardColumnView() override;

  // New cards, or the same ones changed: a card whose content is unchanged keeps its widget.
  void setItems(std::vector<std::shared_ptr<tessarel::LineItem>> items);
  // The colours of another theme.
  void setColumn(BoardColumn column);

  [[nodiscard]] const BoardColumn& column() const { return column_; }
  [[nodiscard]] const std::vector<std::shared_ptr<tessarel::LineItem>>& items() const { return items_; }
  [[nodiscard]] bool hovering() const { return hovering_; }
  // 0 plain … 1 lit, moving over 120 ms.
  [[nodiscard]] double highlight() const { return highlight_; }
  [[nodiscard]] tessarel::RecyclingRowList& rowList() { return list_; }

  // What a drag of the issue over the column, its leaving and its drop do; the toolkit's drag signals call these.
  // True when the column takes the issue.
  bool dragMotion(const std::string& issueId);
  void dragLeave();
  bool dragDrop(const std::string& issueId);

 protected:
  bool on_drag_motion(const Glib::RefPtr<Gdk::DragContext>& context, int x, int y, guint time) override;
  void on_drag_leave(const Glib::RefPtr<Gdk::DragContext>& context, guint time) override;
  bool on_drag_drop(const Glib::RefPtr<Gdk::DragContext>& context, int x, int y, guint time) override;

 private:
  [[nodiscard]] int kindOf(std::size_t index) const override;
  [[nodiscard]] std::string keyOf(std::size_t index) const override;
  [[nodiscard]] std::string contentOf(std::size_t index) const override;
  [[nodiscard]] std::unique_ptr<Gtk::Widget> create(int kind) override;
  void bind(Gtk::Widget& widget, std::size_t index) override;
  [[nodiscard]] int estimateHeight(std::size_t index, int width) const override;

  void setHovering(bool hovering);
  void paintHighlight();
  void showHeader();
  void showBody();
  [[nodiscard]] std::size_t rowCount() const;
  void open(const std::string& issueId);

  tessarel::platform::ProviderContainer& container_;
  BoardController& controller_;
  BoardColumn column_;
  Lookup lookup_;
  std::vector<std::shared_ptr<tessarel::LineItem>> items_;
  double reserve_ = 0;
  bool hovering_ = false;
  double highlightFrom_ = 0;
  double highlight_ = 0;
  Gtk::Box header_{Gtk::ORIENTATION_HORIZONTAL, 8};
  tessarel::DecoratedBox dot_;
  Gtk::Label title_;
  Gtk::Label count_;
  Gtk::Label empty_;
  Gtk::ScrolledWindow scroll_;
  tessarel::RecyclingRowList list_{*this};
  tessarel::FrameAnimation fade_;
  tessarel::platform::CancellationScope scope_;
};

// The board of one project: "N items" over its six 280 px columns side by side in a row that scrolls sideways,
// every issue in the first column that lists its status (else Backlog), agile containers left out. A new list
// rebinds the columns' cards; nothing is built again. It binds the project's BoardController and shows a failed move
// there. Named "board_body". Main loop only; `container` outlives it.
class BoardBody : public Gtk::Box {
 public:
  static constexpr int kColumnWidth = 280;

  BoardBody(tessarel::platform::ProviderContainer& container, std::string projectId, SharedIssueList issues);
  ~BoardBody() override;

  void setIssues(SharedIssueList issues);

  [[nodiscard]] const std::vector<BoardColumnView*>& columns() const { return columns_; }
  [[nodiscard]] BoardController& controller() { return *controller_; }

 private:
  void regroup();
  [[nodiscard]] std::shared_ptr<tessarel::LineItem> issueById(const std::string& issueId) const;

  tessarel::platform::ProviderContainer& container_;
  // The project's, in the container; it outlives the board.
  BoardController* controller_ = nullptr;
  SharedIssueList issues_;
  std::vector<BoardColumn> layout_;
  Gtk::Label caption_;
  Gtk::ScrolledWindow scroll_;
  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL, 12};
  std::vector<BoardColumnView*> columns_;
};

}  // namespace cadix
