// A PNG of the overworld's current frame for screenshots.

/** The PNG bytes of a base64 data URL, decoded in place: the page's policy allows no fetch of data URLs. */
export function dataUrlToBlob(url: string): Blob | null {
  const match = /^data:([^;,]*)(;base64)?,(.*)$/s.exec(url);
  if (match === null) return null;
  const [, type, base64, body] = match;
  try {
    if (base64 === undefined) return new Blob([decodeURIComponent(body ?? "")], { type: type || "text/plain" });
    const binary = atob(body ?? "");
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
    return new Blob([bytes], { type: type || "application/octet-stream" });
  } catch {
    return null;
  }
}

/** A 2D copy of an image or canvas; null when it has no size or no 2D context is available. */
function copyToCanvas(source: HTMLImageElement | HTMLCanvasElement): HTMLCanvasElement | null {
  const width = source instanceof HTMLImageElement ? source.naturalWidth : source.width;
  const height = source instanceof HTMLImageElement ? source.naturalHeight : source.height;
  if (width === 0 || height === 0) return null;
  const copy = document.createElement("canvas");
  copy.width = width;
  copy.height = height;
  const context = copy.getContext("2d");
  if (context === null) return null;
  context.drawImage(source, 0, 0);
  return copy;
}

/** True when every pixel is transparent (a WebGL canvas read outside its frame, without a preserved buffer). */
export function isAllTransparent(canvas: HTMLCanvasElement): boolean {
  const context = canvas.getContext("2d");
  if (context === null) return true;
  const pixels = context.getImageData(0, 0, canvas.width, canvas.height).data;
  for (let i = 3; i < pixels.length; i += 4) if (pixels[i] !== 0) return false;
  return true;
}

function visibleCopy(source: HTMLImageElement | HTMLCanvasElement): HTMLCanvasElement | null {
  const copy = copyToCanvas(source);
  return copy === null || isAllTransparent(copy) ? null : copy;
}

/** The canvas as PNG; null without a canvas or when it shows nothing. */
export function canvasPngBlob(canvas: HTMLCanvasElement | null): Promise<Blob | null> {
  const copy = canvas === null ? null : visibleCopy(canvas);
  if (copy === null) return Promise.resolve(null);
  return new Promise((resolve) => copy.toBlob((blob) => resolve(blob), "image/png"));
}

/** The PNG blob of a renderer snapshot image; null when it is not a PNG data URL or shows nothing. */
export function snapshotPngBlob(image: HTMLImageElement): Blob | null {
  if (visibleCopy(image) === null) return null;
  return dataUrlToBlob(image.src);
}

export interface CaptureSource {
  /** Asks the renderer for a PNG snapshot; may throw. */
  requestSnapshot(deliver: (snapshot: unknown) => void): void;
  canvas(): HTMLCanvasElement | null;
}

export const captureFallbackMs = 600;

/**
 * Settles once: the renderer's snapshot, or the canvas when the request throws
 * or nothing arrived within 600 ms.
 */
export function capturePngBlob(source: CaptureSource): Promise<Blob | null> {
  return new Promise((resolve) => {
    let settled = false;
    const settle = (answer: Promise<Blob | null> | Blob | null) => {
      if (settled) return;
      settled = true;
      clearTimeout(timer);
      Promise.resolve(answer).then(resolve, () => resolve(null));
    };
    const fallBack = () => settle(canvasPngBlob(source.canvas()));
    const timer = setTimeout(fallBack, captureFallbackMs);
    try {
      source.requestSnapshot((snapshot) => {
        if (!settled) settle(snapshot instanceof HTMLImageElement ? snapshotPngBlob(snapshot) : null);
      });
    } catch {
      fallBack();
    }
  });
}
