#pragma once

#include <functional>

#include <gtkmm/textview.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/theme/color.h"
#include "shared/src/widgets/text_buffer_feed.h"

namespace tessarel {

struct MarkdownFeed;

// How one kind of text of a markdown view is drawn; what is absent is inherited from the body (and the body's from
// the view's sheet). Sizes are logical pixels; a colour may carry an opacity.
struct MarkdownTextRole {
  std::optional<double> fontSize;
  std::optional<int> fontWeight;
  std::optional<Color> color;
  std::optional<Color> background;

  bool operator==(const MarkdownTextRole&) const = default;
};

struct MarkdownViewOptions {
  // The user may select and copy the text; otherwise the view takes no pointer selection and no focus.
  bool selectable = false;
  // A soft line break (a single newline inside a paragraph) breaks the line, as in chat text; CommonMark reads it
  // as a space.
  bool softLineBreaks = false;
  MarkdownTextRole body{.fontSize = 14};
  MarkdownTextRole strong{.fontWeight = 700};
  MarkdownTextRole emphasis;
  // Inline code and code blocks are set in a monospace family.
  MarkdownTextRole code{.fontSize = 12};
  MarkdownTextRole codeBlock{.fontSize = 12};
  MarkdownTextRole link;
  MarkdownTextRole bullet;
  MarkdownTextRole quote;
  // Headings of levels 1, 2 and 3 or more are the body's size times these.
  double headingScale[3] = {1.5, 1.3, 1.15};
  int headingWeight = 700;
  // What each level (1, 2, and 3 or more) sets over the scale and the weight: a colour of its own, another weight.
  MarkdownTextRole headings[3];
  // Line height of headings as a multiple of their own size; none: as the body's.
  std::optional<double> headingLineHeight;
  bool underlineLinks = true;
  // Line height as a multiple of the body's size, and the space after each block (paragraph, list item, heading).
  double lineHeight = 1.3;
  double blockSpacing = 8;
  // Indent per list level and of quotes and code blocks.
  int indent = 16;
  // A bar of this colour down the left edge of every quote, inside its indent.
  std::optional<Color> quoteBar;
  int quoteBarWidth = 3;

  bool operator==(const MarkdownViewOptions&) const = default;
};

// A read-only view of markdown (CommonMark with tables and strikethrough) in a GtkTextView: emphasis, strong, code,
// strikethrough, links, headings, lists, quotes, rules and tables keep their look; raw HTML is shown as text and
// links open nothing. It wraps at word boundaries and takes the height its text needs at its width. setMarkdown and
// setOptions replace the shown text, so a recycled row sets a new text on the same view. Main loop only.
class MarkdownView : public Gtk::TextView {
 public:
  explicit MarkdownView(MarkdownViewOptions options = {});
  ~MarkdownView() override;

  // Makes the view of an image (its address and alternative text), placed where the image stands in the text; a
  // managed widget, or null for nothing. Without a builder an image shows its alternative text. Set before the text.
  using ImageBuilder = std::function<Gtk::Widget*(const std::string& source, const std::string& alt)>;
  void setImageBuilder(ImageBuilder builder);

  // Both do nothing when given what the view already shows.
  void setMarkdown(std::string_view markdown);
  void setOptions(MarkdownViewOptions options);
  // setMarkdown for a long text (a file): it is read on the worker pool and put in a slice at a time at idle turns
  // of the main loop (TextBufferFeed), so that the loop is never held for long; the view starts empty and shows the
  // first slice as soon as it is read. `onShown` runs once all of it is in (at once when the view shows it already).
  // A later text replaces it; the view's destruction drops it.
  void setMarkdownInSlices(std::string markdown, std::function<void()> onShown = {});
  // Whether a text set in slices is still being read or put in.
  [[nodiscard]] bool filling() const;

  [[nodiscard]] const std::string& markdown() const { return *markdown_; }
  // The text as shown, without its marks.
  [[nodiscard]] std::string shownText() const;

 protected:
  // Without selection the view handles no pointer presses, so they reach what holds it (a card's tap).
  bool on_button_press_event(GdkEventButton* event) override;
  bool on_button_release_event(GdkEventButton* event) override;
  bool on_motion_notify_event(GdkEventMotion* event) override;
  void on_realize() override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  static platform::Future<void> fillInSlices(MarkdownView* self, platform::CancellationToken token,
                                             std::function<void()> onShown);
  void clear();
  void render();
  void startFeed(MarkdownFeed&& parsed, std::function<void()> onShown);
  Glib::RefPtr<Gtk::TextTag> tagNamed(const std::string& name);
  void applyCursor();
  void drawQuoteBars(const Cairo::RefPtr<Cairo::Context>& cr);

  MarkdownViewOptions options_;
  ImageBuilder imageBuilder_;
  // Shared with the worker that reads a long text.
  std::shared_ptr<const std::string> markdown_ = std::make_shared<const std::string>();
  bool rendered_ = false;
  // The images of the shown text, by their place in it: address and alternative text.
  std::vector<std::pair<std::string, std::string>> images_;
  std::unique_ptr<TextBufferFeed> feed_;
  // While a text set in slices is read on the worker.
  std::unique_ptr<platform::CancellationScope> parsing_;
};

}  // namespace tessarel
