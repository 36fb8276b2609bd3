#pragma once

#include <filesystem>
#include <vector>

typedef struct _PangoFontMap PangoFontMap;
typedef struct _FcConfig FcConfig;

namespace tessarel {

struct DocxEmbeddedFont;

// The fonts one Word document is laid out in: the system's fonts and, when the document embeds any, each embedded
// face under the family name the document gives it, in a fontconfig configuration and a Pango font map of this
// document only. Nothing is made current for the process, so a document cannot shadow the interface's fonts. The
// faces are written to a directory of their own inside the process's private temporary directory, removed with this
// map. Made on a worker; the map is then used by one thread at a time.
class DocxFontMap {
 public:
  // Throws std::runtime_error naming the face that cannot be registered.
  explicit DocxFontMap(const std::vector<DocxEmbeddedFont>& fonts);
  ~DocxFontMap();
  DocxFontMap(const DocxFontMap&) = delete;
  DocxFontMap& operator=(const DocxFontMap&) = delete;

  [[nodiscard]] PangoFontMap* fontMap() const { return map_; }

 private:
  void registerFonts(const std::vector<DocxEmbeddedFont>& fonts);

  std::filesystem::path directory_;
  FcConfig* config_ = nullptr;
  PangoFontMap* map_ = nullptr;
};

}  // namespace tessarel
