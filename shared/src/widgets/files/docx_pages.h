#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _PangoLayout PangoLayout;
typedef struct _PangoFontMap PangoFontMap;
typedef struct _GdkPixbuf GdkPixbuf;

namespace tessarel {

struct DocxDocument;
class DocxFontMap;

// The colours a page is painted in under the viewing theme: the paper, and the text and lines whose colour the
// document leaves "auto". Colours as 0xRRGGBB.
struct DocxPageColors {
  std::uint32_t paper = 0xFFFFFF;
  std::uint32_t automatic = 0x000000;
  std::uint32_t outline = 0x9E9E9E;
};

// A Word document laid out in pages at 96 px to the inch: every paragraph, table cell, header and footer a Pango
// layout placed on its page, pictures decoded, all made once on a worker in the document's own font map. Then owned
// by the main loop, which paints a page at a time (only the pages in view). Not copied.
class DocxPages {
 public:
  struct Text {
    PangoLayout* layout = nullptr;
    double x = 0;
    double y = 0;
    // The shading the text stands on, which its "auto" colour contrasts with instead of the paper.
    std::optional<std::uint32_t> behind;
    // The lines shown, in the layout's own pixels from its top: a paragraph split across pages shows on each the
    // lines that fit. A negative height shows everything from `clipTop` on.
    double clipTop = 0;
    double clipHeight = -1;
  };
  struct Box {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    std::optional<std::uint32_t> fill;
    bool outlined = false;
    // Index into the pictures, or -1.
    int picture = -1;
    // A picture that cannot be drawn: outlined in the theme's outline colour rather than the text's.
    bool placeholder = false;
  };
  enum class Stroke { kSolid, kDouble, kDashed, kDotted };
  // One side of a table cell's border, from (x1, y1) to (x2, y2) (level or upright), each stroke `width` wide (a
  // double line's two a stroke's width apart), drawn in the colour of "auto" text.
  struct Line {
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    double width = 0;
    Stroke stroke = Stroke::kSolid;
  };
  struct Page {
    double width = 0;
    double height = 0;
    std::vector<Box> boxes;
    std::vector<Line> lines;
    std::vector<Text> texts;
  };

  // The fallback after the document's own font for every run.
  static constexpr const char* kFallbackFonts = "Roboto,Arial,Helvetica";
  // The most pixels one picture may decode to.
  static constexpr std::uint64_t kMaxPicturePixels = 40'000'000;

  // Registers the document's fonts, decodes its pictures and lays it out. Throws std::runtime_error (FileBoundError
  // past a picture's bound) with the reason. Any thread but the main loop's.
  [[nodiscard]] static std::shared_ptr<DocxPages> layOut(DocxDocument&& document);
  ~DocxPages();
  DocxPages(const DocxPages&) = delete;
  DocxPages& operator=(const DocxPages&) = delete;

  [[nodiscard]] const std::vector<Page>& pages() const { return pages_; }
  [[nodiscard]] PangoFontMap* fontMap() const;
  // Paints page `index` at `scale` (device pixels per page pixel) from the origin. Main loop only.
  void paint(cairo_t* cr, std::size_t index, double scale, const DocxPageColors& colors) const;

 private:
  DocxPages();
  friend class DocxPaginator;

  std::unique_ptr<DocxFontMap> fonts_;
  std::vector<Page> pages_;
  std::vector<GdkPixbuf*> pictures_;
  // Every layout the pages hold, one reference each (a header shows on many pages).
  std::vector<PangoLayout*> layouts_;
};

}  // namespace tessarel
