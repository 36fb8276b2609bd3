#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/async/future.h"

namespace tessarel {

// EXIF tags by name, "<directory> <tag>" ("Image Make", "EXIF FNumber", "GPS GPSLatitude", "Thumbnail ..."), with
// the printable text of each value. Rationals print as "numerator/denominator" from the raw values, lists as
// "[a, b]"; other values as libexif writes them.
using ExifMap = std::map<std::string, std::string>;

// Prepares what the backend's photo-authenticity check is sent: a fixed-format description of the photo and its
// EXIF tags, and two measures of how complete its EXIF data is. Never fails; stays responsive with photos of any
// size: photos over 5 MiB are shrunk first, decoding over 1 MiB has a time limit, and the EXIF parse, every decode
// and the shrinking run on workers, with no pause in between. Called on the main loop, which only waits.
class ExifMetadataExtractor {
 public:
  using Bytes = std::vector<std::uint8_t>;

  static constexpr std::size_t kOptimizeAbove = 5242880;
  // Decoding beyond this size is bounded by a time limit.
  static constexpr std::size_t kBackgroundDecodeAbove = 1048576;
  static constexpr std::size_t kSkipExifAbove = 20971520;
  static constexpr int kTargetWidth = 1280;
  static constexpr int kTargetHeight = 720;
  static constexpr int kJpegQuality = 85;

  // The metadata text; on any failure the error text in the same line format.
  [[nodiscard]] static platform::Future<std::string> extractImageMetadata(Bytes bytes);
  // Empty when the bytes hold no EXIF data or reading fails (logged).
  [[nodiscard]] static platform::Future<ExifMap> readExifFromBytesAsync(Bytes bytes);

  // The share of the seven completeness tags present, 0.0 for an empty map.
  [[nodiscard]] static double analyzeExifCompleteness(const ExifMap& exif);
  // True when the EXIF data is thin: empty, fewer than two basic tags, or no camera tag.
  [[nodiscard]] static bool hasMinimalExifData(const ExifMap& exif);

  // "image/jpeg", "image/png", "image/gif" or "image/unknown" from the first bytes.
  [[nodiscard]] static std::string detectMimeType(const Bytes& bytes);
  // The text for what was found; widths and heights of 0 when nothing was decoded.
  [[nodiscard]] static std::string metadataText(const ExifMap& exif, std::size_t size, int width, int height,
                                                const std::string& mimeType, const std::string& mode);
  [[nodiscard]] static std::string errorText(std::size_t size, const std::string& error);
  // Shrinks photos larger than the target frame to fit it and re-encodes them as JPEG, on workers; keeps the
  // input when it cannot be decoded, fits already or anything fails.
  [[nodiscard]] static platform::Future<Bytes> optimizeImage(Bytes bytes);
};

}  // namespace tessarel
