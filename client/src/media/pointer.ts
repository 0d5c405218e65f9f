// Touch detection that decides whether the virtual controls appear in automatic mode.

function matchesCoarsePointer(): boolean {
  try {
    return typeof window.matchMedia === "function" && window.matchMedia("(pointer: coarse)").matches;
  } catch {
    return false;
  }
}

export function isCoarsePointerDevice(): boolean {
  if (typeof window === "undefined") return false;
  if (matchesCoarsePointer() || "ontouchstart" in window) return true;
  const touchPoints = typeof navigator !== "undefined" ? navigator.maxTouchPoints : 0;
  return typeof touchPoints === "number" && touchPoints > 0;
}
