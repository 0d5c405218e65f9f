/** Label and schemes of the HTTP base URL field. */
export const httpUrlLabel = "服务器 HTTP 地址";
export const httpUrlSchemes: readonly string[] = ["http:", "https:"];

/** Label and schemes of the WebSocket base URL field. */
export const wsUrlLabel = "服务器 WebSocket 地址";
export const wsUrlSchemes: readonly string[] = ["ws:", "wss:"];

const formatExamples = "http://192.168.1.20:34001 或 https://game.example.com";

/** Removes every trailing "/" of a URL or path. */
export function trimTrailingSlashes(text: string): string {
  let end = text.length;
  while (end > 0 && text[end - 1] === "/") end -= 1;
  return text.slice(0, end);
}

/**
 * Checks a user-entered base URL and answers its normal form: origin (lower-case
 * host, default port dropped) followed by the path without trailing slashes.
 * Throws an Error whose message is the text shown to the user.
 */
export function validateServerUrl(text: string, schemes: readonly string[], label: string): string {
  let url: URL;
  try {
    url = new URL(text.trim());
  } catch {
    throw new Error(`${label}格式无效（示例：${formatExamples}）`);
  }
  if (!schemes.includes(url.protocol)) {
    throw new Error(`${label}协议必须为 ${schemes.join(" / ")}`);
  }
  if (url.username !== "" || url.password !== "") {
    throw new Error(`${label}禁止内嵌明文账号密码`);
  }
  if (url.search !== "" || url.hash !== "") {
    throw new Error(`${label}不可包含查询参数或 # 锚点`);
  }
  return `${url.protocol}//${url.host}${trimTrailingSlashes(url.pathname)}`;
}

/** The WebSocket base that belongs to an HTTP base: wss for https, ws otherwise. */
export function deriveWsBaseUrl(httpUrl: string): string {
  const url = new URL(httpUrl);
  const scheme = url.protocol === "https:" ? "wss:" : "ws:";
  return `${scheme}//${url.host}${trimTrailingSlashes(url.pathname)}`;
}
