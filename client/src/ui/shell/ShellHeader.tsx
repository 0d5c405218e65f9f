import { HudIcon } from "../../media";
import { romImportTabLabel, type RomImportShellTab } from "../romImport";

export interface ShellHeaderProps {
  readonly cacheProtocolVersion: number;
  readonly httpBaseUrl: string;
  readonly overrideInUse: boolean;
  readonly cachedMapCount: number;
  readonly catalogMapCount: number;
  readonly tab: RomImportShellTab;
  readonly hasLockManifest: boolean;
  /** Hidden in the world on compact landscape screens. */
  readonly inWorld: boolean;
  readonly onSelectTab: (tab: RomImportShellTab) => void;
  readonly onOpenSettings: () => void;
}

function tabClass(current: boolean): string {
  return `rounded-lg px-3 py-1.5 text-sm font-medium ${
    current ? "bg-indigo-600 text-white" : "bg-slate-800 text-slate-300 hover:bg-slate-700"
  }`;
}

export function ShellHeader(props: ShellHeaderProps) {
  return (
    <header
      className={`flex flex-wrap items-center justify-between gap-3 border-b border-slate-800 px-4 py-3 ${
        props.inWorld ? "landscape-hide-in-world" : ""
      }`}
    >
      <div className="flex flex-col gap-1">
        <h1 className="text-lg font-semibold" data-testid="app-title">
          {"tessarel · 关都大世界与 5 卡带本地缓存客户端 (Cache v" + props.cacheProtocolVersion + ")"}
        </h1>
        <p className="flex flex-wrap items-center gap-1 text-xs text-slate-400" data-testid="header-server-line">
          {"零内置商业 ROM · 服务端" + " "}
          <code className="rounded bg-slate-800 px-1 text-slate-200">{props.httpBaseUrl}</code>
          {props.overrideInUse && (
            <span className="rounded-full bg-amber-600/80 px-2 py-0.5 text-[0.7rem] text-slate-950">自定义联调地址</span>
          )}
          {" " + "· 已预取地图包 "}
          <strong className="text-slate-200">{props.cachedMapCount}</strong>
          {"/" + props.catalogMapCount + " 张"}
        </p>
      </div>
      <nav className="flex flex-wrap items-center gap-2">
        <button
          type="button"
          aria-pressed={props.tab === "online_lobby"}
          className={tabClass(props.tab === "online_lobby")}
          onClick={() => props.onSelectTab("online_lobby")}
        >
          关都大世界联机
        </button>
        <button
          type="button"
          aria-pressed={props.tab === "rom_cache"}
          className={tabClass(props.tab === "rom_cache")}
          onClick={() => props.onSelectTab("rom_cache")}
        >
          {romImportTabLabel(props.hasLockManifest)}
        </button>
        <button
          type="button"
          className="flex items-center gap-1.5 rounded-lg bg-slate-800 px-3 py-1.5 text-sm text-slate-200 hover:bg-slate-700"
          onClick={props.onOpenSettings}
        >
          <HudIcon kind="settings" />
          设置
        </button>
      </nav>
    </header>
  );
}
