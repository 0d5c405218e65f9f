// Saving a PNG of the overworld canvas as a download.

export const screenshotRevokeDelayMs = 1_500;

/** "tessarel-capture-" + the UTC time as 2026-05-01T09-30-05 + ".png". */
export function screenshotFileName(now: Date): string {
  const stamp = now.toISOString().replace(/[:.]/g, "-").slice(0, 19);
  return "tessarel-capture-" + stamp + ".png";
}

/** Offers the blob as a download under `fileName`; its object URL is revoked a moment later. */
export function downloadBlob(blob: Blob, fileName: string): void {
  const url = URL.createObjectURL(blob);
  const link = document.createElement("a");
  link.href = url;
  link.download = fileName;
  link.style.display = "none";
  document.body.appendChild(link);
  try {
    link.click();
  } finally {
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), screenshotRevokeDelayMs);
  }
}
