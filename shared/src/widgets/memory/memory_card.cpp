/*
 * Builds one memory's card from top to bottom: title, optional description, plain-text excerpt and
 * a footer whose right end depends on the options. The column is wrapped in a tappable card, and
 * crossing events on that card show and hide the markdown preview. The texts are fixed at
 * construction, so a changed memory needs a new card. Card and preview are owned here rather than
 * managed by GTK, which is why the destructor takes them down in order.
 */
#include "shared/src/widgets/memory/memory_card.h"

#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <string>
#include <utility>

#include "shared/src/models/model_text.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/centred_state_views.h"
#include "shared/src/widgets/clamped_label.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/memory/markdown_hover_preview.h"
#include "shared/src/widgets/memory/memory_tab_view_rules.h"
#include "shared/src/widgets/pango_markup.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {
namespace {

// Turns a theme text style into a clamped label's span; without a line height the span sets none.
Gtk::Label* memoryCardLabel(const std::string& text, const TextStyle& style, Color color, const std::string& name,
                            int lines, std::optional<double> lineHeight = std::nullopt) {
  return makeClampedLabel(
      text, SpanStyle{.color = color, .points = style.fontSize, .weight = style.fontWeight, .lineHeight = lineHeight},
      name, lines);
}

}  // namespace

MemoryCard::MemoryCard(const Memory& memory, const ThemeData& theme, MemoryCardOptions options)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), content_(Gtk::ORIENTATION_VERTICAL, 6) {
  // Every part's name starts with this one, so a memory with uid "a1" has its title at
  // "memory-card-a1_name".
  const std::string name = "memory-card-" + memory.uid;
  set_name(name);
  const ColorScheme& scheme = theme.colorScheme;
  TextStyle title = theme.textTheme.titleSmall;
  title.fontWeight = 700;
  // Pango limits the lines of each paragraph, not of the text: the texts are shown as one paragraph each.
  content_.pack_start(*memoryCardLabel(wireValueWords(memory.name), title, scheme.onSurface, name + "_name", 1), false,
                      false);
  if (!memory.description.empty()) {
    content_.pack_start(*memoryCardLabel(collapseWhiteSpace(memory.description), theme.textTheme.bodySmall,
                                         scheme.onSurfaceVariant, name + "_description", 2),
                        false, false);
  }
  // The markdown is stripped before white space is collapsed, because its block marks depend on
  // line breaks that collapsing would remove.
  content_.pack_start(*memoryCardLabel(collapseWhiteSpace(markdownToPlainText(memory.content)),
                                       theme.textTheme.bodySmall, scheme.onSurfaceVariant, name + "_content", 4, 1.35),
                      false, false);
  auto* footer = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  footer->pack_start(*memoryCardLabel(memoryUpdatedText(memory.updatedAt), theme.textTheme.labelSmall, scheme.outline,
                                      name + "_updated", 1),
                     true, true);
  // Busy wins over delete: a card with both shows only the spinner, so a second deletion can't be
  // started from it.
  if (options.busy) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_name(name + "_spinner");
    spinner->set_size_request(16, 16);
    spinner->start();
    footer->pack_end(*spinner, false, false);
  } else if (options.onDelete) {
    Gtk::Button* remove = makeIconButton(*makeSymbolicIcon("user-trash-symbolic", 16, scheme.error), "Delete memory");
    remove->set_name(name + "_delete");
    remove->set_size_request(28, 28);
    remove->set_valign(Gtk::ALIGN_CENTER);
    remove->signal_clicked().connect([onDelete = std::move(options.onDelete)] { onDelete(); });
    footer->pack_end(*remove, false, false);
  }
  // Packed from the end, the footer stays at the bottom when the card is stretched beyond its
  // content.
  content_.pack_end(*footer, false, false);

  AppCardOptions cardOptions{.padding = EdgeInsets::all(16)};
  // The handler stays empty while busy, so a tap opens nothing.
  if (!options.busy) cardOptions.onTap = std::move(options.onOpen);
  card_ = std::make_unique<AppCard>(content_, theme, std::move(cardOptions));
  card_->set_vexpand(true);
  pack_start(*card_, true, true);
  preview_ = std::make_unique<MarkdownHoverPreview>(*card_, memory.content);
  card_->add_events(Gdk::ENTER_NOTIFY_MASK | Gdk::LEAVE_NOTIFY_MASK);
  // Coming back from a child of the card enters again; show() returns at once when the panel is
  // already up. Returning false lets other handlers see the event.
  card_->signal_enter_notify_event().connect([this](GdkEventCrossing*) {
    preview_->show();
    return false;
  });
  card_->signal_leave_notify_event().connect([this](GdkEventCrossing* event) {
    // Moving onto the delete button inside the card is no leave.
    if (event->detail != GDK_NOTIFY_INFERIOR) preview_->hide();
    return false;
  });
}

MemoryCard::~MemoryCard() {
  // The preview goes before the card it is placed from.
  preview_.reset();
  // The card leaves this box while both still exist. The members then go in reverse order, so the
  // card is destroyed before the content column it was built around.
  if (card_) remove(*card_);
}

}  // namespace tessarel
