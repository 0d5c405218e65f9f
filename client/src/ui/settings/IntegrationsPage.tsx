import { DeferredRowsPage } from "./DeferredSettingRow";

const rows = [
  { label: "游戏手柄原生映射支持（词条 #1349）", phase: "二期", reason: "Gamepad API 映射与震动反馈排期二期接入。" },
  {
    label: "Discord Rich Presence 状态同步（词条 #1387）",
    phase: "二期",
    reason: "依赖桌面本机 IPC 且 Android 端不支持，阶段 1A 按决策 N 统一置灰。",
  },
] as const;

export function IntegrationsPage() {
  return <DeferredRowsPage rows={rows} />;
}
