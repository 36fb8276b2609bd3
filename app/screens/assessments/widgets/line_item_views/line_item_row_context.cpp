/*
 * Keeps a table from item id to the widget showing that item, and a scope that raises unregister
 * and register callbacks as its widget is rebound.
 */
#include "app/screens/assessments/widgets/line_item_views/line_item_row_context.h"

namespace tessarel {

void LineItemRowContexts::registerRow(const std::string& id, Gtk::Widget& context) { contexts_[id] = &context; }

// If view B registers "x" before view A lets it go, A's late call finds B's pointer and leaves the
// entry.
void LineItemRowContexts::unregisterRow(const std::string& id, Gtk::Widget& context) {
  const auto found = contexts_.find(id);
  if (found != contexts_.end() && found->second == &context) contexts_.erase(found);
}

Gtk::Widget* LineItemRowContexts::find(const std::string& id) const {
  const auto found = contexts_.find(id);
  return found == contexts_.end() ? nullptr : found->second;
}

LineItemRowContextScope::LineItemRowContextScope(Gtk::Widget& row, LineItemRowContextCallback registerRow,
                                                 LineItemRowContextCallback unregisterRow)
    : row_(row), register_(std::move(registerRow)), unregister_(std::move(unregisterRow)) {}

LineItemRowContextScope::~LineItemRowContextScope() {
  if (registered_ && unregister_) unregister_(id_, row_);
}

void LineItemRowContextScope::bind(const std::string& id) {
  if (registered_ && id == id_) return;
  // Must run before id_ is overwritten: the callback needs the id the row was registered under.
  if (registered_ && unregister_) unregister_(id_, row_);
  id_ = id;
  if (register_) register_(id_, row_);
  registered_ = true;
}

}  // namespace tessarel
