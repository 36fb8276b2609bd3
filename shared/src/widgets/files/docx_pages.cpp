/*
 * Turns a parsed Word document into pages of positioned texts, boxes and lines, and paints one
 * page at a time with cairo. layOut() sets up the fonts and pictures, then DocxPaginator walks the
 * sections: stack() turns a paragraph into pieces relative to its own origin, and place() puts
 * them on pages, splitting long text between lines. Positions are pixels at 96 to the inch, and
 * paint() scales them to the widget. Pages hold plain pointers to layouts that DocxPages owns, so
 * one layout can appear on several pages. Painting may make Pango lay out a text again, so one
 * DocxPages must not be painted by two threads at once.
 */
#include "shared/src/widgets/files/docx_pages.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gdk/gdk.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "shared/src/files/bounded_image_decoding.h"
#include "shared/src/files/file_bound_error.h"
#include "shared/src/services/files/docx_document.h"
#include "shared/src/widgets/files/docx_font_map.h"

namespace tessarel {
namespace {

// 1440 twips, 72 points and 914400 EMU to the inch, 96 px.
constexpr double pxOfTwips(int twips) { return twips / 15.0; }
// 914400 / 96 = 9525 EMU to the pixel, just as 1440 / 96 gives the 15 twips above: a page 12240
// twips wide is 816 px.
constexpr double pxOfEmu(std::int64_t emu) { return static_cast<double>(emu) / 9525.0; }
// In pixels, kept free on all four sides of a table cell's content.
constexpr double kCellPadding = 7.2;
// In pixels, from the page's top edge to the header and from the footer's end to the bottom edge.
constexpr double kHeaderDistance = 48;

void setRgb(cairo_t* cr, std::uint32_t rgb) {
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

// Black or white, whichever reads on `fill`: "auto" text on shading.
std::uint32_t contrastingText(std::uint32_t fill) {
  const double luminance = 0.299 * ((fill >> 16) & 0xFF) + 0.587 * ((fill >> 8) & 0xFF) + 0.114 * (fill & 0xFF);
  // Yellow, 0xFFFF00, comes to about 226 and gets black text; blue, 0x0000FF, comes to about 29
  // and gets white.
  return luminance > 128 ? 0x000000 : 0xFFFFFF;
}

// A PNG or JPEG decoded, at most kMaxPicturePixels; null when the bytes are no picture, which draws as its box.
GdkPixbuf* decodePicture(const std::vector<std::uint8_t>& bytes) {
  if (bytes.empty()) return nullptr;
  ImageHeaderSize size;
  try {
    size = readImageHeaderSize(bytes);
  } catch (const std::runtime_error&) {
    return nullptr;
  }
  // The size is checked from the header, before any pixels are decoded, and multiplied in 64 bits
  // so that large sides cannot wrap around. Too many pixels fail the whole document, while a
  // damaged picture just becomes a box.
  if (static_cast<std::uint64_t>(size.width) * static_cast<std::uint64_t>(size.height) > DocxPages::kMaxPicturePixels) {
    throw FileBoundError("A picture of the document has more than " + std::to_string(DocxPages::kMaxPicturePixels) +
                         " pixels");
  }
  try {
    return decodeBoundedImage(bytes);
  } catch (const FileBoundError&) {
    // Passed on ahead of the handler below, so that an exceeded bound is not taken for a damaged
    // picture.
    throw;
  } catch (const std::runtime_error&) {
    return nullptr;
  }
}

}  // namespace

// Places the document's blocks on pages, section by section, moving to a new page at a page break, a section's end
// and a block that no longer fits.
class DocxPaginator {
 public:
  DocxPaginator(DocxPages& pages, const DocxDocument& document) : pages_(pages), document_(document) {
    context_ = pango_font_map_create_context(pages.fontMap());
    // Unhinted metrics: the page is painted at any scale, and the lines must break the same at each.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context_, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context_, FALSE);
  }
  // Each layout holds its own reference to the context, so the layouts left in the pages go on
  // working after this.
  ~DocxPaginator() { g_object_unref(context_); }
  DocxPaginator(const DocxPaginator&) = delete;
  DocxPaginator& operator=(const DocxPaginator&) = delete;

  void run() {
    // Runs on across the sections: each one takes the blocks from where the last stopped up to its
    // endBlock.
    std::size_t block = 0;
    for (const DocxSection& section : document_.sections) {
      section_ = &section;
      contentWidth_ = std::max(48.0, pxOfTwips(section.pageWidth - section.marginLeft - section.marginRight));
      contentBottom_ = pxOfTwips(section.pageHeight - section.marginBottom);
      header_.clear();
      footer_.clear();
      double y = 0;
      // Headers and footers are laid out once for a section, from a y of 0; newPage() then places
      // the same pieces on each of its pages.
      for (const DocxParagraph& paragraph : section.header) y = stack(paragraph, header_, y, contentWidth_);
      y = 0;
      for (const DocxParagraph& paragraph : section.footer) y = stack(paragraph, footer_, y, contentWidth_);
      footerHeight_ = y;
      // Comes after the header and footer, which newPage() puts on the page. A section therefore
      // starts a page even when it has no blocks.
      newPage();
      for (; block < section.endBlock && block < document_.blocks.size(); ++block) {
        if (const auto* paragraph = std::get_if<DocxParagraph>(&document_.blocks[block])) {
          place(*paragraph);
        } else {
          place(std::get<DocxTable>(document_.blocks[block]));
        }
      }
    }
    // A document without sections still gets one blank page, in the default section's size.
    if (pages_.pages_.empty()) {
      section_ = nullptr;
      newPage();
    }
  }

 private:
  static constexpr std::size_t kLaidOutLayouts = 256;

  // A laid-out piece, placed relative to its own top left.
  struct Piece {
    DocxPages::Text text;
    std::vector<DocxPages::Box> boxes;
  };

  PangoLayout* layoutOf(const DocxParagraph& paragraph, const std::string& text, double width) {
    PangoLayout* layout = pango_layout_new(context_);
    // DocxPages owns the layout from here and releases it in its destructor; pieces and pages
    // carry just the pointer.
    pages_.layouts_.push_back(layout);
    // A laid-out line costs a cell's text many times over (a table of 200,000 cells took 460 MB): the layouts made
    // longest ago let their lines go, and Pango lays one out again if it is measured or painted later.
    if (pages_.layouts_.size() > kLaidOutLayouts) {
      // When the 257th layout is added, the index is 257 - 1 - 256 = 0, so the first one loses its
      // lines; each later layout frees the next in turn.
      pango_layout_context_changed(pages_.layouts_[pages_.layouts_.size() - 1 - kLaidOutLayouts]);
    }
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_width(layout, static_cast<int>(std::max(1.0, width) * PANGO_SCALE));
    const DocxParagraphFormat& format = paragraph.format;
    switch (format.alignment) {
      case DocxAlignment::kCenter:
        pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
        break;
      case DocxAlignment::kRight:
        pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT);
        break;
      case DocxAlignment::kBoth:
        pango_layout_set_justify(layout, TRUE);
        break;
      case DocxAlignment::kLeft:
        break;
    }
    pango_layout_set_indent(layout, static_cast<int>(pxOfTwips(format.indentFirstLine) * PANGO_SCALE));
    const int tab = std::max(1, document_.defaultTabStop);
    // The width is turned back into twips to count the stops it needs: 624 px with a tab of 720
    // twips gives 624 * 15 / 720 + 1 = 14. The clamp keeps a tiny tab distance from making
    // thousands of stops.
    const int stops = std::clamp(static_cast<int>(width * 15 / tab) + 1, 1, 200);
    // A hanging indent is a tab stop too: a list label's tab reaches the text's indent.
    const int hanging = std::max(0, -format.indentFirstLine);
    PangoTabArray* tabs = pango_tab_array_new(stops + (hanging > 0 ? 1 : 0), TRUE);
    int next = 0;
    // Positions here are in pixels, as the TRUE above says. A hanging indent of 360 twips puts a
    // stop at 24 px, and with a tab of 720 the next one lies at (360 + 720) / 15 = 72.
    if (hanging > 0) pango_tab_array_set_tab(tabs, next++, PANGO_TAB_LEFT, static_cast<int>(pxOfTwips(hanging)));
    for (int i = 0; i < stops; ++i) {
      const int at = hanging + (i + 1) * tab;
      pango_tab_array_set_tab(tabs, next++, PANGO_TAB_LEFT, static_cast<int>(pxOfTwips(at)));
    }
    pango_layout_set_tabs(layout, tabs);
    pango_tab_array_free(tabs);
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    return layout;
  }

  // The paragraph's text pieces between page breaks, each with its attributes and the pictures in its lines.
  double stack(const DocxParagraph& paragraph, std::vector<Piece>& into, double y, double width) {
    // Takes the y to start at and returns the y below the paragraph, so paragraphs are stacked by
    // passing the result on. After a page break inside the paragraph, y counts from the top of the
    // next page instead.
    y += pxOfTwips(paragraph.format.spaceBefore);
    const double left = pxOfTwips(paragraph.format.indentLeft);
    const double textWidth = std::max(24.0, width - left - pxOfTwips(paragraph.format.indentRight));
    // A hanging indent starts the first line left of the others, which Pango indents by the amount.
    const double x = left + std::min(0.0, pxOfTwips(paragraph.format.indentFirstLine));
    std::string text;
    PangoAttrList* attributes = pango_attr_list_new();
    int fontPixels = 0;
    // A picture stands in its line as an object character of its size; its box is placed once the lines are broken.
    struct Inline {
      std::size_t index = 0;
      int picture = -1;
      double width = 0;
      double height = 0;
    };
    std::vector<Inline> pictures;
    // The range runs to the current end of the text, so the characters have to be appended before
    // this is called. The list takes ownership of the attribute.
    const auto attribute = [&](PangoAttribute* made, std::size_t from) {
      made->start_index = static_cast<guint>(from);
      made->end_index = static_cast<guint>(text.size());
      pango_attr_list_insert(attributes, made);
    };
    const auto add = [&](const DocxRun& run, const std::string& piece) {
      const std::size_t from = text.size();
      text += piece;
      PangoFontDescription* font = pango_font_description_new();
      const std::string family =
          run.font.empty() ? DocxPages::kFallbackFonts : run.font + "," + DocxPages::kFallbackFonts;
      pango_font_description_set_family(font, family.c_str());
      // Half points to pixels: 24 is 12 points, which is 16 px.
      const double pixels = run.halfPoints / 2.0 * 96.0 / 72.0;
      fontPixels = std::max(fontPixels, static_cast<int>(pixels));
      pango_font_description_set_absolute_size(font, pixels * PANGO_SCALE);
      pango_font_description_set_weight(font, run.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
      pango_font_description_set_style(font, run.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
      attribute(pango_attr_font_desc_new(font), from);
      pango_font_description_free(font);
      if (run.underline) attribute(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), from);
      if (run.strike) attribute(pango_attr_strikethrough_new(TRUE), from);
      if (run.color) {
        const std::uint32_t c = *run.color;
        // Pango's channels have 16 bits; multiplying by 257 maps 0xFF to exactly 65535.
        attribute(pango_attr_foreground_new(((c >> 16) & 0xFF) * 257, ((c >> 8) & 0xFF) * 257, (c & 0xFF) * 257), from);
      }
      if (run.background) {
        const std::uint32_t c = *run.background;
        attribute(pango_attr_background_new(((c >> 16) & 0xFF) * 257, ((c >> 8) & 0xFF) * 257, (c & 0xFF) * 257), from);
      }
    };
    const auto addPicture = [&](const DocxRun& run) {
      const DocxPicture& picture = document_.pictures[static_cast<std::size_t>(run.picture)];
      double w = pxOfEmu(picture.widthEmu);
      double h = pxOfEmu(picture.heightEmu);
      // A picture wider than the text is reduced with its aspect kept: 800 x 600 in a width of 400
      // becomes 400 x 300. The height is worked out first because it needs the old width.
      if (w > textWidth && w > 0) {
        h *= textWidth / w;
        w = textWidth;
      }
      const std::size_t from = text.size();
      add(run, "\uFFFC");
      // Standing on the baseline, as the writer sets an inline picture.
      PangoRectangle box{0, static_cast<int>(-h * PANGO_SCALE), static_cast<int>(w * PANGO_SCALE),
                         static_cast<int>(h * PANGO_SCALE)};
      // The rectangle starts h above the baseline and is h high, so the line reserves exactly the
      // picture's space above it.
      attribute(pango_attr_shape_new(&box, &box), from);
      pictures.push_back({from, run.picture, w, h});
    };
    // Ends the text gathered so far as one piece and clears the collected state for the next. With
    // `breakAfter` it also adds a page break.
    const auto flush = [&](bool breakAfter) {
      // A break that opens the paragraph leaves no empty line behind.
      if (!text.empty() || !breakAfter) {
        // An empty paragraph still makes a layout, so that its blank line takes up height on the
        // page.
        if (text.empty()) add(paragraph.runs.empty() ? DocxRun{} : paragraph.runs.front(), "");
        PangoLayout* layout = layoutOf(paragraph, text, textWidth);
        const DocxParagraphFormat& format = paragraph.format;
        if (format.lineRule == DocxLineRule::kAuto) {
          // Here the value counts 240ths of a line: 240 is single spacing and 360 is one and a
          // half.
          pango_layout_set_line_spacing(layout, static_cast<float>(format.line / 240.0));
        } else {
          // Every line exactly this high, or at least as high as the paragraph's largest font or picture sets it.
          double pitch = pxOfTwips(format.line);
          if (format.lineRule == DocxLineRule::kAtLeast) {
            // At least 16 px with a font of 20 px gives a pitch of max(16, 23.4) = 23.4. An exact
            // line height skips this and stays as given, whatever stands in the line.
            pitch = std::max(pitch, fontPixels * 1.17);
            for (const Inline& picture : pictures) pitch = std::max(pitch, picture.height);
          }
          // Built only now, when the fonts and pictures of the piece are known, and it has to be
          // in the list before the height is measured.
          PangoAttribute* height = pango_attr_line_height_new_absolute(static_cast<int>(pitch * PANGO_SCALE));
          height->start_index = 0;
          height->end_index = PANGO_ATTR_INDEX_TO_TEXT_END;
          pango_attr_list_insert(attributes, height);
        }
        pango_layout_set_attributes(layout, attributes);
        int height = 0;
        pango_layout_get_pixel_size(layout, nullptr, &height);
        Piece piece{{layout, x, y}, {}};
        for (const Inline& picture : pictures) {
          PangoRectangle at{};
          pango_layout_index_to_pos(layout, static_cast<int>(picture.index), &at);
          const double baseline = baselineAt(layout, static_cast<int>(picture.index));
          // A picture that could not be decoded keeps its space, as an outlined placeholder box
          // without a picture index.
          const bool decoded = pages_.pictures_[static_cast<std::size_t>(picture.picture)] != nullptr;
          // In right-to-left text Pango reports a negative width, so the left edge is the smaller
          // of the two ends.
          piece.boxes.push_back({x + static_cast<double>(std::min(at.x, at.x + at.width)) / PANGO_SCALE,
                                 y + baseline - picture.height, picture.width, picture.height, std::nullopt, !decoded,
                                 decoded ? picture.picture : -1, !decoded});
        }
        into.push_back(std::move(piece));
        y += height;
      }
      pango_attr_list_unref(attributes);
      attributes = pango_attr_list_new();
      text.clear();
      pictures.clear();
      fontPixels = 0;
      // The break is marked by a piece with neither layout nor boxes. isBreak() recognizes it, and
      // placing a paragraph answers it with a new page.
      if (breakAfter) {
        // What follows a page break is stacked from the top of the next page.
        into.push_back({{nullptr, 0, -1}, {}});
        y = 0;
      }
    };
    if (!paragraph.listLabel.empty()) {
      // The label takes the look of the first run, and its tab leads to the stop that layoutOf()
      // sets at the hanging indent.
      add(paragraph.runs.empty() ? DocxRun{} : paragraph.runs.front(), paragraph.listLabel + "\t");
    }
    for (const DocxRun& run : paragraph.runs) {
      if (run.picture >= 0) {
        addPicture(run);
        continue;
      }
      std::size_t start = 0;
      // For "a\fb" this adds "a", flushes with a break and then adds "b". The bound includes the
      // size so that text ending in a break, or empty text, still runs through once and leaves by
      // the break below.
      while (start <= run.text.size()) {
        const std::size_t pageBreak = run.text.find('\f', start);
        const std::string piece =
            run.text.substr(start, pageBreak == std::string::npos ? std::string::npos : pageBreak - start);
        if (!piece.empty()) add(run, piece);
        if (pageBreak == std::string::npos) break;
        flush(true);
        start = pageBreak + 1;
      }
    }
    flush(false);
    pango_attr_list_unref(attributes);
    return y + pxOfTwips(paragraph.format.spaceAfter);
  }

  // The baseline of the line holding byte `index`, from the layout's top, in pixels.
  static double baselineAt(PangoLayout* layout, int index) {
    int line = 0;
    pango_layout_index_to_line_x(layout, index, FALSE, &line, nullptr);
    // Pango's line iterator moves only forward, so the line is reached by stepping from the first
    // one.
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    for (int i = 0; i < line; ++i) {
      if (!pango_layout_iter_next_line(iter)) break;
    }
    const double baseline = static_cast<double>(pango_layout_iter_get_baseline(iter)) / PANGO_SCALE;
    pango_layout_iter_free(iter);
    return baseline;
  }

  DocxPages::Page& page() { return pages_.pages_.back(); }

  void newPage() {
    DocxPages::Page made;
    // Stands in when there is no section, which happens for the blank page of an otherwise empty
    // result.
    const DocxSection fallback;
    const DocxSection& section = section_ ? *section_ : fallback;
    made.width = pxOfTwips(section.pageWidth);
    made.height = pxOfTwips(section.pageHeight);
    const double left = pxOfTwips(section.marginLeft);
    for (const Piece& piece : header_) put(made, piece, left, kHeaderDistance);
    // A footer 40 px high on a page of 1056 starts at 1056 - 48 - 40 = 968, so a taller footer
    // grows upwards.
    const double footerTop = made.height - kHeaderDistance - footerHeight_;
    for (const Piece& piece : footer_) put(made, piece, left, footerTop);
    pages_.pages_.push_back(std::move(made));
    // The place() methods compare y_ with top_ to tell whether the page already has content; equal
    // means that a further new page would gain nothing.
    top_ = pxOfTwips(section.marginTop);
    y_ = top_;
  }

  static void put(DocxPages::Page& page, const Piece& piece, double x, double y,
                  std::optional<std::uint32_t> behind = std::nullopt) {
    if (piece.text.layout) page.texts.push_back({piece.text.layout, piece.text.x + x, piece.text.y + y, behind});
    // Copied, because the same piece may be placed again on another page from its untouched
    // position.
    for (DocxPages::Box box : piece.boxes) {
      box.x += x;
      box.y += y;
      page.boxes.push_back(box);
    }
  }

  void place(const DocxParagraph& paragraph) {
    // At the top of a page the requested break has already happened, and another would leave a
    // blank page.
    if (paragraph.format.pageBreakBefore && y_ > top_) newPage();
    std::vector<Piece> pieces;
    // The height has to be known before a page is chosen. With content from 96 to 960 and y_ at
    // 900, a paragraph 100 high would end at 1000, so it moves on; one of 900 fits no page and is
    // split where it stands.
    const double height = stack(paragraph, pieces, 0, contentWidth_);
    // A paragraph that does not fit starts the next page, unless no page holds it: then it is split from here.
    if (y_ + height > contentBottom_ && y_ > top_ && height <= contentBottom_ - top_ &&
        std::none_of(pieces.begin(), pieces.end(), isBreak)) {
      newPage();
    }
    const double left = pxOfTwips(section_->marginLeft);
    // Where the paragraph's own top lies on the current page: pieces are stacked from it.
    double base = y_;
    for (const Piece& piece : pieces) {
      if (isBreak(piece)) {
        newPage();
        base = y_;
        continue;
      }
      if (piece.text.layout) {
        base = split(piece, left, base);
        continue;
      }
      put(page(), piece, left, base);
    }
    // After a split the base lies above the page's top by the height already shown, so adding the
    // full height still gives the paragraph's end on this page.
    y_ = base + height;
  }

  // Puts a text piece on as many pages as its lines need, breaking between lines; returns the paragraph's base on
  // the page the piece ends on.
  double split(const Piece& piece, double left, double base) {
    // How far down the layout has already been shown, in its own pixels. The parts on successive
    // pages are windows onto one and the same layout.
    double clipTop = 0;
    int layoutHeight = 0;
    pango_layout_get_pixel_size(piece.text.layout, nullptr, &layoutHeight);
    // The pictures standing on the lines from `from` to `to` (the layout's pixels) go with those lines.
    const auto pictures = [&](double from, double to, double origin) {
      for (DocxPages::Box box : piece.boxes) {
        // A picture goes with the range that holds its bottom edge. The ranges adjoin, so it lands
        // on one page; half a pixel of tolerance absorbs rounding. A negative `to` means no lower
        // limit.
        const double bottom = box.y + box.height - piece.text.y;
        if (bottom <= from + 0.5 || (to >= 0 && bottom > to + 0.5)) continue;
        box.x += left;
        box.y += origin - piece.text.y;
        page().boxes.push_back(box);
      }
    };
    while (true) {
      const double origin = base + piece.text.y;
      if (origin + layoutHeight <= contentBottom_ + 0.5) break;
      double fit = clipTop;
      PangoLayoutIter* iter = pango_layout_get_iter(piece.text.layout);
      do {
        PangoRectangle line{};
        pango_layout_iter_get_line_extents(iter, nullptr, &line);
        const double bottom = static_cast<double>(line.y + line.height) / PANGO_SCALE;
        if (bottom > clipTop + 0.5 && origin + bottom <= contentBottom_ + 0.5) fit = bottom;
      } while (pango_layout_iter_next_line(iter));
      pango_layout_iter_free(iter);
      // When the part still to show already starts at the page's top, another page offers no more
      // room. Without this test a line taller than the page would add pages forever.
      const bool atTop = origin + clipTop <= top_ + 0.5;
      if (fit <= clipTop && atTop) break;  // A line taller than the page: shown as it is.
      if (fit > clipTop) {
        DocxPages::Text shown{piece.text.layout, piece.text.x + left, origin, std::nullopt, clipTop, fit - clipTop};
        page().texts.push_back(shown);
        pictures(clipTop, fit, origin);
      }
      newPage();
      base = top_ - fit - piece.text.y;
      clipTop = fit;
    }
    // The last part has no lower clip, which a height of -1 says.
    page().texts.push_back({piece.text.layout, piece.text.x + left, base + piece.text.y, std::nullopt, clipTop, -1});
    pictures(clipTop, -1, base + piece.text.y);
    return base;
  }

  static bool isBreak(const Piece& piece) { return !piece.text.layout && piece.boxes.empty(); }

  void place(const DocxTable& table) {
    std::vector<double> columns;
    for (const int width : table.gridColumns) columns.push_back(pxOfTwips(width));
    // Rows may span more columns than the grid names. The missing ones are added with no width, so
    // that the column starts can be indexed for such rows.
    std::size_t widest = 0;
    for (const auto& row : table.cells) {
      std::size_t spans = 0;
      for (const DocxTableCell& cell : row) spans += static_cast<std::size_t>(cell.gridSpan);
      widest = std::max(widest, spans);
    }
    while (columns.size() < widest) columns.push_back(0);
    double total = 0;
    for (const double column : columns) total += column;
    // A table that is too wide is scaled to the content width: 400 and 600 in 500 become 200 and
    // 300. One without any widths gets equal columns.
    if (total <= 0 || total > contentWidth_) {
      for (double& column : columns)
        column = total <= 0 ? contentWidth_ / static_cast<double>(columns.size()) : column * contentWidth_ / total;
    }
    // Running sums of the widths: columns of 200 and 300 give 0, 200 and 500, so a cell's width is
    // the difference of the starts at its two ends.
    std::vector<double> starts(columns.size() + 1, 0);
    for (std::size_t i = 0; i < columns.size(); ++i) starts[i + 1] = starts[i] + columns[i];
    struct Laid {
      std::size_t column = 0;
      std::size_t span = 1;
      std::vector<Piece> pieces;
      double height = 0;
      const DocxTableCell* cell = nullptr;
    };
    std::vector<std::vector<Laid>> rows;
    std::vector<double> heights;
    for (const auto& row : table.cells) {
      std::vector<Laid> laid;
      double height = 0;
      std::size_t column = 0;
      for (const DocxTableCell& cell : row) {
        Laid one;
        one.column = std::min(column, columns.size());
        one.span = static_cast<std::size_t>(cell.gridSpan);
        one.cell = &cell;
        column += one.span;
        const std::size_t end = std::min(one.column + one.span, columns.size());
        const double width = std::max(8.0, starts[end] - starts[one.column] - 2 * kCellPadding);
        double y = kCellPadding;
        // A cell that continues a vertical merge shows nothing of its own; the cell that began the
        // merge covers its place.
        if (cell.verticalMerge != DocxMerge::kContinue) {
          for (const DocxParagraph& paragraph : cell.paragraphs) y = stack(paragraph, one.pieces, y, width);
        }
        one.height = y + kCellPadding;
        // A cell that begins a merge does not stretch its first row, since it can use the rows
        // below; its need is settled once all row heights are known.
        if (cell.verticalMerge == DocxMerge::kNone) height = std::max(height, one.height);
        laid.push_back(std::move(one));
      }
      rows.push_back(std::move(laid));
      heights.push_back(std::max(height, 2 * kCellPadding));
    }
    // A cell that starts a vertical merge spans the rows below it whose cell in its column continues the merge; the
    // last of them grows when its content needs more.
    const auto mergedRows = [&](std::size_t row, std::size_t column) {
      std::size_t last = row;
      while (last + 1 < rows.size()) {
        const auto next = std::find_if(rows[last + 1].begin(), rows[last + 1].end(),
                                       [&](const Laid& laid) { return laid.column == column; });
        if (next == rows[last + 1].end() || next->cell->verticalMerge != DocxMerge::kContinue) break;
        ++last;
      }
      return last;
    };
    // With two rows of 30 and a merged cell needing 80, the last row grows by 20 to 50. Done
    // before any row is placed, because placing uses the final heights.
    for (std::size_t r = 0; r < rows.size(); ++r) {
      for (const Laid& laid : rows[r]) {
        if (laid.cell->verticalMerge != DocxMerge::kRestart) continue;
        const std::size_t last = mergedRows(r, laid.column);
        double spanned = 0;
        for (std::size_t i = r; i <= last; ++i) spanned += heights[i];
        if (laid.height > spanned) heights[last] += laid.height - spanned;
      }
    }
    const double left = pxOfTwips(section_->marginLeft);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      // Rows are not split: one that does not fit moves to the next page whole, and one taller
      // than a page starts at the top and runs past the bottom.
      if (y_ + heights[r] > contentBottom_ && y_ > top_) newPage();
      for (const Laid& laid : rows[r]) {
        const DocxTableCell& cell = *laid.cell;
        if (cell.verticalMerge == DocxMerge::kContinue) continue;
        double height = heights[r];
        if (cell.verticalMerge == DocxMerge::kRestart) {
          height = 0;
          for (std::size_t i = r; i <= mergedRows(r, laid.column); ++i) height += heights[i];
        }
        const std::size_t end = std::min(laid.column + laid.span, columns.size());
        const double x = left + starts[laid.column];
        const std::optional<std::uint32_t> fill = cell.shading ? cell.shading : table.shading;
        const double width = starts[end] - starts[laid.column];
        page().boxes.push_back({x, y_, width, height, fill, false, -1});
        // A side the cell leaves unset is the table's: its outer side at the table's edge, else its inside line.
        const std::size_t lastRow = cell.verticalMerge == DocxMerge::kRestart ? mergedRows(r, laid.column) : r;
        const bool lastColumn = end >= columns.size() || &laid == &rows[r].back();
        const DocxBorders& own = cell.borders;
        const DocxBorders& outer = table.borders;
        border(own.top ? own.top : r == 0 ? outer.top : outer.insideH, x, y_, x + width, y_);
        border(own.bottom                   ? own.bottom
               : lastRow + 1 == rows.size() ? outer.bottom
                                            : outer.insideH,
               x, y_ + height, x + width, y_ + height);
        border(own.left ? own.left : laid.column == 0 ? outer.left : outer.insideV, x, y_, x, y_ + height);
        border(own.right ? own.right : lastColumn ? outer.right : outer.insideV, x + width, y_, x + width, y_ + height);
        // The fill goes along with the text, so that paint() can choose an automatic colour that
        // reads on it.
        for (const Piece& piece : laid.pieces) {
          if (!isBreak(piece)) put(page(), piece, x + kCellPadding, y_, fill);
        }
      }
      y_ += heights[r];
    }
  }

  void border(const std::optional<DocxBorder>& side, double x1, double y1, double x2, double y2) {
    if (!side || side->eighths <= 0) return;
    const std::string& style = side->style;
    DocxPages::Stroke stroke = DocxPages::Stroke::kSolid;
    if (style == "double" || style == "triple" || style.starts_with("thinThick") || style.starts_with("thickThin")) {
      stroke = DocxPages::Stroke::kDouble;
    } else if (style == "dotted") {
      // Tested before the prefixes below, which "dotted" would match as well; a style such as
      // "dotDash" comes out dashed.
      stroke = DocxPages::Stroke::kDotted;
    } else if (style.starts_with("dash") || style.starts_with("dot")) {
      stroke = DocxPages::Stroke::kDashed;
    }
    // Eighths of a point at 96 px to the inch.
    page().lines.push_back({x1, y1, x2, y2, side->eighths / 6.0, stroke});
  }

  DocxPages& pages_;
  const DocxDocument& document_;
  PangoContext* context_ = nullptr;
  const DocxSection* section_ = nullptr;
  std::vector<Piece> header_;
  std::vector<Piece> footer_;
  double footerHeight_ = 0;
  double contentWidth_ = 0;
  double contentBottom_ = 0;
  double top_ = 0;
  double y_ = 0;
};

DocxPages::DocxPages() = default;

// The layouts go in the body and fonts_ only with the members afterwards, so the font map outlives
// them. Pages may share a layout, so layouts are released from layouts_ and not through the pages.
DocxPages::~DocxPages() {
  for (PangoLayout* layout : layouts_) g_object_unref(layout);
  for (GdkPixbuf* picture : pictures_) {
    if (picture) g_object_unref(picture);
  }
}

PangoFontMap* DocxPages::fontMap() const { return fonts_->fontMap(); }

std::shared_ptr<DocxPages> DocxPages::layOut(DocxDocument&& document) {
  std::shared_ptr<DocxPages> pages(new DocxPages());
  // First of all, as the paginator creates its context from this font map.
  pages->fonts_ = std::make_unique<DocxFontMap>(document.fonts);
  for (DocxEmbeddedFont& font : document.fonts) font.bytes = {};
  for (DocxPicture& picture : document.pictures) {
    // One entry for each picture, null included, so that the index a run carries also fits
    // pictures_. If a later picture throws, the destructor frees those already decoded.
    pages->pictures_.push_back(decodePicture(picture.bytes));
    // The encoded bytes are no longer needed and would otherwise take memory beside the decoded
    // pixels during the layout.
    picture.bytes = {};
  }
  DocxPaginator(*pages, document).run();
  return pages;
}

void DocxPages::paint(cairo_t* cr, std::size_t index, double scale, const DocxPageColors& colors) const {
  if (index >= pages_.size()) return;
  const Page& page = pages_[index];
  cairo_save(cr);
  cairo_scale(cr, scale, scale);
  // Painted from back to front: paper, fills and pictures, border lines, texts, the page's edge,
  // and last the outlines of boxes.
  setRgb(cr, colors.paper);
  cairo_rectangle(cr, 0, 0, page.width, page.height);
  cairo_fill(cr);
  for (const Box& box : page.boxes) {
    if (box.fill) {
      setRgb(cr, *box.fill);
      cairo_rectangle(cr, box.x, box.y, box.width, box.height);
      cairo_fill(cr);
    }
    if (box.picture >= 0) {
      // Not null here: stack() stores an index only for a picture that was decoded, and -1
      // otherwise.
      GdkPixbuf* picture = pictures_[static_cast<std::size_t>(box.picture)];
      const int width = gdk_pixbuf_get_width(picture);
      const int height = gdk_pixbuf_get_height(picture);
      // A zero scale would put the cairo context into an error state and stop the rest of the page
      // from drawing.
      if (width > 0 && height > 0 && box.width > 0 && box.height > 0) {
        cairo_save(cr);
        cairo_translate(cr, box.x, box.y);
        cairo_scale(cr, box.width / width, box.height / height);
        gdk_cairo_set_source_pixbuf(cr, picture, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
      }
    }
  }
  setRgb(cr, colors.automatic);
  for (const Line& line : page.lines) {
    cairo_save(cr);
    cairo_set_line_width(cr, line.width);
    const double dash[] = {line.stroke == Stroke::kDotted ? line.width : 3 * line.width, line.width};
    if (line.stroke == Stroke::kDashed || line.stroke == Stroke::kDotted) cairo_set_dash(cr, dash, 2, 0);
    // A double line's two strokes lie a stroke's width either side of the edge.
    const bool across = line.y1 == line.y2;
    const double apart = line.stroke == Stroke::kDouble ? line.width : 0;
    for (const double offset :
         line.stroke == Stroke::kDouble ? std::vector<double>{-apart, apart} : std::vector<double>{0}) {
      cairo_move_to(cr, line.x1 + (across ? 0 : offset), line.y1 + (across ? offset : 0));
      cairo_line_to(cr, line.x2 + (across ? 0 : offset), line.y2 + (across ? offset : 0));
      cairo_stroke(cr);
    }
    cairo_restore(cr);
  }
  for (const Text& text : page.texts) {
    // Just the automatic colour is set here; a run with a colour of its own carries it as a Pango
    // attribute, which takes precedence.
    setRgb(cr, text.behind ? contrastingText(*text.behind) : colors.automatic);
    // A split text is drawn whole and clipped to the lines that belong to this page. With the text
    // at -64 and a clipTop of 160, the window opens at 96, and the lines shown on the page before
    // stay hidden.
    if (text.clipTop > 0 || text.clipHeight >= 0) {
      cairo_save(cr);
      cairo_rectangle(cr, 0, text.y + text.clipTop, page.width,
                      text.clipHeight >= 0 ? text.clipHeight : page.height - text.y - text.clipTop);
      cairo_clip(cr);
      cairo_move_to(cr, text.x, text.y);
      pango_cairo_show_layout(cr, text.layout);
      cairo_restore(cr);
      continue;
    }
    cairo_move_to(cr, text.x, text.y);
    pango_cairo_show_layout(cr, text.layout);
  }
  cairo_set_line_width(cr, 0.75);
  // The page's edge, so that a page stands out from a background of the paper's colour.
  setRgb(cr, colors.outline);
  cairo_rectangle(cr, 0, 0, page.width, page.height);
  cairo_stroke(cr);
  for (const Box& box : page.boxes) {
    if (!box.outlined) continue;
    setRgb(cr, box.placeholder ? colors.outline : colors.automatic);
    cairo_rectangle(cr, box.x, box.y, box.width, box.height);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

}  // namespace tessarel
