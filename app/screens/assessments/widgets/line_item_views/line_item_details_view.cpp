/*
 * Shows one line item as a column of sections and reports edits to the host through callbacks.
 * bind() stores the inputs and rebuild() then makes every section anew from them, so the widgets
 * hold no state that must survive. What does survive a rebuild lives in members: the inputs, the
 * pending compliance entries and the set of unfolded titles. Most sections go through
 * makeSection(), which decides on folding. User actions can end in a rebuild or in a host callback
 * that replaces the view's inputs, so handlers copy what they still need before they call out.
 */
#include "app/screens/assessments/widgets/line_item_views/line_item_details_view.h"

#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>
#include <gtkmm/separator.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "app/screens/assessments/widgets/line_item_views/edit_text_dialog.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_code_compliance_views.h"
#include "app/services/line_items/line_item_citations.h"
#include "app/services/line_items/line_items_components.h"
#include "platform/async/owned_work.h"
#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/markdown_view.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {
namespace {

namespace sections = LineItemDetailsSections;

constexpr const char* kPrefix = "line_item_details_";
constexpr int kDialogWidth = 600;
constexpr int kDialogHeight = 720;
// Kept free around the dialog on a small window.
constexpr int kDialogInset = 24;

Gtk::Label* styledLabel(const std::string& text, const TextStyle& style, Color color, const std::string& name) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_markup(styledText(text, style, color));
  label->set_name(name);
  label->set_xalign(0);
  return label;
}

// The icon's markup is written a second time because makeMaterialIcon() is given no colour.
Gtk::Label* coloredIcon(const std::string& icon, int size, Color color) {
  Gtk::Label* label = makeMaterialIcon(icon, size);
  label->set_markup(materialIconMarkup(icon, size, color));
  return label;
}

// Small type for the four texts, so a long description reads as a note beside the item.
MarkdownViewOptions compactMarkdown(const ThemeData& theme, Color codeColor) {
  // The caller picks the code colour: the theme's primary for the text sections, amber inside the
  // warning card.
  const ColorScheme& scheme = theme.colorScheme;
  return MarkdownViewOptions{
      .body = {.fontSize = 11, .color = scheme.onSurface},
      .strong = {.fontSize = 11, .fontWeight = 700},
      .emphasis = {.fontSize = 11},
      .code = {.fontSize = 10, .color = codeColor},
      .codeBlock = {.fontSize = 10},
      .bullet = {.fontSize = 11},
      .blockSpacing = 4,
  };
}

// The cost explanation is read as a worked calculation: its lines stay where the writer broke them, and it can be
// copied.
MarkdownViewOptions costMarkdown(const ThemeData& theme) {
  const ColorScheme& scheme = theme.colorScheme;
  // Heading scales are fractions of the 11 px body size: 13.0 / 11 stands for 13 px, 12.0 / 11 for
  // 12 px and 1.0 for 11 px.
  return MarkdownViewOptions{
      .selectable = true,
      .softLineBreaks = true,
      .body = {.fontSize = 11, .color = scheme.onSurface},
      .strong = {.fontWeight = 700},
      .code = {.fontSize = 10, .color = scheme.primary, .background = scheme.primary.withOpacity(0.08)},
      .codeBlock = {.fontSize = 10, .background = scheme.surfaceContainerHighest},
      .quote = {.color = scheme.onSurface.withOpacity(0.8)},
      .headingScale = {13.0 / 11, 12.0 / 11, 1.0},
      .headings = {{.color = scheme.primary}, {.color = scheme.primary}, {.fontWeight = 600}},
      .lineHeight = 1.4,
      .blockSpacing = 6,
      .indent = 16,
      .quoteBar = scheme.primary,
  };
}

// A release on the box runs `tap`; presses on buttons inside it stay theirs.
class TapBox : public Gtk::EventBox {
 public:
  explicit TapBox(std::function<void()> tap) : tap_(std::move(tap)) {}

 protected:
  bool on_button_release_event(GdkEventButton* event) override {
    // Returning false for other mouse buttons lets the event travel on to the parent widgets; true
    // below ends it here.
    if (event->button != 1) return false;
    // Copied first: the tap may rebuild the view and free this box.
    auto tap = tap_;
    tap();
    return true;
  }

 private:
  std::function<void()> tap_;
};

// Sections pass an empty name, since makeSection() names the action button after its own key.
Gtk::Button* iconButton(const std::string& icon, const std::string& name, const std::string& tooltip) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_name(name);
  button->set_relief(Gtk::RELIEF_NONE);
  nameIconControl(*button, tooltip);
  button->add(*makeMaterialIcon(icon, 16));
  return button;
}

}  // namespace

// Builds the frame that stays for the view's lifetime; rebuild() replaces just the children of
// content_. The bounded form puts the content in a scroller. The other form lets it take its
// natural height and adds a separator and a footer with the "Close" button, so close_ stays null
// in the bounded form and must be checked before use.
LineItemDetailsView::LineItemDetailsView(platform::ProviderContainer& container, Form form)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      form_(form),
      environment_(*this, [this] { rebuild(); }) {
  set_name("line_item_details_view");
  surface_.set_orientation(Gtk::ORIENTATION_VERTICAL);
  pack_start(surface_, true, true);
  content_.set_name(std::string(kPrefix) + "content");
  content_.set_margin_start(16);
  content_.set_margin_end(16);
  content_.set_margin_top(16);
  content_.set_margin_bottom(16);
  if (form_ == Form::bounded) {
    scroller_.set_name(std::string(kPrefix) + "scroller");
    // No sideways scrolling: the content is laid out to the scroller's width, and only its height
    // may overflow.
    scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroller_.add(content_);
    surface_.pack_start(scroller_, true, true);
  } else {
    surface_.pack_start(content_, false, false);
    surface_.pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
    auto* footer = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
    footer->set_name(std::string(kPrefix) + "footer");
    footer->set_margin_start(16);
    footer->set_margin_end(16);
    footer->set_margin_top(12);
    footer->set_margin_bottom(12);
    close_ = Gtk::make_managed<Gtk::Button>("Close");
    close_->set_name(std::string(kPrefix) + "close");
    close_->signal_clicked().connect([this] {
      // The host usually drops the view from inside the call: hold the action, not the view.
      const std::function<void()> onClose = inputs_.onClose;
      if (onClose) onClose();
    });
    footer->pack_start(*close_, true, true);
    surface_.pack_start(*footer, false, false);
  }
}

LineItemDetailsView::~LineItemDetailsView() = default;

// The pending entries are told of the change before the rebuild, because the compliance section
// reads them while it is being made. unfolded_ is left alone, so a section opened for one item is
// still open for the next.
void LineItemDetailsView::bind(LineItemDetailsViewInputs inputs) {
  inputs_ = std::move(inputs);
  pending_.itemChanged();
  rebuild();
}

// Throws the old sections away and makes new ones from inputs_ and the current theme. Pointers to
// widgets inside content_ are therefore invalid after this call.
void LineItemDetailsView::rebuild() {
  discardChildren(content_);
  const ThemeData& theme = environment_.theme();
  surface_.setDecoration(BoxDecoration{.color = theme.colorScheme.surface});
  // Without a host action the button stays in place but cannot be pressed.
  if (close_) close_->set_sensitive(static_cast<bool>(inputs_.onClose));
  // With no item the content stays empty. The early return also protects the make functions below,
  // which dereference lineItem without checking it.
  if (!inputs_.lineItem) {
    show_all();
    return;
  }
  content_.pack_start(*makeHeader(theme), false, false);
  content_.pack_start(*makeComplianceSection(theme), false, false);
  content_.pack_start(*makeSourcesSection(theme), false, false);
  // The description comes first, then the warning if there is one, then the explanation,
  // inclusions and exclusions, and the cost last.
  const std::vector<sections::TextSection>& texts = sections::textSections();
  content_.pack_start(*makeTextSection(texts[0], theme), false, false);
  if (sections::showsWarning(*inputs_.lineItem)) content_.pack_start(*makeWarning(theme), false, false);
  for (std::size_t i = 1; i < texts.size(); ++i) content_.pack_start(*makeTextSection(texts[i], theme), false, false);
  content_.pack_start(*makeCostSection(theme), false, false);
  show_all();
}

Gtk::Widget* LineItemDetailsView::makeHeader(const ThemeData& theme) {
  const LineItem& item = *inputs_.lineItem;
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  // A copy of the theme's style, so the heavier weight applies to this title alone.
  TextStyle titleStyle = theme.textTheme.titleMedium;
  titleStyle.fontWeight = 600;
  auto* title = styledLabel(sections::title(item), titleStyle, theme.colorScheme.onSurface, "line_item_details_title");
  title->set_line_wrap(true);
  title->set_lines(4);
  title->set_ellipsize(Pango::ELLIPSIZE_END);
  header->pack_start(*title, false, false);
  auto* id = styledLabel(sections::idText(item), theme.textTheme.bodySmall,
                         theme.colorScheme.onSurface.withOpacity(0.6), "line_item_details_id");
  id->set_ellipsize(Pango::ELLIPSIZE_END);
  header->pack_start(*id, false, false);
  // The row exists only when there is a summary; otherwise the header ends with the id.
  if (const std::optional<std::string> approval = LineItemsComponents::approvalSummary(item)) {
    const Color emerald = semanticColors(theme).emerald;
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    row->set_name("line_item_details_approval");
    row->pack_start(*coloredIcon("check_circle", 16, emerald), false, false);
    auto* text = styledLabel(*approval, theme.textTheme.bodySmall, emerald, "line_item_details_approval_text");
    text->set_ellipsize(Pango::ELLIPSIZE_END);
    row->pack_start(*text, true, true);
    header->pack_start(*row, false, false);
  }
  return header;
}

// Wraps a body in the shared section frame: a header row with the title and optional action, and
// the body below when open. The body must be a new managed widget without a parent, and callers
// must not touch it afterwards, because a folded section deletes it. The action is packed either
// way, so it stays reachable while the section is folded.
Gtk::Widget* LineItemDetailsView::makeSection(const std::string& key, const std::string& title, bool hasContent,
                                              Gtk::Widget& body, Gtk::Widget* action, std::function<void()> onBodyTap,
                                              const ThemeData& theme) {
  const std::string name = kPrefix + key;
  auto* frame = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = theme.colorScheme.surfaceContainerLow, .radius = BorderRadius::circular(12)});
  frame->set_orientation(Gtk::ORIENTATION_VERTICAL);
  frame->set_name(name);
  // For example, an empty "Inclusions" section starts folded with "chevron_right". A tap on its
  // header toggles the title and rebuilds, and this then yields true, giving "expand_more" and the
  // placeholder body.
  const bool open = unfolded_.isOpen(title, hasContent);

  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  row->set_margin_start(12);
  row->set_margin_end(6);
  row->set_margin_top(6);
  row->set_margin_bottom(6);
  row->set_size_request(-1, 32);
  if (!hasContent) {
    auto* chevron = coloredIcon(open ? "expand_more" : "chevron_right", 18, theme.colorScheme.onSurfaceVariant);
    chevron->set_name(name + "_chevron");
    row->pack_start(*chevron, false, false);
  }
  TextStyle titleStyle = theme.textTheme.titleSmall;
  titleStyle.fontWeight = 600;
  auto* heading = styledLabel(title, titleStyle, theme.colorScheme.onSurface, name + "_title");
  heading->set_ellipsize(Pango::ELLIPSIZE_END);
  row->pack_start(*heading, true, true);
  if (action) {
    action->set_name(name + "_action");
    row->pack_end(*action, false, false);
  }
  // A section with content stays open, so only the others answer a tap on their header.
  Gtk::Widget* header = row;
  if (!hasContent) {
    // The title is captured by value because the header outlives this call. TapBox runs a copy of
    // the handler, so the string stays valid even while toggle() frees the header that was tapped.
    auto* tap = Gtk::make_managed<TapBox>([this, title] { toggle(title); });
    tap->add(*row);
    header = tap;
  }
  header->set_name(name + "_header");
  frame->pack_start(*header, false, false);

  if (open) {
    Gtk::Widget* shownBody = &body;
    if (onBodyTap) {
      auto* tap = Gtk::make_managed<TapBox>(std::move(onBodyTap));
      tap->add(body);
      shownBody = tap;
    }
    // The margins go on the outermost widget, so when the body is wrapped in a tap box the 12 px
    // around it do not react to taps.
    shownBody->set_margin_start(12);
    shownBody->set_margin_end(12);
    shownBody->set_margin_bottom(12);
    frame->pack_start(*shownBody, false, false);
  } else {
    // Never packed: the folded section frees it.
    delete &body;
  }
  return frame;
}

// Makes one of the four text sections from its table entry. The update key also serves as the
// section key, so "inclusions" gives the widget names "line_item_details_inclusions", with
// "_body", "_placeholder" and so on appended.
Gtk::Widget* LineItemDetailsView::makeTextSection(const sections::TextSection& section, const ThemeData& theme) {
  const std::string key = section.updateKey;
  // The member pointer in the table entry selects the item's field, so one function serves all
  // four sections.
  const std::optional<std::string>& text = (*inputs_.lineItem).*section.field;
  const bool hasContent = sections::hasContent(text);
  auto* body = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = theme.colorScheme.surfaceContainerLowest, .radius = BorderRadius::circular(8)});
  body->set_name(kPrefix + key + "_body");
  Gtk::Widget* face = nullptr;
  if (hasContent) {
    auto* markdown = Gtk::make_managed<MarkdownView>(compactMarkdown(theme, theme.colorScheme.primary));
    markdown->setMarkdown(*text);
    face = markdown;
  } else {
    face = styledLabel(section.placeholder, theme.textTheme.bodySmall, theme.colorScheme.onSurface.withOpacity(0.6),
                       kPrefix + key + "_placeholder");
  }
  face->set_margin_start(10);
  face->set_margin_end(10);
  face->set_margin_top(8);
  face->set_margin_bottom(8);
  body->pack_start(*face, true, true);
  Gtk::Widget* action = nullptr;
  std::function<void()> onTap;
  // When editing is allowed, the edit button and a tap on the body open the same editor; an empty
  // section can thus be filled from its placeholder once unfolded. When read-only, neither handler
  // exists. Capturing the section by reference is sound because it refers to the static table in
  // textSections().
  if (!inputs_.readOnly) {
    auto* edit = iconButton("edit", "", section.dialogTitle);
    edit->signal_clicked().connect([this, &section] { editText(section); });
    action = edit;
    onTap = [this, &section] { editText(section); };
  }
  return makeSection(key, section.title, hasContent, *body, action, std::move(onTap), theme);
}

Gtk::Widget* LineItemDetailsView::makeComplianceSection(const ThemeData& theme) {
  // The list comes from pending_ rather than straight from the item, so an entry just added shows
  // before the host binds an updated item.
  const std::vector<CodeCompliance> entries = pending_.shown(*inputs_.lineItem);
  auto* body = Gtk::make_managed<LineItemComplianceBody>();
  body->set_name(std::string(kPrefix) + "compliance_body");
  body->bind(entries, inputs_.readOnly,
             {.onDetails = [this] { viewCodeCompliance(); },
              .onAdd =
                  [this] {
                    showLineItemComplianceAddDialog(
                        *this, [this](CodeCompliance entry) { addCodeCompliance(std::move(entry)); });
                  }},
             theme);
  // The details button is there in every state, including read-only and with no entries.
  auto* details = iconButton("info_outline", "", LineItemCodeComplianceRules::kDetailsTitle);
  details->signal_clicked().connect([this] { viewCodeCompliance(); });
  return makeSection("compliance", LineItemCodeComplianceRules::kSectionTitle, !entries.empty(), *body, details, {},
                     theme);
}

// Sources cannot be edited here, so the section gets no action and no body tap; a tap on a chip
// goes to the host's onCitationTap.
Gtk::Widget* LineItemDetailsView::makeSourcesSection(const ThemeData& theme) {
  const std::vector<LineItemCitation> citations = lineItemCitationsForDisplay(*inputs_.lineItem);
  Gtk::Widget* body = nullptr;
  if (citations.empty()) {
    body = styledLabel(sections::kSourcesPlaceholder, theme.textTheme.bodySmall,
                       theme.colorScheme.onSurface.withOpacity(0.6), "line_item_details_sources_placeholder");
  } else {
    auto* chips = Gtk::make_managed<LineItemSourceChips>();
    chips->bind(citations, inputs_.onCitationTap, std::nullopt, {}, theme);
    chips->set_name("line_item_details_sources_body");
    body = chips;
  }
  return makeSection("sources", sections::kSourcesTitle, !citations.empty(), *body, nullptr, {}, theme);
}

// Call this only when showsWarning() holds, because warningMessage is dereferenced unchecked. The
// card is built by hand instead of through makeSection(), so it has an amber border and cannot be
// folded.
Gtk::Widget* LineItemDetailsView::makeWarning(const ThemeData& theme) {
  const Color amber = semanticColors(theme).amber;
  auto* card = Gtk::make_managed<DecoratedBox>(BoxDecoration{
      .color = amber.withOpacity(0.08), .border = BoxBorder{.color = amber}, .radius = BorderRadius::circular(12)});
  card->set_orientation(Gtk::ORIENTATION_VERTICAL);
  card->set_spacing(8);
  card->set_name("line_item_details_warning");
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  row->set_name("line_item_details_warning_header");
  row->set_margin_start(12);
  row->set_margin_top(10);
  row->pack_start(*coloredIcon("warning_amber", 18, amber), false, false);
  TextStyle titleStyle = theme.textTheme.titleSmall;
  titleStyle.fontWeight = 600;
  row->pack_start(*styledLabel(sections::kWarningTitle, titleStyle, amber, "line_item_details_warning_title"), false,
                  false);
  card->pack_start(*row, false, false);
  auto* body = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = theme.colorScheme.surface, .radius = BorderRadius::circular(8)});
  body->set_name("line_item_details_warning_body");
  body->set_margin_start(12);
  body->set_margin_end(12);
  body->set_margin_bottom(12);
  auto* markdown = Gtk::make_managed<MarkdownView>(compactMarkdown(theme, amber));
  markdown->setMarkdown(*inputs_.lineItem->warningMessage);
  markdown->set_margin_start(10);
  markdown->set_margin_end(10);
  markdown->set_margin_top(8);
  markdown->set_margin_bottom(8);
  body->pack_start(*markdown, true, true);
  card->pack_start(*body, false, false);
  return card;
}

// Display only, whatever readOnly says: the section passes neither an action nor a body tap. The
// explanation uses the cost style, which keeps line breaks and allows selection.
Gtk::Widget* LineItemDetailsView::makeCostSection(const ThemeData& theme) {
  const std::optional<std::string>& text = inputs_.lineItem->costExplanation;
  const bool hasContent = sections::hasContent(text);
  Gtk::Widget* body = nullptr;
  if (hasContent) {
    auto* markdown = Gtk::make_managed<MarkdownView>(costMarkdown(theme));
    markdown->setMarkdown(*text);
    markdown->set_name("line_item_details_cost_body");
    body = markdown;
  } else {
    body = styledLabel(sections::kCostPlaceholder, theme.textTheme.bodySmall,
                       theme.colorScheme.onSurface.withOpacity(0.6), "line_item_details_cost_placeholder");
  }
  return makeSection("cost", sections::kCostTitle, hasContent, *body, nullptr, {}, theme);
}

// The title is recorded first, since the rebuild asks unfolded_ which sections are open.
void LineItemDetailsView::toggle(const std::string& sectionTitle) {
  unfolded_.toggle(sectionTitle);
  rebuild();
}

// Does nothing when read-only or without an item. A missing field opens the editor with an empty
// text. The work is spawned in scope_ and gets that scope's token, which ties it to this view.
void LineItemDetailsView::editText(const sections::TextSection& section) {
  if (inputs_.readOnly || !inputs_.lineItem) return;
  std::string initial = ((*inputs_.lineItem).*section.field).value_or("");
  platform::spawn(scope_, runEditText(this, section, std::move(initial), scope_.token()));
}

// A static coroutine that takes the section, the text and the token by value, so its frame owns
// them across the wait. The view is reached only through self, which makes each use of it visible.
platform::Future<void> LineItemDetailsView::runEditText(LineItemDetailsView* self, sections::TextSection section,
                                                        std::string initialText, platform::CancellationToken token) {
  platform::Future<std::optional<std::string>> editing =
      showEditTextDialog(*self, self->container_, section.dialogTitle, initialText);
  const std::optional<std::string> saved = co_await editing;
  // The token is checked before self is used again, because the view may have gone while the
  // dialog was open. A dialog closed without saving gives no value and reports nothing. Saving an
  // empty text does give a value, so clearing a field is still reported.
  if (token.isCancelled() || !saved) co_return;
  // The callback is copied out because the host may bind new inputs from inside it, which would
  // replace the function while it runs. The view does not change its own text here; the new text
  // shows when the host binds an updated item.
  const std::function<void(const Json&)> onUpdate = self->inputs_.onUpdate;
  if (onUpdate) onUpdate(sections::textUpdate(section, *saved));
}

// Records the entry as pending, shows it and reports the update. The order matters: the update is
// made and the view rebuilt before the host is called, since the host may bind a new item or drop
// the view from inside the callback. Nothing after that call touches the view.
void LineItemDetailsView::addCodeCompliance(CodeCompliance entry) {
  if (!inputs_.lineItem) return;
  const Json update = pending_.add(*inputs_.lineItem, std::move(entry));
  rebuild();
  const std::function<void(const Json&)> onUpdate = inputs_.onUpdate;
  if (onUpdate) onUpdate(update);
}

// A host handler takes precedence over the built-in dialog. It is copied before the call so that
// replacing inputs_ from inside it cannot destroy the running function.
void LineItemDetailsView::viewCodeCompliance() {
  if (!inputs_.lineItem) return;
  if (inputs_.onViewCodeCompliance) {
    const std::function<void()> open = inputs_.onViewCodeCompliance;
    open();
    return;
  }
  // The dialog receives its own list, including pending entries, and does not follow later
  // changes.
  showLineItemComplianceDetailsDialog(*this, pending_.shown(*inputs_.lineItem));
}

// Opens the bounded, read-only form of the view in an overlay dialog. No onUpdate is passed, and
// readOnly removes the edit controls. The returned future is dropped, so nothing waits for the
// dialog to close.
void showLineItemDetailsDialog(Gtk::Widget& context, platform::ProviderContainer& container,
                               std::shared_ptr<const LineItem> item, LineItemCitationTap onCitationTap) {
  // Without a toplevel the dialog's own size stands in for the window's, which after the insets
  // below gives 552 × 672.
  const Gtk::Widget* window = context.get_toplevel();
  const int width = window ? window->get_allocated_width() : kDialogWidth;
  const int height = window ? window->get_allocated_height() : kDialogHeight;
  // The builder borrows this function's locals by reference and moves the item and the citation
  // handler out of them. It can therefore serve a single run, and only before this function
  // returns.
  platform::Future<std::optional<bool>> shown = showOverlayDialog<bool>(context, [&](OverlayDialogComplete<bool>) {
    auto page = std::make_unique<DecoratedBox>(BoxDecoration{
        .color = ThemeStyleProvider::currentTheme().colorScheme.surface, .radius = BorderRadius::circular(16)});
    page->set_name("line_item_details_dialog");
    // Leaves 24 px on each side of a small window: 500 px wide gives min(600, 452) = 452, while
    // 1000 px wide gives the full 600.
    page->set_size_request(std::min(kDialogWidth, width - 2 * kDialogInset),
                           std::min(kDialogHeight, height - 2 * kDialogInset));
    auto* view = Gtk::make_managed<LineItemDetailsView>(container, LineItemDetailsView::Form::bounded);
    view->bind({.lineItem = std::move(item), .onCitationTap = std::move(onCitationTap), .readOnly = true});
    page->pack_start(*view, true, true);
    page->show_all();
    return std::unique_ptr<Gtk::Widget>(std::move(page));
  });
  (void)shown;
}

}  // namespace tessarel
