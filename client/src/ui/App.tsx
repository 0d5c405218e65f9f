// The page until the client shell takes over: a header, the page's notices and the ROM import wizard.
import { useState } from "react";
import { RomImportWizard, romImportTabLabel, useRomImportWizard } from "./romImport";

export const browserPreviewHintLead =
  "当前处于浏览器预览环境（Phaser 已启用程序化像素瓦片兜底，可直接在浏览器体验多人同图同步、跨图换房与跟随）；运行";
const desktopRunCommand = "bash scripts/run-app.sh";

export function App() {
  const [errorBanner, setErrorBanner] = useState<string | null>(null);
  // There is no online lobby yet, so the wizard stays on screen whichever tab is asked for.
  const wizard = useRomImportWizard({ setErrorBanner, onSelectTab: () => undefined });
  return (
    <main className="min-h-screen bg-slate-900 text-slate-100">
      <header className="flex items-center justify-between gap-4 border-b border-slate-800 px-6 py-3">
        <h1 className="text-2xl font-semibold" data-testid="app-title">
          tessarel
        </h1>
        <button type="button" className="rounded-lg bg-indigo-600 px-4 py-1.5 text-sm font-medium text-white">
          {romImportTabLabel(wizard.state.lockManifest !== null)}
        </button>
      </header>
      <div className="mx-auto flex max-w-6xl flex-col gap-4 px-6 py-4">
        {!wizard.nativeRuntime && (
          <p className="rounded-lg border border-sky-700/60 bg-sky-950/50 px-4 py-2 text-sm text-sky-200">
            {browserPreviewHintLead + " "}
            <code className="rounded bg-slate-800 px-1">{desktopRunCommand}</code>
            {" 可启用原生" + " "}
            <code className="rounded bg-slate-800 px-1">local-asset://</code>
            {" 原版高清图块与心金行走图集。"}
          </p>
        )}
        {errorBanner !== null && (
          <p role="alert" className="text-sm font-medium text-red-400" data-testid="error-banner">
            {errorBanner}
          </p>
        )}
        <RomImportWizard {...wizard} />
      </div>
    </main>
  );
}
