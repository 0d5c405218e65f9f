import type { ThemeTone } from "../../contract";
import type { DraftPageProps } from "./draftPage";
import { PercentSliderRow, SectionTitle, SelectRow, ToggleRow } from "./settingsControls";

const themeToneChoices: readonly { value: ThemeTone; label: string }[] = [
  { value: "slate_night", label: "深夜石板（默认）" },
  { value: "kanto_classic", label: "关都经典蓝" },
  { value: "high_contrast", label: "高对比度清晰" },
];

export function InterfacePage({ draft, update }: DraftPageProps) {
  const ui = draft.interface;
  const mobile = draft.mobile;
  return (
    <div className="flex flex-col gap-2">
      <ToggleRow
        label="隐藏大世界 HUD（快捷键 F12）"
        hint="隐藏所有大世界浮层以便观景或截图，可随时按 F12 或右上角提示恢复"
        checked={ui.hideGui}
        onChange={(hideGui) => update("interface", { hideGui })}
      />
      <PercentSliderRow
        label="HUD 面板整体不透明度"
        min={40}
        max={100}
        value={ui.hudOpacity}
        onChange={(hudOpacity) => update("interface", { hudOpacity })}
      />
      <ToggleRow
        label="在大世界头顶显示自己名字"
        checked={ui.showSelfName}
        onChange={(showSelfName) => update("interface", { showSelfName })}
      />
      <SelectRow
        label="界面主题色调预设"
        options={themeToneChoices}
        value={ui.themeTone}
        onChange={(themeTone) => update("interface", { themeTone })}
      />
      <SectionTitle>移动端界面布局（3 项）</SectionTitle>
      <ToggleRow
        label="快捷键栏竖排显示（hotbar.vertical）"
        checked={mobile.hotbarVertical}
        onChange={(hotbarVertical) => update("mobile", { hotbarVertical })}
      />
      <ToggleRow
        label="快捷键栏与队伍栏互换位置（hotbar.swap_party）"
        checked={mobile.hotbarSwapParty}
        onChange={(hotbarSwapParty) => update("mobile", { hotbarSwapParty })}
      />
      <ToggleRow
        label="刘海 / 挖孔屏安全区避让（notch）"
        checked={mobile.notchSafeArea}
        onChange={(notchSafeArea) => update("mobile", { notchSafeArea })}
      />
    </div>
  );
}
