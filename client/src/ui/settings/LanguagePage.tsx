import { DeferredSettingRow } from "./DeferredSettingRow";

export function LanguagePage() {
  return (
    <div className="flex flex-col gap-2">
      <div className="flex items-center justify-between gap-3 rounded-lg border border-slate-800 bg-slate-900/60 px-3 py-2">
        <span className="flex flex-col gap-1">
          <span className="text-sm text-slate-100">当前客户端语言</span>
          <span className="text-xs text-slate-400">
            物种、招式与道具的离线词典由外部开放数据源编译为简体中文 UTF-8 标准词条。
          </span>
        </span>
        <span className="shrink-0 rounded-md bg-indigo-500/20 px-2 py-0.5 text-xs text-indigo-200">简体中文 (zh-Hans)</span>
      </div>
      <DeferredSettingRow
        label="多语言切换（繁体中文 / English / 日本語 / 한국어）"
        phase="二期"
        reason="一期交付简体中文 UTF-8 标准层，多语种 UI 词条切换将于二期开放。"
      />
    </div>
  );
}
