import type { DamagePercentageLevel, SocialPreferences, TextSpeed } from "../../contract";
import { DeferredSettingRow } from "./DeferredSettingRow";
import type { DraftPageProps } from "./draftPage";
import { SectionHint, SectionTitle, SelectRow, ToggleRow } from "./settingsControls";

const textSpeedChoices: readonly { value: TextSpeed; label: string }[] = [
  { value: "normal", label: "标准" },
  { value: "fast", label: "极速" },
];

const damageLevelChoices: readonly { value: DamagePercentageLevel; label: string }[] = [
  { value: 0, label: "0 · 从不显示" },
  { value: 1, label: "1 · 仅 PvP 对战显示" },
  { value: 2, label: "2 · 始终显示（含野生/训练家）" },
];

type SocialPreferenceKey = keyof SocialPreferences;

const socialToggles: readonly { key: SocialPreferenceKey; label: string }[] = [
  { key: "autoRejectFriendRequests", label: "自动拒绝好友申请" },
  { key: "autoRejectGuildInvites", label: "自动拒绝公会邀请" },
  { key: "autoRejectDuelRequests", label: "自动拒绝 1v1 切磋请求" },
];

export interface GameplayPageProps extends DraftPageProps {
  readonly socialPreferences: SocialPreferences | null;
  readonly onUpdateSocialPreferences: ((patch: Partial<SocialPreferences>) => void) | undefined;
}

export function GameplayPage({ draft, update, socialPreferences, onUpdateSocialPreferences }: GameplayPageProps) {
  const gameplay = draft.gameplay;
  const socialEditable = socialPreferences !== null && onUpdateSocialPreferences !== undefined;
  return (
    <div className="flex flex-col gap-2">
      <SelectRow
        label="对话与战斗日志文本速度"
        hint="与极速文本 QoL 联动控制滚动与台词反馈节奏"
        ariaLabel="文本速度"
        options={textSpeedChoices}
        value={gameplay.textSpeed}
        onChange={(textSpeed) => update("gameplay", { textSpeed, fastTextSkipJoyDialogue: textSpeed === "fast" })}
      />
      <ToggleRow
        label="极速跳过乔伊护士重复恢复台词"
        hint="在宝可梦中心一键回血时跳过冗长确认对话"
        checked={gameplay.fastTextSkipJoyDialogue}
        onChange={(skip) => update("gameplay", { fastTextSkipJoyDialogue: skip, textSpeed: skip ? "fast" : "normal" })}
      />
      <ToggleRow
        label="室外地图默认自动奔跑（autosprint）"
        hint="对齐 quillet 默认体验，无需长按 Shift 即可在允许奔跑的地图快步移动"
        checked={gameplay.autoSprint}
        onChange={(autoSprint) => update("gameplay", { autoSprint })}
      />
      <SelectRow
        label="显示战斗伤害百分比（词条 #1318）"
        hint="基于服务端权威实伤事件计算（1B 战斗模块全量联动）"
        ariaLabel="战斗伤害百分比档位"
        options={damageLevelChoices}
        value={gameplay.showDamagePercentageLevel}
        onChange={(showDamagePercentageLevel) => update("gameplay", { showDamagePercentageLevel })}
      />
      <ToggleRow
        label="快速战斗重放（词条 #1234）"
        hint="记录最近战斗实况并提供快速回放入口（1B 战斗补齐联动）"
        checked={gameplay.fastBattleReplay}
        onChange={(fastBattleReplay) => update("gameplay", { fastBattleReplay })}
      />
      <ToggleRow
        label="始终显示对战信息面板（词条 #1319）"
        hint="在战斗画面中常驻显示属性克制与回合计时详情"
        checked={gameplay.alwaysShowBattleInfo}
        onChange={(alwaysShowBattleInfo) => update("gameplay", { alwaysShowBattleInfo })}
      />
      <ToggleRow
        label="显示刷闪遭遇计数器悬浮窗"
        checked={gameplay.showShinyCounterHud}
        onChange={(showShinyCounterHud) => update("gameplay", { showShinyCounterHud })}
      />
      <ToggleRow
        label="默认展开本图野生掉率分布卡"
        checked={gameplay.showEncounterRateCard}
        onChange={(showEncounterRateCard) => update("gameplay", { showEncounterRateCard })}
      />
      <SectionTitle>角色级防打扰拦截（服务端持久化，跨设备与离线均生效）</SectionTitle>
      <SectionHint>
        {socialPreferences !== null ? "切换后立即同步至服务端当前角色记录" : "进入大世界并选中角色后可修改角色级防打扰策略"}
      </SectionHint>
      {socialToggles.map(({ key, label }) => (
        <ToggleRow
          key={key}
          label={label}
          checked={socialPreferences?.[key] ?? false}
          disabled={!socialEditable}
          onChange={(checked) => onUpdateSocialPreferences?.({ [key]: checked })}
        />
      ))}
      <SectionTitle>未开放项</SectionTitle>
      <DeferredSettingRow
        label="跟随宝可梦弹跳动画 / 孵蛋动画跳过"
        phase="二期"
        reason="孵蛋系统归属二期 Phase 2B-3，跟随特效扩展将在后续开放。"
      />
      <DeferredSettingRow
        label="自动拒绝交易 / 邮件请求（词条 #1351 / #1355）"
        phase="二期"
        reason="面对面交易与带附件邮件归属二期 Phase 2B-2，届时接入自动拒绝。"
      />
    </div>
  );
}
