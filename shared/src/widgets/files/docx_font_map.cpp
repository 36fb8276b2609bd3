/*
 * Builds a Pango font map private to one document. Without embedded fonts it is a fresh map over
 * the default configuration. Otherwise registerFonts() writes the faces to a directory, adds them
 * to a new fontconfig configuration under the document's family names and hands that configuration
 * to the map. The files have to stay until the map is gone, because the patterns refer to them by
 * path.
 */
#include "shared/src/widgets/files/docx_font_map.h"

#include <fontconfig/fcfreetype.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <stdexcept>
#include <string>
#include <system_error>

#include "shared/src/files/private_temp_directory.h"
#include "shared/src/services/files/docx_document.h"

namespace tessarel {

DocxFontMap::DocxFontMap(const std::vector<DocxEmbeddedFont>& fonts) {
  if (fonts.empty()) {
    // A map of its own over the process's configuration: the default map belongs to the main loop.
    map_ = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    if (!map_) throw std::runtime_error("No font map for the document");
    return;
  }
  try {
    registerFonts(fonts);
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the configuration and
    // the directory are given up here by hand.
    if (config_) FcConfigDestroy(config_);
    if (!directory_.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(directory_, ignored);
    }
    throw;
  }
}

void DocxFontMap::registerFonts(const std::vector<DocxEmbeddedFont>& fonts) {
  directory_ = privateTemporaryName("docx-fonts-");
  std::filesystem::create_directories(directory_ / "scanned");
  std::filesystem::permissions(directory_, std::filesystem::perms::owner_all);
  config_ = FcInitLoadConfigAndFonts();
  if (!config_) throw std::runtime_error("The document's font configuration cannot be made");
  // Adding an empty directory makes the configuration's application set, which the faces then join under their
  // document names; the faces themselves lie beside it, so no rescan picks them up under their own names.
  const std::string scanned = (directory_ / "scanned").string();
  FcConfigAppFontAddDir(config_, reinterpret_cast<const FcChar8*>(scanned.c_str()));
  FcFontSet* set = FcConfigGetFonts(config_, FcSetApplication);
  if (!set) throw std::runtime_error("The document's font configuration has no set for its fonts");
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    const DocxEmbeddedFont& font = fonts[i];
    const std::filesystem::path file = writePrivateFile(directory_, "face" + std::to_string(i), font.bytes);
    int faces = 0;
    FcPattern* pattern = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(file.c_str()), 0, nullptr, &faces);
    if (!pattern) throw std::runtime_error("The embedded font " + font.family + " cannot be read");
    // The names stored in the font file go, so the face is found by the name the document uses.
    // FC_FAMILYLANG runs parallel to the family list and would no longer match it.
    FcPatternDel(pattern, FC_FAMILY);
    FcPatternDel(pattern, FC_FAMILYLANG);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(font.family.c_str()));
    // On success the set owns the pattern; on failure it still belongs to this function.
    if (!FcFontSetAdd(set, pattern)) {
      FcPatternDestroy(pattern);
      throw std::runtime_error("The embedded font " + font.family + " cannot be registered");
    }
  }
  map_ = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
  if (!map_ || !PANGO_IS_FC_FONT_MAP(map_)) throw std::runtime_error("No font map for the document's fonts");
  // The map takes its own reference to the configuration, so the one held in config_ still has to
  // be dropped by the destructor.
  pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map_), config_);
}

DocxFontMap::~DocxFontMap() {
  // Released from user to used: the map, then its configuration, then the files that the
  // configuration names.
  if (map_) g_object_unref(map_);
  if (config_) FcConfigDestroy(config_);
  if (!directory_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }
}

}  // namespace tessarel
