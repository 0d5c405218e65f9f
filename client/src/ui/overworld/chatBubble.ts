// Chat bubbles over the players' heads.

export const bubbleLifetimeMs = 4500;
const bubbleMaxCodePoints = 26;

/** The first 26 characters (counted by code point), with "…" when the text was longer. */
export function cutBubbleText(text: string): string {
  const codePoints = Array.from(text);
  return codePoints.length > bubbleMaxCodePoints ? `${codePoints.slice(0, bubbleMaxCodePoints).join("")}…` : text;
}
