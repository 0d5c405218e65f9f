// Applies the full-screen preference: through the desktop shell's window in the
// desktop application, through the Fullscreen API in a browser.
import { isNativeRuntime, shellSetFullscreen } from "../bridge";

export interface FullscreenResult {
  ok: boolean;
  appliedFullscreen: boolean;
  note?: string;
}

export const browserFullscreenRefusedNote =
  "浏览器沙箱阻止了自动全屏（需要用户手势），已记录该偏好，将在桌面应用中生效。";

function errorMessage(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

async function applyInBrowser(wanted: boolean): Promise<FullscreenResult> {
  const root = document.documentElement;
  try {
    if (wanted) {
      if (!document.fullscreenElement && typeof root.requestFullscreen === "function") {
        await root.requestFullscreen();
      }
    } else if (document.fullscreenElement && typeof document.exitFullscreen === "function") {
      await document.exitFullscreen();
    }
    return { ok: true, appliedFullscreen: wanted };
  } catch {
    // Browsers refuse full screen without a user gesture; the preference stands.
    return { ok: true, appliedFullscreen: wanted, note: browserFullscreenRefusedNote };
  }
}

export async function applyFullscreenPreference(wanted: boolean): Promise<FullscreenResult> {
  if (typeof window === "undefined") {
    return { ok: false, appliedFullscreen: false, note: "非浏览器运行环境" };
  }
  if (isNativeRuntime()) {
    try {
      await shellSetFullscreen(wanted);
      return { ok: true, appliedFullscreen: wanted };
    } catch (error) {
      return { ok: false, appliedFullscreen: false, note: "桌面全屏切换失败：" + errorMessage(error) };
    }
  }
  if (typeof document === "undefined") return { ok: false, appliedFullscreen: false };
  return applyInBrowser(wanted);
}
