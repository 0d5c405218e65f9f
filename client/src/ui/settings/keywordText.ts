// The keyword field of the chat page: one text for the list of highlight keywords.

export const maxWordPingKeywords = 24;
export const maxWordPingKeywordLength = 32;

const keywordSeparators = /[,，\r\n]/;

/**
 * Splits at ASCII and full-width commas and at line breaks; each piece is
 * trimmed, pieces of 1 to 32 UTF-16 units are kept, and of those the first 24.
 */
export function parseKeywordText(text: string): string[] {
  return text
    .split(keywordSeparators)
    .map((piece) => piece.trim())
    .filter((piece) => piece.length >= 1 && piece.length <= maxWordPingKeywordLength)
    .slice(0, maxWordPingKeywords);
}

export function keywordTextOf(keywords: readonly string[]): string {
  return keywords.join(", ");
}
