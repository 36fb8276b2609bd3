/*
 * Builds the page of one claim and builds it anew when the theme, the narrow or wide mode or the
 * conversation changes. Handlers only update the shared state (loading_, conversation_) and ask
 * rebuildLater_, whose rebuild() empties body_ and fills it again through the build methods. Those
 * hand back widgets for their caller to pack and, apart from the not-found note, rely on event_
 * being set. Photos take two steps: buildPhotos() makes an empty grid, and layOutPhotos() fills it
 * once GTK has given it a width. Raw widget pointers kept between builds are valid only until the
 * next rebuild().
 */
#include "app/screens/claims/event_detail_screen.h"

#include <gtkmm/button.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "app/core/route_paths.h"
#include "app/screens/claims/claim_assessment_button.h"
#include "app/screens/claims/paginated_claims_list.h"
#include "app/services/providers/claim_conversation.h"
#include "app/services/providers/claim_view_rules.h"
#include "platform/router/navigator.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/claim_photo.h"
#include "shared/src/models/event.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/bundle_asset.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/chat/chat_message_bubble.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/files/cached_s3_image.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {
namespace {

// A cell's least width in the wide overview, with the gap between cells. Three cells need 3 * 260
// + 2 * 32 = 844 pixels and four need 1136, so a card 1100 wide inside shows three on a line,
// provided no cell asks for more.
constexpr int kOverviewCellWidth = 260;
constexpr int kOverviewCellGap = 32;

// The header's arrow and the not-found button share this. It names the claims location outright,
// so both lead there whatever page came before.
void backToClaims(Gtk::Widget& view) { platform::Navigator::of(view).go(kClaimsLocation); }

// A number in a small solid pill.
Gtk::Widget* countBadge(std::size_t count, const std::string& name) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* pill = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = theme.colorScheme.primary, .radius = BorderRadius::circular(10)});
  pill->set_name(name);
  auto* label =
      makeStyledLabel(std::to_string(count), theme.textTheme.labelSmall, theme.colorScheme.onPrimary, name + "_text");
  // The margins serve as the pill's padding, because the coloured box takes its size from the
  // label and these margins.
  label->set_margin_start(8);
  label->set_margin_end(8);
  label->set_margin_top(2);
  label->set_margin_bottom(2);
  pill->pack_start(*label, false, false);
  // Without this the pill would be stretched to the full height of the title row it is packed
  // into.
  pill->set_valign(Gtk::ALIGN_CENTER);
  return pill;
}

// An icon above a short muted text, across the full width.
Gtk::Widget* emptyNote(const std::string& icon, const std::string& text, const std::string& name) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  column->set_name(name);
  column->set_margin_top(16);
  column->set_margin_bottom(16);
  column->pack_start(*makeColoredIcon(icon, 32, theme.colorScheme.onSurfaceVariant), false, false);
  auto* label = makeStyledLabel(text, theme.textTheme.bodyMedium, theme.colorScheme.onSurfaceVariant, name + "_text");
  label->set_halign(Gtk::ALIGN_CENTER);
  column->pack_start(*label, false, false);
  return column;
}

// An icon and a title in the primary colour.
Gtk::Box* sectionTitle(const std::string& icon, const std::string& title, const std::string& name) {
  // The result is a Gtk::Box rather than a plain widget because buildPhotos() packs the count pill
  // in after the title.
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->pack_start(*makeColoredIcon(icon, 20, theme.colorScheme.primary), false, false);
  row->pack_start(*makeSingleLineLabel(title, theme.textTheme.titleMedium, theme.colorScheme.primary, name), false,
                  false);
  return row;
}

Gtk::Widget* card(Gtk::Widget& content, const std::string& name) {
  auto* made = Gtk::make_managed<AppCard>(content, ThemeStyleProvider::currentTheme(),
                                          AppCardOptions{.padding = EdgeInsets::all(16)});
  made->set_name(name);
  return made;
}

// The name is the root for three widgets: "claim_summary" names the card, "claim_summary_title"
// its heading and "claim_summary_text" its body.
Gtk::Widget* textCard(const std::string& icon, const std::string& title, const std::string& text,
                      const std::string& name) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  column->pack_start(*sectionTitle(icon, title, name + "_title"), false, false);
  // The body is later set through set_markup(), which parses its string, so the text is escaped
  // there. A claim text such as "wind & hail" would otherwise be invalid markup and would not be
  // shown.
  auto* body = makeStyledLabel(text, theme.textTheme.bodyMedium, theme.colorScheme.onSurface, name + "_text");
  body->set_line_wrap(true);
  body->set_xalign(0);
  body->set_justify(Gtk::JUSTIFY_LEFT);
  body->set_selectable(true);
  // A line height of 1.6.
  body->set_markup("<span line_height=\"1.6\">" + Glib::Markup::escape_text(text) + "</span>");
  column->pack_start(*body, false, false);
  return card(*column, name);
}

// A label in a fixed column before its value.
Gtk::Widget* keyValue(const ClaimField& pair, int labelWidth) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* label = makeSingleLineLabel(pair.first, theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant);
  // This is a least width, not a fixed one: the values of neighbouring rows line up as long as the
  // labels fit into it. The value takes the remaining width and wraps there.
  label->set_size_request(labelWidth, -1);
  row->pack_start(*label, false, false);
  auto* value = makeStyledLabel(pair.second, theme.textTheme.bodyMedium, theme.colorScheme.onSurface,
                                "claim_value_" + pair.first);
  value->set_line_wrap(true);
  value->set_xalign(0);
  row->pack_start(*value, true, true);
  return row;
}

}  // namespace

EventDetailScreen::EventDetailScreen(platform::ProviderContainer& container, std::shared_ptr<Event> event)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), event_(std::move(event)) {
  set_name("event_detail_screen");
  body_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  pack_start(*body_, true, true);
  // The first call finds themeFollowed_ false and only sets it, because the constructor builds the
  // page itself; each later call asks for a rebuild. The handler uses rebuildLater_ and body_, so
  // body_ is made first.
  followScreenTheme(*body_, [this](const ThemeData&) {
    if (std::exchange(themeFollowed_, true)) rebuildLater_.request();
  });
  // Only a change between narrow and wide matters here: resizing within one mode asks for nothing,
  // and rebuild() stores the new mode in mobile_, which ends the requests. It is a request and not
  // a direct rebuild() because GTK is just then allocating the children that would be discarded.
  // The not-found note is the same in both modes, so it is left alone.
  signal_size_allocate().connect([this](Gtk::Allocation&) {
    if (event_ && isMobile(*this) != mobile_) rebuildLater_.request();
  });
  // Without an event nothing is bound: loading_ keeps its false and no conversation is asked for.
  // In the handler a null value means still loading; conversation_ then keeps its last messages,
  // but buildMessages() tests loading_ first and shows the spinner instead.
  if (event_) {
    // A page of the claim built again finds its conversation read, or being read, once.
    platform::bindProvider(*this, container_, claimConversationProvider(event_->id.value_or("")),
                           [this](const platform::AsyncValue<std::vector<ChatMessage>>& read) {
                             loading_ = read.value() == nullptr;
                             if (!loading_) conversation_ = *read.value();
                             // The first answer comes now, before the page is first built.
                             if (std::exchange(conversationBound_, true)) rebuildLater_.request();
                           });
  }
  // Comes after the binding so that the first build already sees loading_ and conversation_ as the
  // provider reported them. If the mode read here differs once the screen has its size, the size
  // handler above asks for another build.
  rebuild();
}

// Members are destroyed in reverse order of declaration, so photosLater_ and rebuildLater_ go
// before the scope_ they were given, and all of them before the Gtk::Box base. Keep that order
// when adding members.
EventDetailScreen::~EventDetailScreen() = default;

void EventDetailScreen::rebuild() {
  // Set before anything is built, since buildContent() and later layOutPhotos() read mobile_
  // instead of measuring again.
  mobile_ = isMobile(*this);
  discardChildren(*body_);
  // These describe the widgets just discarded. With photoGrid_ null, a layout request still
  // waiting returns at once instead of using a stale pointer. The width has to go back to 0 too:
  // if the old grid was 800 wide and the new one also gets 800, layOutPhotos() would take it as
  // done and leave the new grid empty.
  photoGrid_ = nullptr;
  photoImages_.clear();
  photoColumns_ = 0;
  photoWidth_ = 0;
  if (!event_) {
    // The note comes back as a box, so the button can be packed under its text. This branch
    // returns before any build method runs, as those dereference event_.
    auto* column = makeClaimsNote("event_detail_not_found", "error", "Event not found", "", true);
    auto* back = Gtk::make_managed<Gtk::Button>();
    back->set_name("event_detail_back_to_claims");
    auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    face->pack_start(*makeMaterialIcon("arrow_back", 18), false, false);
    face->pack_start(*Gtk::make_managed<Gtk::Label>("Back to Claims"), false, false);
    back->add(*face);
    back->set_halign(Gtk::ALIGN_CENTER);
    back->signal_clicked().connect([this] { backToClaims(*this); });
    column->pack_start(*back, false, false);
    body_->pack_start(*column, true, true);
    body_->show_all();
    return;
  }
  body_->pack_start(*buildHeader(), false, false);
  if (mobile_) {
    body_->pack_start(*buildContent(true), true, true);
  } else {
    auto* row = Gtk::make_managed<Gtk::Grid>();
    row->set_name("event_detail_columns");
    // Five equal columns give the 3 : 2 split: the content spans columns 0 to 2 and the panel 3
    // and 4. A row 1000 wide gives them 600 and 400.
    row->set_column_homogeneous(true);
    auto* content = buildContent(false);
    content->set_hexpand(true);
    content->set_vexpand(true);
    row->attach(*content, 0, 0, 3, 1);
    auto* panel = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
    panel->pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_VERTICAL), false, false);
    panel->pack_start(*buildMessages(true), true, true);
    panel->set_hexpand(true);
    panel->set_vexpand(true);
    row->attach(*panel, 3, 0, 2, 1);
    body_->pack_start(*row, true, true);
  }
  // GTK 3 widgets start hidden, so each build ends by showing the whole new tree.
  body_->show_all();
}

Gtk::Widget* EventDetailScreen::buildHeader() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* band = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = theme.colorScheme.primaryContainer});
  band->set_name("event_detail_header");
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_margin_start(8);
  row->set_margin_end(16);
  row->set_margin_top(8);
  row->set_margin_bottom(8);
  auto* back = makeIconButton("event_detail_back", "arrow_back", "Back");
  back->signal_clicked().connect([this] { backToClaims(*this); });
  row->pack_start(*back, false, false);
  auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  titles->set_valign(Gtk::ALIGN_CENTER);
  titles->pack_start(*makeSingleLineLabel(claimTitleText(*event_), theme.textTheme.titleLarge,
                                          theme.colorScheme.onPrimaryContainer, "event_detail_title"),
                     false, false);
  // The second line is added only when there is a number to show; otherwise the title stands alone
  // and is centred in the band.
  if (const auto number = claimNumberLine(*event_)) {
    titles->pack_start(*makeSingleLineLabel(*number, theme.textTheme.bodySmall, theme.colorScheme.onPrimaryContainer,
                                            "event_detail_claim_number"),
                       false, false);
  }
  // The titles take all spare width, and the badge is packed from the end, so it stays at the
  // right edge however short the title is.
  row->pack_start(*titles, true, true);
  if (event_->status) {
    auto* pill = Gtk::make_managed<DecoratedBox>(
        BoxDecoration{.color = theme.colorScheme.primary.withOpacity(0.15), .radius = BorderRadius::circular(12)});
    pill->set_name("event_detail_status_badge");
    auto* label = makeStyledLabel(claimStatusBadgeText(*event_->status), theme.textTheme.labelMedium,
                                  theme.colorScheme.primary, "event_detail_status_badge_text");
    label->set_margin_start(12);
    label->set_margin_end(12);
    label->set_margin_top(4);
    label->set_margin_bottom(4);
    pill->pack_start(*label, false, false);
    pill->set_valign(Gtk::ALIGN_CENTER);
    row->pack_end(*pill, false, false);
  }
  band->pack_start(*row, true, true);
  return band;
}

// Stacks the claim's sections in one scrolling column. Description, summary and extracted details
// are left out when absent or empty, while the overview card, the photo section and the assessment
// button are always there. Pass includeMessages as true only when no side panel shows the
// conversation, or it would appear twice.
Gtk::Widget* EventDetailScreen::buildContent(bool includeMessages) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  column->set_margin_start(16);
  column->set_margin_end(16);
  column->set_margin_top(16);
  // Below: the bottom inset (none on a desktop window) and 16.
  column->set_margin_bottom(16);

  // The overview.
  const std::vector<ClaimField> pairs = claimOverviewPairs(*event_);
  if (mobile_) {
    auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    for (const ClaimField& pair : pairs) list->pack_start(*keyValue(pair, 110), false, false);
    column->pack_start(*card(*list, "claim_overview_card"), false, false);
  } else {
    auto* flow = Gtk::make_managed<Gtk::FlowBox>();
    flow->set_selection_mode(Gtk::SELECTION_NONE);
    flow->set_column_spacing(kOverviewCellGap);
    flow->set_row_spacing(8);
    // An upper limit only: the cells' own width decides how many fit. Twelve on a line would need
    // 12 * 260 + 11 * 32 = 3472 pixels.
    flow->set_max_children_per_line(12);
    for (const ClaimField& pair : pairs) {
      auto* cell = keyValue(pair, 110);
      cell->set_size_request(kOverviewCellWidth, -1);
      flow->add(*cell);
    }
    column->pack_start(*card(*flow, "claim_overview_card"), false, false);
  }
  // Two tests, since the text may be missing altogether or be present but empty; either way a card
  // with only a heading is avoided.
  if (event_->description && !event_->description->empty()) {
    column->pack_start(*textCard("description", "Incident Description", *event_->description, "claim_description"),
                       false, false);
  }
  if (event_->claimSummary && !event_->claimSummary->empty()) {
    column->pack_start(*textCard("summarize", "Claim Summary", *event_->claimSummary, "claim_summary"), false, false);
  }
  if (event_->extractedDetails && !event_->extractedDetails->empty()) {
    const std::vector<ExtractedDetailGroup> groups = extractedDetailGroups(*event_);
    // Details can be present and still yield no group to show, so the card waits for this second
    // test.
    if (!groups.empty()) {
      auto* details = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
      details->pack_start(*sectionTitle("fact_check", "Extracted Details", "claim_extracted_title"), false, false);
      for (const ExtractedDetailGroup& group : groups) {
        auto* caption = makeStyledLabel(group.caption, theme.textTheme.labelSmall, theme.colorScheme.onSurfaceVariant,
                                        "claim_extracted_group_" + group.caption);
        caption->set_xalign(0);
        Pango::AttrList attributes;
        // Pango counts letter spacing in units of 1/1024, so 1200 adds a little under 1.2 pixels
        // between the letters of a group's caption.
        Pango::Attribute spacing = Pango::Attribute::create_attr_letter_spacing(1200);
        attributes.insert(spacing);
        caption->set_attributes(attributes);
        details->pack_start(*caption, false, false);
        for (const ClaimField& row : group.rows) details->pack_start(*keyValue(row, 140), false, false);
        details->pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL), false, false);
      }
      column->pack_start(*card(*details, "claim_extracted_details"), false, false);
    }
  }
  column->pack_start(*buildPhotos(), false, false);
  if (includeMessages) column->pack_start(*buildMessages(false), false, false);
  auto* create = makeClaimAssessmentButton(*this, container_, event_);
  create->set_hexpand(true);
  column->pack_start(*create, false, false);

  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_name("event_detail_scroller");
  // Its content's widths never hold the window wider than the user makes it.
  scroller->set_policy(Gtk::POLICY_EXTERNAL, Gtk::POLICY_AUTOMATIC);
  // A Gtk::Box cannot scroll by itself, so add() puts it into a viewport. The whole column, inline
  // conversation included, then scrolls as one.
  scroller->add(*column);
  return scroller;
}

// Makes the section's frame and leaves the grid empty, because the number of columns depends on a
// width that is not known before allocation. Without photos photoGrid_ stays null, which turns
// layOutPhotos() into a no-op and leaves photoColumns() at 0.
Gtk::Widget* EventDetailScreen::buildPhotos() {
  const std::vector<std::shared_ptr<ClaimPhoto>> photos = evidencePhotos(*event_);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  auto* title = sectionTitle("photo_library", "Evidence Photos", "claim_photos_title");
  // The pill is added for one photo or more, so it never reads 0.
  if (!photos.empty()) title->pack_start(*countBadge(photos.size(), "claim_photos_count"), false, false);
  column->pack_start(*title, false, false);
  if (photos.empty()) {
    column->pack_start(*emptyNote("photo", "No photos attached", "claim_photos_empty"), false, false);
  } else {
    photoGrid_ = Gtk::make_managed<Gtk::FlowBox>();
    photoGrid_->set_name("claim_photos_grid");
    photoGrid_->set_selection_mode(Gtk::SELECTION_NONE);
    photoGrid_->set_homogeneous(true);
    column->pack_start(*photoGrid_, false, false);
    // The columns follow the width the section is given.
    photoGrid_->signal_size_allocate().connect([this](Gtk::Allocation& allocation) {
      // layOutPhotos() records the width it worked with, so the allocations caused by its own new
      // tiles arrive with an equal width and ask for nothing. Without this test filling the grid
      // could request itself over and over.
      if (allocation.get_width() != photoWidth_) photosLater_.request();
    });
    // Covers a grid that already has its width when the request runs. If it runs too early,
    // layOutPhotos() returns and the size handler asks again.
    photosLater_.request();
  }
  return card(*column, "claim_photos_section");
}

// Fits the tiles to the grid's present width. It makes them anew only when the number of columns
// changes or the grid is still empty; otherwise it just adjusts their heights.
void EventDetailScreen::layOutPhotos() {
  if (!photoGrid_) return;
  const int width = photoGrid_->get_allocated_width();
  // GTK reports a width of 1 for a widget not allocated yet, so 1 or less means there is nothing
  // to work with. An unchanged width needs no work.
  if (width <= 1 || width == photoWidth_) return;
  photoWidth_ = width;
  // Tiles are laid out 4 : 3, so a tileWidth of 200 gives a height of 150. The height is kept at 1
  // or more, so that a very narrow grid still makes a valid size request.
  const EvidenceGrid grid = evidenceGrid(width, mobile_);
  // The tiles ask for their height only: the grid shares the width out, so a narrower window is never held wide.
  const int tileHeight = std::max(1, static_cast<int>(grid.tileWidth * 3.0 / 4.0));
  // The same number of columns keeps the existing images and changes only their height, so
  // dragging the window's edge does not create every picture again.
  if (grid.columns == photoColumns_ && !photoGrid_->get_children().empty()) {
    for (Gtk::Widget* image : photoImages_) image->set_size_request(-1, tileHeight);
    return;
  }
  photoColumns_ = grid.columns;
  // Emptied together with the grid, because the pointers refer to images inside the tiles about to
  // be discarded.
  photoImages_.clear();
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  discardChildren(*photoGrid_);
  // The least and the greatest number are equal, which holds the FlowBox to exactly this many
  // tiles on a line instead of its own choice.
  photoGrid_->set_min_children_per_line(static_cast<guint>(grid.columns));
  photoGrid_->set_max_children_per_line(static_cast<guint>(grid.columns));
  photoGrid_->set_column_spacing(static_cast<guint>(grid.gap));
  photoGrid_->set_row_spacing(static_cast<guint>(grid.gap));
  for (const auto& photo : evidencePhotos(*event_)) {
    auto* tileBox = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    tileBox->set_name("claim_photo_" + photo->id.value_or(""));
    auto* image = Gtk::make_managed<CachedS3Image>(CachedS3Image::Options{.s3Object = photo->s3Object,
                                                                          .fit = PictureFit::cover,
                                                                          .borderRadius = BorderRadius::circular(8),
                                                                          .decodeEdge = 512});
    image->set_size_request(-1, tileHeight);
    photoImages_.push_back(image);
    tileBox->pack_start(*image, false, false);
    tileBox->pack_start(*makeSingleLineLabel(photo->displayName(), theme.textTheme.bodySmall,
                                             theme.colorScheme.onSurfaceVariant, "claim_photo_name"),
                        false, false);
    photoGrid_->add(*tileBox);
  }
  // The tiles are added after rebuild() has shown the page, so they have to be shown here.
  photoGrid_->show_all();
}

// Makes the conversation in one of two forms: for the side panel a bare column with a fixed header
// and its own scrolling, or for the narrow page a card as tall as its messages. Both show a
// spinner, an empty note or the bubbles, in that order of precedence.
Gtk::Widget* EventDetailScreen::buildMessages(bool panel) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  column->set_name(panel ? "claim_messages_panel" : "claim_messages_inline");
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  header->pack_start(*makeColoredIcon("chat", 20, theme.colorScheme.primary), false, false);
  header->pack_start(*makeSingleLineLabel("Agent Conversation", theme.textTheme.titleMedium,
                                          theme.colorScheme.onSurface, "claim_messages_title"),
                     false, false);
  // While loading, conversation_ may still hold earlier messages, so loading_ is tested too; the
  // count then never stands beside a spinner.
  if (!loading_ && !conversation_.empty()) {
    header->pack_start(*countBadge(conversation_.size(), "claim_messages_count"), false, false);
  }
  if (panel) {
    header->set_margin_start(16);
    header->set_margin_end(16);
    header->set_margin_top(16);
  }
  column->pack_start(*header, false, false);
  if (panel) column->pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL), false, false);
  Gtk::Widget* inner = nullptr;
  if (loading_) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_name("claim_messages_loading");
    spinner->set_size_request(24, 24);
    spinner->start();
    inner = spinner;
  } else if (conversation_.empty()) {
    inner = emptyNote("chat", "No conversation yet", "claim_messages_empty");
  } else {
    auto* bubbles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    bubbles->set_name("claim_messages_list");
    bubbles->set_margin_start(8);
    bubbles->set_margin_end(8);
    for (const ChatMessage& message : conversation_) {
      bubbles->pack_start(
          *Gtk::make_managed<ChatMessageBubble>(message, ChatMessageBubbleOptions{.assetsDir = bundleAssetPath("")}),
          false, false);
    }
    // Only the panel scrolls its bubbles. Inline they already sit in the content's scroller, and a
    // second one inside it would compete for the same wheel movement.
    if (panel) {
      auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
      scroller->set_policy(Gtk::POLICY_EXTERNAL, Gtk::POLICY_AUTOMATIC);
      scroller->add(*bubbles);
      inner = scroller;
    } else {
      inner = bubbles;
    }
  }
  // In the panel the inner part takes all height below the header; inline it keeps its natural
  // height.
  column->pack_start(*inner, panel, panel);
  if (panel) return column;
  return card(*column, "claim_messages_section");
}

}  // namespace tessarel
