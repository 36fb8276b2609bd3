/*
 * Turns both enums into text by using a member's value as an index, so each table must keep the
 * order of its enum.
 */
#include "app/services/measurement/pdf_measure_tool.h"

#include <array>
#include <cstddef>

namespace tessarel {

namespace {

constexpr std::array<std::string_view, 4> kToolNames{"PdfMeasureTool.select", "PdfMeasureTool.line",
                                                     "PdfMeasureTool.rectangle", "PdfMeasureTool.polygon"};
constexpr std::array<std::string_view, 8> kHandleNames{
    "ResizeHandle.topLeft", "ResizeHandle.topRight", "ResizeHandle.bottomLeft", "ResizeHandle.bottomRight",
    "ResizeHandle.top",     "ResizeHandle.bottom",   "ResizeHandle.left",       "ResizeHandle.right"};

}  // namespace

// at() throws std::out_of_range for a value cast from beyond the table instead of reading past its
// end.
std::string_view toString(PdfMeasureTool tool) { return kToolNames.at(static_cast<std::size_t>(tool)); }

std::string_view toString(ResizeHandle handle) { return kHandleNames.at(static_cast<std::size_t>(handle)); }

}  // namespace tessarel
