// Bundles the renderer page's script and style into the folder given as --outdir (the build tree).
import { build } from "esbuild";
import { fileURLToPath } from "node:url";
import path from "node:path";

const here = path.dirname(fileURLToPath(import.meta.url));
const at = process.argv.indexOf("--outdir");
if (at < 0 || !process.argv[at + 1]) {
  console.error("usage: node build.mjs --outdir DIR");
  process.exit(2);
}
const outdir = path.resolve(process.argv[at + 1]);

await build({
  entryPoints: { renderer: path.join(here, "src/main.js") },
  bundle: true,
  format: "iife",
  target: ["safari16"],
  minify: true,
  legalComments: "eof",
  outdir,
  logLevel: "warning",
});
await build({
  entryPoints: { renderer: path.join(here, "src/renderer.css") },
  bundle: true,
  minify: true,
  outdir,
  logLevel: "warning",
});
