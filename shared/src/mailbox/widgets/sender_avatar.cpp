/*
 * Draws a round badge with a sender's initials in a colour picked by hashing. The constructor
 * derives one seed from name and address and takes both the initials and the palette entry from
 * it, so equal seeds give equal badges. on_draw reads only these stored results and the size.
 */
#include "shared/src/mailbox/widgets/sender_avatar.h"

#include <glib.h>
#include <pangomm/layout.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "shared/src/models/units.h"
#include "shared/src/theme/color.h"
#include "shared/src/utils/initials.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {
namespace {

// The text is repaired first because g_utf8_next_char and g_utf8_get_char need valid UTF-8.
std::vector<gunichar> codePointsOf(const std::string& text) {
  std::vector<gunichar> out;
  gchar* valid = g_utf8_make_valid(text.c_str(), static_cast<gssize>(text.size()));
  for (const gchar* p = valid; *p != '\0'; p = g_utf8_next_char(p)) out.push_back(g_utf8_get_char(p));
  g_free(valid);
  return out;
}

}  // namespace

std::string senderAvatarSeed(const std::string& name, const std::string& email) {
  std::string_view seed = trimText(name);
  return std::string(seed.empty() ? trimText(email) : seed);
}

std::string senderAvatarInitials(const std::string& seed) {
  return initialsOf(seed, "?", {.firstTwoWords = true, .separators = "@._-"});
}

std::size_t senderAvatarPaletteIndex(const std::string& seed) {
  if (seed.empty()) return 0;
  std::uint64_t h = 0;
  for (const gunichar c : codePointsOf(seed)) {
    // Masking after each unit keeps h below 2^31, so the next product cannot overflow 64 bits.
    // "AB" gives 65, then 65 * 31 + 66 = 2081.
    const auto addUnit = [&h](std::uint64_t unit) { h = (h * 31 + unit) & 0x7FFFFFFFULL; };
    if (c < 0x10000) {
      addUnit(c);
    } else {
      // A character above 0xFFFF counts as its two surrogates: 0x1F600 adds 0xD83D, then 0xDE00.
      addUnit(0xD800 + ((c - 0x10000) >> 10));
      addUnit(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  return static_cast<std::size_t>(h % conspicuousColors.size());
}

SenderAvatar::SenderAvatar(const std::string& name, const std::string& email, double size) : size_(size) {
  const std::string seed = senderAvatarSeed(name, email);
  initials_ = senderAvatarInitials(seed);
  paletteIndex_ = senderAvatarPaletteIndex(seed);
  set_name("sender_avatar");
  // Rounded up so that the circle, drawn at the exact size, fits: 31.5 asks for 32 pixels.
  const int pixels = static_cast<int>(std::ceil(size));
  set_size_request(pixels, pixels);
  set_halign(Gtk::ALIGN_CENTER);
  set_valign(Gtk::ALIGN_CENTER);
}

bool SenderAvatar::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const Color color{conspicuousColors[paletteIndex_]};
  const double cx = get_allocated_width() / 2.0;
  const double cy = get_allocated_height() / 2.0;
  const Color tint = color.withOpacity(0.14);
  cr->set_source_rgba(tint.red() / 255.0, tint.green() / 255.0, tint.blue() / 255.0, tint.opacity());
  cr->arc(cx, cy, size_ / 2.0, 0, 2 * std::numbers::pi);
  cr->fill();
  auto layout = create_pango_layout("");
  layout->set_markup(styledText(initials_, TextStyle{.fontSize = 0.4 * size_, .fontWeight = 700}, color));
  int width = 0;
  int height = 0;
  layout->get_pixel_size(width, height);
  // Centred on the same point as the circle, even when the widget gets more room than it asked
  // for.
  cr->move_to(cx - width / 2.0, cy - height / 2.0);
  layout->show_in_cairo_context(cr);
  return true;
}

}  // namespace tessarel
