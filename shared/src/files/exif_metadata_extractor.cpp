/*
 * Writes a plain-text description of an uploaded image from its size, signature, decoded
 * dimensions and EXIF tags. extract leads: large input first goes through optimize, then
 * decodeForText finds the dimensions, and the EXIF tags are read last. When nothing decodes,
 * describeWithoutDecoding builds the text from what can be had without pixels, and a failure ends
 * in errorText, so the caller still gets a text. Decoding, scaling, encoding and tag parsing run
 * on workers. The tag keys made by readExif are matched as exact strings by lineOf and the
 * completeness checks.
 */
#include "shared/src/files/exif_metadata_extractor.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <libexif/exif-data.h>
#include <libexif/exif-utils.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>

#include <jpeglib.h>

#include "platform/async/clock.h"
#include "platform/async/worker.h"
#include "shared/src/files/bounded_image_decoding.h"
#include "shared/src/files/error_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/utils/number_text.h"

namespace tessarel {
namespace {

using Bytes = ExifMetadataExtractor::Bytes;
using platform::Future;

// Applies to each attempt on its own: a large image that times out once gets the same limit again
// in fallbackDecode, so the wait can reach 60 seconds.
constexpr std::chrono::seconds kDecodeLimit{30};

class TimeoutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using Pixbuf = std::shared_ptr<GdkPixbuf>;

Pixbuf adopt(GdkPixbuf* pixbuf) {
  // Takes over the caller's reference without adding one. The null test is needed because a
  // shared_ptr built from a null pointer with a deleter still calls that deleter.
  return Pixbuf(pixbuf, [](GdkPixbuf* held) {
    if (held) g_object_unref(held);
  });
}

// What the text needs of a decoded image.
struct DecodedInfo {
  int width = 0;
  int height = 0;
  int bitsPerSample = 0;
};

// Bytes that are no image (or a broken one, or one declaring more pixels than any photo) decode to nothing.
Pixbuf decodePixbuf(const Bytes& bytes) {
  try {
    return adopt(decodeBoundedImage(bytes));
  } catch (const std::exception&) {
    return nullptr;
  }
}

// Keeps the pixels on the worker: the image is freed here and only three numbers go back.
std::optional<DecodedInfo> decodeInfo(Bytes bytes) {
  Pixbuf pixbuf = decodePixbuf(bytes);
  if (!pixbuf) return std::nullopt;
  return DecodedInfo{gdk_pixbuf_get_width(pixbuf.get()), gdk_pixbuf_get_height(pixbuf.get()),
                     gdk_pixbuf_get_bits_per_sample(pixbuf.get())};
}

Pixbuf decodeJob(Bytes bytes) { return decodePixbuf(bytes); }

struct ResizeJob {
  Pixbuf image;
  int width;
  int height;
};

Pixbuf resizeJob(ResizeJob job) {
  // gdk_pixbuf_scale_simple gives null when memory runs out; it comes back as an empty Pixbuf,
  // which optimize answers with the original bytes.
  return adopt(gdk_pixbuf_scale_simple(job.image.get(), job.width, job.height, GDK_INTERP_BILINEAR));
}

struct JpegErrors {
  // Has to stay the first member: onJpegError gets a pointer to this part and casts it back to the
  // whole JpegErrors.
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// Replaces libjpeg's own handler, which would end the process. libjpeg does not expect error_exit
// to return, so this one stores the message and jumps back into encodeJpeg.
void onJpegError(j_common_ptr info) {
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  (*info->err->format_message)(info, errors->message);
  std::longjmp(errors->jump, 1);
}

struct EncodeJob {
  Pixbuf image;
  int quality;
};

// libjpeg reports errors by longjmp: nothing with a destructor may be created between setjmp and the end.
Bytes encodeJpeg(EncodeJob job) {
  GdkPixbuf* image = job.image.get();
  const int width = gdk_pixbuf_get_width(image);
  const int height = gdk_pixbuf_get_height(image);
  const int channels = gdk_pixbuf_get_n_channels(image);
  const int stride = gdk_pixbuf_get_rowstride(image);
  const guchar* pixels = gdk_pixbuf_read_pixels(image);
  // Allocated ahead of setjmp, so a jump cannot skip its destructor. It holds one packed RGB line,
  // 3 bytes per pixel.
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 3);
  Bytes encoded;
  unsigned char* output = nullptr;
  unsigned long outputSize = 0;
  jpeg_compress_struct compress{};
  JpegErrors errors{};
  // The error manager goes in before jpeg_create_compress, so that errors during creation are
  // already reported through it.
  compress.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = &onJpegError;
  // setjmp gives 0 on the direct call and 1 when onJpegError jumps here, which turns the libjpeg
  // error into an ordinary exception once the compressor is released.
  if (setjmp(errors.jump)) {
    jpeg_destroy_compress(&compress);
    throw std::runtime_error(std::string("JPEG encoding failed: ") + errors.message);
  }
  jpeg_create_compress(&compress);
  // libjpeg allocates and grows this buffer itself, hence the std::free once the result is copied.
  jpeg_mem_dest(&compress, &output, &outputSize);
  compress.image_width = static_cast<JDIMENSION>(width);
  compress.image_height = static_cast<JDIMENSION>(height);
  compress.input_components = 3;
  compress.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so they come after it, and they set a quality of their
  // own, so jpeg_set_quality comes after them.
  jpeg_set_defaults(&compress);
  jpeg_set_quality(&compress, job.quality, TRUE);
  jpeg_start_compress(&compress, TRUE);
  while (compress.next_scanline < compress.image_height) {
    // Rows may be padded, so the step is the stride and not width times channels.
    const guchar* source = pixels + static_cast<std::size_t>(compress.next_scanline) * stride;
    for (int x = 0; x < width; ++x) {
      // Takes the three colour samples and drops an alpha sample. With 4 channels, pixel x = 1 is
      // read from source[4] to source[6] and written to row[3] to row[5].
      for (int c = 0; c < 3; ++c) row[x * 3 + c] = source[x * channels + c];
    }
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&compress, rows, 1);
  }
  jpeg_finish_compress(&compress);
  encoded.assign(output, output + outputSize);
  jpeg_destroy_compress(&compress);
  std::free(output);
  return encoded;
}

// `work`'s outcome, or after `limit` the error TimeoutError(message).
template <class T>
Future<T> withTimeLimit(Future<T> work, std::string message) {
  // The timer and the finished work report to one completer, and awaiting its future gives
  // whichever comes first. The timer is held in this coroutine's frame while it waits.
  platform::Completer<T> outcome;
  Future<T> result = outcome.future();
  platform::Timer limit = platform::Clock::current().timer(
      kDecodeLimit, [outcome, message] { outcome.completeError(std::make_exception_ptr(TimeoutError(message))); });
  work.onComplete([outcome](const Future<T>& done) {
    if (std::exception_ptr error = done.error()) {
      outcome.completeError(error);
    } else {
      outcome.complete(done.get());
    }
  });
  T value = co_await result;
  co_return value;
}

// The decoder of last resort, on a worker of its own; no image after the time limit or on any failure.
Future<std::optional<DecodedInfo>> fallbackDecode(Bytes bytes) {
  // A timeout, a failure and bytes that are no image come out alike as nullopt, so the caller
  // needs no error path.
  try {
    Future<std::optional<DecodedInfo>> decoding = platform::runOnWorker(&decodeInfo, std::move(bytes));
    Future<std::optional<DecodedInfo>> limited = withTimeLimit(std::move(decoding), "Image decoding timeout");
    co_return co_await limited;
  } catch (...) {
  }
  co_return std::nullopt;
}

std::string modeOf(int bitsPerSample) {
  // GdkPixbuf holds unsigned integer samples only.
  switch (bitsPerSample) {
    case 8:
      return "RGB";
    case 16:
      return "RGB16";
    case 32:
      return "RGB32";
    default:
      return "Unknown";
  }
}

// These words open the tag keys, and other functions test for them: lineOf keeps keys that start
// with "EXIF" or "Image", so a changed word here would silently drop lines.
const char* directoryName(ExifIfd ifd) {
  switch (ifd) {
    case EXIF_IFD_0:
      return "Image";
    case EXIF_IFD_1:
      return "Thumbnail";
    case EXIF_IFD_EXIF:
      return "EXIF";
    case EXIF_IFD_GPS:
      return "GPS";
    case EXIF_IFD_INTEROPERABILITY:
      return "Interoperability";
    default:
      return "Unknown";
  }
}

std::string printable(ExifEntry* entry, ExifByteOrder order) {
  // Fractions are kept as "numerator/denominator" because fractionValue divides them later; other
  // formats take libexif's own text.
  const bool rational = entry->format == EXIF_FORMAT_RATIONAL;
  if (rational || entry->format == EXIF_FORMAT_SRATIONAL) {
    const std::size_t width = exif_format_get_size(entry->format);
    std::vector<std::string> values;
    // Bounded by the bytes present as well as by the declared count: with 3 components of 8 bytes
    // but only 20 bytes of data, i = 2 would need 24, so two values are read.
    for (unsigned long i = 0; i < entry->components && (i + 1) * width <= entry->size; ++i) {
      const unsigned char* at = entry->data + i * width;
      if (rational) {
        const ExifRational value = exif_get_rational(at, order);
        values.push_back(std::to_string(value.numerator) + "/" + std::to_string(value.denominator));
      } else {
        const ExifSRational value = exif_get_srational(at, order);
        values.push_back(std::to_string(value.numerator) + "/" + std::to_string(value.denominator));
      }
    }
    // One value stands alone, as "28/10"; several become a list such as "[1/1, 30/1]", and none
    // becomes "[]".
    if (values.size() == 1) return values.front();
    std::string list = "[";
    for (std::size_t i = 0; i < values.size(); ++i) list += (i ? ", " : "") + values[i];
    return list + "]";
  }
  char text[1024] = {};
  exif_entry_get_value(entry, text, sizeof text);
  std::string value(text);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\0')) value.pop_back();
  return value;
}

ExifMap readExif(const Bytes& bytes) {
  ExifMap tags;
  ExifData* data = exif_data_new();
  if (!data) return tags;
  // Keep to what the file holds: no tags made up to satisfy the standard, and unknown tags kept.
  exif_data_unset_option(data, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
  exif_data_unset_option(data, EXIF_DATA_OPTION_IGNORE_UNKNOWN_TAGS);
  // The options act during loading, so they have to be cleared before this call.
  exif_data_load_data(data, bytes.data(), static_cast<unsigned int>(bytes.size()));
  const ExifByteOrder order = exif_data_get_byte_order(data);
  for (int i = 0; i < EXIF_IFD_COUNT; ++i) {
    const auto ifd = static_cast<ExifIfd>(i);
    ExifContent* content = data->ifd[i];
    if (!content) continue;
    for (unsigned int e = 0; e < content->count; ++e) {
      ExifEntry* entry = content->entries[e];
      // The same tag number can mean different things in different directories, so the lookup
      // needs the directory. If 0x1234 has no name in the main one, its key is "Image Tag 0x1234".
      const char* known = exif_tag_get_name_in_ifd(entry->tag, ifd);
      char unknown[16];
      std::snprintf(unknown, sizeof unknown, "Tag 0x%04X", unsigned(entry->tag));
      // A tag repeated in one directory keeps the last value. printable returns its own string, so
      // nothing in the map points into `data` when that is released.
      tags[std::string(directoryName(ifd)) + " " + (known ? known : unknown)] = printable(entry, order);
    }
  }
  exif_data_unref(data);
  return tags;
}

// "a/b" as a quotient with one decimal when both parse and b is not zero; anything else unchanged.
std::string fractionValue(const std::string& text) {
  const auto slash = text.find('/');
  // A second slash means a list or something that is no fraction. "28/10" becomes "2.8", while
  // "1/0" and "[1/1, 2/1]" stay as they are.
  if (slash == std::string::npos || text.find('/', slash + 1) != std::string::npos) return text;
  const std::optional<double> numerator = parseDecimalDouble(std::string_view(text).substr(0, slash));
  const std::optional<double> denominator = parseDecimalDouble(std::string_view(text).substr(slash + 1));
  if (!numerator || !denominator || *denominator == 0) return text;
  return formatFixed(*numerator / *denominator, 1);
}

// The line of a tag, or none for tags left out of the text.
std::optional<std::pair<std::string, std::string>> lineOf(const std::string& tag, const std::string& value) {
  static const std::map<std::string, std::string> kShortNames = {{"Image Make", "Make"},
                                                                 {"Image Model", "Model"},
                                                                 {"Image DateTime", "DateTime"},
                                                                 {"Image Software", "Software"},
                                                                 {"Image Copyright", "Copyright"},
                                                                 {"Image Orientation", "Orientation"},
                                                                 {"EXIF ExposureTime", "ExposureTime"},
                                                                 {"EXIF ISOSpeedRatings", "ISOSpeedRatings"},
                                                                 {"EXIF WhiteBalance", "WhiteBalance"},
                                                                 {"EXIF Flash", "Flash"}};
  // The two tags that gain a prefix or unit are handled ahead of the table: an FNumber of "28/10"
  // reads "F2.8", a FocalLength of "50/1" reads "50.0 mm".
  if (tag == "EXIF FNumber") return std::pair{std::string("FNumber"), "F" + fractionValue(value)};
  if (tag == "EXIF FocalLength") return std::pair{std::string("FocalLength"), fractionValue(value) + " mm"};
  if (auto it = kShortNames.find(tag); it != kShortNames.end()) return std::pair{it->second, value};
  // Other main and EXIF tags keep their full key; thumbnail, GPS and interoperability tags give no
  // line.
  if (tag.starts_with("EXIF") || tag.starts_with("Image")) return std::pair{tag, value};
  return std::nullopt;
}

ExifMap readExifJob(Bytes bytes) { return readExif(bytes); }

// Parsed on a worker: a photo's EXIF block can be large, and nothing of it touches the loop.
Future<ExifMap> readExifOnWorker(Bytes bytes) {
  try {
    Future<ExifMap> reading = platform::runOnWorker(&readExifJob, std::move(bytes));
    co_return co_await reading;
  } catch (const std::exception& error) {
    logWarning(std::string("⚠️ EXIF reading failed: ") + error.what());
  }
  co_return ExifMap{};
}

Future<Bytes> optimize(Bytes bytes) {
  try {
    // The worker gets a copy, since the early exits and the failure path below give the original
    // bytes back.
    Future<Pixbuf> decoding = platform::runOnWorker(&decodeJob, bytes);
    Pixbuf image = co_await decoding;
    if (!image) co_return bytes;
    const int width = gdk_pixbuf_get_width(image.get());
    const int height = gdk_pixbuf_get_height(image.get());
    // An image within both limits is returned byte for byte, without another JPEG encoding.
    if (width <= ExifMetadataExtractor::kTargetWidth && height <= ExifMetadataExtractor::kTargetHeight) co_return bytes;
    const double aspect = static_cast<double>(width) / height;
    int newWidth = ExifMetadataExtractor::kTargetWidth;
    int newHeight = ExifMetadataExtractor::kTargetHeight;
    // One side is fixed to its target and the other follows from the aspect: a 4:1 image gets the
    // full target width and a quarter of it as height, a 1:1 image gets the target height on both
    // sides.
    if (aspect > 16.0 / 9.0) {
      newHeight = static_cast<int>(std::round(ExifMetadataExtractor::kTargetWidth / aspect));
    } else {
      newWidth = static_cast<int>(std::round(ExifMetadataExtractor::kTargetHeight * aspect));
    }
    Future<Pixbuf> resizing = platform::runOnWorker(&resizeJob, ResizeJob{std::move(image), newWidth, newHeight});
    Pixbuf resized = co_await resizing;
    if (!resized) co_return bytes;
    Future<Bytes> encoding =
        platform::runOnWorker(&encodeJpeg, EncodeJob{std::move(resized), ExifMetadataExtractor::kJpegQuality});
    Bytes jpeg = co_await encoding;
    if (jpeg.empty()) co_return bytes;
    co_return jpeg;
  } catch (const std::exception& error) {
    logWarning(std::string("⚠️ Image optimization failed: ") + error.what());
  }
  co_return bytes;
}

Future<std::string> describeWithoutDecoding(Bytes bytes) {
  try {
    ExifMap exif;
    // Past this size the EXIF map stays empty and the text says that none is available. The width
    // and height of 0 below stand for unknown.
    if (bytes.size() <= ExifMetadataExtractor::kSkipExifAbove) {
      Future<ExifMap> reading = readExifOnWorker(bytes);
      exif = co_await reading;
    }
    co_return ExifMetadataExtractor::metadataText(exif, bytes.size(), 0, 0,
                                                  ExifMetadataExtractor::detectMimeType(bytes), "Unknown");
  } catch (...) {
  }
  co_return ExifMetadataExtractor::errorText(bytes.size(), "Web performance mode - limited metadata extraction");
}

// Small photos decode on a worker without a limit; larger ones within the time limit, else by the fallback.
Future<std::optional<DecodedInfo>> decodeForText(Bytes bytes) {
  if (bytes.size() <= ExifMetadataExtractor::kBackgroundDecodeAbove) {
    Future<std::optional<DecodedInfo>> decoding = platform::runOnWorker(&decodeInfo, std::move(bytes));
    co_return co_await decoding;
  }
  // A co_await is not allowed inside a catch handler, so the flag carries the failure out to where
  // the fallback can be awaited.
  bool failed = false;
  std::optional<DecodedInfo> info;
  try {
    Future<std::optional<DecodedInfo>> decoding = platform::runOnWorker(&decodeInfo, bytes);
    Future<std::optional<DecodedInfo>> limited = withTimeLimit(std::move(decoding), "Image decoding timeout");
    info = co_await limited;
  } catch (...) {
    failed = true;
  }
  // An empty `info` without a failure is a final answer, so bytes that are no image are not
  // decoded a second time.
  if (!failed) co_return info;
  Future<std::optional<DecodedInfo>> fallback = fallbackDecode(std::move(bytes));
  std::optional<DecodedInfo> fallbackInfo = co_await fallback;
  co_return fallbackInfo;
}

Future<std::string> extract(Bytes bytes) {
  // Taken before optimize replaces the bytes, so that the error text names the size that came in.
  const std::size_t inputSize = bytes.size();
  std::string failure;
  try {
    if (bytes.size() > ExifMetadataExtractor::kOptimizeAbove) {
      Future<Bytes> optimizing = optimize(std::move(bytes));
      bytes = co_await optimizing;
    }
    Future<std::optional<DecodedInfo>> decoding = decodeForText(bytes);
    std::optional<DecodedInfo> info = co_await decoding;
    if (!info) {
      Future<std::string> describing = describeWithoutDecoding(std::move(bytes));
      co_return co_await describing;
    }
    Future<ExifMap> reading = readExifOnWorker(bytes);
    ExifMap exif = co_await reading;
    co_return ExifMetadataExtractor::metadataText(exif, bytes.size(), info->width, info->height,
                                                  ExifMetadataExtractor::detectMimeType(bytes),
                                                  modeOf(info->bitsPerSample));
  } catch (const std::exception& error) {
    failure = error.what();
  } catch (...) {
    failure = "unknown error";
  }
  co_return ExifMetadataExtractor::errorText(inputSize, failure);
}

}  // namespace

Future<std::string> ExifMetadataExtractor::extractImageMetadata(Bytes bytes) { return extract(std::move(bytes)); }

Future<ExifMap> ExifMetadataExtractor::readExifFromBytesAsync(Bytes bytes) {
  return readExifOnWorker(std::move(bytes));
}

Future<Bytes> ExifMetadataExtractor::optimizeImage(Bytes bytes) { return optimize(std::move(bytes)); }

double ExifMetadataExtractor::analyzeExifCompleteness(const ExifMap& exif) {
  if (exif.empty()) return 0.0;
  static const char* kCompletenessTags[] = {"Image Make",        "Image Model",  "Image DateTime",
                                            "EXIF ExposureTime", "EXIF FNumber", "EXIF ISOSpeedRatings",
                                            "EXIF FocalLength"};
  int present = 0;
  for (const char* tag : kCompletenessTags) present += exif.contains(tag) ? 1 : 0;
  // Make, Model and FNumber alone give 3 / 7, about 0.43.
  return present / 7.0;
}

// True means little useful EXIF. For false, two of the three basic tags and at least one exposure
// tag are needed: Make, Model and FNumber give false, while Make with exposure tags but no other
// basic tag gives true.
bool ExifMetadataExtractor::hasMinimalExifData(const ExifMap& exif) {
  if (exif.empty()) return true;
  int basic = 0;
  for (const char* tag : {"Image Make", "Image Model", "Image DateTime"}) basic += exif.contains(tag) ? 1 : 0;
  if (basic < 2) return true;
  for (const auto& [name, value] : exif) {
    if (!name.starts_with("EXIF")) continue;
    std::string stripped = name;
    for (auto at = stripped.find("EXIF "); at != std::string::npos; at = stripped.find("EXIF ")) stripped.erase(at, 5);
    if (stripped == "ExposureTime" || stripped == "FNumber" || stripped == "ISOSpeedRatings" ||
        stripped == "FocalLength") {
      return false;
    }
  }
  return true;
}

std::string ExifMetadataExtractor::detectMimeType(const Bytes& bytes) {
  if (bytes.size() < 4) return "image/unknown";
  if (bytes[0] == 0xFF && bytes[1] == 0xD8) return "image/jpeg";
  // Compares four bytes but asks for eight, the length of a full PNG signature, so a shorter
  // fragment stays unknown. The GIF test below likewise asks for six bytes and compares three.
  if (bytes.size() >= 8 && bytes[0] == 0x89 && bytes[1] == 0x50 && bytes[2] == 0x4E && bytes[3] == 0x47) {
    return "image/png";
  }
  if (bytes.size() >= 6 && bytes[0] == 0x47 && bytes[1] == 0x49 && bytes[2] == 0x46) return "image/gif";
  return "image/unknown";
}

std::string ExifMetadataExtractor::metadataText(const ExifMap& exif, std::size_t size, int width, int height,
                                                const std::string& mimeType, const std::string& mode) {
  std::string text = "Filename: uploaded_image.jpg\n";
  text += "File size: " + std::to_string(size) + " bytes\n";
  text += "MIME type: " + mimeType + "\n";
  text += "Image size: " + std::to_string(width) + "x" + std::to_string(height) + "\n";
  text += "Mode: " + mode + "\n\n";
  if (exif.empty()) return text + "EXIF data: Not available\n";
  text += "EXIF data:\n";
  // A second map sorts the lines by the name shown: "EXIF WhiteBalance" is shown as WhiteBalance
  // and so comes after Make.
  std::map<std::string, std::string> lines;
  for (const auto& [tag, value] : exif) {
    if (auto line = lineOf(tag, value)) lines[line->first] = line->second;
  }
  for (const auto& [name, value] : lines) text += name + ": " + value + "\n";
  return text;
}

// Uses the same labels as metadataText, so the fields can be found alike in both texts, and adds
// an Error line.
std::string ExifMetadataExtractor::errorText(std::size_t size, const std::string& error) {
  return "Filename: uploaded_image.jpg\nFile size: " + std::to_string(size) +
         " bytes\nMIME type: image/unknown\nImage size: Unknown\nMode: Unknown\n\nEXIF data: Not available\nError: " +
         error + "\n";
}

}  // namespace tessarel
