import type { FormEvent } from "react";
import type { EndpointNotice } from "./lobbyState";
import { fieldClass } from "./fieldClass";

export interface ServerEndpointEditorProps {
  readonly currentHttpBaseUrl: string;
  readonly defaultHttpBaseUrl: string;
  readonly open: boolean;
  readonly httpField: string;
  readonly wsField: string;
  readonly notice: EndpointNotice | null;
  readonly onToggle: () => void;
  readonly onHttpFieldChange: (text: string) => void;
  readonly onWsFieldChange: (text: string) => void;
  readonly onSave: (event: FormEvent) => void;
  readonly onReset: () => void;
}

/** The endpoint line of the signed-out lobby and, when open, the editor of the server's addresses. */
export function ServerEndpointEditor(props: ServerEndpointEditorProps) {
  return (
    <div className="flex flex-col gap-2 text-sm">
      <div className="flex flex-wrap items-center gap-2">
        <span className="text-slate-300">
          {"当前连接："}
          <code className="rounded bg-slate-800 px-1">{props.currentHttpBaseUrl}</code>
        </span>
        <button
          type="button"
          className="rounded-lg border border-slate-600 px-2.5 py-1 text-xs hover:bg-slate-800"
          onClick={props.onToggle}
        >
          {props.open ? "收起地址设置" : "切换服务器地址"}
        </button>
      </div>
      {props.notice !== null && (
        <p
          role="status"
          className={props.notice.tone === "warning" ? "text-amber-300" : "text-emerald-300"}
          data-testid="endpoint-notice"
        >
          {props.notice.text}
        </p>
      )}
      {props.open && (
        <form className="flex flex-col gap-3 rounded-xl border border-slate-700 bg-slate-900/70 p-3" onSubmit={props.onSave}>
          <p className="text-xs leading-relaxed text-slate-400">
            {"支持本机 "}
            <code>http://127.0.0.1:34001</code>
            {"、局域网跨设备真机" + " "}
            <code>http://192.168.x.x:34001</code>
            {" 或线上预发 "}
            <code>https://域名</code>
            {"（留空 WS 地址时自动按 HTTP/HTTPS 推导 "}
            <code>ws://</code>
            {" 或" + " "}
            <code>wss://</code>
            {"）。"}
          </p>
          <label className="flex flex-col gap-1">
            <span>HTTP API 地址</span>
            <input
              type="url"
              required
              className={fieldClass}
              placeholder={props.defaultHttpBaseUrl}
              value={props.httpField}
              onChange={(event) => props.onHttpFieldChange(event.target.value)}
            />
          </label>
          <label className="flex flex-col gap-1">
            <span>Colyseus WS 地址（选填，留空自动同步推导）</span>
            <input
              type="text"
              className={fieldClass}
              placeholder="留空自动按 HTTP/HTTPS 推导 ws:// 或 wss://"
              value={props.wsField}
              onChange={(event) => props.onWsFieldChange(event.target.value)}
            />
          </label>
          <div className="flex flex-wrap gap-2">
            <button type="submit" className="rounded-lg bg-sky-600 px-3 py-1.5 font-medium text-white hover:bg-sky-500">
              保存并切换地址
            </button>
            <button
              type="button"
              className="rounded-lg border border-slate-600 px-3 py-1.5 hover:bg-slate-800"
              onClick={props.onReset}
            >
              恢复默认
            </button>
          </div>
        </form>
      )}
    </div>
  );
}
