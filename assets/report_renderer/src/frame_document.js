// The document of the authored frame: the payload's body with each anchored block's elements tagged, images
// resolved from the payload's media and "brand-logo:" to the report's logo (or drawn as empty boxes), the theme and layout as style, and a policy of its own
// that lets the frame load nothing but inline styles, data: images and images from the media's signed URLs. The
// body is parsed into an inert document here and only ever shown inside the sandboxed frame.

import { splitBody } from "./payload.js";

export const ANCHOR_ATTRIBUTE = "data-tessarel-anchor";
const START_MARK = "tessarel-block-start:";
const END_MARK = "tessarel-block-end:";
// What an image that may not be fetched draws instead: an empty, outlined box.
export const EMPTY_IMAGE =
  "data:image/svg+xml,%3Csvg xmlns='http://www.w3.org/2000/svg' width='120' height='80'%3E%3Crect x='0.5' y='0.5' " +
  "width='119' height='79' fill='none' stroke='%23b0b8bf' stroke-dasharray='4 3'/%3E%3C/svg%3E";

const MEDIA_SCHEMES = {
  "assessment-image:": "assessmentImages",
  "assessment-file:": "assessmentFiles",
  "assessment-page:": "assessmentPages",
};
const BRAND_LOGO_SCHEME = "brand-logo:";
const REMOVED = "script, base, meta[http-equiv], link, iframe, frame, frameset, object, embed, portal";
const SAFE_CSS_VALUE = /^[#(),.%\w\s'"-]{1,200}$/;

function originOf(url) {
  try {
    const parsed = new URL(url);
    return parsed.protocol === "https:" || parsed.protocol === "http:" ? parsed.origin : null;
  } catch {
    return null;
  }
}

// {url, origin} of a media reference ("assessment-image:" and a key), or null.
function mediaUrl(reference, media) {
  for (const [scheme, group] of Object.entries(MEDIA_SCHEMES)) {
    if (!reference.startsWith(scheme)) continue;
    const entries = media && typeof media === "object" ? media[group] : null;
    const entry = entries && typeof entries === "object" ? entries[reference.slice(scheme.length)] : null;
    const url = entry && typeof entry.signedUrl === "string" ? entry.signedUrl : null;
    const origin = url ? originOf(url) : null;
    return origin ? { url, origin } : null;
  }
  return null;
}

// The origins of every signed URL of the payload's media, sorted: what the frame may load images from.
export function mediaOrigins(media) {
  const origins = new Set();
  if (media && typeof media === "object") {
    for (const group of Object.values(MEDIA_SCHEMES)) {
      const entries = media[group];
      if (!entries || typeof entries !== "object") continue;
      for (const entry of Object.values(entries)) {
        const origin = entry && typeof entry.signedUrl === "string" ? originOf(entry.signedUrl) : null;
        if (origin) origins.add(origin);
      }
    }
  }
  return [...origins].sort();
}

export function framePolicy(origins) {
  const images = ["data:", ...origins].join(" ");
  return (
    `default-src 'none'; img-src ${images}; style-src 'unsafe-inline'; font-src data:; media-src 'none'; ` +
    "script-src 'none'; object-src 'none'; frame-src 'none'; base-uri 'none'; form-action 'none'"
  );
}

function isDataImage(value) {
  return typeof value === "string" && value.startsWith("data:image/");
}

// An image source the frame may load as it stands: data:, a URL of an allowed origin, or the logo, which the host
// hands over as a data: image.
function resolveSource(value, media, allowed, brandLogo) {
  const text = String(value).trim();
  if (isDataImage(text)) return text;
  if (text.toLowerCase().startsWith(BRAND_LOGO_SCHEME)) return isDataImage(brandLogo) ? brandLogo : null;
  const resolved = mediaUrl(text, media);
  if (resolved) return resolved.url;
  const origin = originOf(text);
  return origin && allowed.has(origin) ? text : null;
}

function resolveImages(document, media, allowed, brandLogo) {
  for (const element of document.querySelectorAll("img, source, image, input[type=image]")) {
    element.removeAttribute("srcset");
    for (const attribute of ["src", "href", "xlink:href"]) {
      if (!element.hasAttribute(attribute)) continue;
      const resolved = resolveSource(element.getAttribute(attribute), media, allowed, brandLogo);
      if (resolved) {
        element.setAttribute(attribute, resolved);
      } else {
        element.setAttribute(attribute, EMPTY_IMAGE);
        element.classList.add("tessarel-empty-image");
      }
    }
  }
}

// Tags the elements between each block's two marks with the block's anchor (text alone gets a span), then drops
// the marks.
function tagBlocks(document) {
  const marks = [];
  const walker = document.createTreeWalker(document, 0x80 /* comments */);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) marks.push(node);
  for (const mark of marks) {
    if (!mark.data.startsWith(START_MARK)) continue;
    const anchor = mark.data.slice(START_MARK.length);
    let node = mark.nextSibling;
    // A block that the parser moved apart ends at the next mark.
    while (node && !(node.nodeType === 8 && (node.data.startsWith(END_MARK) || node.data.startsWith(START_MARK)))) {
      const next = node.nextSibling;
      if (node.nodeType === 1) {
        node.setAttribute(ANCHOR_ATTRIBUTE, anchor);
      } else if (node.nodeType === 3 && node.data.trim() !== "") {
        const span = document.createElement("span");
        span.setAttribute(ANCHOR_ATTRIBUTE, anchor);
        node.replaceWith(span);
        span.append(node);
      }
      node = next;
    }
  }
  for (const mark of marks) {
    if (mark.data.startsWith(START_MARK) || mark.data.startsWith(END_MARK)) mark.remove();
  }
}

function cssProperties(prefix, values) {
  let source = values;
  if (typeof source === "string") {
    try {
      source = JSON.parse(source);
    } catch {
      source = null;
    }
  }
  if (!source || typeof source !== "object" || Array.isArray(source)) return "";
  let css = "";
  for (const [key, value] of Object.entries(source)) {
    if (!/^[A-Za-z][A-Za-z0-9]{0,40}$/.test(key)) continue;
    if (typeof value !== "string" && typeof value !== "number") continue;
    const text = String(value);
    if (!SAFE_CSS_VALUE.test(text) || /url\s*\(|expression|\\/i.test(text)) continue;
    css += `--${prefix}-${key.replace(/[A-Z]/g, (c) => `-${c.toLowerCase()}`)}: ${text};`;
  }
  return css;
}

// The theme ({"primary", "secondary", "accent", "text", "background", "fontFamily"}) and the layout ({"pageWidth",
// "pagePadding", "fontSize", "lineHeight"}) as custom properties that the frame's base style reads.
export function themeStyle(theme, layout) {
  return (
    `:root{${cssProperties("report-theme", theme)}${cssProperties("report-layout", layout)}}` +
    "html{background:var(--report-theme-background,#fff);color:var(--report-theme-text,#1c2024);}" +
    "body{margin:0;padding:var(--report-layout-page-padding,40px 48px);" +
    "font-family:var(--report-theme-font-family,'Noto Sans','DejaVu Sans',sans-serif);" +
    "font-size:var(--report-layout-font-size,15px);line-height:var(--report-layout-line-height,1.55);" +
    "overflow-wrap:anywhere;}" +
    "h1,h2,h3{color:var(--report-theme-primary,#176b63);}th{color:var(--report-theme-secondary,#16324f);}" +
    "a{color:var(--report-theme-accent,#c9973e);}img{max-width:100%;}" +
    ".page-break,[data-page-break]{height:0;border-top:2px dashed #c3cad1;margin:32px -48px;}"
  );
}

const INTERACTION_STYLE =
  `[${ANCHOR_ATTRIBUTE}]{border-radius:4px;transition:outline-color .12s;}` +
  `.tessarel-editable [${ANCHOR_ATTRIBUTE}]{cursor:pointer;}` +
  `.tessarel-editable .tessarel-hover{outline:2px dashed rgba(23,107,99,.55);outline-offset:3px;}` +
  `.tessarel-pinned{outline:2px solid #176b63 !important;outline-offset:3px;background:rgba(23,107,99,.06);}` +
  ".tessarel-empty-image{min-width:48px;min-height:32px;}";

// {srcdoc, origins}: the frame's whole document as text, and the image origins its policy allows. `brandLogo` is
// the "data:image/..." source of the report's logo, or null when it has none.
export function buildFrameDocument(payload, { DOMParserClass = globalThis.DOMParser, brandLogo = null } = {}) {
  const html = typeof payload.html === "string" ? payload.html : "";
  const segments = splitBody(html, payload.anchors);
  const marked = segments
    .map((segment) =>
      segment.anchor === null
        ? segment.html
        : `<!--${START_MARK}${segment.anchor}-->${segment.html}<!--${END_MARK}${segment.anchor}-->`,
    )
    .join("");
  // Opened ahead of the body, so that a block's first mark lands in the body beside the block's elements and not
  // before the document's root.
  const document = new DOMParserClass().parseFromString(`<!DOCTYPE html><html><head></head><body>${marked}`,
    "text/html");
  for (const element of document.querySelectorAll(REMOVED)) element.remove();
  const origins = mediaOrigins(payload.media);
  resolveImages(document, payload.media, new Set(origins), brandLogo);
  tagBlocks(document);

  const head = document.head;
  const base = document.createElement("style");
  base.textContent = themeStyle(payload.theme, payload.layout);
  head.prepend(base);
  const policy = document.createElement("meta");
  policy.setAttribute("http-equiv", "Content-Security-Policy");
  policy.setAttribute("content", framePolicy(origins));
  head.prepend(policy);
  const charset = document.createElement("meta");
  charset.setAttribute("charset", "utf-8");
  head.prepend(charset);
  const interaction = document.createElement("style");
  interaction.textContent = INTERACTION_STYLE;
  head.append(interaction);
  return { srcdoc: `<!DOCTYPE html>${document.documentElement.outerHTML}`, origins };
}
