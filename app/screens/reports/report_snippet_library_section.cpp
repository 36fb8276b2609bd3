/*
 * Builds a heading once and redraws the list below it from scratch whenever the snippets provider
 * or the controller reports a change. Both routes end in showLibrary(), which reads the provider's
 * current state and draws kind groups, an error or a spinner; controller changes get there through
 * scheduleLibrary(), which folds several into one deferred rebuild. Row buttons start work on the
 * controller or open the editor, and no row is edited in place. Asynchronous work is started on
 * scope_, and controller_ has to be set before rows are built because they ask it which snippets
 * are busy.
 */
#include "app/screens/reports/report_snippet_library_section.h"

#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/spinner.h>

#include <string>
#include <utility>

#include "app/screens/reports/report_snippet_editor_dialog.h"
#include "app/screens/reports/report_snippet_rules.h"
#include "app/screens/reports/report_view_parts.h"
#include "app/services/providers/report_library_providers.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/report_snippet_kinds.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/overlay_dialog.h"

namespace tessarel {
namespace {

// The theme is looked up on each call and not kept, so a rebuild of the list draws with the theme
// that is current at that moment.
const ThemeData& reportSnippetLibrarySectionTheme() { return ThemeStyleProvider::currentTheme(); }

// The button shows an icon and no text, so the tooltip handed to nameIconControl() is the only
// wording that tells what it does. The widget name has to carry the snippet id, since the same
// button appears in many rows.
Gtk::Button* snippetIconButton(const std::string& icon, const std::string& tooltip, const std::string& name) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_name(name);
  nameIconControl(*button, tooltip);
  button->set_relief(Gtk::RELIEF_NONE);
  button->set_valign(Gtk::ALIGN_CENTER);
  button->set_image_from_icon_name(icon);
  return button;
}

}  // namespace

ReportSnippetLibrarySection::ReportSnippetLibrarySection(platform::ProviderContainer& container, bool canWrite)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 10), container_(container), canWrite_(canWrite) {
  set_name("report_snippet_library_section");
  // The width is read once, during construction: 12 on a mobile width, otherwise 8. Resizing the
  // window later does not change the margins.
  const int inset = ResponsiveBreakpoints::isMobileWidth(screenWidth(*this)) ? 12 : 8;
  set_margin_start(inset);
  set_margin_end(inset);
  auto* heading = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  // This is a copy, so raising the weight to 600 leaves the shared theme's titleMedium untouched.
  TextStyle title = reportSnippetLibrarySectionTheme().textTheme.titleMedium;
  title.fontWeight = 600;
  heading->pack_start(
      *makeReportLabel("Terms & disclosures", title, reportSnippetLibrarySectionTheme().colorScheme.onSurface,
                       {.name = "report_snippets_title"}),
      true, true);
  if (canWrite_) {
    auto* create = Gtk::make_managed<Gtk::Button>("New version");
    create->set_name("report_snippet_new");
    create->set_relief(Gtk::RELIEF_NONE);
    create->signal_clicked().connect([this] { openEditor(std::nullopt); });
    heading->pack_start(*create, Gtk::PACK_SHRINK);
  }
  pack_start(*heading, Gtk::PACK_SHRINK);
  pack_start(*makeReportLabel("Saved blocks you can insert into any report. Terms open their own page; disclosures "
                              "print beside the schedule totals.",
                              reportSnippetLibrarySectionTheme().textTheme.bodySmall,
                              reportSnippetLibrarySectionTheme().colorScheme.onSurfaceVariant),
             Gtk::PACK_SHRINK);
  list_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  pack_start(*list_, Gtk::PACK_SHRINK);
  // The library's changes are its controller's: rows built again (every reload of the library) find one that runs.
  controller_ = &platform::bindController(*this, container_, reportSnippetsControllerProvider,
                                          [this](ReportSnippetsController& work) {
                                            // Notices are taken and shown at once, while the rows
                                            // wait for the deferred rebuild.
                                            for (const ScreenNotice& notice : work.takeNotices())
                                              showNoticeToast(*this, notice);
                                            // The rebuild is deferred because a change may be
                                            // reported from inside a row button's click handler,
                                            // and discarding the rows right here would remove that
                                            // button while its signal is still being emitted.
                                            scheduleLibrary();
                                          });
  // This binding comes after controller_ is set, since showLibrary() can build rows that call
  // controller_->isBusy(). The value passed in is ignored: showLibrary() reads the provider
  // itself, so this route and the deferred one draw from the same source.
  platform::bindProvider(*list_, container_, reportSnippetsProvider, [this](const auto&) { showLibrary(); });
}

// Merges bursts of changes. If three arrive before the deferred task runs, the first sets
// libraryDue_ and queues the task, the other two return at once, and the list is rebuilt a single
// time.
void ReportSnippetLibrarySection::scheduleLibrary() {
  if (libraryDue_) return;
  libraryDue_ = true;
  platform::runLater(scope_, [this] {
    // Cleared before the rebuild, so a change that arrives during it queues another run instead of
    // being dropped.
    libraryDue_ = false;
    showLibrary();
  });
}

ReportSnippetLibrarySection::~ReportSnippetLibrarySection() = default;

// Each call discards all children of list_, so no pointer to a group, row or button may be kept
// from one call to the next.
void ReportSnippetLibrarySection::showLibrary() {
  discardChildren(*list_);
  const ColorScheme& scheme = reportSnippetLibrarySectionTheme().colorScheme;
  container_.read(reportSnippetsProvider)
      .when(
          [&](const ReportSnippetLibrary& library) {
            if (library.snippets.empty()) {
              list_->pack_start(
                  *makeReportLabel(canWrite_ ? "Nothing saved yet. Add your terms & conditions or a set of estimate "
                                               "disclosures."
                                             : "Nothing saved yet.",
                                   reportSnippetLibrarySectionTheme().textTheme.bodyMedium, scheme.onSurfaceVariant,
                                   {.centred = true, .name = "report_snippets_empty"}),
                  Gtk::PACK_SHRINK);
              // This leaves only the lambda, so show_all() at the end still runs and makes the
              // label visible.
              return;
            }
            for (const std::string& kind : library.kinds()) {
              // buildKindGroup() gives null for a kind without rows, and such a kind gets no
              // heading either.
              if (Gtk::Widget* group = buildKindGroup(library, kind)) list_->pack_start(*group, Gtk::PACK_SHRINK);
            }
          },
          [&](const platform::AsyncError& error) {
            list_->pack_start(*makeReportLabel("Failed to load terms & disclosures: " + error.message(),
                                               reportSnippetLibrarySectionTheme().textTheme.bodyMedium, scheme.error,
                                               {.name = "report_snippets_error"}),
                              Gtk::PACK_SHRINK);
          },
          [&] {
            auto* spinner = Gtk::make_managed<Gtk::Spinner>();
            spinner->set_name("report_snippets_loading");
            spinner->start();
            list_->pack_start(*spinner, Gtk::PACK_SHRINK);
          });
  list_->show_all();
}

Gtk::Widget* ReportSnippetLibrarySection::buildKindGroup(const ReportSnippetLibrary& library, const std::string& kind) {
  const std::vector<ReportSnippet> rows = snippetGroupRows(library, kind);
  if (rows.empty()) return nullptr;
  auto* group = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  // Widget names use the normalised kind, so spellings that normalise to the same text give the
  // same name.
  group->set_name("report_snippet_group_" + ReportSnippetKinds::normalize(kind));
  group->pack_start(
      *makeReportLabel(ReportSnippetKinds::label(kind), reportSnippetLibrarySectionTheme().textTheme.labelLarge,
                       reportSnippetLibrarySectionTheme().colorScheme.onSurfaceVariant,
                       {.name = "report_snippet_group_label_" + ReportSnippetKinds::normalize(kind)}),
      Gtk::PACK_SHRINK);
  for (const ReportSnippet& snippet : rows) group->pack_start(*buildSnippetRow(snippet), Gtk::PACK_SHRINK);
  return group;
}

Gtk::Widget* ReportSnippetLibrarySection::buildSnippetRow(const ReportSnippet& snippet) {
  const ColorScheme& scheme = reportSnippetLibrarySectionTheme().colorScheme;
  auto* card = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = scheme.surfaceContainerLowest, .radius = BorderRadius::circular(12)});
  card->set_name("report_snippet_row_" + snippet.id);
  card->set_orientation(Gtk::ORIENTATION_HORIZONTAL);
  card->set_spacing(10);
  card->set_border_width(10);
  auto* icon = Gtk::make_managed<Gtk::Image>();
  // Only an exact match with kDisclosure gets the information icon; terms and custom kinds share
  // the text icon.
  icon->set_from_icon_name(
      snippet.kind == ReportSnippetKinds::kDisclosure ? "dialog-information-symbolic" : "text-x-generic-symbolic",
      Gtk::ICON_SIZE_BUTTON);
  icon->set_valign(Gtk::ALIGN_START);
  card->pack_start(*icon, Gtk::PACK_SHRINK);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  TextStyle medium = reportSnippetLibrarySectionTheme().textTheme.bodyMedium;
  medium.fontWeight = 500;
  texts->pack_start(*makeReportLabel(snippet.displayLabel(), medium, scheme.onSurface,
                                     {.name = "report_snippet_label_" + snippet.id}),
                    Gtk::PACK_SHRINK);
  // The preview is already trimmed, so a body of nothing but white space gives an empty string and
  // the row shows its label alone.
  const std::string preview = snippetPreview(snippet.body);
  if (!preview.empty()) {
    texts->pack_start(
        *makeReportLabel(preview, reportSnippetLibrarySectionTheme().textTheme.bodySmall, scheme.onSurfaceVariant,
                         {.lines = 2, .name = "report_snippet_preview_" + snippet.id}),
        Gtk::PACK_SHRINK);
  }
  card->pack_start(*texts, true, true);
  if (snippet.isDefault) {
    auto* chip = Gtk::make_managed<DecoratedBox>(
        BoxDecoration{.color = scheme.secondaryContainer, .radius = BorderRadius::circular(8)});
    chip->set_name("report_snippet_default_chip_" + snippet.id);
    chip->set_valign(Gtk::ALIGN_CENTER);
    chip->set_border_width(4);
    chip->pack_start(*makeReportLabel("Default", reportSnippetLibrarySectionTheme().textTheme.labelSmall,
                                      scheme.onSecondaryContainer),
                     Gtk::PACK_SHRINK);
    card->pack_start(*chip, Gtk::PACK_SHRINK);
  }
  // Without write access the row ends here, with its label, preview and chip but no buttons.
  if (!canWrite_) return card;
  // The default version carries the chip instead of this button, so a row never shows both.
  if (!snippet.isDefault) {
    auto* makeDefault =
        snippetIconButton("starred-symbolic", "Make the default version", "report_snippet_default_" + snippet.id);
    // The busy state is read once, while the row is built. It is the rebuild after a controller
    // change that greys the button out or makes it usable again.
    makeDefault->set_sensitive(!controller_->isBusy(snippet.id));
    // The snippet is captured by value because the reference points into the local vector of
    // buildKindGroup(), which is gone long before a click.
    makeDefault->signal_clicked().connect(
        [this, snippet] { platform::spawn(scope_, controller_->setDefault(snippet)); });
    card->pack_start(*makeDefault, Gtk::PACK_SHRINK);
  }
  auto* derive = snippetIconButton("edit-copy-symbolic", "Create a new version from this one",
                                   "report_snippet_derive_" + snippet.id);
  // This button is not tied to isBusy(): it opens the editor with a copy of the snippet and does
  // not change the row's own version.
  derive->signal_clicked().connect([this, snippet] { openEditor(snippet); });
  card->pack_start(*derive, Gtk::PACK_SHRINK);
  auto* remove = snippetIconButton("user-trash-symbolic", "Delete", "report_snippet_delete_" + snippet.id);
  remove->get_style_context()->add_class("destructive-action");
  remove->set_sensitive(!controller_->isBusy(snippet.id));
  remove->signal_clicked().connect(
      [this, snippet] { platform::spawn(scope_, runDelete(this, snippet, scope_.token())); });
  card->pack_start(*remove, Gtk::PACK_SHRINK);
  return card;
}

// The editor's result is not used here. A newly created version shows up through the bound
// provider, like any other change of the library.
void ReportSnippetLibrarySection::openEditor(std::optional<ReportSnippet> existing) {
  // A version the editor creates moves the library's counter itself.
  platform::spawn(scope_, ReportSnippetEditorDialog::show(*this, container_, std::move(existing)));
}

// A coroutine that can outlive the section, since the question may still be open when the section
// goes away. The snippet and the token are taken by value so that they live in the coroutine's own
// frame, and self may be used after the wait only once the token has been checked.
platform::Future<void> ReportSnippetLibrarySection::runDelete(ReportSnippetLibrarySection* self, ReportSnippet snippet,
                                                              platform::CancellationToken token) {
  platform::Future<bool> asking = confirm(
      *self, {.title = "Delete this version?",
              .message = "Reports that already inserted \"" + snippet.displayLabel() + "\" keep their copied text.",
              .confirmLabel = "Delete",
              .name = "delete_report_snippet"});
  const bool confirmed = co_await asking;
  // The token is tested before anything touches self. A cancelled scope and a declined question
  // both end here without a deletion.
  if (token.isCancelled() || !confirmed) co_return;
  // The deletion is spawned on the scope and not awaited, so this coroutine ends at once; progress
  // and outcome come back through the controller binding made in the constructor.
  platform::spawn(self->scope_, self->controller_->deleteSnippet(std::move(snippet)));
}

}  // namespace tessarel
