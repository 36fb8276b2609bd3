#include "hub/features/project_hub/list/issue_detail_pane.h"

#include <utility>

#include "hub/widgets/issue_badges.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {

IssueDetailPane::IssueDetailPane(const std::string& issueId, const std::string& issueName,
                                 std::function<void()> onClose)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12) {
  set_name("pane_" + issueId);
  // Inside its width, so the width the list gives the pane is all it takes.
  set_border_width(12);
  title_.set_name("pane_title");
  title_.set_xalign(0);
  close_.set_name("pane_close");
  close_.set_relief(Gtk::RELIEF_NONE);
  close_.signal_clicked().connect(std::move(onClose));
  header_.pack_start(title_, true, true);
  header_.pack_end(close_, Gtk::PACK_SHRINK);
  name_.set_name("pane_issue_name");
  name_.set_xalign(0);
  name_.set_line_wrap(true);
  pack_start(header_, Gtk::PACK_SHRINK);
  pack_start(name_, Gtk::PACK_SHRINK);
  tessarel::followScreenTheme(*this, [this, issueName](const tessarel::ThemeData& theme) {
    title_.set_markup(tessarel::styledText("Details", theme.textTheme.titleMedium, theme.colorScheme.onSurface));
    name_.set_markup(tessarel::styledText(issueName.empty() ? "Unnamed issue" : issueName, theme.textTheme.bodyLarge,
                                          theme.colorScheme.onSurface));
  });
}

}  // namespace cadix
