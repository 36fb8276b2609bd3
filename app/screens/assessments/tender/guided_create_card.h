#pragma once

#include <gtkmm/box.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "app/screens/assessments/tender/widgets/documents/overview_file_panel.h"

namespace tessarel {

struct GuidedCreateCardOptions {
  std::size_t fileCount = 0;
  // Absent without edit rights: the upload surface is disabled.
  std::function<void()> onUploadFiles;
  std::function<void(std::vector<std::string> paths)> onFilesDropped;
  // Shown under the surface ("guided_create_sources"); empty without edit rights.
  std::vector<FilesSourceAction> sourceActions;
};

// Packs into `column` the surface that takes a tender's files, disabled without `onUpload`, and under it the further
// sources ("<sourcesName>") when there are any: the create card and the empty overview take files alike.
void packTenderUploadSurface(Gtk::Box& column, const std::function<void()>& onUpload,
                             const std::function<void(std::vector<std::string> paths)>& onDrop,
                             const std::vector<FilesSourceAction>& sources, const std::string& sourcesName);

// The guided card of a tender without files ("guided_create_card"): "ASSESSMENT CREATED", the inputs chip
// ("guided_inputs_chip"), the upload surface and the starting pack ("guided_starting_pack", tiles
// "guided_starting_pack_<n>"). Main loop only.
class GuidedCreateCard : public Gtk::Box {
 public:
  explicit GuidedCreateCard(GuidedCreateCardOptions options);

 private:
  GuidedCreateCardOptions options_;
};

}  // namespace tessarel
