/*
 * Builds PDFs in memory, either drawn by Cairo, whose output stream is appended to a byte vector,
 * or, for a document without pages, put together by hand as text. The overload that takes a count
 * only describes its pages and passes them to the one that draws; that one turns an empty list
 * over to the handwritten document, so a count of zero ends there too.
 */
#include "tests/support/pdf_fixture.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdio>
#include <string>

namespace tessarel::test {

std::vector<std::uint8_t> makePdf(const std::vector<PdfFixturePage>& pages) {
  std::vector<std::uint8_t> bytes;
  if (pages.empty()) return makePdfWithoutPages();
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
      [](void* closure, const unsigned char* data, unsigned int length) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
        out->insert(out->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
      },
      &bytes, pages.front().width, pages.front().height);
  cairo_t* cr = cairo_create(surface);
  for (const PdfFixturePage& page : pages) {
    // Cairo wants the size set before anything is drawn on the current page, so this comes ahead
    // of `draw`.
    cairo_pdf_surface_set_size(surface, page.width, page.height);
    cairo_save(cr);
    if (page.draw) page.draw(cr);
    cairo_restore(cr);
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  // Finishing flushes the rest of the document through the callback; `bytes` is complete only
  // after this.
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
  return bytes;
}

std::vector<std::uint8_t> makePdf(int count, double width, double height) {
  std::vector<PdfFixturePage> pages;
  for (int index = 0; index < count; ++index) {
    // Captured by value, because the function runs later, when this `index` is gone.
    pages.push_back({width, height, [index, width, height](cairo_t* cr) {
                       cairo_set_source_rgb(cr, 0, 0, 0);
                       cairo_set_line_width(cr, 2);
                       cairo_rectangle(cr, 20, 20, width - 40, height - 40);
                       cairo_stroke(cr);
                       cairo_move_to(cr, 40, 60);
                       cairo_set_font_size(cr, 24);
                       cairo_show_text(cr, ("Page " + std::to_string(index + 1)).c_str());
                     }});
  }
  return makePdf(pages);
}

std::vector<std::uint8_t> makePdfWithoutPages() {
  // Offsets are written as counted, so the cross-reference table is exact.
  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  // The header is 9 bytes, so object 1 starts at offset 9; it takes 49 bytes, which puts object 2
  // at 58.
  offsets.push_back(pdf.size());
  pdf += "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
  offsets.push_back(pdf.size());
  pdf += "2 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\nendobj\n";
  const std::size_t xref = pdf.size();
  pdf += "xref\n0 3\n0000000000 65535 f \n";
  for (std::size_t offset : offsets) {
    char line[32];
    // A cross-reference entry must be exactly 20 bytes, hence the padding and the space before the
    // newline: offset 9 becomes "0000000009 00000 n ".
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    pdf += line;
  }
  pdf += "trailer\n<< /Size 3 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return {pdf.begin(), pdf.end()};
}

}  // namespace tessarel::test
