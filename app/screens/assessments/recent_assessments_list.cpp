/*
 * Shows the first few assessments as buttons that open their pages. The constructor binds the list
 * to the assessments provider, and each state that arrives rebuilds the whole content: the title,
 * then rows, an error text or a spinner. Since no row outlasts a rebuild, nothing is updated in
 * place, and rows follow the provider's order without sorting.
 */
#include "app/screens/assessments/recent_assessments_list.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/screens/assessments/assessment_display_ext.h"
#include "app/screens/assessments/widgets/todos/assessment_todo_labels.h"
#include "app/services/providers/all_assessments_provider.h"
#include "app/widgets/layouts/assessment_view_parts.h"
#include "platform/http/url_encoding.h"
#include "platform/router/navigator.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/assessment.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/date_skeleton_format.h"
#include "shared/src/widgets/box_children.h"

namespace tessarel {
namespace {

// "Feb 21, 2025 · Completed": when the assessment last changed and where it stands, so rows of like names differ.
std::string recentAssessmentMeta(const Assessment& assessment) {
  // The time of creation stands in for an assessment without an update time. Both are members of
  // the assessment, so the reference binds without a copy.
  const std::optional<DateTime>& changed = assessment.updatedAt ? assessment.updatedAt : assessment.createdAt;
  std::string date = changed ? formatDatePattern(*changed, "MMM d, yyyy") : "";
  // A missing status reads as not started, so this part is filled in even when there is no date.
  std::string status = statusDisplayLabel(assessment.status.value_or(ProcessingStatus::notStarted));
  return date.empty() ? status : date + " \u00b7 " + status;
}

}  // namespace

RecentAssessmentsList::RecentAssessmentsList(platform::ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4) {
  set_name("recent_assessments_list");
  set_halign(Gtk::ALIGN_CENTER);
  set_margin_top(16);
  using Assessments = std::vector<std::shared_ptr<Assessment>>;
  platform::bindProvider(
      *this, container, allAssessmentsProvider, [this](const platform::AsyncValue<Assessments>& state) {
        // The old children have to go first, or each new state would add a second title and set of
        // rows below the last.
        discardChildren(*this);
        const ThemeData& theme = ThemeStyleProvider::currentTheme();
        pack_start(*makeStyledLabel("Recent assessments", theme.textTheme.titleMedium, theme.colorScheme.onSurface),
                   false, false, 4);
        // The value is tried before the error, so a state carrying both would show the rows.
        if (const Assessments* assessments = state.value()) {
          // kShown is the upper limit; a shorter list is shown in full, which also keeps the index
          // below in range.
          const std::size_t shown = std::min(assessments->size(), kShown);
          for (std::size_t i = 0; i < shown; ++i) {
            const Assessment& assessment = *(*assessments)[i];
            const std::string id = assessment.id.value_or("");
            // The id becomes a path segment. An empty one names no assessment, and "." and ".."
            // have a special meaning in paths that percent-encoding does not remove, since dots
            // stay as they are.
            if (id.empty() || id == "." || id == "..") continue;
            auto* row = Gtk::make_managed<Gtk::Button>();
            row->set_name("recent_assessment_" + id);
            row->set_relief(Gtk::RELIEF_NONE);
            auto* lines = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
            auto* text =
                Gtk::make_managed<Gtk::Label>(assessment.name.value_or(id) + " — " + displayDamageType(assessment));
            // A long name wraps: the list stays in the navigation stack under a pushed page, and a line that
            // held its whole width would keep the window from narrowing there.
            text->set_line_wrap(true);
            // Breaks inside a word when the word alone is too wide, as with a long name without
            // spaces.
            text->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
            text->set_xalign(0);
            text->set_halign(Gtk::ALIGN_START);
            lines->pack_start(*text, false, false);
            auto* meta = makeStyledLabel(recentAssessmentMeta(assessment), theme.textTheme.bodySmall,
                                         theme.colorScheme.onSurfaceVariant, "recent_assessment_" + id + "_meta");
            meta->set_halign(Gtk::ALIGN_START);
            lines->pack_start(*meta, false, false);
            row->add(*lines);
            // The id is copied, because the assessment may be gone by the time of the click; `row`
            // is the button that owns the handler. Encoding keeps an id with a slash in one
            // segment: "a/b" becomes "a%2Fb".
            row->signal_clicked().connect(
                [row, id] { platform::Navigator::of(*row).push("/assessments/" + platform::encodePathSegment(id)); });
            pack_start(*row, false, false);
          }
          if (shown == 0) {
            pack_start(*makeStyledLabel("No assessments yet", theme.textTheme.bodyMedium, theme.colorScheme.outline),
                       false, false);
          }
        } else if (state.hasError()) {
          pack_start(*makeStyledLabel("Could not load the assessments.", theme.textTheme.bodyMedium,
                                      theme.colorScheme.error, "recent_assessments_error"),
                     false, false);
        } else {
          // Neither a value nor an error yet, so the list is still loading.
          auto* spinner = Gtk::make_managed<Gtk::Spinner>();
          spinner->start();
          pack_start(*spinner, false, false);
        }
        // Children made in this callback start hidden in GTK, so they have to be shown after each
        // rebuild.
        show_all();
      });
}

}  // namespace tessarel
