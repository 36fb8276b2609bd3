/*
 * Turns the view mode and sort field into text: qualified names from the toString overloads, and
 * short captions from filesSortFieldLabel.
 */
#include "shared/src/widgets/files/state/files_sort_field.h"

namespace tessarel {

std::string toString(FilesViewMode mode) {
  return mode == FilesViewMode::list ? "FilesViewMode.list" : "FilesViewMode.gallery";
}

std::string toString(FilesSortField field) {
  switch (field) {
    case FilesSortField::name:
      return "FilesSortField.name";
    case FilesSortField::date:
      return "FilesSortField.date";
    case FilesSortField::size:
      return "FilesSortField.size";
    // The last enumerator leaves the switch for the final return, so no path ends without a value;
    // having no default lets compilers warn when an enumerator is added.
    case FilesSortField::type:
      break;
  }
  return "FilesSortField.type";
}

std::string filesSortFieldLabel(FilesSortField field) {
  switch (field) {
    case FilesSortField::name:
      return "Name";
    case FilesSortField::date:
      return "Date";
    case FilesSortField::size:
      return "Size";
    case FilesSortField::type:
      break;
  }
  return "Type";
}

}  // namespace tessarel
