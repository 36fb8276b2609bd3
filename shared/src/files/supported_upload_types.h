#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tessarel {

// The fixed wording of its log lines, for the code and its tests alike.
inline constexpr const char* kUnsupportedFilesRejectedLog = "Rejected ";

// The outcome of filtering picked or dropped files by type: the accepted items and the rejected names, both in
// input order.
template <class T>
struct UploadFileFilterResult {
  std::vector<T> accepted;
  std::vector<std::string> rejected;
  std::string supportedSummary;

  [[nodiscard]] bool isEmpty() const { return accepted.empty(); }
  // What to show as a warning toast; empty when nothing was rejected.
  [[nodiscard]] std::string rejectionMessage() const;
};

// The file types that uploads of arbitrary documents accept, by file-name extension.
class SupportedUploadTypes {
 public:
  static constexpr const char* kDefaultSummary =
      "PDF, CAD (.dwg/.dxf), BIM (.ifc/.ifcxml/.ifczip), Word, Excel, CSV, text, Markdown, HTML, images, audio, "
      "email (.msg) and archives";

  // The 48 extensions, lower case, without dot.
  [[nodiscard]] static const std::vector<std::string>& extensions();

  // Splits `items` by the extension of their trimmed names: accepted when supported and, with a narrowing list,
  // in it too. Logs one warning when anything was rejected.
  template <class T>
  [[nodiscard]] static UploadFileFilterResult<T> filter(std::vector<T> items,
                                                        const std::function<std::string(const T&)>& nameOf,
                                                        const std::optional<std::vector<std::string>>& allowed = {},
                                                        std::string supportedSummary = kDefaultSummary) {
    const std::optional<std::set<std::string>> narrowing = narrowingSet(allowed);
    UploadFileFilterResult<T> result;
    result.supportedSummary = std::move(supportedSummary);
    for (auto& item : items) {
      std::string name = nameOf(item);
      if (accepts(name, narrowing)) {
        result.accepted.push_back(std::move(item));
      } else {
        result.rejected.push_back(std::move(name));
      }
    }
    logRejected(result.rejected, result.accepted.size());
    return result;
  }

  // The rule of the filter: the lower-cased text after the last "." of the trimmed name; none without a ".", when
  // the only "." found starts the name, or when it ends it.
  [[nodiscard]] static std::optional<std::string> extensionOf(std::string_view name);

  [[nodiscard]] static std::string rejectionMessage(const std::vector<std::string>& rejected,
                                                    const std::string& supportedSummary);

 private:
  [[nodiscard]] static std::optional<std::set<std::string>> narrowingSet(
      const std::optional<std::vector<std::string>>& allowed);
  [[nodiscard]] static bool accepts(std::string_view name, const std::optional<std::set<std::string>>& narrowing);
  static void logRejected(const std::vector<std::string>& rejected, std::size_t acceptedCount);
};

template <class T>
std::string UploadFileFilterResult<T>::rejectionMessage() const {
  return SupportedUploadTypes::rejectionMessage(rejected, supportedSummary);
}

// The extension rule the upload services use to choose a content type.
struct PlatformFileNameParts {
  // The lower-case text after the last "." of the base name (after the last "/"); none without a ".", when the
  // "." starts the base name, or when it ends it. Unlike the type filter, nothing is trimmed.
  [[nodiscard]] static std::optional<std::string> extension(std::string_view fileName);
};

}  // namespace tessarel
