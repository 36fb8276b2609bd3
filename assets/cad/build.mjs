// Bundles the CAD page's script into the folder given as --outdir (the build tree).
import { build } from "esbuild";
import { fileURLToPath } from "node:url";
import path from "node:path";

const here = path.dirname(fileURLToPath(import.meta.url));
const at = process.argv.indexOf("--outdir");
if (at < 0 || !process.argv[at + 1]) {
  console.error("usage: node build.mjs --outdir DIR");
  process.exit(2);
}

await build({
  entryPoints: { cad: path.join(here, "src/main.js") },
  bundle: true,
  format: "iife",
  target: ["safari16"],
  minify: true,
  legalComments: "eof",
  outdir: path.resolve(process.argv[at + 1]),
  logLevel: "warning",
});
