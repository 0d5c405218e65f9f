import { audioManager, HudIcon } from "../../media";
import { DeferredSettingRow } from "./DeferredSettingRow";
import type { DraftPageProps } from "./draftPage";
import { PercentSliderRow, SectionTitle, ToggleRow } from "./settingsControls";

export function SoundPage({ draft, update }: DraftPageProps) {
  const sound = draft.sound;
  return (
    <div className="flex flex-col gap-2">
      <PercentSliderRow
        label="主音量（Master）"
        min={0}
        max={100}
        value={sound.masterVolume}
        onChange={(masterVolume) => update("sound", { masterVolume })}
      />
      <PercentSliderRow
        label="音效与宝可梦叫声音量（SFX）"
        hint="实时控制所有 649 只宝可梦叫声（ROM 预览与战斗）及 UI 反馈音"
        min={0}
        max={100}
        value={sound.sfxVolume}
        onChange={(sfxVolume) => update("sound", { sfxVolume })}
      >
        <button
          type="button"
          className="flex w-fit items-center gap-1 rounded-md border border-slate-700 px-2 py-1 text-xs text-slate-200 hover:bg-slate-800"
          onClick={() => audioManager.playUiCue("confirm")}
        >
          <HudIcon kind="sound" size={14} />
          试听提示音
        </button>
      </PercentSliderRow>
      <ToggleRow
        label="窗口失焦时自动静音"
        hint="切到后台或最小化窗口时自动将游戏音量降为 0"
        checked={sound.muteOnUnfocus}
        onChange={(muteOnUnfocus) => update("sound", { muteOnUnfocus })}
      />
      <SectionTitle>未开放项</SectionTitle>
      <DeferredSettingRow
        label="背景音乐音量（BGM）"
        phase="二期"
        reason="一期 ROM 本地烘焙仅提取 649 条精灵叫声 WAV，背景音乐资产解码与播放管线归二期接入。"
      />
      <DeferredSettingRow
        label="立体声声道 / 输出设备选择 / GBA 音频质量"
        phase="二期"
        reason="待二期引入完整混音器与原生音频设备枚举后开放。"
      />
    </div>
  );
}
