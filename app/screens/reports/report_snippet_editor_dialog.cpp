/*
 * Runs the form that creates a snippet version, either blank or prefilled from an existing
 * snippet. show() puts it in a card or a bottom sheet and completes with true after a creation, or
 * with nullopt when it is closed or cancelled. The kind drives the suggestions and both
 * explanatory texts through kindChanged. save() checks the fields and hands the input to the
 * library's controller, whose state drives the buttons through showSaving, while closeOnSuccess
 * waits for the outcome.
 */
#include "app/screens/reports/report_snippet_editor_dialog.h"

#include <gtkmm/grid.h>
#include <gtkmm/image.h>
#include <gtkmm/spinner.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <utility>

#include "app/screens/reports/report_snippet_rules.h"
#include "app/screens/reports/report_view_parts.h"
#include "app/services/providers/report_library_providers.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/report_snippet_kinds.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/markdown_document/markdown_rich_editor_controller.h"
#include "shared/src/widgets/markdown_editor/markdown_rich_editor.h"
#include "shared/src/widgets/modal_bottom_sheet.h"
#include "shared/src/widgets/overlay_dialog.h"

namespace tessarel {
namespace {

constexpr int kDialogFromWidth = 600;
constexpr int kDialogWidth = 720;

const ThemeData& snippetTheme() { return ThemeStyleProvider::currentTheme(); }

// Takes the field by reference so that member widgets such as name_ can be packed; only the box
// around it is created here.
Gtk::Box* labelled(const std::string& label, Gtk::Widget& field) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  box->pack_start(*makeReportLabel(label, snippetTheme().textTheme.labelLarge, snippetTheme().colorScheme.onSurface),
                  Gtk::PACK_SHRINK);
  box->pack_start(field, Gtk::PACK_SHRINK);
  return box;
}

}  // namespace

// The parameter `existing` is moved from at once, so body_ and kind_ read the member existing_
// instead. This needs existing_ to be declared before both of them.
ReportSnippetEditorDialog::ReportSnippetEditorDialog(platform::ProviderContainer& container,
                                                     std::optional<ReportSnippet> existing, int screenHeight,
                                                     std::function<void(std::optional<bool>)> complete)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 14),
      container_(container),
      existing_(std::move(existing)),
      complete_(std::move(complete)),
      body_(std::make_unique<MarkdownRichEditorController>(existing_ ? existing_->body : "")),
      kind_(existing_ ? existing_->kind : "") {
  set_name("report_snippet_editor");
  set_margin_start(24);
  set_margin_end(24);
  set_margin_top(20);
  set_margin_bottom(20);
  const ColorScheme& scheme = snippetTheme().colorScheme;

  auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  top->pack_start(
      *makeReportLabel(existing_ ? "Create a new version" : "New version", snippetTheme().textTheme.titleLarge,
                       scheme.onSurface, {.name = "report_snippet_editor_title"}),
      true, true);
  auto* close = Gtk::make_managed<Gtk::Button>();
  close->set_name("report_snippet_editor_close");
  nameIconControl(*close, "Close");
  close->set_relief(Gtk::RELIEF_NONE);
  close->set_image_from_icon_name("window-close-symbolic");
  close->signal_clicked().connect([this] { complete_(std::nullopt); });
  top->pack_start(*close, Gtk::PACK_SHRINK);
  pack_start(*top, Gtk::PACK_SHRINK);

  placement_.set_name("report_snippet_placement");
  placement_.set_xalign(0);
  // A version of an existing snippet keeps its kind, so the kind appears as a plain label. In that
  // case the entry is not packed and suggestions_ is not created, which is why kindChanged tests
  // existing_ before it touches the store.
  if (existing_) {
    auto* fixed = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    auto* icon = Gtk::make_managed<Gtk::Image>();
    icon->set_from_icon_name("tag-symbolic", Gtk::ICON_SIZE_BUTTON);
    fixed->pack_start(*icon, Gtk::PACK_SHRINK);
    fixed->pack_start(*makeReportLabel(ReportSnippetKinds::label(kind_), snippetTheme().textTheme.bodySmall,
                                       scheme.onSurfaceVariant, {.name = "report_snippet_kind_label"}),
                      Gtk::PACK_SHRINK);
    pack_start(*fixed, Gtk::PACK_SHRINK);
  } else {
    kindField_.set_name("report_snippet_kind");
    kindField_.set_placeholder_text("Terms, disclosure, warranty…");
    // The column must be in the record before the store is created, as the store takes its layout
    // from it.
    columns_.add(column_);
    suggestions_ = Gtk::ListStore::create(columns_);
    completion_ = Gtk::EntryCompletion::create();
    completion_->set_model(suggestions_);
    completion_->set_text_column(column_);
    // The default of 1 would hold the suggestions back once the field has been emptied.
    completion_->set_minimum_key_length(0);
    // The list is already filtered for the typed text: show all of it.
    completion_->set_match_func([](const Glib::ustring&, const Gtk::TreeModel::const_iterator&) { return true; });
    completion_->signal_match_selected().connect(
        [this](const Gtk::TreeModel::iterator& row) {
          // The row's text is copied out before set_text fires the changed signal, whose handler
          // clears the store the row points into; do not read the row after this. Returning true
          // stops GTK's own handling of the match.
          kindField_.set_text((*row)[column_]);
          return true;
        },
        false);
    kindField_.set_completion(completion_);
    kindField_.signal_changed().connect([this] { kindChanged(); });
    pack_start(*labelled("Kind", kindField_), Gtk::PACK_SHRINK);
    pack_start(placement_, Gtk::PACK_SHRINK);
  }

  auto* names = Gtk::make_managed<Gtk::Grid>();
  names->set_column_spacing(12);
  names->set_column_homogeneous(true);
  name_.set_name("report_snippet_name");
  name_.set_placeholder_text("Standard Terms & Conditions");
  version_.set_name("report_snippet_version");
  version_.set_placeholder_text("v2.1");
  if (existing_) {
    name_.set_text(existing_->name);
    version_.set_text(existing_->versionLabel);
  }
  // The three columns are equally wide, so the name takes two thirds of the row and the version
  // one third.
  names->attach(*labelled("Name", name_), 0, 0, 2, 1);
  names->attach(*labelled("Version", version_), 2, 0, 1, 1);
  pack_start(*names, Gtk::PACK_SHRINK);

  auto* preselect = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  texts->pack_start(*makeReportLabel("Preselect this version", snippetTheme().textTheme.bodyMedium, scheme.onSurface),
                    Gtk::PACK_SHRINK);
  subtitle_.set_name("report_snippet_default_subtitle");
  subtitle_.set_xalign(0);
  texts->pack_start(subtitle_, Gtk::PACK_SHRINK);
  preselect->pack_start(*texts, true, true);
  isDefault_.set_name("report_snippet_default");
  // Off for a blank form; a version made from a preselected snippet starts with the switch on.
  isDefault_.set_active(existing_ && existing_->isDefault);
  isDefault_.set_valign(Gtk::ALIGN_CENTER);
  preselect->pack_start(isDefault_, Gtk::PACK_SHRINK);
  pack_start(*preselect, Gtk::PACK_SHRINK);

  pack_start(*makeReportLabel("Markdown", snippetTheme().textTheme.labelLarge, scheme.onSurface), Gtk::PACK_SHRINK);
  // The editor takes 22% of the window's height within fixed bounds: 900 gives 198, 400 would give
  // 88 and is raised to 120, and 1600 would give 352 and is cut to 320. An unknown height of 0
  // gives 120.
  const double editorHeight = std::clamp(screenHeight * 0.22, 120.0, 320.0);
  auto* editor = Gtk::make_managed<MarkdownRichEditor>(*body_, true, editorHeight);
  editor->set_name("report_snippet_body");
  pack_start(*editor, Gtk::PACK_SHRINK);

  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  actions->set_halign(Gtk::ALIGN_END);
  cancel_.set_name("report_snippet_cancel");
  cancel_.signal_clicked().connect([this] { complete_(std::nullopt); });
  create_.set_name("report_snippet_create");
  create_.get_style_context()->add_class("suggested-action");
  create_.signal_clicked().connect([this] { save(); });
  actions->pack_start(cancel_, Gtk::PACK_SHRINK);
  actions->pack_start(create_, Gtk::PACK_SHRINK);
  pack_start(*actions, Gtk::PACK_SHRINK);
  // Nothing has been typed yet, so the first suggestions, the placement text and the subtitle are
  // filled by hand. With an existing snippet this is what sets the subtitle for its fixed kind.
  kindChanged();
  if (!existing_) name_.grab_focus();
  // A creation is the library's controller's: the form shows it running, and it ends even when the form was closed.
  controller_ = &platform::bindController(*this, container_, reportSnippetsControllerProvider,
                                          [this](ReportSnippetsController& work) {
                                            for (const ScreenNotice& notice : work.takeNotices())
                                              showNoticeToast(*this, notice);
                                            showSaving(work.creating());
                                          });
}

// Defaulted here, where MarkdownRichEditorController is a complete type, as deleting body_
// requires.
ReportSnippetEditorDialog::~ReportSnippetEditorDialog() = default;

// Keeps kind_ as the raw typed text; it is normalised only in save(). For an existing snippet
// kind_ stays as it was and just the two texts are set.
void ReportSnippetEditorDialog::kindChanged() {
  if (!existing_) {
    kind_ = kindField_.get_text();
    // Null while the library has no value; it is passed on like that, so typing does not have to
    // wait for the library.
    const ReportSnippetLibrary* library = container_.read(reportSnippetsProvider).value();
    suggestions_->clear();
    for (const std::string& kind : snippetKindOptions(library, kind_)) (*suggestions_->append())[column_] = kind;
  }
  placement_.set_text(ReportSnippetKinds::placementDescription(kind_));
  subtitle_.set_text(snippetPreselectSubtitle(kind_));
}

void ReportSnippetEditorDialog::showSaving(bool saving) {
  // The controller can report changes that do not affect saving; leaving early keeps the running
  // spinner from being replaced and restarted.
  if (saving == shownSaving_) return;
  shownSaving_ = saving;
  cancel_.set_sensitive(!saving);
  create_.set_sensitive(!saving);
  if (saving) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->start();
    // A button holds a single child, so the label has to go before the spinner can be added. The
    // new child is shown by itself because the form's show_all() has already run.
    create_.remove();
    create_.add(*spinner);
    spinner->show();
  } else {
    // Setting the label also replaces the spinner as the button's child.
    create_.set_label("Create version");
  }
}

// Leaves the form untouched if a creation is running or a check fails, so nothing typed is lost.
// The checks see the name and the markdown untrimmed and the kind as typed; trimming and
// normalising happen only for the input that is sent.
void ReportSnippetEditorDialog::save() {
  if (controller_->creating()) return;
  const std::string markdown = body_->markdown();
  if (const std::optional<std::string> problem = snippetSaveProblem(name_.get_text().raw(), markdown, kind_)) {
    showWarningToast(*this, *problem);
    return;
  }
  ReportSnippetInput input;
  input.name = std::string(trimText(name_.get_text().raw()));
  input.kind = ReportSnippetKinds::normalize(kind_);
  // Outer spaces are dropped, so " v2.1 " is sent as "v2.1"; the entry itself keeps what was
  // typed.
  input.versionLabel = std::string(trimText(version_.get_text().raw()));
  input.body = std::string(trimText(markdown));
  input.isDefault = isDefault_.get_active();
  // The creation belongs to the controller and only the waiting belongs to scope_. Closing the
  // form therefore ends its interest in the result, not the creation.
  platform::spawn(scope_, closeOnSuccess(this, controller_->createSnippet(std::move(input)), scope_.token()));
}

// `self` is a plain pointer and the form may be gone when the wait ends, so the token is checked
// before `self` is used. Completing comes last, as it ends the dialog that holds the form.
platform::Future<void> ReportSnippetEditorDialog::closeOnSuccess(ReportSnippetEditorDialog* self,
                                                                 platform::Future<ReportActionOutcome> creating,
                                                                 platform::CancellationToken token) {
  // A failure keeps the form with what was typed; the controller says why.
  const ReportActionOutcome outcome = co_await creating;
  if (!token.isCancelled() && outcome.succeeded) self->complete_(true);
}

// The window is measured once, on opening: a later resize changes neither the choice between card
// and sheet nor the editor's height.
platform::Future<std::optional<bool>> ReportSnippetEditorDialog::show(Gtk::Widget& context,
                                                                      platform::ProviderContainer& container,
                                                                      std::optional<ReportSnippet> existing) {
  const Gtk::Widget* window = context.get_toplevel();
  const int width = window ? window->get_allocated_width() : 0;
  const int height = window ? window->get_allocated_height() : 0;
  // The builder outlives this call, so it holds its own copy of `existing`; the container is only
  // referred to.
  OverlayDialogBuilder<bool> builder = [&container, existing,
                                        height](OverlayDialogComplete<bool> complete) -> std::unique_ptr<Gtk::Widget> {
    auto editor = std::make_unique<ReportSnippetEditorDialog>(container, existing, height, std::move(complete));
    editor->show_all();
    return editor;
  };
  // At 600 the form opens as a card, at 599 as a sheet; a width of 0, when there is no window,
  // also gives the sheet.
  if (width >= kDialogFromWidth) {
    OverlayDialogBuilder<bool> sized = [builder](OverlayDialogComplete<bool> complete) -> std::unique_ptr<Gtk::Widget> {
      auto card = std::make_unique<DecoratedBox>(
          BoxDecoration{.color = snippetTheme().colorScheme.surface, .radius = BorderRadius::circular(16)});
      card->set_size_request(kDialogWidth, -1);
      // Ownership moves from the unique_ptr to the card: release() gives the editor up and
      // manage() lets the card destroy it.
      card->pack_start(*Gtk::manage(builder(std::move(complete)).release()), true, true);
      card->show_all();
      return card;
    };
    return showOverlayDialog<bool>(context, std::move(sized));
  }
  // The three fractions are equal, so the sheet has one height, 94% of what is available, and no
  // range to be dragged through.
  return showModalBottomSheet<bool>(
      context, std::move(builder),
      {.initialFraction = 0.94, .minFraction = 0.94, .maxFraction = 0.94, .name = "report_snippet_editor_sheet"});
}

}  // namespace tessarel
