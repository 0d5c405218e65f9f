import { useState } from "react";
import {
  type AccountRole,
  builtinStringPack,
  type ChatSettings,
  type CustomStringPack,
  type Direction,
  type MapId,
  type MobileSettings,
  type QolPrefs,
  type ShinyCounter,
} from "../../contract";
import { ChatPanel, type SendChatOrGm, type WhisperTargetRequest } from "./ChatPanel";
import { EncounterRateCard, encounterRowsOf } from "./EncounterRateCard";
import type { FeedItem } from "../shell/feed";
import { QuickBar } from "./QuickBar";
import { StringPackEditor } from "./StringPackEditor";
import { stringPackText } from "./stringPackText";
import { TouchControls } from "./TouchControls";
import { useCoarsePointer } from "./useCoarsePointer";
import { useRequestSeq } from "./useRequestSeq";

export interface WorldHudProps {
  readonly mapId: MapId;
  readonly channelId?: number;
  readonly localCharacterId: string;
  readonly accountRole: AccountRole;
  readonly allowRunningOnMap: boolean;
  readonly shinyCounter: ShinyCounter | null;
  readonly nativeRuntime: boolean;
  readonly cacheReady: boolean;
  readonly feedItems: readonly FeedItem[];
  readonly qolPrefs: QolPrefs;
  readonly chatSettings: ChatSettings;
  readonly mobileSettings: MobileSettings;
  readonly hudOpacity?: number;
  readonly stringPackModalOpenExternalSeq: number;
  readonly whisperTargetRequest: WhisperTargetRequest | null;
  readonly customStringPack?: CustomStringPack;
  readonly virtualRunHeld: boolean;
  readonly onUpdateQolPrefs: (patch: Partial<QolPrefs>) => void;
  readonly onUpdateChatSettings: (patch: Partial<ChatSettings>) => void;
  readonly onOpenSettings?: () => void;
  readonly onApplyCustomStringPack: (pack: CustomStringPack | undefined) => void;
  readonly onSendChatOrGm: SendChatOrGm;
  readonly onVirtualDirectionChange: (direction: Direction | null) => void;
  readonly onToggleVirtualRun: () => void;
  readonly onTriggerVirtualActionA: () => void;
}

export function WorldHud(props: WorldHudProps) {
  const { qolPrefs, customStringPack } = props;
  const [packEditorOpen, setPackEditorOpen] = useState(false);
  const [packText, setPackText] = useState(() => stringPackText(customStringPack ?? builtinStringPack));
  const [packError, setPackError] = useState("");
  const coarsePointer = useCoarsePointer();
  useRequestSeq(props.stringPackModalOpenExternalSeq, () => setPackEditorOpen(true));

  const touchMode = qolPrefs.virtualTouchControlsMode;
  const showTouchControls = touchMode === "always" || (touchMode === "auto" && coarsePointer);

  return (
    <div data-testid="world-hud" className="flex flex-col gap-2" style={{ opacity: props.hudOpacity ?? 1 }}>
      <QuickBar
        qolPrefs={qolPrefs}
        shinyCounter={props.shinyCounter}
        encounterRowCount={encounterRowsOf(props.mapId).length}
        appliedPackName={customStringPack?.packName}
        onUpdateQolPrefs={props.onUpdateQolPrefs}
        onToggleStringPackEditor={() => setPackEditorOpen((open) => !open)}
        onOpenSettings={props.onOpenSettings}
      />
      {packEditorOpen && (
        <StringPackEditor
          text={packText}
          error={packError}
          packApplied={customStringPack !== undefined}
          onChangeText={setPackText}
          onChangeError={setPackError}
          onApplyCustomStringPack={props.onApplyCustomStringPack}
          onClose={() => setPackEditorOpen(false)}
        />
      )}
      {qolPrefs.showEncounterRateCard && (
        <EncounterRateCard
          mapId={props.mapId}
          nativeRuntime={props.nativeRuntime}
          cacheReady={props.cacheReady}
          customStringPack={customStringPack}
        />
      )}
      <ChatPanel
        localCharacterId={props.localCharacterId}
        accountRole={props.accountRole}
        feedItems={props.feedItems}
        chatSettings={props.chatSettings}
        whisperTargetRequest={props.whisperTargetRequest}
        onUpdateChatSettings={props.onUpdateChatSettings}
        onSendChatOrGm={props.onSendChatOrGm}
      />
      {showTouchControls && (
        <TouchControls
          mobileSettings={props.mobileSettings}
          virtualRunHeld={props.virtualRunHeld}
          allowRunningOnMap={props.allowRunningOnMap}
          onVirtualDirectionChange={props.onVirtualDirectionChange}
          onToggleVirtualRun={props.onToggleVirtualRun}
          onTriggerVirtualActionA={props.onTriggerVirtualActionA}
        />
      )}
    </div>
  );
}
