/** The message of a failure, or the fallback text when it has none. */
export function errorMessageOr(failure: unknown, fallback: string): string {
  if (failure instanceof Error && failure.message.trim() !== "") return failure.message;
  return fallback;
}
