#pragma once

#include <gtkmm/drawingarea.h>

#include <cstddef>
#include <string>

namespace tessarel {

// What a sender's badge is derived from: the trimmed name when it has text, else the trimmed address.
[[nodiscard]] std::string senderAvatarSeed(const std::string& name, const std::string& email);
// "?" for an empty seed; else the first characters of the first two parts between runs of blanks, "@", ".", "_" and
// "-", upper-cased ("Harbor Roofing" "HR", "site.office@x" "SO"), one for a single part, the seed's first character
// when it is all separators. A character outside the basic plane is kept whole.
[[nodiscard]] std::string senderAvatarInitials(const std::string& seed);
// The entry of conspicuousColors the seed's badge takes: 0 for an empty seed, else h = h * 31 + unit over its
// UTF-16 units, kept to 31 bits, modulo the palette's size.
[[nodiscard]] std::size_t senderAvatarPaletteIndex(const std::string& seed);

// A round badge of a sender's initials in the sender's colour (its 14 % tint behind the full colour), `size` pixels
// across, the initials bold at 0.4 of it. Main loop only. Named "sender_avatar".
class SenderAvatar : public Gtk::DrawingArea {
 public:
  SenderAvatar(const std::string& name, const std::string& email, double size);

  [[nodiscard]] const std::string& initials() const { return initials_; }
  [[nodiscard]] std::size_t paletteIndex() const { return paletteIndex_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  std::string initials_;
  std::size_t paletteIndex_;
  double size_;
};

}  // namespace tessarel
