/*
 * Turns the JSON descriptions of the seed's stored files into real bytes and places them in the
 * fake object store. Loading a storage file only checks its outline and copies it. Publishing
 * walks the object list, renders each spec according to its format, and writes the facts learned
 * from the bytes back into the matching record. Each renderer returns its file as a std::string of
 * raw bytes. Pictures and pages are drawn with cairo, while office files, tones and drawings are
 * made in seed_documents.h.
 */
#include "tools/dev_backend/seed_objects.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <gdk/gdk.h>
#include <glib.h>

#include <vector>

#include "platform/digest/sha256.h"
#include "shared/src/files/zip_archive.h"
#include "tools/dev_backend/seed_documents.h"

namespace tessarel::devbackend {

namespace {

// Channels run from 0 to 1, as cairo takes them.
struct Colour {
  double red = 0.5;
  double green = 0.5;
  double blue = 0.5;
};

Colour colourOf(const std::string& hex) {
  // Starts as mid grey, which stays for any text that is not '#' plus six characters. "#2f5d62"
  // gives red 0x2f = 47, so 47 / 255, about 0.18.
  unsigned value = 0x808080;
  if (hex.size() == 7 && hex[0] == '#') value = static_cast<unsigned>(std::stoul(hex.substr(1), nullptr, 16));
  return {((value >> 16) & 0xff) / 255.0, ((value >> 8) & 0xff) / 255.0, (value & 0xff) / 255.0};
}

std::vector<std::string> textsOf(const Json& spec, const char* key) {
  std::vector<std::string> texts;
  if (const Json* list = readArray(spec, key)) {
    // An entry that is not a text becomes an empty one instead of being dropped, so the second
    // colour stays at index 1 and every line keeps its row.
    for (const Json& each : *list) texts.push_back(asString(each, key).value_or(""));
  }
  return texts;
}

// The write callback for cairo's PNG and PDF streams, which deliver a file in several pieces.
// `closure` is the std::string that collects them, and it must live until the last piece is
// written.
cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// (x, y) is the left end of the baseline, not the top of the text. The source colour is whatever
// the caller set last.
void drawText(cairo_t* cr, double x, double y, double size, bool bold, const std::string& text) {
  cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, text.c_str());
}

// A gradient scene with a horizon and a few soft shapes placed from the title, and a caption band.
cairo_surface_t* drawPicture(const Json& spec) {
  const int width = static_cast<int>(readInt(spec, "width").value_or(480));
  const int height = static_cast<int>(readInt(spec, "height").value_or(360));
  const std::vector<std::string> colours = textsOf(spec, "colors");
  const Colour top = colourOf(colours.size() > 0 ? colours[0] : "#8a9bb0");
  const Colour bottom = colourOf(colours.size() > 1 ? colours[1] : "#3d4650");
  const std::string title = readString(spec, "title").value_or("");

  // The caller owns the returned surface and must destroy it.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, height);
  cairo_pattern_add_color_stop_rgb(sky, 0, top.red, top.green, top.blue);
  cairo_pattern_add_color_stop_rgb(sky, 1, bottom.red, bottom.green, bottom.blue);
  cairo_set_source(cr, sky);
  cairo_paint(cr);
  cairo_pattern_destroy(sky);

  // The title's hash drives all the shapes, so the same title and size give the same scene at
  // every start. Unsigned arithmetic lets the steps below wrap around without harm.
  guint seed = g_str_hash(title.c_str());
  for (int i = 0; i < 5; ++i) {
    seed = seed * 1103515245u + 12345u;
    const double x = (seed >> 8) % static_cast<guint>(width);
    // At a height of 360 the top edge falls between 126 and 245, and at a width of 480 the shape
    // is 72 to about 163 wide.
    const double y = height * 0.35 + (seed >> 4) % static_cast<guint>(height / 3);
    const double w = width * (0.15 + (seed % 20) / 100.0);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.08 + (seed % 10) / 100.0);
    cairo_rectangle(cr, x - w / 2, y, w, height * 0.25);
    cairo_fill(cr);
  }
  cairo_set_source_rgba(cr, 0, 0, 0, 0.18);
  cairo_rectangle(cr, 0, height * 0.62, width, height * 0.38);
  cairo_fill(cr);

  const std::vector<std::string> lines = textsOf(spec, "lines");
  // Two lines give a band of 74. On a picture 360 high it starts at 286, with the title's baseline
  // at 310 and the lines at 332 and 352.
  const double band = 34 + 20.0 * static_cast<double>(lines.size());
  cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
  cairo_rectangle(cr, 0, height - band, width, band);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  drawText(cr, 14, height - band + 24, 17, true, title);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    drawText(cr, 14, height - band + 46 + 20.0 * static_cast<double>(i), 13, false, lines[i]);
  }
  // The surface has its own reference count and survives the drawing context.
  cairo_destroy(cr);
  return surface;
}

std::string renderPicture(const Json& spec) {
  cairo_surface_t* surface = drawPicture(spec);
  std::string png;
  cairo_surface_write_to_png_stream(surface, &appendTo, &png);
  cairo_surface_destroy(surface);
  return png;
}

// The picture as a camera stores it.
std::string renderPhoto(const Json& spec) {
  cairo_surface_t* surface = drawPicture(spec);
  // The pixbuf gets its own copy of the pixels, so the surface can go before the encoding starts.
  GdkPixbuf* pixbuf = gdk_pixbuf_get_from_surface(surface, 0, 0, cairo_image_surface_get_width(surface),
                                                  cairo_image_surface_get_height(surface));
  cairo_surface_destroy(surface);
  gchar* buffer = nullptr;
  gsize size = 0;
  GError* error = nullptr;
  // A missing pixbuf skips the save and leaves `error` null, which is why the message below has a
  // second wording.
  const gboolean saved =
      pixbuf != nullptr && gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, "jpeg", &error, "quality", "88", nullptr);
  // Released before the check, so that the throwing path frees it too.
  if (pixbuf != nullptr) g_object_unref(pixbuf);
  if (!saved) {
    const std::string message = error != nullptr ? error->message : "no picture";
    if (error != nullptr) g_error_free(error);
    throw SeedError("A seed photo cannot be encoded: " + message);
  }
  // Built with the explicit size, since JPEG data contains zero bytes that would end a C string
  // early.
  std::string jpeg(buffer, size);
  g_free(buffer);
  return jpeg;
}

// The lines of a text file, each ended by a line feed.
std::string renderText(const Json& spec) {
  std::string text;
  for (const std::string& line : textsOf(spec, "lines")) text += line + "\n";
  return text;
}

// A4 pages, each a coloured band with its title, then its lines: the first from the description's own "title" and
// "lines", then one for each entry of "pages".
std::string renderDocument(const Json& spec) {
  // A4 in points, 72 to the inch, the unit of cairo's PDF surfaces.
  constexpr double kWidth = 595;
  constexpr double kHeight = 842;
  const std::vector<std::string> colours = textsOf(spec, "colors");
  const Colour band = colourOf(colours.empty() ? "#2f5d62" : colours[0]);
  // The description itself is the first page, so there is at least one. The pointers reach into
  // `spec` and are used only during this call.
  std::vector<const Json*> pages{&spec};
  if (const Json* more = readArray(spec, "pages")) {
    for (const Json& page : *more) {
      if (page.is_object()) pages.push_back(&page);
    }
  }
  std::string pdf;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(&appendTo, &pdf, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  for (const Json* page : pages) {
    cairo_set_source_rgb(cr, band.red, band.green, band.blue);
    cairo_rectangle(cr, 0, 0, kWidth, 90);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    drawText(cr, 48, 56, 22, true, readString(*page, "title").value_or(""));
    cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
    // Baselines start at 140 and step by 22. Text is neither wrapped nor carried to the next page:
    // the 32nd line sits at 822, and a 33rd would sit at 844, below the page's 842.
    double y = 140;
    for (const std::string& line : textsOf(*page, "lines")) {
      drawText(cr, 48, y, 12, false, line);
      y += 22;
    }
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  // Finishing writes the closing part of the PDF through appendTo, so `pdf` is complete only after
  // this call.
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
  return pdf;
}

// An archive of the entries as written, stored without compression.
std::string renderArchive(const Json& spec) {
  const Json* listed = readArray(spec, "entries");
  if (listed == nullptr) throw SeedError("A seed archive needs \"entries\"");
  std::vector<ZipArchiveEntry> entries;
  for (const Json& entry : *listed) {
    const std::optional<std::string> name = entry.is_object() ? readString(entry, "name") : std::nullopt;
    if (!name) throw SeedError("A seed archive entry needs a \"name\"");
    // An entry without a text becomes an empty file, while one without a name stops the whole
    // archive.
    const std::string text = readString(entry, "text").value_or("");
    entries.push_back({*name, false, {text.begin(), text.end()}});
  }
  const std::vector<std::uint8_t> bytes = ZipArchive::encode(entries, 0);
  return {bytes.begin(), bytes.end()};
}

}  // namespace

// A missing format is read as an empty name and so ends in the same error as an unknown one.
std::string renderSeedObject(const Json& spec) {
  const std::string format = readString(spec, "format").value_or("");
  if (format == "png") return renderPicture(spec);
  if (format == "pdf") return renderDocument(spec);
  if (format == "jpeg") return renderPhoto(spec);
  if (format == "text") return renderText(spec);
  if (format == "zip") return renderArchive(spec);
  if (format == "xlsx") return renderWorkbook(spec);
  if (format == "docx") return renderWordDocument(spec);
  if (format == "wav") return renderTone(spec);
  if (format == "dxf") return renderDrawing(spec);
  throw SeedError("Unknown seed object format \"" + format + "\"");
}

SeedStorage SeedStorage::load(const std::filesystem::path& file) {
  const Json root = readSeedFile(file);
  // A root that is no object leaves both pointers null, so one check covers each way the outline
  // can be wrong. The null tests come first because the name lookups dereference `buckets`.
  const Json* buckets = root.is_object() ? readObject(root, "buckets") : nullptr;
  const Json* objects = root.is_object() ? readArray(root, "objects") : nullptr;
  if (buckets == nullptr || objects == nullptr || !readString(*buckets, "bucket") ||
      !readString(*buckets, "dataBucket")) {
    throw SeedError("Seed file " + file.string() +
                    " must hold {\"buckets\": {\"bucket\": ..., \"dataBucket\": ...}, \"objects\": [...]}");
  }
  return SeedStorage{*readString(*buckets, "bucket"), *readString(*buckets, "dataBucket"), *objects};
}

void SeedStorage::publish(SeedStore& store, test::FakeObjectStore& objects, const UrlSigner& sign) const {
  objects.createBucket(bucket);
  objects.createBucket(dataBucket);
  // The parameter `objects` hides the member of the same name, hence this->.
  for (const Json& object : this->objects) {
    const std::string id = readString(object, "record").value_or("");
    const Json* record = store.find("s3Objects", id);
    const Json* spec = readObject(object, "render");
    if (record == nullptr || spec == nullptr || !readString(*record, "bucket") || !readString(*record, "key")) {
      throw SeedError("Seed object \"" + id +
                      "\" needs an s3Objects record with a bucket and a key, and a render spec");
    }
    std::string bytes = renderSeedObject(*spec);
    // Size and hash are taken here because the bytes are moved into the store further down.
    Json facts{{"size", static_cast<std::int64_t>(bytes.size())}, {"fileHash", platform::sha256Hex(bytes)}};
    const std::string objectBucket = *readString(*record, "bucket");
    const std::string objectKey = *readString(*record, "key");
    if (readBool(object, "signedUrl").value_or(false)) facts["url"] = sign(objectBucket, objectKey);
    objects.putObject(objectBucket, objectKey, std::move(bytes),
                      readString(*record, "contentType").value_or("binary/octet-stream"));
    Json* stored = store.findMutable("s3Objects", id);
    // Only these keys are set, and the record's other fields stay as seeded.
    for (const auto& [key, value] : facts.items()) (*stored)[key] = value;
  }
}

}  // namespace tessarel::devbackend
