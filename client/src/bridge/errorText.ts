// One line of text for a failed command: the service's error JSON
// ({ code, message? }), a plain text of the shell, or a page error.

type Fields = Record<string, unknown>;

function isObject(value: unknown): value is Fields {
  return typeof value === "object" && value !== null;
}

/** An own text member; inherited members (such as DOMException's `code`) do not count. */
function ownText(value: Fields, key: string): string | undefined {
  if (!Object.hasOwn(value, key)) return undefined;
  const member = value[key];
  return typeof member === "string" ? member : undefined;
}

function plainText(value: unknown): string {
  try {
    return String(value);
  } catch {
    return Object.prototype.toString.call(value);
  }
}

function compactJson(value: Fields): string {
  try {
    return JSON.stringify(value) ?? plainText(value);
  } catch {
    return plainText(value);
  }
}

function isPageError(value: unknown): value is Error | DOMException {
  return value instanceof Error || (typeof DOMException !== "undefined" && value instanceof DOMException);
}

export function formatRomExtractorErrorDetail(value: unknown): string {
  if (typeof value === "string") return value;
  if (!isObject(value)) return plainText(value);
  const slotId = ownText(value, "slot_id");
  const slotPrefix = slotId === undefined ? "" : "[" + slotId + "] ";
  const reason = ownText(value, "reason");
  if (reason !== undefined) return slotPrefix + reason;
  const expectedPrefixes = ownText(value, "expected_prefixes");
  const actualCode = ownText(value, "actual_code");
  if (expectedPrefixes !== undefined && actualCode !== undefined) {
    return slotPrefix + "期望前缀 " + expectedPrefixes + "，实际读取 " + actualCode;
  }
  return compactJson(value);
}

export function formatRomExtractorError(value: unknown): string {
  if (isObject(value) && Object.hasOwn(value, "code")) {
    const code = plainText(value["code"]);
    const detail = Object.hasOwn(value, "message") ? formatRomExtractorErrorDetail(value["message"]) : "";
    switch (code) {
      case "HACK_ROM_GRAPHICS_TAMPERED":
        return "检测到民间魔改 Hack ROM（图形表与原版不同构）：" + detail;
      case "WRONG_SLOT_GAME_CODE":
        return "卡带型号与当前槽位不匹配：" + detail;
      default:
        return "[" + code + "] " + detail;
    }
  }
  if (isPageError(value)) return value.message;
  return plainText(value);
}
