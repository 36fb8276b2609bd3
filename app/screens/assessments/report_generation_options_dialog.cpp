/*
 * Asks for the report options in a dialog and starts the report with the answer.
 * generateAssessmentReport loads the styles, awaits ReportGenerationOptionsDialog::show and passes
 * the result to startAssessmentReportGeneration. Inside the dialog, OptionsCard keeps the choices
 * in a ReportGenerationOptionsState: a handler changes the state first and then refreshes the
 * descriptions and the form from it. Templates, late company defaults and theme changes reach the
 * card through callbacks or a coroutine and redraw from the same state, so a rebuild loses no
 * choice.
 */
#include "app/screens/assessments/report_generation_options_dialog.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/combobox.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/label.h>
#include <gtkmm/liststore.h>
#include <gtkmm/progressbar.h>
#include <gtkmm/scrolledwindow.h>

#include <exception>
#include <utility>

#include "app/core/auth_controller.h"
#include "app/screens/assessments/reports/report_line_item_options_form.h"
#include "app/screens/assessments/widgets/run_menu/dialog_card.h"
#include "app/services/providers/company_provider.h"
#include "app/services/providers/report_library_providers.h"
#include "app/services/providers/system_report_styles_provider.h"
#include "app/services/report_agent/assessment_report_generation.h"
#include "platform/async/cancellation.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/report_style.h"
#include "shared/src/models/report_template.h"
#include "shared/src/models/user.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"
#include "shared/src/widgets/toast.h"

namespace tessarel {
namespace {

constexpr int kMaxWidth = 420;
// Excludes the body's margins, which get_preferred_height_vfunc adds on top.
constexpr int kMaxHeight = 680;

using Templates = std::vector<std::shared_ptr<ReportTemplate>>;

// The style drop-down's rows: the entry's markup, its index in the grouped entries and whether it can be chosen.
class StyleColumns : public Gtk::TreeModelColumnRecord {
 public:
  // The columns must be added before ListStore::create takes its layout from this record.
  StyleColumns() {
    add(markup);
    add(index);
    add(selectable);
  }
  Gtk::TreeModelColumn<Glib::ustring> markup;
  Gtk::TreeModelColumn<int> index;
  Gtk::TreeModelColumn<bool> selectable;
};

// Null while the controller has no value as well as when that value is a null user. The returned
// pointer shares ownership.
std::shared_ptr<User> signedInUser(platform::ProviderContainer& container) {
  const auto& auth = container.read(authControllerProvider);
  const std::shared_ptr<User>* user = auth.value();
  return user ? *user : nullptr;
}

// The label is managed, so the box it is packed into owns it. Wrapping at 48 characters keeps a
// long description or error from widening the dialog.
Gtk::Label* smallText(const std::string& name) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_name(name);
  label->set_xalign(0);
  label->set_line_wrap(true);
  label->set_max_width_chars(48);
  return label;
}

// The dialog's card: its choices in a ReportGenerationOptionsState, shown by sections rebuilt on each choice.
class OptionsCard : public DecoratedBox {
 public:
  // The company and user pointers are temporaries that last until state_ is constructed, which is
  // long enough because the state reads only their tax defaults and keeps neither.
  OptionsCard(platform::ProviderContainer& container, std::shared_ptr<Assessment> assessment,
              std::vector<std::shared_ptr<ReportStyle>> styles, OverlayDialogComplete<ReportGenerationOptions> complete)
      : DecoratedBox(dialogCardDecoration(ThemeStyleProvider::currentTheme())),
        container_(container),
        complete_(std::move(complete)),
        state_(std::move(assessment), std::move(styles), knownCompany().get(), signedInUser(container).get()) {
    set_name("report_generation_options_dialog");
    body_ = addDialogCardBody(*this);
    Gtk::Box* body = body_;
    auto* title = Gtk::make_managed<Gtk::Label>();
    title->set_name("report_generation_title");
    title->set_xalign(0);
    body->pack_start(*title, Gtk::PACK_SHRINK);

    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
    column->set_size_request(kMaxWidth, -1);
    column->pack_start(templateSection_, Gtk::PACK_SHRINK);
    column->pack_start(styleSection_, Gtk::PACK_SHRINK);
    form_ = Gtk::make_managed<ReportLineItemOptionsForm>(
        state_.lineItemOptions(),
        [this](const ReportLineItemDisplayOptions& options) {
          // The state may constrain what the form sent, so the form is given the stored result
          // back, not the options it proposed.
          state_.changeOptions(options);
          form_->setOptions(state_.lineItemOptions(), state_.scopeOfWorks());
        },
        state_.scopeOfWorks());
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller->set_name("report_generation_schedule");
    scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    // The scroller asks for the form's full height and starts to scroll once the card's height
    // limit leaves it less.
    scroller->set_propagate_natural_height(true);
    scroller->add(*form_);
    column->pack_start(*scroller, true, true);
    body->pack_start(*column, true, true);

    auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    actions->set_halign(Gtk::ALIGN_END);
    auto* cancel = Gtk::make_managed<Gtk::Button>("Cancel");
    cancel->set_name("report_generation_cancel");
    cancel->set_relief(Gtk::RELIEF_NONE);
    // No value means cancelled; generateAssessmentReport then stops without starting a report.
    cancel->signal_clicked().connect([this] { complete_(std::nullopt); });
    auto* generate = Gtk::make_managed<Gtk::Button>("Generate");
    generate->set_name("report_generation_generate");
    generate->get_style_context()->add_class("suggested-action");
    generate->signal_clicked().connect([this] { complete_(state_.generate()); });
    actions->pack_start(*cancel, Gtk::PACK_SHRINK);
    actions->pack_start(*generate, Gtk::PACK_SHRINK);
    body->pack_start(*actions, Gtk::PACK_SHRINK);

    buildStyleSection();
    platform::bindProvider(templateSection_, container_, reportTemplatesProvider,
                           [this](const platform::AsyncValue<Templates>& templates) {
                             // Kept so that a theme change can redraw the section without waiting
                             // for the provider to deliver again.
                             templatesShown_ = templates;
                             showTemplates(templates);
                           });
    // Needed only when knownCompany() found no value while state_ was built; otherwise the
    // defaults already include the company.
    if (!companyKnown_) platform::spawn(scope_, awaitCompany(*this, scope_.token()));
    show_all();
    // show_all() has just shown the section, even when there are no styles, so its visibility is
    // set again.
    styleSection_.set_visible(state_.showsStyleSection());
    // The face follows the theme through its decoration, the texts by being made again in its colours; the choices
    // are the state's and survive.
    followScreenTheme(*this, [this, title](const ThemeData& theme) {
      setDecoration(dialogCardDecoration(theme));
      title->set_markup(styledText("Generate report", theme.textTheme.titleLarge, theme.colorScheme.onSurface));
      // The first call only colours the card and the title, since the style section has just been
      // built in the current theme. Later calls rebuild both sections.
      if (!painted_) {
        painted_ = true;
        return;
      }
      if (templatesShown_) showTemplates(*templatesShown_);
      buildStyleSection();
      // buildStyleSection() ends by showing the section, which would bring it back beside a chosen
      // template.
      styleSection_.set_visible(state_.showsStyleSection());
    });
  }

 protected:
  // At most 420 wide (the column) and 680 high, besides the card's shadow room and padding (the body's margins).
  void get_preferred_height_vfunc(int& minimum, int& natural) const override {
    DecoratedBox::get_preferred_height_vfunc(minimum, natural);
    // With margins of 24 above and below, the limit is 680 + 48 = 728, so a natural height of 900
    // becomes 728. Minimum and natural get the same limit, which keeps the minimum from exceeding
    // the natural height.
    const int most = kMaxHeight + body_->get_margin_top() + body_->get_margin_bottom();
    minimum = std::min(minimum, most);
    natural = std::min(natural, most);
  }

 private:
  // Runs inside state_'s initialiser, so it may use only members declared before state_. A value
  // that holds a null user still counts as known, and no wait follows.
  std::shared_ptr<User> knownCompany() {
    const auto& company = container_.read(companyProvider);
    const std::shared_ptr<User>* value = company.value();
    companyKnown_ = value != nullptr;
    return value ? *value : nullptr;
  }

  // Waits for the company and fills in its tax defaults. The card can go away during the wait, so
  // after the co_await `self` is used only once the token has been checked.
  static platform::Future<void> awaitCompany(OptionsCard& self, platform::CancellationToken token) {
    platform::Future<std::shared_ptr<User>> loading = self.container_.future(companyProvider);
    // The failure comes back as a value instead of being thrown. Cancellation is tested before the
    // warning, so closing the dialog is not logged as a failed load.
    const std::exception_ptr failure = co_await platform::failureOf(loading, platform::Cancellation::returned);
    if (platform::isCancellation(failure) || token.isCancelled()) co_return;
    if (failure) {
      logWarning("Failed to load company tax defaults for report options: " + describeException(failure).text);
      co_return;
    }
    // False for a null company or an edited schedule; the form then stays as it is.
    if (self.state_.applyLateCompanyDefaults(loading.get().get(), signedInUser(self.container_).get())) {
      self.syncForm();
    }
  }

  // Call after each change of state_. The form needs the scope-of-works flag too, because it
  // decides which rows can be ticked.
  void syncForm() { form_->setOptions(state_.lineItemOptions(), state_.scopeOfWorks()); }

  // Rebuilds the section from nothing. description_ points at one of the discarded children, so
  // each path must end with it set to a new label or to null.
  void showTemplates(const platform::AsyncValue<Templates>& templates) {
    discardChildren(templateSection_);
    templates_.clear();
    const ThemeData theme = ThemeStyleProvider::currentTheme();
    // The bar is for a load with nothing to show yet. A reload that still has its list goes on to
    // the branches below, where an error comes before the list.
    if (templates.isLoading() && !templates.hasValue()) {
      auto* progress = Gtk::make_managed<Gtk::ProgressBar>();
      progress->set_name("report_generation_templates_loading");
      progress->pulse();
      templateSection_.pack_start(*progress, Gtk::PACK_SHRINK);
    } else if (templates.hasError()) {
      auto* error = smallText("report_generation_templates_error");
      error->set_markup(styledText("Could not load saved templates: " + templates.error()->message(),
                                   theme.textTheme.bodySmall, theme.colorScheme.error));
      templateSection_.pack_start(*error, Gtk::PACK_SHRINK);
    } else if (const Templates* list = templates.value(); list && !list->empty()) {
      // The change handler looks ids up in this copy, so the ids in the drop-down and the
      // templates behind them belong to the same delivery.
      templates_ = *list;
      auto* label = smallText("report_generation_template_label");
      label->set_markup(styledText("Saved template", theme.textTheme.labelLarge, theme.colorScheme.onSurface));
      auto* choice = Gtk::make_managed<Gtk::ComboBoxText>();
      choice->set_name("report_generation_template");
      // chooseTemplate() clears the template on an empty id, so this row needs no case of its own.
      choice->append("", "No saved template");
      for (const std::shared_ptr<ReportTemplate>& entry : templates_) {
        if (entry) choice->append(entry->id, entry->title.empty() ? entry->name : entry->title);
      }
      if (auto* cell = dynamic_cast<Gtk::CellRendererText*>(choice->get_first_cell())) {
        // Ellipsized at about 36 characters, so that a long title does not stretch the dialog.
        cell->property_ellipsize() = Pango::ELLIPSIZE_END;
        cell->property_width_chars() = 36;
      }
      // Done before the handler is connected. Restoring the choice on a rebuild therefore does not
      // run chooseTemplate(), nor templateDescription() while description_ still points at the
      // discarded label.
      choice->set_active_id(state_.selectedTemplate() ? state_.selectedTemplate()->id : "");
      choice->signal_changed().connect([this, choice] {
        state_.chooseTemplate(choice->get_active_id(), templates_);
        templateDescription();
        // Choosing a template hides the styles and clearing it brings them back, with the earlier
        // style still selected in the state.
        styleSection_.set_visible(state_.showsStyleSection());
        syncForm();
      });
      description_ = smallText("report_generation_template_description");
      templateSection_.pack_start(*label, Gtk::PACK_SHRINK);
      templateSection_.pack_start(*choice, Gtk::PACK_SHRINK);
      templateSection_.pack_start(*description_, Gtk::PACK_SHRINK);
      templateSection_.show_all();
      // Must follow show_all(), which would show an empty description again.
      templateDescription();
      return;
    }
    description_ = nullptr;
    templateSection_.show_all();
  }

  // Without a template, or with one that has no description, the label is hidden so that it leaves
  // no gap.
  void templateDescription() {
    if (!description_) return;
    const std::shared_ptr<ReportTemplate>& chosen = state_.selectedTemplate();
    const bool shown = chosen && !chosen->description.empty();
    description_->set_visible(shown);
    if (shown) setMuted(*description_, chosen->description);
  }

  static void setMuted(Gtk::Label& label, const std::string& text) {
    const ThemeData theme = ThemeStyleProvider::currentTheme();
    label.set_markup(styledText(text, theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant));
  }

  // Rebuilds the style drop-down from the state, at first and on each later theme change. The old
  // description label goes with the other children, so its pointer is cleared before the early
  // return.
  void buildStyleSection() {
    discardChildren(styleSection_);
    styleDescription_ = nullptr;
    if (state_.styles().empty()) return;
    const ThemeData theme = ThemeStyleProvider::currentTheme();
    auto* label = smallText("report_generation_style_label");
    label->set_markup(styledText("Report style", theme.textTheme.labelLarge, theme.colorScheme.onSurface));
    // The model stores positions in this list, so the two must be replaced together. Two system
    // styles and one personal style give header 0, styles 1 and 2, header 3 and style 4; picking
    // the last row reads index 4.
    entries_ = groupReportStyles(state_.styles());
    styleModel_ = Gtk::ListStore::create(columns_);
    auto* choice = Gtk::make_managed<Gtk::ComboBox>(Glib::RefPtr<Gtk::TreeModel>(styleModel_));
    choice->set_name("report_generation_style");
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      const ReportStyleMenuEntry& entry = entries_[i];
      Gtk::TreeModel::Row row = *styleModel_->append();
      TextStyle style = entry.isHeader() ? theme.textTheme.labelSmall : theme.textTheme.bodyMedium;
      if (entry.isHeader()) style.fontWeight = 600;
      row[columns_.markup] = styledText(
          entry.label, style, entry.isHeader() ? theme.colorScheme.onSurfaceVariant : theme.colorScheme.onSurface);
      row[columns_.index] = static_cast<int>(i);
      row[columns_.selectable] = !entry.isHeader();
      // Styles are matched by pointer, not by name. The first test keeps a header, whose style is
      // null, from matching when nothing is selected. The row is made active before the handler is
      // connected, so no change is reported.
      if (entry.style && entry.style == state_.selectedStyle()) choice->set_active(row);
    }
    auto* cell = Gtk::make_managed<Gtk::CellRendererText>();
    cell->property_ellipsize() = Pango::ELLIPSIZE_END;
    cell->property_width_chars() = 36;
    choice->pack_start(*cell, true);
    choice->add_attribute(*cell, "markup", columns_.markup);
    // Makes header rows insensitive, so they cannot be picked. Were one to arrive, chooseStyle()
    // would ignore its null style.
    choice->add_attribute(*cell, "sensitive", columns_.selectable);
    choice->signal_changed().connect([this, choice] {
      const Gtk::TreeModel::iterator active = choice->get_active();
      // With no active row there is no index to read, and the earlier choice stands.
      if (!active) return;
      const int index = (*active)[columns_.index];
      state_.chooseStyle(entries_[static_cast<std::size_t>(index)].style);
      styleDescription();
      syncForm();
    });
    styleDescription_ = smallText("report_generation_style_description");
    styleSection_.pack_start(*label, Gtk::PACK_SHRINK);
    styleSection_.pack_start(*choice, Gtk::PACK_SHRINK);
    styleSection_.pack_start(*styleDescription_, Gtk::PACK_SHRINK);
    styleSection_.show_all();
    styleDescription();
  }

  void styleDescription() {
    if (!styleDescription_) return;
    const std::shared_ptr<ReportStyle>& chosen = state_.selectedStyle();
    const bool shown = chosen && !chosen->description.empty();
    // Keeps a later show_all() on the section or the card from showing the empty label.
    styleDescription_->set_no_show_all(!shown);
    styleDescription_->set_visible(shown);
    if (shown) setMuted(*styleDescription_, chosen->description);
  }

  platform::ProviderContainer& container_;
  OverlayDialogComplete<ReportGenerationOptions> complete_;
  // Must stay declared before state_: knownCompany() sets it while state_ is initialised, and in a
  // later position this initialiser would put it back to false.
  bool companyKnown_ = false;
  bool painted_ = false;
  Gtk::Box* body_ = nullptr;
  // The last delivery of the provider, whether loading, error or list; empty until the first one.
  std::optional<platform::AsyncValue<Templates>> templatesShown_;
  ReportGenerationOptionsState state_;
  Templates templates_;
  std::vector<ReportStyleMenuEntry> entries_;
  StyleColumns columns_;
  Glib::RefPtr<Gtk::ListStore> styleModel_;
  // The two sections are members, not managed widgets, so a rebuild discards their children and
  // keeps the boxes.
  Gtk::Box templateSection_{Gtk::ORIENTATION_VERTICAL, 6};
  Gtk::Box styleSection_{Gtk::ORIENTATION_VERTICAL, 6};
  Gtk::Label* description_ = nullptr;
  Gtk::Label* styleDescription_ = nullptr;
  ReportLineItemOptionsForm* form_ = nullptr;
  // Declared last so that it is destroyed first, while the members that awaitCompany() uses still
  // exist.
  platform::CancellationScope scope_;
};

}  // namespace

platform::Future<std::optional<ReportGenerationOptions>> ReportGenerationOptionsDialog::show(
    Gtk::Widget& context, platform::ProviderContainer& container, std::shared_ptr<Assessment> assessment,
    std::vector<std::shared_ptr<ReportStyle>> styles) {
  // The captures are moved into the card, so this builder can make one card only.
  OverlayDialogBuilder<ReportGenerationOptions> builder =
      [&container, assessment = std::move(assessment),
       styles = std::move(styles)](OverlayDialogComplete<ReportGenerationOptions> complete) mutable {
        return std::make_unique<OptionsCard>(container, std::move(assessment), std::move(styles), std::move(complete));
      };
  return showOverlayDialog<ReportGenerationOptions>(context, std::move(builder));
}

platform::Future<void> generateAssessmentReport(Gtk::Widget& view, platform::ProviderContainer& container,
                                                std::function<std::shared_ptr<Assessment>()> assessmentNow,
                                                platform::CancellationToken token) {
  std::vector<std::shared_ptr<ReportStyle>> styles;
  // Wrapping the load in a coroutine also turns an exception thrown by the call itself into a
  // failed future. The container is a parameter and not a capture because the closure is gone
  // after this statement, while the coroutine may still be running.
  platform::Future<std::vector<std::shared_ptr<ReportStyle>>> attempt =
      [](platform::ProviderContainer& container) -> platform::Future<std::vector<std::shared_ptr<ReportStyle>>> {
    platform::Future<std::vector<std::shared_ptr<ReportStyle>>> listing = loadReportStyles(container);
    co_return co_await listing;
  }(container);
  std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (!failure) styles = attempt.get();
  if (failure) logWarning("Failed to load report styles: " + describeException(failure).text);
  // Checked before assessmentNow() and `view` are used, since the view may have gone during the
  // load.
  if (token.isCancelled()) co_return;
  // Read after the load, so a change made meanwhile is included. The dialog and the start then use
  // this same assessment.
  std::shared_ptr<Assessment> assessment = assessmentNow();
  platform::Future<std::optional<ReportGenerationOptions>> asking =
      ReportGenerationOptionsDialog::show(view, container, assessment, std::move(styles));
  std::optional<ReportGenerationOptions> options = co_await asking;
  if (!options || token.isCancelled()) co_return;
  platform::Future<std::shared_ptr<Report>> starting =
      startAssessmentReportGeneration(container, assessment, std::move(*options));
  failure = co_await platform::failureOf(starting);
  // After cancellation a failed start is dropped silently, because the toast would need the view.
  if (failure && !token.isCancelled()) {
    (void)showToast(view, "Failed to start report generation: " + describeException(failure).text,
                    {.severity = UserNotificationSeverity::error});
  }
}

}  // namespace tessarel
