/** "2026-01-02T03:04:05Z" reads "2026-01-02 03:04". */
export function requestTimeText(createdAtIso: string): string {
  return createdAtIso.slice(0, 16).replace("T", " ");
}

export function blockDateText(createdAtIso: string): string {
  return createdAtIso.slice(0, 10);
}
