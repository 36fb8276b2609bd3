#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <optional>
#include <string>

#include "shared/src/theme/color.h"

namespace Gtk {
class Button;
class Image;
class Label;
class Revealer;
}  // namespace Gtk

namespace tessarel {

struct ThemeData;

// The dense collapsible line of the transcript's timeline: a leading icon, a bold title of up to two lines, an
// optional muted subtitle, and content revealed under it. Indented by the avatar column so that it lines up under
// the bubbles. Only the user opens and closes it after it was first shown. Named `name`; its header
// "<name>_header", title "<name>_title", subtitle "<name>_subtitle". Main loop only.
class ChatTimelineRow : public Gtk::Box {
 public:
  // The icon's and the title's colours for a theme; the title is muted when `titleColor` gives none.
  using ColorFor = std::function<Color(const ThemeData&)>;

  ChatTimelineRow(const std::string& name, const std::string& iconName, ColorFor iconColor,
                  ColorFor titleColor = nullptr);

  void setTitle(const std::string& title);
  // None or an empty text hides the subtitle.
  void setSubtitle(const std::optional<std::string>& subtitle);
  void setIcon(const std::string& iconName, ColorFor iconColor);
  [[nodiscard]] Gtk::Box& content() { return *content_; }
  [[nodiscard]] bool expanded() const;
  void setExpanded(bool expanded);
  [[nodiscard]] std::string title() const;
  [[nodiscard]] std::string subtitle() const;

  static constexpr int kAvatarIndent = 36;

 protected:
  // Before the content is revealed: a row whose content costs builds it here rather than while it is shut.
  virtual void opening() {}

 private:
  void applyTheme(const ThemeData& theme);

  ColorFor iconColor_;
  ColorFor titleColor_;
  Gtk::Button* header_ = nullptr;
  Gtk::Image* icon_ = nullptr;
  Gtk::Image* arrow_ = nullptr;
  Gtk::Label* title_ = nullptr;
  Gtk::Label* subtitle_ = nullptr;
  Gtk::Revealer* revealer_ = nullptr;
  Gtk::Box* content_ = nullptr;
};

}  // namespace tessarel
