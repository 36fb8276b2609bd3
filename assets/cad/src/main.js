import DxfParser from "dxf-parser";
import { callHost, reportConsoleErrors } from "../../report_renderer/src/bridge.js";
import { fetchBoundedText } from "./fetch.js";
import { createViewer } from "./viewer.js";

reportConsoleErrors();

window.cadViewer = createViewer(document, {
  parse: (text) => new DxfParser().parseSync(text),
  report: (page) => callHost("cadViewerEvent", { type: "cad-viewer-sheet", page }),
  fetchText: (url, headers, maxBytes) => fetchBoundedText(fetch, url, headers, maxBytes),
});
