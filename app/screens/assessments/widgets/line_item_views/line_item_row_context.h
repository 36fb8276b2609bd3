#pragma once

#include <functional>
#include <string>
#include <unordered_map>

namespace Gtk {
class Widget;
}

namespace tessarel {

// The row views of a list by item id, so that the list can scroll to a row: the latest registration of an id wins,
// and an unregistration removes the entry only while it still holds that same view (a recycled view may already
// serve another row).
class LineItemRowContexts {
 public:
  void registerRow(const std::string& id, Gtk::Widget& context);
  void unregisterRow(const std::string& id, Gtk::Widget& context);
  // The view of the row, or null.
  [[nodiscard]] Gtk::Widget* find(const std::string& id) const;
  [[nodiscard]] std::size_t size() const { return contexts_.size(); }

 private:
  std::unordered_map<std::string, Gtk::Widget*> contexts_;
};

using LineItemRowContextCallback = std::function<void(const std::string& id, Gtk::Widget& context)>;

// Keeps one row view registered under its current item id: `bind` with a new id unregisters the old one and
// registers the new one; going away unregisters the last. Hold it as a member of the row view.
class LineItemRowContextScope {
 public:
  LineItemRowContextScope(Gtk::Widget& row, LineItemRowContextCallback registerRow,
                          LineItemRowContextCallback unregisterRow);
  ~LineItemRowContextScope();
  LineItemRowContextScope(const LineItemRowContextScope&) = delete;
  LineItemRowContextScope& operator=(const LineItemRowContextScope&) = delete;

  void bind(const std::string& id);
  [[nodiscard]] const std::string& id() const { return id_; }

 private:
  Gtk::Widget& row_;
  LineItemRowContextCallback register_;
  LineItemRowContextCallback unregister_;
  std::string id_;
  bool registered_ = false;
};

}  // namespace tessarel
