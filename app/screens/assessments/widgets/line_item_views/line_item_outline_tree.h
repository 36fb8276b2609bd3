#pragma once

#include <gtkmm/scrolledwindow.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/screens/assessments/widgets/line_item_views/line_item_outline_spec.h"
#include "shared/src/widgets/recycling_row_list.h"

namespace tessarel {

// The node tree of an outline rail or sheet, scrolled: the nodes shown (each parent's children while it is open) as
// recycled LineItemOutlineNodeRows, so only the rows in view are made and bound however many groups there are. A
// row whose node, depth, openness and activity are unchanged is not bound again. Main loop only.
class LineItemOutlineTree : public Gtk::ScrolledWindow, private RecyclingRowSource {
 public:
  // A chevron raises `onToggle` with its node's id; the owner changes its set and binds again.
  explicit LineItemOutlineTree(std::function<void(const std::string&)> onToggle);
  ~LineItemOutlineTree() override;

  // The outline and the set are held by reference until the next bind; both must outlive it. A tap on a row raises
  // `onSelect` with the node's id.
  void bindNodes(const LineItemOutlineSpec& spec, const std::unordered_set<std::string>& expanded,
                 std::function<void(const std::string&)> onSelect);
  // The theme changed: every row is bound again.
  void restyle();

  // The place of the node among the rows shown, or none while it is hidden under a shut parent.
  [[nodiscard]] std::optional<std::size_t> indexOf(const std::string& id) const;
  [[nodiscard]] RecyclingRowList& rowList() { return rows_; }

 private:
  struct Shown {
    const LineItemOutlineNode* node = nullptr;
    int depth = 0;
    bool open = false;
  };

  [[nodiscard]] int kindOf(std::size_t index) const override;
  [[nodiscard]] std::string keyOf(std::size_t index) const override;
  [[nodiscard]] std::unique_ptr<Gtk::Widget> create(int kind) override;
  void bind(Gtk::Widget& widget, std::size_t index) override;
  void unbind(Gtk::Widget& widget, std::size_t index) override;
  [[nodiscard]] int estimateHeight(std::size_t index, int width) const override;

  void addNodes(const std::vector<LineItemOutlineNode>& nodes, int depth, std::unordered_set<std::string>& visited);

  std::function<void(const std::string&)> onToggle_;
  std::function<void(const std::string&)> onSelect_;
  const LineItemOutlineSpec* spec_ = nullptr;
  const std::unordered_set<std::string>* expanded_ = nullptr;
  std::vector<Shown> shown_;
  std::unordered_map<std::string, std::size_t> indexById_;
  int revision_ = 0;  // bumped when every row must be bound again
  RecyclingRowList rows_;
};

}  // namespace tessarel
