// Reading the string-pack editor's JSON text into a checked pack.
import { CustomStringPack } from "../../contract";

export type StringPackTextResult =
  | { readonly ok: true; readonly pack: CustomStringPack }
  | { readonly ok: false; readonly error: string };

/** A pack as the editor shows it: JSON indented by two spaces. */
export function stringPackText(pack: CustomStringPack): string {
  return JSON.stringify(pack, null, 2);
}

function parseJson(text: string): { ok: true; value: unknown } | { ok: false; error: string } {
  try {
    return { ok: true, value: JSON.parse(text) as unknown };
  } catch (failure) {
    const message = failure instanceof Error ? failure.message : "";
    return { ok: false, error: message !== "" ? message : "JSON 解析失败" };
  }
}

/** Parses and checks the editor's text; the error is the parser's or the first issue's message. */
export function readStringPackText(text: string): StringPackTextResult {
  const parsed = parseJson(text);
  if (!parsed.ok) return parsed;
  const checked = CustomStringPack.check(parsed.value);
  if (checked.ok) return { ok: true, pack: checked.value };
  const first = checked.issues[0]?.message ?? "";
  return { ok: false, error: first !== "" ? first : "字串包结构不符合契约" };
}
