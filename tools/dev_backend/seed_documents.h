#pragma once

#include <string>

#include "platform/json/json_reader.h"

namespace tessarel::devbackend {

// The office documents and recordings of the seed, drawn from their render objects in storage.json (seed_objects.h):
//   {"format": "xlsx", "sheets": [{"name": text, "rows": [[cell, ...], ...]}, ...]}
//     a cell is a text, a number, {"currency": number} (number format 5), {"date": "YYYY-MM-DD"} (format 14),
//     {"percent": fraction} (format 10), {"time": "H:MM"} (format 18) or {"duration": "H:MM"} ("[h]:mm"); the
//     styles redeclare the built-in formats 5 and 14, as some exporters write them
//   {"format": "docx", "blocks": [{"heading": text} | {"paragraph": text} | {"table": [[text, ...], ...]}, ...]}
//   {"format": "wav", "seconds": 5, "frequency": 440}   a sine tone, 16-bit mono PCM at 16 kHz
//   {"format": "dxf", "layers": [{"name": text, "color": index}, ...], "entities": [entity, ...]}
//     an ASCII DXF drawing in model space, an entity {"layer": name} with one of "line": [x1, y1, x2, y2],
//     "polyline": [[x, y], ...] (closed with "closed": true), "circle": [x, y, r], "arc": [x, y, r, from°, to°] or
//     "text": [x, y, height, text]
// Each throws SeedError for a spec it cannot draw.
[[nodiscard]] std::string renderWorkbook(const Json& spec);
[[nodiscard]] std::string renderWordDocument(const Json& spec);
[[nodiscard]] std::string renderTone(const Json& spec);
[[nodiscard]] std::string renderDrawing(const Json& spec);

}  // namespace tessarel::devbackend
