import type { CustomStringPack } from "../../contract";
import { HudIcon } from "../../media";
import { DeferredSettingRow } from "./DeferredSettingRow";
import { SectionTitle } from "./settingsControls";

export const desktopRuntimeLabel = "tessarel 桌面应用（系统 WebView）";

export interface OtherPageProps {
  readonly nativeRuntime: boolean;
  readonly cacheReady: boolean;
  readonly serverHttpUrl: string;
  readonly customStringPack: CustomStringPack | null | undefined;
  readonly onManageStringPack: () => void;
  readonly onClearLocalCaches: () => void;
}

const actionButtonClass =
  "flex w-fit items-center gap-1.5 rounded-md border border-slate-600 px-3 py-1.5 text-sm text-slate-100 hover:bg-slate-800";

export function OtherPage({
  nativeRuntime,
  cacheReady,
  serverHttpUrl,
  customStringPack,
  onManageStringPack,
  onClearLocalCaches,
}: OtherPageProps) {
  return (
    <div className="flex flex-col gap-2">
      <SectionTitle>外挂自定义中文字串包</SectionTitle>
      <div className="flex flex-wrap items-center justify-between gap-2 rounded-lg border border-slate-800 bg-slate-900/60 px-3 py-2">
        <span className="text-sm text-slate-200">
          {"当前状态：" +
            (customStringPack ? "已启用「" + customStringPack.packName + "」" : "原版标准 UTF-8 词典")}
        </span>
        <button type="button" className={actionButtonClass} onClick={onManageStringPack}>
          <HudIcon kind="summary" size={14} />
          管理字串包
        </button>
      </div>
      <SectionTitle>本机运行诊断</SectionTitle>
      <div className="flex flex-col gap-1 rounded-lg border border-slate-800 bg-slate-950/60 px-3 py-2 font-mono text-xs text-slate-300">
        <span>{"运行宿主：" + (nativeRuntime ? desktopRuntimeLabel : "Web Browser")}</span>
        <span>{"ROM 缓存：" + (cacheReady ? "已就绪 (v1)" : "未导入 / 降级占位")}</span>
        <span className="break-all">{"服务端地址：" + serverHttpUrl}</span>
      </div>
      <button type="button" className={actionButtonClass} onClick={onClearLocalCaches}>
        <HudIcon kind="reset" size={14} />
        清除本机设置与键位缓存
      </button>
      <DeferredSettingRow
        label="强制 IPv6 协议栈开关"
        phase="平台受限"
        reason="WebView WebSocket / Fetch 协议栈由操作系统网络层决定，客户端无法单控 IPv6 开关。"
      />
      <DeferredSettingRow
        label="MOD 资源包管理 / 客户端错误自动上报"
        phase="二期"
        reason="外置合规 MOD 包加载器与遥测上报中心排期在二期。"
      />
    </div>
  );
}
