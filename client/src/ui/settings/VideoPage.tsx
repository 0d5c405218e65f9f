import { type UiScale, uiScaleOptions } from "../../contract";
import { DeferredSettingRow } from "./DeferredSettingRow";
import type { DraftPageProps } from "./draftPage";
import { SectionTitle, SelectRow, ToggleRow } from "./settingsControls";

const uiScaleChoices = uiScaleOptions.map((value: UiScale) => ({ value, label: Math.round(value * 100) + "%" }));

export interface VideoPageProps extends DraftPageProps {
  readonly nativeRuntime: boolean;
}

export function VideoPage({ draft, update, nativeRuntime }: VideoPageProps) {
  const video = draft.video;
  return (
    <div className="flex flex-col gap-2">
      <SelectRow
        label="界面缩放比例（延迟确认）"
        hint="保存时将触发 15 秒安全倒计时弹窗，超时自动回滚"
        ariaLabel="界面缩放比例"
        options={uiScaleChoices}
        value={video.uiScale}
        onChange={(uiScale) => update("video", { uiScale })}
      />
      <ToggleRow
        label="全屏模式（延迟确认）"
        hint={
          nativeRuntime
            ? "桌面应用中切换桌面窗口的原生全屏，保存后触发 15 秒安全确认倒计时"
            : "纯浏览器模式下调用 Web Fullscreen API 回退"
        }
        checked={video.fullscreen}
        onChange={(fullscreen) => update("video", { fullscreen })}
      />
      <ToggleRow
        label="显示 FPS 帧率计数器"
        hint="在大世界画布左上角显示实时 Phaser 渲染帧率"
        checked={video.showFpsCounter}
        onChange={(showFpsCounter) => update("video", { showFpsCounter })}
      />
      <ToggleRow
        label="战斗舞台背景渲染"
        hint="关闭后战斗舞台切为低耗纯暗色底板（适合低配设备省电）"
        checked={video.battleBackgroundEnabled}
        onChange={(battleBackgroundEnabled) => update("video", { battleBackgroundEnabled })}
      />
      <SectionTitle>未开放 / 平台受限项</SectionTitle>
      <DeferredSettingRow
        label="图形 API（OpenGL / ANGLE 切换）"
        phase="平台受限"
        reason="客户端运行在系统 WebView 中并由 Phaser WebGL 绘制，图形后端由系统 WebView 统一管理，无需手动切换。"
      />
      <DeferredSettingRow
        label="MSAA 多重采样抗锯齿"
        phase="二期"
        reason="一期 2D 像素画布采用 pixelArt 整数像素对齐渲染，抗锯齿控制延后至二期画质包评估。"
      />
      <DeferredSettingRow
        label="GBA / NDS 混合缩放与硬件渲染器"
        phase="二期"
        reason="二期随丰缘/多世代图块扩展后再开放高级混合渲染器选项。"
      />
    </div>
  );
}
