/*
 * Holds one page at a time and replaces it when bind receives an assessment with another id.
 */
#include "app/screens/assessments/team_tab_view.h"

#include <utility>

#include "app/widgets/layouts/assessment_view_parts.h"
#include "shared/src/models/assessment.h"
#include "shared/src/widgets/box_children.h"

namespace tessarel {

TeamTabView::TeamTabView() : Gtk::Box(Gtk::ORIENTATION_VERTICAL) { set_name("team_tab_view"); }

void TeamTabView::bind(std::shared_ptr<Assessment> assessment) {
  std::optional<std::string> id;
  if (assessment) id = assessment->id.value_or("");
  // Without bound_, a first bind with no assessment would match the initial shownId_ and leave the
  // page blank.
  if (bound_ && id == shownId_) return;
  bound_ = true;
  shownId_ = id;
  discardChildren(*this);
  if (id) {
    pack_start(*makeWorkspacePlaceholder("assessment_team_tab", "AssessmentTeamTab", {{"assessment", *id}}), true,
               true);
  } else {
    pack_start(*makeIconMessagePage("team_tab_not_loaded", "people", "Assessment not loaded"), true, true);
  }
  show_all();
}

}  // namespace tessarel
