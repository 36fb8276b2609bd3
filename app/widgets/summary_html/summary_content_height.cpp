/*
 * Filters the page's height reports into size changes worth applying, and tells by URI scheme
 * whether a page is the summary document.
 */
#include "app/widgets/summary_html/summary_content_height.h"

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace tessarel {

SummaryContentHeight::Outcome SummaryContentHeight::report(std::optional<double> contentHeight) {
  if (!contentHeight || !std::isfinite(*contentHeight) || *contentHeight <= 0) return {};
  const double clamped = std::clamp(*contentHeight, 0.0, kHeightBound);
  const bool overflow = *contentHeight > kHeightBound;
  const bool overflowChanged = overflow != overflow_;
  // Compared with the last accepted height, so small drifts add up: from 220, 220.6 is ignored but
  // 221.2 is taken.
  if (!overflowChanged && std::abs(clamped - height_) < 1) return {};
  height_ = clamped;
  overflow_ = overflow;
  return {overflowChanged, true};
}

bool isSummaryDocumentUri(std::string_view uri) {
  const std::string text(uri);
  gchar* scheme = g_uri_parse_scheme(text.c_str());
  const bool document = scheme && (g_ascii_strcasecmp(scheme, "about") == 0 || g_ascii_strcasecmp(scheme, "data") == 0);
  // The scheme is null for text without one, which g_free accepts.
  g_free(scheme);
  return document;
}

}  // namespace tessarel
