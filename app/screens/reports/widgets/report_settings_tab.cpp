/*
 * Shows a report's settings in three sections, logo, appearance and assessment, over a bar that
 * appears while changes wait to be applied. The widgets hold no settings: a click goes to the
 * controller, its callback schedules a refresh, and the refresh rebuilds the sections from the
 * controller and the providers. Provider, theme and width changes take the same path, so several
 * at once cost one rebuild. Logos and templates are staged and wait for the apply button, while
 * attaching or detaching an assessment starts directly. Work that may finish later goes through
 * `scope_` or its token.
 */
#include "app/screens/reports/widgets/report_settings_tab.h"

#include <gtkmm/button.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <utility>

#include "app/core/route_paths.h"
#include "app/services/providers/all_assessments_provider.h"
#include "app/services/providers/report_library_providers.h"
#include "app/services/report_agent/report_appearance_prompt.h"
#include "platform/async/owned_work.h"
#include "platform/router/navigator.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/report.h"
#include "shared/src/providers/chat/go_agent_session_controller.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/brand_logo_image.h"
#include "shared/src/widgets/brand_logos_notifier.h"
#include "shared/src/widgets/centred_state_views.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {
namespace {

// Widths from 600 count as wide: 599 puts the apply bar's buttons on a line of their own, 600 puts
// them beside the text.
constexpr int kNarrowWidth = 600;
constexpr int kLogoPicture = 36;
constexpr int kSwatch = 10;

// `lines` picks the overflow behaviour. 0 wraps without a limit, 1 stays on one line and ends in
// an ellipsis, and 2 wraps to two lines before the ellipsis.
Gtk::Label* text(const std::string& value, const TextStyle& style, Color color, int lines = 0) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_markup(styledText(value, style, color));
  label->set_xalign(0);
  label->set_line_wrap(lines != 1);
  if (lines > 0) {
    label->set_ellipsize(Pango::ELLIPSIZE_END);
    label->set_lines(lines);
  }
  return label;
}

struct Tile {
  DecoratedBox* face;
  // What the tile shows goes here, inside the face's padding.
  Gtk::Box* inner;
};

// A selectable tile or chip: primary container and a 2 px primary border when selected, else the low surface
// container with the outline-variant border.
Tile tileFace(const ThemeData& theme, bool selected, int padding = 10) {
  const ColorScheme& scheme = theme.colorScheme;
  auto* face = Gtk::make_managed<DecoratedBox>(BoxDecoration{
      .color = selected ? scheme.primaryContainer : scheme.surfaceContainerLow,
      .border = BoxBorder{.color = selected ? scheme.primary : scheme.outlineVariant, .width = selected ? 2.0 : 1.0},
      .radius = BorderRadius::circular(10)});
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  // The padding is set as margins of the inner box, not of the face, so the face's background and
  // border enclose it.
  inner->set_margin_start(padding);
  inner->set_margin_end(padding);
  inner->set_margin_top(padding);
  inner->set_margin_bottom(padding);
  face->pack_start(*inner, true, true);
  return {face, inner};
}

// Wraps a whole tile in a flat button, so a click anywhere on the face counts. An insensitive
// button emits no click, which is how callers block a choice while a change is being applied.
Gtk::Button* tapTarget(const std::string& name, Gtk::Widget& face, bool enabled, std::function<void()> onTap) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_name(name);
  button->set_relief(Gtk::RELIEF_NONE);
  button->add(face);
  button->set_sensitive(enabled);
  button->signal_clicked().connect(std::move(onTap));
  return button;
}

Gtk::Widget* sectionHeader(const ThemeData& theme, const std::string& title, bool busy) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->pack_start(*text(title, theme.textTheme.titleMedium, theme.colorScheme.onSurface), Gtk::PACK_SHRINK);
  // The spinner exists only while busy; as the header is rebuilt on a refresh, nothing has to stop
  // it.
  if (busy) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_size_request(14, 14);
    spinner->start();
    row->pack_start(*spinner, Gtk::PACK_SHRINK);
  }
  return row;
}

Gtk::Widget* hint(const ThemeData& theme, const std::string& value) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  row->pack_start(*makeSymbolicIcon("dialog-information-symbolic", 14, theme.colorScheme.onSurfaceVariant),
                  Gtk::PACK_SHRINK);
  row->pack_start(*text(value, theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant), true, true);
  return row;
}

Gtk::Button* linkButton(const std::string& name, const std::string& label, std::function<void()> onTap) {
  auto* button = Gtk::make_managed<Gtk::Button>(label);
  button->set_name(name);
  button->set_relief(Gtk::RELIEF_NONE);
  button->set_halign(Gtk::ALIGN_START);
  button->signal_clicked().connect(std::move(onTap));
  return button;
}

Gtk::Widget* statusText(const std::string& name, const std::string& value, Color color, const ThemeData& theme) {
  Gtk::Label* label = text(value, theme.textTheme.bodyMedium, color);
  label->set_name(name);
  return label;
}

}  // namespace

ReportSettingsTab::ReportSettingsTab(platform::ProviderContainer& container, std::shared_ptr<const Report> report,
                                     std::function<void()> onOpenMobileChat)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), onOpenMobileChat_(std::move(onOpenMobileChat)) {
  set_name("report_settings_tab");
  // What is staged and a change that runs are the report's controller's: a tab built again finds them.
  controller_ = &platform::bindController(
      *this, container_, reportSettingsControllerProvider(report->id.value_or("")),
      [this](ReportSettingsController& work) {
        // Notices are taken from the controller as they are shown, so a toast belongs to the
        // callback that found it and the rebuild has no part in it.
        for (const ScreenNotice& notice : work.takeNotices()) showNoticeToast(*this, notice);
        // Stores the new count and compares the old one with it. With 2 stored and 3 in the
        // controller the chat opens and 3 is kept; the next callback compares 3 with 3 and does
        // nothing. The count is stored even when there is no chat to open.
        if (std::exchange(shownChatReveals_, work.chatReveals()) != work.chatReveals() && onOpenMobileChat_) {
          onOpenMobileChat_();
        }
        scheduleRefresh();
      });
  // The controller can be older than this tab, so counting starts from its present value;
  // otherwise reveals made for an earlier tab would open the chat again.
  shownChatReveals_ = controller_->chatReveals();
  // Must come before the first refresh, because the sections dereference the controller's report.
  controller_->setReport(std::move(report));
  column_.pack_start(logoSection_, Gtk::PACK_SHRINK);
  column_.pack_start(appearanceSection_, Gtk::PACK_SHRINK);
  // The search entry sits between two boxes that are emptied and refilled, and is itself built
  // only once. Rebuilding it with the rows would lose the focus and the cursor while the user
  // types.
  assessmentSection_.pack_start(assessmentHead_, Gtk::PACK_SHRINK);
  assessmentSearch_.set_name("report_settings_assessment_search");
  assessmentSearch_.set_placeholder_text("Search assessments…");
  assessmentSearch_.set_icon_from_icon_name("system-search-symbolic");
  // Restores the query that the controller kept. The signal is connected afterwards, so this does
  // not count as typing.
  assessmentSearch_.set_text(controller_->state().assessmentQuery);
  assessmentSearch_.signal_changed().connect([this] { controller_->setAssessmentQuery(assessmentSearch_.get_text()); });
  assessmentSection_.pack_start(assessmentSearch_, Gtk::PACK_SHRINK);
  assessmentSection_.pack_start(assessmentList_, Gtk::PACK_SHRINK);
  column_.pack_start(assessmentSection_, Gtk::PACK_SHRINK);
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller_.add(column_);
  pack_start(scroller_, true, true);
  applyBar_.set_name("report_settings_apply_bar");
  applyBar_.set_no_show_all(true);
  pack_start(applyBar_, Gtk::PACK_SHRINK);
  show_all();

  // The bindings below hang on the permanent sections, not on their children, which a refresh
  // discards. Their callbacks ignore the value they are given, because the builders read the
  // providers again.
  platform::bindProvider(logoSection_, container_, brandLogosProvider, [this](const auto&) { scheduleRefresh(); });
  platform::bindProvider(appearanceSection_, container_, reportTemplatesProvider,
                         [this](const auto&) { scheduleRefresh(); });
  platform::bindProvider(assessmentList_, container_, allAssessmentsProvider,
                         [this](const auto&) { scheduleRefresh(); });
  // Render templates supply only the subtitles of template tiles, which an HTML report does not
  // show, so it does not listen for them.
  if (!controller_->isHtml()) {
    platform::bindProvider(*this, container_, renderTemplatesProvider, [this](const auto&) { scheduleRefresh(); });
  }
  followScreenTheme(*this, [this](const ThemeData&) { scheduleRefresh(); });
  // Rebuilds only when the width crosses the narrow limit: 590 to 610 schedules a refresh, 610 to
  // 900 does not. The rebuild is deferred because replacing children in the middle of a size
  // allocation would disturb the layout pass that is running.
  signal_size_allocate().connect([this](Gtk::Allocation& allocation) {
    const bool wasNarrow = width_ < kNarrowWidth;
    width_ = allocation.get_width();
    if (wasNarrow != (width_ < kNarrowWidth)) scheduleRefresh();
  });
  refresh();
}

// The tab keeps no copy of the report; the builders ask the controller for it, so the two cannot
// disagree.
void ReportSettingsTab::setReport(std::shared_ptr<const Report> report) { controller_->setReport(std::move(report)); }

// Collapses a burst of changes into one rebuild. The delay matters as well: a click on a tile can
// change the controller and lead here, and rebuilding at once would destroy the button whose click
// handler is still running.
void ReportSettingsTab::scheduleRefresh() {
  if (refreshDue_) return;
  refreshDue_ = true;
  platform::runLater(scope_, [this] {
    // Cleared before the rebuild, so that a change raised during it can schedule another pass
    // instead of being dropped.
    refreshDue_ = false;
    refresh();
  });
}

// Rebuilds everything that depends on state, so a widget made by the builders lives only until the
// next call. What has to last belongs in the controller or in a member such as `thumbnails_`, and
// a pointer to a built child must not be kept.
void ReportSettingsTab::refresh() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const int padding = width_ > 0 && width_ < kNarrowWidth ? 16 : 24;
  column_.set_border_width(padding);
  buildLogoSection(theme);
  buildAppearanceSection(theme);
  buildAssessmentSection(theme);
  buildApplyBar(theme);
}

// Fills the section from one of three states: a value gives the chips, an error its message, and
// neither a progress indicator. The value is tested first, so logos that are present are shown
// whatever else the state holds.
void ReportSettingsTab::buildLogoSection(const ThemeData& theme) {
  discardChildren(logoSection_);
  const ColorScheme& scheme = theme.colorScheme;
  logoSection_.pack_start(*sectionHeader(theme, "Brand Logo", false), Gtk::PACK_SHRINK);
  logoSection_.pack_start(
      *text("Choose which logo appears on this report.", theme.textTheme.bodyMedium, scheme.onSurfaceVariant),
      Gtk::PACK_SHRINK);
  const auto& logos = container_.read(brandLogosProvider);
  if (const BrandLogosState* state = logos.value()) {
    auto* chips = Gtk::make_managed<Gtk::FlowBox>();
    chips->set_selection_mode(Gtk::SELECTION_NONE);
    chips->set_row_spacing(12);
    chips->set_column_spacing(12);
    chips->set_max_children_per_line(20);
    // The controller's effective id decides which chip is marked. An empty one marks the "None"
    // chip, so the section also has a selection when the report shows no logo.
    const std::string effective = controller_->effectiveLogoId();
    chips->add(*logoChip(theme, "", "None", std::nullopt, effective.empty()));
    for (const BrandLogo& logo : state->logos) {
      // A missing name and an empty one are treated alike, so that no chip is left without a
      // caption.
      chips->add(*logoChip(theme, logo.id, logo.name && !logo.name->empty() ? *logo.name : "Untitled logo",
                           logo.imageUrl, effective == logo.id));
    }
    logoSection_.pack_start(*chips, Gtk::PACK_SHRINK);
  } else if (const platform::AsyncError* error = logos.error()) {
    logoSection_.pack_start(
        *statusText("report_settings_logo_error", "Could not load logos: " + error->message(), scheme.error, theme),
        Gtk::PACK_SHRINK);
  } else {
    logoSection_.pack_start(*makeCentredProgress("report_settings_logo_loading"), Gtk::PACK_SHRINK);
  }
  // Applies only to HTML reports whose content has no logo reference. It tells the user beforehand
  // that applying involves the assistant and is not a plain setting.
  if (controller_->isHtml() && !reportHtmlHasLogoRef(controller_->report()->reportContent)) {
    Gtk::Widget* placeholder =
        hint(theme, "This report's HTML has no logo placeholder — applying a logo asks the assistant to add one.");
    placeholder->set_name("report_settings_logo_placeholder_hint");
    logoSection_.pack_start(*placeholder, Gtk::PACK_SHRINK);
  }
  logoSection_.pack_start(*linkButton("report_settings_manage_logos", "Manage logos",
                                      [this] { platform::Navigator::of(*this).go(kCompanySettingsLocation); }),
                          Gtk::PACK_SHRINK);
  logoSection_.show_all();
}

// Draws the picture if it has been loaded, else an icon while asking for the picture. When the
// load succeeds it schedules a refresh, and the chip built then finds the picture in
// `thumbnails_`.
Gtk::Widget* ReportSettingsTab::logoChip(const ThemeData& theme, const std::string& id, const std::string& label,
                                         const std::optional<std::string>& imageUrl, bool selected) {
  const ColorScheme& scheme = theme.colorScheme;
  const Tile tile = tileFace(theme, selected, 6);
  Gtk::Widget* picture = nullptr;
  // Looking up an unknown URL inserts an empty reference, which tests as false and leads to the
  // icon branch.
  if (imageUrl && thumbnails_[*imageUrl]) {
    const Glib::RefPtr<Gdk::Pixbuf>& full = thumbnails_[*imageUrl];
    picture = Gtk::make_managed<Gtk::Image>(full->scale_simple(kLogoPicture, kLogoPicture, Gdk::INTERP_BILINEAR));
  } else {
    // Runs again on each rebuild while the picture is absent; `requestThumbnail` ignores the
    // repeats.
    if (imageUrl) requestThumbnail(*imageUrl);
    picture = makeSymbolicIcon(id.empty() ? "action-unavailable-symbolic" : "image-x-generic-symbolic", 20,
                               scheme.onSurfaceVariant);
  }
  // Icon and picture take the same space, so the chips do not shift when a picture arrives.
  picture->set_size_request(kLogoPicture, kLogoPicture);
  tile.inner->pack_start(*picture, Gtk::PACK_SHRINK);
  tile.inner->pack_start(
      *text(label, theme.textTheme.labelLarge, selected ? scheme.onPrimaryContainer : scheme.onSurface, 1),
      Gtk::PACK_SHRINK);
  // The "None" chip stages an empty optional instead of an empty id, which keeps "no logo" apart
  // from a logo's id.
  std::optional<std::string> stage;
  if (!id.empty()) stage = id;
  return tapTarget("report_settings_logo_" + (id.empty() ? std::string("none") : id), *tile.face,
                   !controller_->state().applying, [this, stage] { controller_->stageLogo(stage); });
}

// Asks for a URL once in the life of the tab. The mark is set before the load begins, so rebuilds
// during the load, or two logos with the same URL, do not start a second one.
void ReportSettingsTab::requestThumbnail(const std::string& url) {
  if (thumbnailRequested_[url]) return;
  thumbnailRequested_[url] = true;
  std::shared_ptr<BrandLogoService> service = container_.read(brandLogoServiceProvider);
  if (!service) return;
  platform::Future<Glib::RefPtr<Gdk::Pixbuf>> loading = loadBrandLogoImage(service, url);
  // A picture that fails keeps the image icon.
  loading.onComplete([this, url, gone = scope_.token()](const auto& done) {
    // The token is a copy held by the callback and is tested first: once the tab is gone, `this`
    // must not be used.
    if (gone.isCancelled() || done.error()) return;
    thumbnails_[url] = done.get();
    scheduleRefresh();
  });
}

// Serves two kinds of report. An HTML report picks a style, sees only HTML templates and gets
// their descriptions; other reports pick a template, see the whole list and get colour dots with
// the render template's label.
void ReportSettingsTab::buildAppearanceSection(const ThemeData& theme) {
  discardChildren(appearanceSection_);
  const ColorScheme& scheme = theme.colorScheme;
  const bool html = controller_->isHtml();
  appearanceSection_.pack_start(*sectionHeader(theme, html ? "Report Style" : "Report Template", false),
                                Gtk::PACK_SHRINK);
  appearanceSection_.pack_start(
      *text(html ? "Restyle this report's HTML to match a saved template. Your content stays; the presentation is "
                   "replaced."
                 : "Choose the style and layout used to render this report.",
            theme.textTheme.bodyMedium, scheme.onSurfaceVariant),
      Gtk::PACK_SHRINK);
  const auto& templates = container_.read(reportTemplatesProvider);
  const auto* list = templates.value();
  if (!list) {
    if (const platform::AsyncError* error = templates.error()) {
      appearanceSection_.pack_start(*statusText("report_settings_templates_error",
                                                "Could not load templates: " + error->message(), scheme.error, theme),
                                    Gtk::PACK_SHRINK);
    } else {
      appearanceSection_.pack_start(*makeCentredProgress("report_settings_templates_loading"), Gtk::PACK_SHRINK);
    }
  } else {
    std::vector<std::shared_ptr<ReportTemplate>> shown;
    for (const auto& item : *list) {
      // Null entries are dropped here, so the loops below can dereference the templates without a
      // check.
      if (item && (!html || item->contentFormat == ContentFormat::html)) shown.push_back(item);
    }
    // Maps a render template's id to its label. It stays empty until those templates have loaded;
    // the binding made in the constructor then brings a refresh that fills in the labels.
    std::map<std::string, std::string> renderLabels;
    if (!html) {
      if (const auto* renders = container_.read(renderTemplatesProvider).value()) {
        for (const auto& render : *renders) {
          if (render) renderLabels[render->id] = render->label;
        }
      }
    }
    // Tested after the filter, so an HTML report also gets this text when templates exist but none
    // of them is HTML.
    if (shown.empty()) {
      appearanceSection_.pack_start(
          *statusText("report_settings_templates_empty",
                      html ? "No HTML report templates available." : "No report templates available.",
                      scheme.onSurfaceVariant, theme),
          Gtk::PACK_SHRINK);
    }
    const std::optional<std::string> effective = controller_->effectiveStyle();
    const bool applying = controller_->state().applying;
    for (const ReportTemplateGroup& group : groupTemplatesBySource(shown)) {
      appearanceSection_.pack_start(
          *text(reportTemplateSourceLabel(group.scope), theme.textTheme.labelMedium, scheme.onSurfaceVariant),
          Gtk::PACK_SHRINK);
      for (const std::shared_ptr<ReportTemplate>& item : group.templates) {
        // The effective style is compared by template name, while the staged template further down
        // is compared by id. With no effective style no tile is marked.
        const bool isEffective = effective && *effective == item->name;
        const Tile tile = tileFace(theme, isEffective);
        Gtk::Box* face = tile.inner;
        const Color ink = isEffective ? scheme.onPrimaryContainer : scheme.onSurface;
        auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
        if (!html) {
          auto* swatches = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
          for (const std::uint32_t color : parseSwatchColors(item->renderTheme)) {
            auto* dot = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = Color(color), .circle = true});
            dot->set_size_request(kSwatch, kSwatch);
            swatches->pack_start(*dot, Gtk::PACK_SHRINK);
          }
          face->pack_start(*swatches, Gtk::PACK_SHRINK);
        }
        texts->pack_start(*text(reportTemplateLabel(*item), theme.textTheme.titleSmall, ink, 1), Gtk::PACK_SHRINK);
        std::string subtitle = html ? item->description : std::string();
        if (!html) {
          const auto known = renderLabels.find(item->renderTemplate);
          // A render template without a known label is shown by its id, so the tile still says
          // which one it uses.
          subtitle = known != renderLabels.end() ? known->second : item->renderTemplate;
        }
        if (!subtitle.empty())
          texts->pack_start(*text(subtitle, theme.textTheme.bodySmall, scheme.onSurfaceVariant, html ? 2 : 1),
                            Gtk::PACK_SHRINK);
        face->pack_start(*texts, true, true);
        // Tells a choice that is only staged from one already in force. If the effective tile is
        // also the staged template it reads "Pending apply", otherwise "Current"; tiles of
        // non-HTML reports show an icon instead.
        const bool pending = controller_->state().stagedTemplate && controller_->state().stagedTemplate->id == item->id;
        if (html && isEffective) {
          Gtk::Label* mark = text(pending ? "Pending apply" : "Current", theme.textTheme.labelSmall, ink);
          mark->set_name("report_settings_style_mark_" + item->id);
          face->pack_start(*mark, Gtk::PACK_SHRINK);
        } else {
          face->pack_start(*makeSymbolicIcon(isEffective ? "object-select-symbolic" : "radio-symbolic", 16,
                                             isEffective ? scheme.primary : scheme.outline),
                           Gtk::PACK_SHRINK);
        }
        // The click handler holds its own reference, so the template stays alive even if the
        // provider replaces its list before the click.
        const std::shared_ptr<const ReportTemplate> chosen = item;
        // The effective style tile of an HTML report cannot be tapped; a template tile can, which drops a pending
        // template when it is the report's own style.
        const bool enabled = !applying && !(html && isEffective);
        appearanceSection_.pack_start(
            *tapTarget((html ? "report_settings_style_" : "report_settings_template_") + item->id, *tile.face, enabled,
                       [this, chosen] { controller_->stageTemplate(chosen); }),
            Gtk::PACK_SHRINK);
      }
    }
  }
  appearanceSection_.pack_start(*linkButton("report_settings_manage_templates", "Manage templates",
                                            [this] { platform::Navigator::of(*this).go(kReportTemplatesLocation); }),
                                Gtk::PACK_SHRINK);
  appearanceSection_.show_all();
}

// Refills the boxes above and below the search entry and leaves the entry alone. The head says
// whether the report is attached and offers to detach it; the list holds the assessments that
// match the query.
void ReportSettingsTab::buildAssessmentSection(const ThemeData& theme) {
  discardChildren(assessmentHead_);
  discardChildren(assessmentList_);
  const ColorScheme& scheme = theme.colorScheme;
  const ReportSettingsState& state = controller_->state();
  const Report& report = *controller_->report();
  // Guards the use of `report.assessment` below, which is dereferenced only in the attached
  // branch.
  const bool attached = isReportAttached(report);
  assessmentHead_.pack_start(*sectionHeader(theme, "Assessment", state.assessmentBusy), Gtk::PACK_SHRINK);
  assessmentHead_.pack_start(*text(attached ? "This report is attached to an assessment."
                                            : "This report is standalone (not attached to an assessment).",
                                   theme.textTheme.bodyMedium, scheme.onSurfaceVariant),
                             Gtk::PACK_SHRINK);
  if (attached) {
    auto* frame = Gtk::make_managed<DecoratedBox>(
        BoxDecoration{.border = BoxBorder{.color = scheme.outlineVariant}, .radius = BorderRadius::circular(10)});
    frame->set_name("report_settings_attached_assessment");
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
    box->set_margin_start(12);
    box->set_margin_end(6);
    box->set_margin_top(6);
    box->set_margin_bottom(6);
    frame->pack_start(*box, true, true);
    box->pack_start(*makeSymbolicIcon("folder-symbolic", 18, scheme.primary), Gtk::PACK_SHRINK);
    const std::string name = report.assessment->name.value_or("Untitled assessment");
    box->pack_start(*text(name, theme.textTheme.bodyLarge, scheme.onSurface, 1), true, true);
    auto* detachButton = Gtk::make_managed<Gtk::Button>();
    detachButton->set_name("report_settings_detach");
    auto* detachLabel = Gtk::make_managed<Gtk::Label>();
    detachLabel->set_markup(styledText("Detach", theme.textTheme.labelLarge, scheme.error));
    detachButton->add(*detachLabel);
    detachButton->set_relief(Gtk::RELIEF_NONE);
    // Detaching and attaching share one busy flag, so while either runs the button and the rows
    // below are both disabled.
    detachButton->set_sensitive(!state.assessmentBusy);
    detachButton->signal_clicked().connect([this] { detach(); });
    box->pack_start(*detachButton, Gtk::PACK_SHRINK);
    assessmentHead_.pack_start(*frame, Gtk::PACK_SHRINK);
    assessmentHead_.pack_start(
        *text("Attach a different assessment", theme.textTheme.labelMedium, scheme.onSurfaceVariant), Gtk::PACK_SHRINK);
  }
  const auto& all = container_.read(allAssessmentsProvider);
  // As in the other sections, a value is preferred to an error, and having neither means loading.
  if (const auto* assessments = all.value()) {
    const std::vector<std::shared_ptr<Assessment>> rows =
        attachableAssessments(*assessments, report, state.assessmentQuery);
    if (rows.empty()) {
      assessmentList_.pack_start(
          *statusText("report_settings_assessments_empty", "No assessments found.", scheme.onSurfaceVariant, theme),
          Gtk::PACK_SHRINK);
    } else {
      auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
      scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
      scroll->set_max_content_height(240);
      // Lets a short list take just the height it needs. Together with the limit of 240 the list
      // grows with its rows up to that height and then scrolls, rather than pushing the page down.
      scroll->set_propagate_natural_height(true);
      auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
      for (const std::shared_ptr<Assessment>& assessment : rows) {
        const std::string id = assessment->id.value_or("");
        auto* row = Gtk::make_managed<Gtk::Button>();
        row->set_name("report_settings_assessment_" + id);
        row->set_relief(Gtk::RELIEF_NONE);
        // An assessment without a name is listed by its id.
        Gtk::Label* label = text(assessment->name.value_or(id), theme.textTheme.bodyMedium, scheme.onSurface, 1);
        row->add(*label);
        row->set_sensitive(!state.assessmentBusy);
        // The row holds a shared reference to its assessment, so the click does not depend on the
        // provider's list staying as it was.
        row->signal_clicked().connect(
            [this, assessment] { platform::spawn(scope_, controller_->attachAssessment(assessment)); });
        list->pack_start(*row, Gtk::PACK_SHRINK);
      }
      scroll->add(*list);
      assessmentList_.pack_start(*scroll, Gtk::PACK_SHRINK);
    }
  } else if (const platform::AsyncError* error = all.error()) {
    assessmentList_.pack_start(*statusText("report_settings_assessments_error",
                                           "Could not load assessments: " + error->message(), scheme.error, theme),
                               Gtk::PACK_SHRINK);
  } else {
    assessmentList_.pack_start(*makeCentredProgress("report_settings_assessments_loading"), Gtk::PACK_SHRINK);
  }
  assessmentHead_.show_all();
  assessmentList_.show_all();
}

// Asks for confirmation and then detaches, as a coroutine in the tab's scope. Both waits can
// outlast the tab, so its state is used after the question only once the token has been checked.
void ReportSettingsTab::detach() {
  // The button is disabled only at the next rebuild, which is deferred, so a click can still
  // arrive after the work has begun.
  if (controller_->state().assessmentBusy) return;
  // The tab and the token are passed as parameters, not captured. A coroutine keeps its parameters
  // in its own frame, whereas captures would belong to the temporary lambda and be gone after the
  // first suspension.
  platform::spawn(scope_, [](ReportSettingsTab* self, platform::CancellationToken token) -> platform::Future<void> {
    platform::Future<bool> asking = confirm(*self, {.title = "Detach Assessment",
                                                    .message = detachAssessmentQuestion(*self->controller_->report()),
                                                    .confirmLabel = "Detach",
                                                    .filledConfirm = true,
                                                    .name = "report_settings_detach_confirmation"});
    const bool confirmed = co_await asking;
    // Cancellation is tested before `self` is used again; a dialog answered after the tab has
    // closed ends here.
    if (token.isCancelled() || !confirmed) co_return;
    platform::Future<void> detaching = self->controller_->detachAssessment();
    co_await detaching;
  }(this, scope_.token()));
}

void ReportSettingsTab::watchAgent() {
  // Only a pending change of an HTML report waits for the assistant, so only then is its session followed.
  const bool wanted = controller_->hasPendingChanges() && controller_->isHtml();
  // This runs each time the bar is built, so it acts only on a change: a session already followed
  // is not listened to twice.
  if (wanted == agentWatch_.isActive()) return;
  if (!wanted) {
    // Replacing the subscription with an empty one lets go of the session, and `isActive` then
    // allows a later pending change to subscribe again.
    agentWatch_ = {};
    return;
  }
  // The session's key is the report's id behind a prefix: a report with the id "r1" is followed as
  // "report:r1".
  const std::string key = "report:" + controller_->report()->id.value_or("");
  agentWatch_ = container_.listen(goAgentSessionControllerProvider(key),
                                  [this](const GoAgentSessionState* previous, const GoAgentSessionState& next) {
                                    // Only the first state and a start or stop of streaming can
                                    // change what the bar offers. Rebuilding on other session
                                    // updates would redo the whole tab many times during one
                                    // answer.
                                    if (!previous || previous->isStreaming != next.isStreaming) scheduleRefresh();
                                  });
}

// Builds the bar anew while changes are pending and hides it otherwise. The controller decides
// whether applying is possible, and the bar only mirrors that in its buttons and hint.
void ReportSettingsTab::buildApplyBar(const ThemeData& theme) {
  discardChildren(applyBar_);
  // Comes before the early return, so that discarding or applying the last change also ends the
  // watch on the session.
  watchAgent();
  if (!controller_->hasPendingChanges()) {
    applyBar_.hide();
    return;
  }
  const ColorScheme& scheme = theme.colorScheme;
  const bool wide = width_ >= kNarrowWidth;
  const ReportSettingsState& state = controller_->state();
  auto* bar = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = scheme.surfaceContainerHigh,
                    .shadows = {BoxShadow{.color = scheme.shadow.withOpacity(0.2), .offsetY = -2, .blurRadius = 8}}});
  bar->set_orientation(Gtk::ORIENTATION_VERTICAL);
  bar->set_spacing(12);
  bar->set_margin_top(0);
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  inner->set_margin_top(12);
  inner->set_margin_bottom(12);
  inner->set_margin_start(wide ? 24 : 16);
  inner->set_margin_end(wide ? 24 : 16);
  bar->pack_start(*inner, true, true);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  row->pack_start(*makeSymbolicIcon("document-edit-symbolic", 20, scheme.primary), Gtk::PACK_SHRINK);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  texts->pack_start(*text("Unapplied changes", theme.textTheme.titleSmall, scheme.onSurface), Gtk::PACK_SHRINK);
  Gtk::Label* summary = text(controller_->pendingSummary(), theme.textTheme.bodySmall, scheme.onSurfaceVariant);
  summary->set_name("report_settings_pending_summary");
  texts->pack_start(*summary, Gtk::PACK_SHRINK);
  row->pack_start(*texts, true, true);
  inner->pack_start(*row, Gtk::PACK_SHRINK);

  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  actions->set_halign(Gtk::ALIGN_END);
  auto* discard = Gtk::make_managed<Gtk::Button>("Discard");
  discard->set_name("report_settings_discard");
  discard->set_relief(Gtk::RELIEF_NONE);
  // Staged changes cannot be withdrawn while they are being applied.
  discard->set_sensitive(!state.applying);
  discard->signal_clicked().connect([this] { controller_->discardChanges(); });
  actions->pack_start(*discard, Gtk::PACK_SHRINK);
  auto* apply = Gtk::make_managed<Gtk::Button>();
  apply->set_name("report_settings_apply");
  apply->get_style_context()->add_class("suggested-action");
  auto* applyFace = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  if (state.applying) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->start();
    applyFace->pack_start(*spinner, Gtk::PACK_SHRINK);
  } else {
    applyFace->pack_start(*Gtk::make_managed<Gtk::Image>("object-select-symbolic", Gtk::ICON_SIZE_BUTTON),
                          Gtk::PACK_SHRINK);
  }
  applyFace->pack_start(*Gtk::make_managed<Gtk::Label>(state.applying ? "Applying…" : "Apply changes"),
                        Gtk::PACK_SHRINK);
  apply->add(*applyFace);
  // Separate from the check for pending changes: the bar can be visible with this button disabled,
  // for instance beside the hint about the assistant.
  apply->set_sensitive(controller_->canApply());
  apply->signal_clicked().connect([this] { platform::spawn(scope_, controller_->applyChanges()); });
  actions->pack_start(*apply, Gtk::PACK_SHRINK);
  // The same box of buttons goes to one of two places, since a GTK widget can have only one
  // parent: beside the text when wide, under it when narrow.
  if (wide) {
    row->pack_start(*actions, Gtk::PACK_SHRINK);
  } else {
    inner->pack_start(*actions, Gtk::PACK_SHRINK);
  }
  if (controller_->isAgentBusy()) {
    Gtk::Widget* busy = hint(theme, "The assistant is editing this report — applying is available once that finishes.");
    busy->set_name("report_settings_agent_busy");
    inner->pack_start(*busy, Gtk::PACK_SHRINK);
  }
  applyBar_.pack_start(*bar, Gtk::PACK_SHRINK);
  // The bar itself is left out of show_all, so that it takes no room while nothing is staged.
  bar->show_all();
  applyBar_.show();
}

}  // namespace tessarel
