import type { DuplicateLoginKick } from "../../contract";
import type { ShellToast } from "./toast";

export const browserPreviewHintLead =
  "当前处于浏览器预览环境（Phaser 已启用程序化像素瓦片兜底，可直接在浏览器体验多人同图同步、跨图换房与跟随）；运行";
export const desktopRunCommand = "bash scripts/run-app.sh";

export interface ShellNoticesProps {
  readonly showBrowserHint: boolean;
  readonly duplicateLogin: DuplicateLoginKick | null;
  readonly onDismissDuplicateLogin: () => void;
  readonly toast: ShellToast | null;
  readonly onCloseToast: () => void;
  readonly errorBanner: string | null;
}

const toastClasses: Readonly<Record<ShellToast["tone"], string>> = {
  success: "border-emerald-600/70 bg-emerald-950/70 text-emerald-100",
  warning: "border-amber-600/70 bg-amber-950/70 text-amber-100",
  info: "border-sky-600/70 bg-sky-950/70 text-sky-100",
};

/** The notices under the header, in their order: preview hint, duplicate login, toast, error banner. */
export function ShellNotices(props: ShellNoticesProps) {
  const { duplicateLogin, toast } = props;
  return (
    <>
      {props.showBrowserHint && (
        <p className="rounded-lg border border-sky-700/60 bg-sky-950/50 px-4 py-2 text-sm text-sky-200" data-testid="browser-preview-hint">
          {browserPreviewHintLead + " "}
          <code className="rounded bg-slate-800 px-1">{desktopRunCommand}</code>
          {" 可启用原生" + " "}
          <code className="rounded bg-slate-800 px-1">local-asset://</code>
          {" 原版高清图块与心金行走图集。"}
        </p>
      )}
      {duplicateLogin !== null && (
        <div
          role="alert"
          className="flex flex-wrap items-center justify-between gap-3 rounded-lg border border-red-700/70 bg-red-950/60 px-4 py-2 text-sm text-red-100"
          data-testid="duplicate-login-notice"
        >
          <p>
            <strong>{"[顶号下线保护 Code " + duplicateLogin.code + "]"}</strong>
            {" " + duplicateLogin.message + "（新会话纪元 #" + duplicateLogin.supersededByEpoch + "）"}
          </p>
          <button type="button" className="rounded-lg border border-red-500 px-3 py-1 hover:bg-red-900/50" onClick={props.onDismissDuplicateLogin}>
            知道了
          </button>
        </div>
      )}
      {toast !== null && (
        <div
          role="status"
          data-tone={toast.tone}
          data-testid="shell-toast"
          className={`flex items-center justify-between gap-3 rounded-lg border px-4 py-2 text-sm ${toastClasses[toast.tone]}`}
        >
          <p>{toast.text}</p>
          <button type="button" className="rounded-lg border border-current px-3 py-1 text-xs opacity-80 hover:opacity-100" onClick={props.onCloseToast}>
            关闭
          </button>
        </div>
      )}
      {props.errorBanner !== null && (
        <p role="alert" className="text-sm font-medium text-red-400" data-testid="error-banner">
          {props.errorBanner}
        </p>
      )}
    </>
  );
}
