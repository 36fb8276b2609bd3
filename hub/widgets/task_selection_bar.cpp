#include "hub/widgets/task_selection_bar.h"

#include <string>
#include <utility>

#include "hub/widgets/issue_badges.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {

TaskSelectionBar::TaskSelectionBar(std::size_t count, TaskSelectionBarActions actions)
    : DecoratedBox(tessarel::BoxDecoration{}), actions_(std::move(actions)) {
  set_name("task_selection_bar");
  row_.set_margin_start(8);
  row_.set_margin_end(8);
  row_.set_margin_top(4);
  row_.set_margin_bottom(4);
  struct Control {
    const char* name;
    const char* icon;
    const char* action;
    bool enabled;
  };
  const bool acting = count > 0 && !actions_.busy;
  const Control controls[] = {{"selection_cancel", "close", "Cancel", true},
                              {"selection_select_all", "select_all", "Select all", true},
                              {"selection_set_status", "label_outline", "Set status", acting},
                              {"selection_delete", "delete_outline", "Delete", acting}};
  std::vector<std::pair<Gtk::Label*, const char*>> glyphs;
  for (const Control& control : controls) {
    auto* glyph = Gtk::make_managed<Gtk::Label>();
    Gtk::Button* button = tessarel::makeIconButton(*glyph, control.action);
    button->set_name(control.name);
    button->set_sensitive(control.enabled);
    glyphs.emplace_back(glyph, control.icon);
    const std::string name = control.name;
    button->signal_clicked().connect([this, name, button] {
      if (name == "selection_cancel" && actions_.onCancel) actions_.onCancel();
      if (name == "selection_select_all" && actions_.onSelectAll) actions_.onSelectAll();
      if (name == "selection_set_status" && actions_.onSetStatus) actions_.onSetStatus(*button);
      if (name == "selection_delete" && actions_.onDelete) actions_.onDelete();
    });
    if (name == "selection_cancel") {
      row_.pack_start(*button, Gtk::PACK_SHRINK);
      count_.set_name("selection_count");
      count_.set_xalign(0);
      row_.pack_start(count_, true, true);
    } else {
      row_.pack_start(*button, Gtk::PACK_SHRINK);
    }
  }
  pack_start(row_, true, true);
  tessarel::followScreenTheme(*this, [this, glyphs, count](const tessarel::ThemeData& theme) {
    const auto& scheme = theme.colorScheme;
    const tessarel::Color ink = scheme.onPrimaryContainer;
    for (const auto& [glyph, icon] : glyphs) glyph->set_markup(tessarel::materialIconMarkup(icon, 20, ink));
    count_.set_markup(tessarel::textSpan(std::to_string(count) + " selected",
                                         tessarel::SpanStyle{.color = ink, .points = pointsOf(14), .weight = 600}));
    setDecoration(tessarel::BoxDecoration{.color = scheme.primaryContainer});
  });
  show_all();
}

}  // namespace cadix
