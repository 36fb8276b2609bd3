#pragma once

#include <gtkmm/box.h>
#include <gtkmm/overlay.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"

namespace Gtk {
class GestureDrag;
}

namespace tessarel {
class CustomFieldDefinition;
class InsertionLine;
class LineItem;
namespace platform {
class ProviderContainer;
}
}  // namespace tessarel

namespace cadix {

// Where a row dragged from `from` lands when dropped at `y` (in the list's coordinates) among rows whose vertical
// middles are `middles`: its position in the list without it. Equal to `from` when it stays in place.
[[nodiscard]] int customFieldDropIndex(int from, const std::vector<double>& middles, double y);

// The issue's custom fields in the issue detail: the "FIELDS" header with its add control, then one row per field of
// the project (the name, the inline editor, the menu "Rename" and "Delete") in the list "custom_field_reorder",
// reordered by dragging the handle. Absent, header too, while the definitions load or failed. Rows are keyed by the
// field's id, so an editor keeps what is typed in it when rows move. Values are written through the issue's detail
// behind its other field writes; failed renames, deletes and moves are toasted. Main loop only; `container` outlives
// the section.
class CustomFieldSection : public Gtk::Box {
 public:
  CustomFieldSection(tessarel::platform::ProviderContainer& container, std::string projectId,
                     std::shared_ptr<tessarel::LineItem> issue);
  ~CustomFieldSection() override;

  // The issue as published anew: the rows show its values.
  void update(std::shared_ptr<tessarel::LineItem> issue);
  // What a drop of row `from` at `y` in the list does; the handles' drags end here.
  void dropRow(int from, double y);

 private:
  struct Row;
  using Fields = std::vector<std::shared_ptr<tessarel::CustomFieldDefinition>>;

  void show(const Fields* fields);
  void showRows();
  [[nodiscard]] Gtk::Widget* buildEditor(const std::shared_ptr<tessarel::CustomFieldDefinition>& field,
                                         std::optional<tessarel::Json> value);
  void save(std::string fieldId, std::optional<tessarel::Json> value);
  void dragTo(int from, double y);
  [[nodiscard]] std::vector<double> rowMiddles() const;

  [[nodiscard]] static tessarel::platform::Future<void> adding(CustomFieldSection* self,
                                                               tessarel::platform::CancellationToken alive);
  [[nodiscard]] static tessarel::platform::Future<void> acting(CustomFieldSection* self,
                                                               tessarel::platform::CancellationToken alive,
                                                               std::shared_ptr<tessarel::CustomFieldDefinition> field,
                                                               bool rename);
  [[nodiscard]] static tessarel::platform::Future<void> reordering(CustomFieldSection* self,
                                                                   tessarel::platform::CancellationToken alive,
                                                                   int from, int to);

  tessarel::platform::ProviderContainer& container_;
  std::string projectId_;
  std::shared_ptr<tessarel::LineItem> issue_;
  Fields fields_;
  Gtk::Box header_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Widget* add_ = nullptr;
  Gtk::Box list_{Gtk::ORIENTATION_VERTICAL, 0};
  std::map<std::string, std::unique_ptr<Row>> rows_;
  std::shared_ptr<std::function<void(const std::string&)>> toast_;
  tessarel::platform::CancellationScope scope_;
};

}  // namespace cadix
