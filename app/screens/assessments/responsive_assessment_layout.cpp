#include "app/screens/assessments/responsive_assessment_layout.h"

#include <utility>
#include <vector>

#include "app/widgets/layouts/split_view.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"

namespace tessarel {

ResponsiveAssessmentLayout::ResponsiveAssessmentLayout(Gtk::Widget& mainContent,
                                                       std::shared_ptr<SplitViewController> splitController)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), mainContent_(mainContent), splitController_(std::move(splitController)) {
  set_name("responsive_assessment_layout");
  // Our own reference keeps the content through its moves in and out of the split. It is taken on the toolkit's
  // object, which outlives the wrapper while referenced.
  held_ = G_OBJECT(g_object_ref(mainContent_.gobj()));
  pack_start(mainContent_, true, true);
}

// Destroyed, the toolkit takes the children down itself: only our reference is let go.
ResponsiveAssessmentLayout::~ResponsiveAssessmentLayout() { g_object_unref(held_); }

void ResponsiveAssessmentLayout::releaseSplit() {
  if (!split_) return;
  // The split clips each area in a holder of its own: take the content out of that.
  if (Gtk::Container* holder = mainContent_.get_parent()) holder->remove(mainContent_);
  discardChild(*this, *split_);
  split_ = nullptr;
  panel_ = nullptr;
}

void ResponsiveAssessmentLayout::setRightPanel(Gtk::Widget* panel) {
  if (panel == panel_) return;
  releaseSplit();
  if (mainContent_.get_parent() == this) remove(mainContent_);
  if (!panel) {
    pack_start(mainContent_, true, true);
    mainContent_.show();
    return;
  }
  panel_ = panel;
  split_ = Gtk::make_managed<SplitView>(splitController_, std::vector<Gtk::Widget*>{&mainContent_, panel},
                                        ThemeStyleProvider::currentTheme().colorScheme);
  pack_start(*split_, true, true);
  split_->show_all();
}

}  // namespace tessarel
