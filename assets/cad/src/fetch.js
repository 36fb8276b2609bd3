// Fetching a drawing's DXF text within a bound: a drawing past it would take seconds and gigabytes of the page to
// parse, so it is refused by the length the server states before anything is read, and while reading when the
// server states none or too little.

export class DrawingTooLargeError extends Error {
  constructor(maxBytes) {
    super(`The drawing is larger than ${maxBytes} bytes`);
    this.name = "DrawingTooLargeError";
  }
}

export async function fetchBoundedText(fetchImpl, url, headers, maxBytes) {
  const response = await fetchImpl(url, { headers, credentials: "omit", cache: "no-store" });
  if (!response.ok) throw new Error(`HTTP ${response.status}`);
  const stated = Number(response.headers.get("content-length"));
  if (Number.isFinite(stated) && stated > maxBytes) {
    if (response.body) await response.body.cancel();
    throw new DrawingTooLargeError(maxBytes);
  }
  if (!response.body) return "";
  const reader = response.body.getReader();
  const decoder = new TextDecoder();
  const parts = [];
  let read = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    read += value.byteLength;
    if (read > maxBytes) {
      await reader.cancel();
      throw new DrawingTooLargeError(maxBytes);
    }
    parts.push(decoder.decode(value, { stream: true }));
  }
  parts.push(decoder.decode());
  return parts.join("");
}
