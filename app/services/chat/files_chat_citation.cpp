#include "app/services/chat/files_chat_citation.h"

namespace tessarel {

std::int64_t filesCitationPageIndex(std::optional<std::int64_t> pageNumber) {
  return pageNumber && *pageNumber >= 1 ? *pageNumber - 1 : 0;
}

}  // namespace tessarel
