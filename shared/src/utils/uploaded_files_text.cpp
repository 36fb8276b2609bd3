/*
 * Builds an upload's closing message; only a count of one takes the singular, so zero reads "0
 * files".
 */
#include "shared/src/utils/uploaded_files_text.h"

namespace tessarel {

std::string uploadedFilesText(std::size_t count, std::string_view ending) {
  return "Uploaded " + std::to_string(count) + (count == 1 ? " file" : " files") + " successfully" +
         std::string(ending);
}

}  // namespace tessarel
