import { DeferredRowsPage } from "./DeferredSettingRow";

const rows = [
  { label: "转存文本 / 资源 / 剧情脚本", phase: "二期", reason: "开发与本地化辅助导出工具，排期二期按需提供。" },
  {
    label: "角色解卡死回城（词条 #1374）",
    phase: "二期",
    reason: "需服务端增加反滥用冷却与战斗锁校验，一期暂由 GM //tp 指令兜底。",
  },
] as const;

export function UtilitiesPage() {
  return <DeferredRowsPage rows={rows} />;
}
