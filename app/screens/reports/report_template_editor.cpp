/*
 * Puts one report template on a GTK screen with a Content and an Appearance tab, and hands its
 * save to the library's controller. Fields are filled from draft_ once, then write each change
 * back into it; the writing guidance lives in styleGuideEditor_ and joins the draft when a save
 * body is built. The header exists from construction, while each tab is built the first time it is
 * shown and kept afterwards. Section cards are rebuilt from the draft when sections are added,
 * moved or removed, so handlers find their section by identity, not by position. Saving checks the
 * draft, sends the body and reports the stored template through onSaved.
 */
#include "app/screens/reports/report_template_editor.h"

#include <gtkmm/adjustment.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/expander.h>
#include <gtkmm/image.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/selectiondata.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>
#include <gtkmm/textview.h>

#include <algorithm>
#include <exception>
#include <utility>

#include "app/screens/reports/report_view_parts.h"
#include "app/screens/reports/widgets/report_template_html_body.h"
#include "app/services/providers/report_library_providers.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/brand_logos_notifier.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/markdown_document/markdown_rich_editor_controller.h"
#include "shared/src/widgets/markdown_editor/markdown_rich_editor.h"

namespace tessarel {
namespace {

// The least width in pixels that puts the details beside the sections: at 899 they are stacked, at
// 900 they are side by side.
constexpr int kWideWidth = 900;
// Requested for the details column in the wide layout only; the stacked layout sets the request
// back to -1, GTK's natural size.
constexpr int kDetailsWidth = 400;
// The drag source and the drop target of the cards both use this name, so a card takes no drag of
// another type.
constexpr const char* kSectionTarget = "application/x-report-template-section";

// Asked for at each use and not kept, so a label takes the theme that is current when it is built.
const ThemeData& theme() { return ThemeStyleProvider::currentTheme(); }

Gtk::Label* heading(const std::string& text, const std::string& name = "") {
  return makeReportLabel(text, theme().textTheme.titleMedium, theme().colorScheme.onSurface, {.name = name});
}

Gtk::Label* muted(const std::string& text, const std::string& name = "") {
  // Capped, so that a long help line wraps inside its column instead of widening it.
  return makeReportLabel(text, theme().textTheme.bodySmall, theme().colorScheme.onSurfaceVariant,
                         {.maxWidthChars = 56, .name = name});
}

// An error line that starts hidden. The no-show-all flag keeps the show_all calls on the tabs and
// the section list from revealing it, so only an explicit set_visible, as in save(), brings it up.
Gtk::Label* fieldError(const std::string& text, const std::string& name) {
  auto* label = makeReportLabel(text, theme().textTheme.bodySmall, theme().colorScheme.error, {.name = name});
  label->set_no_show_all(true);
  return label;
}

// A labelled one-line field whose every change goes to `onChange`.
Gtk::Box* textField(const std::string& label, const std::string& name, const std::string& value,
                    std::function<void(std::string)> onChange) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  box->pack_start(*makeReportLabel(label, theme().textTheme.labelLarge, theme().colorScheme.onSurface),
                  Gtk::PACK_SHRINK);
  auto* entry = Gtk::make_managed<Gtk::Entry>();
  entry->set_name(name);
  // Set before the handler is connected, so that filling in the stored value does not come back
  // through `onChange` as if the user had typed it.
  entry->set_text(value);
  entry->signal_changed().connect([entry, onChange = std::move(onChange)] { onChange(entry->get_text()); });
  box->pack_start(*entry, Gtk::PACK_SHRINK);
  return box;
}

// A labelled text area of `lines` lines whose every change goes to `onChange`.
Gtk::Box* textArea(const std::string& label, const std::string& name, const std::string& value, int lines,
                   std::function<void(std::string)> onChange) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  box->pack_start(*makeReportLabel(label, theme().textTheme.labelLarge, theme().colorScheme.onSurface),
                  Gtk::PACK_SHRINK);
  auto* view = Gtk::make_managed<Gtk::TextView>();
  view->set_name(name);
  view->set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  // As in the one-line field, the text goes in before the handler is connected, so building the
  // area reports no change.
  view->get_buffer()->set_text(value);
  view->get_buffer()->signal_changed().connect(
      [view, onChange = std::move(onChange)] { onChange(view->get_buffer()->get_text()); });
  auto* frame = Gtk::make_managed<Gtk::ScrolledWindow>();
  frame->set_shadow_type(Gtk::SHADOW_IN);
  // With no horizontal scrolling the text has to wrap to the frame's width; text taller than the
  // frame scrolls vertically.
  frame->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // Counts 20 pixels a line: the 4 lines of the template description ask for 80, the 2 of a
  // section description for 40.
  frame->set_min_content_height(lines * 20);
  frame->add(*view);
  box->pack_start(*frame, Gtk::PACK_SHRINK);
  return box;
}

Gtk::Image* templateEditorIcon(const std::string& name) {
  auto* image = Gtk::make_managed<Gtk::Image>();
  image->set_from_icon_name(name, Gtk::ICON_SIZE_BUTTON);
  return image;
}

}  // namespace

// Members are initialised in the order the class declares them, so stored_ has to stand before
// draft_, which reads it, and draft_ before styleGuideEditor_, which starts from the draft's
// guidance. The header is built first in the body because showSaving() uses its buttons.
ReportTemplateEditor::ReportTemplateEditor(platform::ProviderContainer& container, std::optional<ReportTemplate> stored,
                                           std::vector<std::shared_ptr<RenderTemplateInfo>> renderTemplates, int& tab,
                                           ReportTemplateEditorCallbacks callbacks)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      stored_(std::move(stored)),
      draft_(stored_, renderTemplates),
      tab_(tab),
      callbacks_(std::move(callbacks)),
      styleGuideEditor_(std::make_unique<MarkdownRichEditorController>(draft_.styleGuide)) {
  pack_start(*buildHeader(), Gtk::PACK_SHRINK);
  pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
  auto* tabs = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  tabs->get_style_context()->add_class("linked");
  tabs->set_halign(Gtk::ALIGN_START);
  tabs->set_margin_start(24);
  tabs->set_margin_top(8);
  tabs->set_margin_bottom(8);
  const std::pair<const char*, const char*> entries[] = {{"Content", "report_template_editor_tab_content"},
                                                         {"Appearance", "report_template_editor_tab_appearance"}};
  for (int index = 0; index < 2; ++index) {
    tabButtons_[index] = Gtk::make_managed<Gtk::ToggleButton>(entries[index].first);
    tabButtons_[index]->set_name(entries[index].second);
    // GTK emits clicked for set_active too, so the guard keeps showTab() from calling itself
    // through the buttons. A click on the tab already shown switches its button off, and showTab()
    // then switches it on again.
    tabButtons_[index]->signal_clicked().connect([this, index] {
      if (!switchingTab_) showTab(index);
    });
    tabs->pack_start(*tabButtons_[index], Gtk::PACK_SHRINK);
  }
  pack_start(*tabs, Gtk::PACK_SHRINK);
  tabHost_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  pack_start(*tabHost_, true, true);
  // Waits for realize because the Content tab picks its layout from the width of the editor or its
  // window, which is not known while the editor is still being constructed.
  signal_realize().connect([this] { showTab(tab_); });
  // The baseline for unsaved edits. It goes through the same input() and markdown() calls as the
  // later comparison, so a difference between the stored guidance and the editor's own markdown
  // does not count as an edit.
  opened_ = draft_.input(styleGuideEditor_->markdown());
  // A save is the library's controller's: the editor shows it running, and it ends even when the editor went.
  controller_ = &platform::bindController(*this, container_, reportTemplatesControllerProvider,
                                          [this](ReportTemplatesController& work) {
                                            // Works on the `work` it is given, since controller_
                                            // is assigned only once bindController has returned.
                                            for (const ScreenNotice& notice : work.takeNotices())
                                              showNoticeToast(*this, notice);
                                            showSaving(work.saving());
                                          });
}

// Compares whole save bodies instead of keeping a changed flag, so text typed and then taken back
// leaves nothing unsaved when the body comes out the same.
bool ReportTemplateEditor::hasUnsavedEdits() const { return !(draft_.input(styleGuideEditor_->markdown()) == opened_); }

// The bindings go with the widgets they are on.
ReportTemplateEditor::~ReportTemplateEditor() = default;

// Switches tabs by taking one widget out of the host and putting the other in. content_ and
// appearance_ own the two widgets, so the hidden one keeps its fields, and coming back builds
// nothing again.
void ReportTemplateEditor::showTab(int tab) {
  tab_ = tab;
  // Held only around the set_active calls below, whose clicked signals would otherwise reenter
  // this method.
  switchingTab_ = true;
  for (int index = 0; index < 2; ++index) tabButtons_[index]->set_active(index == tab);
  switchingTab_ = false;
  if (tab == 0 && !content_) content_.reset(buildContent());
  if (tab == 1 && !appearance_) appearance_.reset(buildAppearance());
  Gtk::Widget* shown = tab == 0 ? content_.get() : appearance_.get();
  // The loop runs over the list get_children() returned, so removing a child does not disturb it.
  // The wanted tab is left alone if it is already in the host, and the parent check below then
  // skips packing it twice.
  for (Gtk::Widget* child : tabHost_->get_children()) {
    if (child != shown) tabHost_->remove(*child);
  }
  if (!shown->get_parent()) tabHost_->pack_start(*shown, true, true);
  shown->show_all();
}

Gtk::Widget* ReportTemplateEditor::buildHeader() {
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  header->set_margin_start(16);
  header->set_margin_end(24);
  header->set_margin_top(12);
  header->set_margin_bottom(12);
  back_ = Gtk::make_managed<Gtk::Button>();
  back_->set_name("report_template_editor_back");
  back_->set_tooltip_text("Back to templates");
  back_->set_relief(Gtk::RELIEF_NONE);
  back_->set_image(*templateEditorIcon("go-previous-symbolic"));
  back_->signal_clicked().connect([this] {
    if (callbacks_.onClose) callbacks_.onClose();
  });
  header->pack_start(*back_, Gtk::PACK_SHRINK);
  auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  titles->pack_start(*makeReportLabel(stored_ ? "Edit template" : "New template", theme().textTheme.titleLarge,
                                      theme().colorScheme.onSurface, {.name = "report_template_editor_heading"}),
                     Gtk::PACK_SHRINK);
  // Shows the trimmed title, and the title field's handler updates it at each change, so the
  // heading follows what is typed before a save.
  subtitle_ =
      makeReportLabel(std::string(trimText(draft_.title)), theme().textTheme.bodyMedium,
                      theme().colorScheme.onSurfaceVariant, {.lines = 1, .name = "report_template_editor_subtitle"});
  titles->pack_start(*subtitle_, Gtk::PACK_SHRINK);
  header->pack_start(*titles, true, true);
  saveButton_ = Gtk::make_managed<Gtk::Button>(stored_ ? "Save" : "Create");
  saveButton_->set_name("report_template_editor_save");
  saveButton_->set_image(*templateEditorIcon("document-save-symbolic"));
  // GTK may leave out the image of a button that also has a label. Without this, the save icon and
  // the spinner that replaces it during a save could stay hidden.
  saveButton_->set_always_show_image(true);
  saveButton_->set_valign(Gtk::ALIGN_CENTER);
  saveButton_->get_style_context()->add_class("suggested-action");
  saveButton_->signal_clicked().connect([this] { save(); });
  header->pack_start(*saveButton_, Gtk::PACK_SHRINK);
  return header;
}

// Builds the Content tab and leaves the pointers that later steps need: columns_, details_,
// guidance_ and contentScroll_ for the layout, sections_ for the cards. The scroller is made with
// plain new, not managed, because content_ takes ownership of it.
Gtk::Widget* ReportTemplateEditor::buildContent() {
  // Before the first allocation the window's width stands in for the editor's own.
  const Gtk::Widget* window = get_toplevel();
  // An unallocated GTK widget reports a width of 1, so only more than 1 counts as the editor's
  // own. With the editor at 1 in a window 1200 wide, 1200 is used and the tab starts wide; with no
  // window the width is 0 and it starts stacked.
  const int width = get_allocated_width() > 1 ? get_allocated_width() : window ? window->get_allocated_width() : 0;
  wide_ = width >= kWideWidth;
  contentScroll_ = new Gtk::ScrolledWindow();
  contentScroll_->set_name("report_template_editor_content");
  contentScroll_->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  columns_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 24);
  columns_->set_name("report_template_editor_columns");
  columns_->set_margin_start(24);
  columns_->set_margin_end(24);
  columns_->set_margin_bottom(24);
  details_ = buildDetails();
  columns_->pack_start(*details_, Gtk::PACK_SHRINK);

  auto* group = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  auto* sectionsHeading = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  sectionsHeading->pack_start(*heading("Report sections"), true, true);
  auto* add = Gtk::make_managed<Gtk::Button>("Add section");
  add->set_name("report_template_add_section");
  add->set_relief(Gtk::RELIEF_NONE);
  // Adding a section changes the draft first and then rebuilds the list from it. The button stands
  // outside sections_, so it outlasts the rebuild and needs no delay.
  add->signal_clicked().connect([this] {
    draft_.addSection();
    rebuildSections();
  });
  sectionsHeading->pack_start(*add, Gtk::PACK_SHRINK);
  group->pack_start(*sectionsHeading, Gtk::PACK_SHRINK);
  sections_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  group->pack_start(*sections_, Gtk::PACK_SHRINK);
  rebuildSections();
  group->pack_start(*heading("Writing guidance"), Gtk::PACK_SHRINK);
  // The widget edits through the controller the editor owns. The guidance can therefore be read
  // for a save or a comparison even when this tab was never opened.
  guidance_ = Gtk::make_managed<MarkdownRichEditor>(*styleGuideEditor_);
  guidance_->set_name("report_template_style_guide");
  group->pack_start(*guidance_, Gtk::PACK_SHRINK);
  columns_->pack_start(*group, true, true);
  contentScroll_->add(*columns_);
  // Comes last, as it needs the columns, details, guidance and scroller all in place.
  applyContentLayout();
  return contentScroll_;
}

// Brings the Content tab in line with wide_, and does nothing before the tab exists or when the
// layout already matches. If the width goes from 1000 to 800 and back before the deferred calls
// run, they find nothing to change.
void ReportTemplateEditor::applyContentLayout() {
  if (!columns_ || contentWide_ == wide_) return;
  contentWide_ = wide_;
  columns_->set_orientation(wide_ ? Gtk::ORIENTATION_HORIZONTAL : Gtk::ORIENTATION_VERTICAL);
  details_->set_size_request(wide_ ? kDetailsWidth : -1, -1);
  // Resized in place, as every other field stays where it is, so that a caret in it keeps its focus and place.
  guidance_->setHeight(wide_ ? 520.0 : 360.0);
  // The other layout is taller or shorter: put the view back where it was once it is laid out again.
  const double scrolled = contentScroll_->get_vadjustment()->get_value();
  platform::runAfterFrame(scope_, [this, scrolled] {
    const Glib::RefPtr<Gtk::Adjustment> adjustment = contentScroll_->get_vadjustment();
    // Limits the old position to what the new layout can scroll to: from 700, with content 1200
    // high and 600 visible, the view ends at 600.
    adjustment->set_value(std::min(scrolled, adjustment->get_upper() - adjustment->get_page_size()));
  });
}

// Runs at every allocation but acts only when the width crosses the limit. wide_ changes at once,
// so further allocations on the same side ask for no second switch, while the widgets themselves
// follow later.
void ReportTemplateEditor::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  const bool wide = allocation.get_width() >= kWideWidth;
  if (wide == wide_) return;
  wide_ = wide;
  // Not while GTK lays out: the switch changes sizes and replaces a child.
  platform::runAfterFrame(scope_, [this] { applyContentLayout(); });
}

Gtk::Widget* ReportTemplateEditor::buildDetails() {
  auto* details = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  details->pack_start(*heading("Template details"), Gtk::PACK_SHRINK);
  details->pack_start(*textField("Template title", "report_template_title", draft_.title,
                                 [this](std::string text) {
                                   // The draft takes the title first, as the subtitle below is
                                   // read back from it. An error left by an earlier save goes at
                                   // the first change, and save() decides again whether it is due.
                                   draft_.setTitle(std::move(text));
                                   if (titleError_) titleError_->hide();
                                   subtitle_->set_text(std::string(trimText(draft_.title)));
                                 }),
                      Gtk::PACK_SHRINK);
  titleError_ = fieldError("Enter a template title", "report_template_title_error");
  details->pack_start(*titleError_, Gtk::PACK_SHRINK);
  details->pack_start(*textArea("Description", "report_template_description", draft_.description, 4,
                                [this](std::string text) { draft_.description = std::move(text); }),
                      Gtk::PACK_SHRINK);
  details->pack_start(*heading("Branding & disclosures"), Gtk::PACK_SHRINK);
  details->pack_start(*muted("Pin exact library assets to reports created from this template."), Gtk::PACK_SHRINK);
  assets_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  details->pack_start(*assets_, Gtk::PACK_SHRINK);
  // Takes any argument because the two providers deliver different types. It ignores the value, as
  // showLibraryAssets() reads both providers itself.
  const auto due = [this](const auto&) { showLibraryAssets(); };
  platform::bindProvider(*assets_, container_, brandLogosProvider, due);
  platform::bindProvider(*assets_, container_, reportSnippetsProvider, due);
  details->pack_start(*buildHeaderDefaults(), Gtk::PACK_SHRINK);
  return details;
}

// Rebuilds every asset dropdown from the current state of both providers. The choices survive this
// because they are held in draft_, not in the combo boxes.
void ReportTemplateEditor::showLibraryAssets() {
  discardChildren(*assets_);
  const auto dropdown = [this](const std::string& label, const std::string& name, const std::string& help,
                               const std::vector<std::pair<std::string, std::string>>& items, std::string& selected) {
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    box->pack_start(*makeReportLabel(label, theme().textTheme.labelLarge, theme().colorScheme.onSurface),
                    Gtk::PACK_SHRINK);
    auto* combo = Gtk::make_managed<Gtk::ComboBoxText>();
    combo->set_name(name);
    // The empty id, meaning no asset, is listed as "-" and turned back into an empty string when
    // chosen, so "-" never reaches the draft.
    for (const auto& [id, text] : items) combo->append(id.empty() ? "-" : id, text);
    // A pinned asset that left the library shows no choice until one is made.
    combo->set_active_id(selected.empty() ? "-" : selected);
    // Connected after the active id is set, so a pinned id missing from the list stays in the
    // draft and goes out with the next save unless the user picks something else. The handler
    // keeps a reference to `selected` beyond this call, which therefore has to be a member of
    // draft_ and not a local.
    combo->signal_changed().connect([combo, &selected] {
      const std::string id = combo->get_active_id();
      selected = id == "-" ? "" : id;
    });
    box->pack_start(*combo, Gtk::PACK_SHRINK);
    if (!help.empty()) box->pack_start(*muted(help), Gtk::PACK_SHRINK);
    assets_->pack_start(*box, Gtk::PACK_SHRINK);
  };
  const auto progress = [this] {
    auto* bar = Gtk::make_managed<Gtk::Spinner>();
    bar->start();
    assets_->pack_start(*bar, Gtk::PACK_SHRINK);
  };
  const auto failure = [this](const std::string& text, const std::string& name) {
    assets_->pack_start(*makeReportLabel(text, theme().textTheme.bodySmall, theme().colorScheme.error, {.name = name}),
                        Gtk::PACK_SHRINK);
  };
  // Logos and snippets are handled one after the other, each with its own value, error and
  // progress outcome, so a failure of one still leaves the other usable.
  container_.read(brandLogosProvider)
      .when(
          [&](const BrandLogosState& state) {
            std::vector<std::pair<std::string, std::string>> items = {{"", "No logo"}};
            for (const BrandLogo& logo : state.logos) {
              // A logo with no name and one whose name is only spaces both come out empty here,
              // and are listed as "Untitled logo".
              const std::string shown(logo.name ? trimText(*logo.name) : std::string_view());
              items.emplace_back(logo.id, shown.empty() ? "Untitled logo" : shown);
            }
            dropdown("Brand logo", "report_template_brand_logo", "", items, draft_.brandLogoId);
          },
          [&](const platform::AsyncError& error) {
            failure("Could not load brand logos: " + error.message(), "report_template_brand_logos_error");
          },
          progress);
  container_.read(reportSnippetsProvider)
      .when(
          [&](const ReportSnippetLibrary& library) {
            const std::tuple<const char*, const char*, const char*, const char*> kinds[] = {
                {"TERMS", "Terms & Conditions", "Starts on its own page", "report_template_snippet_terms"},
                {"DISCLOSURE", "Schedule Disclosures", "Printed beside the schedule totals",
                 "report_template_snippet_disclosure"}};
            // `kind` indexes both this table and the draft's snippetIds, which holds TERMS first
            // and DISCLOSURE second. Reordering the table alone would store terms as a disclosure.
            for (std::size_t kind = 0; kind < 2; ++kind) {
              const auto& [code, label, help, name] = kinds[kind];
              std::vector<std::pair<std::string, std::string>> items = {{"", "Not included"}};
              for (const ReportSnippet& snippet : library.ofKind(code)) {
                items.emplace_back(snippet.id, snippet.displayLabel());
              }
              dropdown(label, name, help, items, draft_.snippetIds[kind]);
            }
          },
          [&](const platform::AsyncError& error) {
            failure("Could not load terms & disclosures: " + error.message(), "report_template_snippets_error");
          },
          progress);
  assets_->show_all();
}

Gtk::Widget* ReportTemplateEditor::buildHeaderDefaults() {
  auto* expander = Gtk::make_managed<Gtk::Expander>();
  expander->set_name("report_template_header_defaults");
  auto* label = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  label->pack_start(*makeReportLabel("Default report header values (optional)", theme().textTheme.titleSmall,
                                     theme().colorScheme.onSurface),
                    Gtk::PACK_SHRINK);
  label->pack_start(*muted("Most values fill in automatically from the property and assessment. Set one here only "
                           "to override or when that data is missing."),
                    Gtk::PACK_SHRINK);
  expander->set_label_widget(*label);
  auto* fields = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  fields->set_margin_top(8);
  // The position ties each draft value to its entry in reportTemplateHeaderDefaults(); both arrays
  // hold six, so they have to grow and be reordered together.
  for (std::size_t index = 0; index < draft_.metadata.size(); ++index) {
    const ReportTemplateHeaderDefault& field = reportTemplateHeaderDefaults()[index];
    Gtk::Box* box = textField(field.label, std::string("report_template_metadata_") + field.key, draft_.metadata[index],
                              [this, index](std::string text) { draft_.metadata[index] = std::move(text); });
    // Tests the first character: an empty source gets no help line. The pointer itself must not be
    // null.
    if (*field.automaticSource) {
      auto* help = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
      auto* info = templateEditorIcon("dialog-information-symbolic");
      info->set_tooltip_text(std::string("Filled automatically — ") + field.automaticSource);
      help->pack_start(*info, Gtk::PACK_SHRINK);
      auto* text = muted(field.automaticSource);
      text->set_lines(2);
      help->pack_start(*text, Gtk::PACK_SHRINK);
      box->pack_start(*help, Gtk::PACK_SHRINK);
    }
    fields->pack_start(*box, Gtk::PACK_SHRINK);
  }
  expander->add(*fields);
  return expander;
}

// Makes the cards anew from the draft, which also hides section errors until the next save checks
// them. Must not run inside a signal of a widget on a card, since that widget is discarded here;
// such handlers defer the call.
void ReportTemplateEditor::rebuildSections() {
  discardChildren(*sections_);
  // These point at labels of the discarded cards. buildSectionCard() adds one label per card in
  // order, so sectionErrors_[2] again belongs to the third section, as save() expects.
  sectionErrors_.clear();
  if (draft_.sections.empty()) {
    sections_->pack_start(*muted("No sections", "report_template_no_sections"), Gtk::PACK_SHRINK);
  }
  for (std::size_t index = 0; index < draft_.sections.size(); ++index) {
    sections_->pack_start(*buildSectionCard(index), Gtk::PACK_SHRINK);
  }
  sections_->show_all();
}

// Builds the card for one position, but the handlers capture the section's identity. `section`
// refers into the draft's vector and is used only during the build, as a later add or removal can
// move the entries.
Gtk::Widget* ReportTemplateEditor::buildSectionCard(std::size_t index) {
  const ReportTemplateSectionEntry& section = draft_.sections[index];
  const std::string suffix = std::to_string(section.identity);
  auto* card = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  card->set_name("report_template_section_" + suffix);
  card->get_style_context()->add_class("frame");
  card->set_margin_bottom(4);
  auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  // Only the handle starts a drag, so that the fields keep their own mouse gestures.
  auto* handle = Gtk::make_managed<Gtk::EventBox>();
  handle->set_name("report_template_section_handle_" + suffix);
  handle->add(*templateEditorIcon("list-drag-handle-symbolic"));
  // The same-app flag makes GTK refuse drags that come from another application.
  const std::vector<Gtk::TargetEntry> targets = {Gtk::TargetEntry(kSectionTarget, Gtk::TARGET_SAME_APP)};
  handle->drag_source_set(targets, Gdk::BUTTON1_MASK, Gdk::ACTION_MOVE);
  // The drag carries the identity as text, not the position, and the receiving card looks up where
  // that section stands when it is dropped.
  handle->signal_drag_data_get().connect(
      [this, identity = section.identity](const Glib::RefPtr<Gdk::DragContext>&, Gtk::SelectionData& data, guint,
                                          guint) { data.set(kSectionTarget, std::to_string(identity)); });
  // With all default behaviours set, GTK highlights the card, accepts the motion and finishes the
  // drag itself, so the receiving handler only has to read the data.
  card->drag_dest_set(targets, Gtk::DEST_DEFAULT_ALL, Gdk::ACTION_MOVE);
  card->signal_drag_data_received().connect(
      [this, identity = section.identity](const Glib::RefPtr<Gdk::DragContext>&, int, int,
                                          const Gtk::SelectionData& data, guint, guint) {
        // `from` is the dragged section and `to` the card it was dropped on. Dropping the first of
        // A, B, C on the last gives 0 and 2, and the order becomes B, C, A. Data that matches no
        // identity leaves `from` empty, and the drop does nothing.
        std::optional<std::size_t> from, to;
        for (std::size_t at = 0; at < draft_.sections.size(); ++at) {
          if (std::to_string(draft_.sections[at].identity) == data.get_data_as_string()) from = at;
          if (draft_.sections[at].identity == identity) to = at;
        }
        // Deferred because the reorder rebuilds the list, and with it the card whose signal is
        // still being handled.
        if (from && to) platform::runLater(scope_, [this, from = *from, to = *to] { reorderSections(from, to); });
      });
  top->pack_start(*handle, Gtk::PACK_SHRINK);
  top->pack_start(*makeReportLabel("Section " + std::to_string(index + 1), theme().textTheme.labelLarge,
                                   theme().colorScheme.onSurface, {.name = "report_template_section_label_" + suffix}),
                  true, true);
  auto* remove = Gtk::make_managed<Gtk::Button>();
  remove->set_name("report_template_section_delete_" + suffix);
  remove->set_tooltip_text("Delete section");
  remove->set_relief(Gtk::RELIEF_NONE);
  remove->set_image(*templateEditorIcon("user-trash-symbolic"));
  // The section leaves the draft at once, while its card stays until the deferred rebuild. Another
  // click in between finds no such identity and removes nothing.
  remove->signal_clicked().connect([this, identity = section.identity] {
    for (std::size_t at = 0; at < draft_.sections.size(); ++at) {
      if (draft_.sections[at].identity != identity) continue;
      draft_.removeSection(at);
      // The button goes with its card: rebuild once the click is over.
      platform::runLater(scope_, [this] { rebuildSections(); });
      return;
    }
  });
  top->pack_start(*remove, Gtk::PACK_SHRINK);
  card->pack_start(*top, Gtk::PACK_SHRINK);
  // Finds the card's section at the moment of the change, or null if it was already removed and
  // the card has yet to go. The pointer is for immediate use, because adding or removing sections
  // can make it invalid.
  const auto at = [this, identity = section.identity]() -> ReportTemplateSectionEntry* {
    for (ReportTemplateSectionEntry& entry : draft_.sections) {
      if (entry.identity == identity) return &entry;
    }
    return nullptr;
  };
  card->pack_start(*textField("Section title", "report_template_section_title_" + suffix, section.title,
                              [this, at](std::string text) {
                                if (ReportTemplateSectionEntry* entry = at()) {
                                  // Turns the pointer back into a position, 2 for the third entry,
                                  // as setSectionTitle() works by index so that it can also update
                                  // the key.
                                  draft_.setSectionTitle(static_cast<std::size_t>(entry - draft_.sections.data()),
                                                         std::move(text));
                                }
                              }),
                   Gtk::PACK_SHRINK);
  Gtk::Label* error = fieldError("Enter a section title", "report_template_section_title_error_" + suffix);
  sectionErrors_.push_back(error);
  card->pack_start(*error, Gtk::PACK_SHRINK);
  card->pack_start(
      *textArea("What this section covers", "report_template_section_description_" + suffix, section.description, 2,
                [at](std::string text) {
                  if (ReportTemplateSectionEntry* entry = at()) entry->description = std::move(text);
                }),
      Gtk::PACK_SHRINK);
  return card;
}

void ReportTemplateEditor::reorderSections(std::size_t from, std::size_t to) {
  draft_.reorderSections(from, to);
  rebuildSections();
}

// A stored template gets the HTML body, working on a copy of stored_ and so not showing edits
// still in the draft. A new one has nothing stored to show and gets a save button instead. Both
// are made with plain new because appearance_ takes ownership.
Gtk::Widget* ReportTemplateEditor::buildAppearance() {
  if (stored_) {
    auto* body =
        new ReportTemplateHtmlBody(container_, std::make_shared<const ReportTemplate>(*stored_), callbacks_.onShowChat);
    body->set_name("report_template_editor_appearance");
    return body;
  }
  auto* box = new Gtk::Box(Gtk::ORIENTATION_VERTICAL);
  box->set_name("report_template_editor_appearance");
  saveTemplateButton_ = Gtk::make_managed<Gtk::Button>("Save template");
  saveTemplateButton_->set_name("report_template_editor_save_template");
  saveTemplateButton_->set_halign(Gtk::ALIGN_CENTER);
  saveTemplateButton_->set_valign(Gtk::ALIGN_CENTER);
  // This tab can first be opened while a save is running, after showSaving() has already passed
  // over the missing button, so the state is read here too.
  saveTemplateButton_->set_sensitive(!saving());
  saveTemplateButton_->signal_clicked().connect([this] { save(); });
  box->pack_start(*saveTemplateButton_, true, true);
  return box;
}

bool ReportTemplateEditor::saving() const { return controller_->saving(); }

// Acts only when the state changes, so repeated notifications do not replace a running spinner
// with a new one. Back is disabled together with the save buttons for as long as the save runs.
void ReportTemplateEditor::showSaving(bool saving) {
  if (saving == shownSaving_) return;
  shownSaving_ = saving;
  back_->set_sensitive(!saving);
  saveButton_->set_sensitive(!saving);
  if (saving) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->start();
    saveButton_->set_image(*spinner);
  } else {
    saveButton_->set_image(*templateEditorIcon("document-save-symbolic"));
  }
  if (saveTemplateButton_) saveTemplateButton_->set_sensitive(!saving);
}

// Marks blank fields, then lets the draft judge the whole, and sends the body only when neither
// objects. Both the header button and the Appearance tab's button end here, and a call during a
// running save is ignored.
void ReportTemplateEditor::save() {
  if (saving()) return;
  bool blank = false;
  // Null until the Content tab has been built, as when the editor opened on Appearance; a blank
  // title is then still caught by problem() below.
  if (titleError_) {
    const bool titleBlank = trimText(draft_.title).empty();
    titleError_->set_visible(titleBlank);
    blank = titleBlank;
  }
  // Stops at the shorter list. The labels are missing before the Content tab is built, and
  // outnumber the sections between a deletion and its rebuild.
  for (std::size_t index = 0; index < draft_.sections.size() && index < sectionErrors_.size(); ++index) {
    const bool sectionBlank = trimText(draft_.sections[index].title).empty();
    sectionErrors_[index]->set_visible(sectionBlank);
    blank = blank || sectionBlank;
  }
  const std::optional<std::string> problem = draft_.problem();
  // An invalid render layout has no field on the Content tab to mark, so it goes on to the toast
  // below instead of switching tabs. The text has to match the one problem() returns exactly.
  if (blank || (problem && problem != "Render layout is not valid JSON")) {
    // The fields say what is missing; from the Appearance tab, show them.
    if (tab_ != 0) showTab(0);
    return;
  }
  if (problem) {
    showErrorToast(*this, *problem);
    return;
  }
  std::optional<std::string> id;
  if (stored_) id = stored_->id;
  // The body is built here, at the click, so typing during the save does not change what is sent.
  // The token goes along so that the continuation can tell whether the editor's scope has been
  // cancelled.
  platform::spawn(
      scope_, handOnSaved(this, controller_->saveTemplate(std::move(id), draft_.input(styleGuideEditor_->markdown())),
                          scope_.token()));
}

// Waits for the save and passes a stored template on. It takes `self` as a plain pointer, which
// does not keep the editor alive, and the token by value, so that the token can still be read once
// the editor is gone.
platform::Future<void> ReportTemplateEditor::handOnSaved(ReportTemplateEditor* self,
                                                         platform::Future<std::optional<ReportTemplate>> saving,
                                                         platform::CancellationToken token) {
  // The controller says how the save ended; a failure keeps the editor with what was typed.
  const std::optional<ReportTemplate> saved = co_await saving;
  // Has to come before any use of `self`, which may no longer exist when the token is cancelled.
  if (token.isCancelled() || !saved) co_return;
  if (self->callbacks_.onSaved) self->callbacks_.onSaved(*saved);
}

}  // namespace tessarel
