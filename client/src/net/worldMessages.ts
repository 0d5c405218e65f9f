import {
  BattleStarted,
  ChatHistory,
  ChatMessage,
  Direction,
  DuplicateLoginKick,
  GmCommandResult,
  MapTransfer,
  PcState,
  PvpChallengeInvite,
  RpgState,
} from "../contract";
import type { ConnectionStatus, MoveRejection, ToastTone, WorldSessionCallbacks } from "./worldSessionTypes";

/** What a world room message may do to its session. */
export interface WorldMessageContext {
  readonly callbacks: WorldSessionCallbacks;
  /** The Chinese name of the current map. */
  readonly mapName: string;
  readonly channelId: number;
  note(text: string): void;
  publish(): void;
  toast(text: string, tone: ToastTone): void;
  setStatus(status: ConnectionStatus): void;
  applyWorldReady(update: { mapId?: string; channelId?: number; sessionEpoch?: number; devToolsEnabled?: boolean }): void;
  startMapTransfer(transfer: MapTransfer): void;
  startBattleJoin(started: BattleStarted): void;
  reportKick(kick: DuplicateLoginKick): void;
}

type Fields = Record<string, unknown>;

interface WorldMessageHandler {
  /** Acts only while its room is the session's current world room. */
  readonly currentRoomOnly?: true;
  readonly handle: (payload: Fields, context: WorldMessageContext, raw: unknown) => void;
}

function text(value: unknown): string | undefined {
  return typeof value === "string" && value !== "" ? value : undefined;
}

function number(value: unknown): number | undefined {
  return typeof value === "number" && Number.isFinite(value) ? value : undefined;
}

function boolean(value: unknown): boolean | undefined {
  return typeof value === "boolean" ? value : undefined;
}

/** A toast of the payload's `message`, else a fixed text. */
function messageToast(fallback: string, tone: ToastTone): WorldMessageHandler {
  return { handle: (payload, context) => context.toast(text(payload.message) ?? fallback, tone) };
}

/** Passes a payload that passes its record on; an invalid one is ignored. */
function checked<T>(record: { check(input: unknown): { ok: true; value: T } | { ok: false } }, use: (value: T, context: WorldMessageContext) => void): WorldMessageHandler["handle"] {
  return (_payload, context, raw) => {
    const result = record.check(raw);
    if (result.ok) use(result.value, context);
  };
}

function moveRejection(payload: Fields): MoveRejection {
  const facing = payload.authoritativeFacing;
  return {
    seq: number(payload.seq) ?? 0,
    reason: typeof payload.reason === "string" ? payload.reason : "",
    messageKey: typeof payload.messageKey === "string" ? payload.messageKey : undefined,
    authoritativeX: number(payload.authoritativeX) ?? 0,
    authoritativeY: number(payload.authoritativeY) ?? 0,
    authoritativeFacing: (Direction.values as readonly unknown[]).includes(facing) ? (facing as Direction) : "down",
  };
}

/** Every message the world room sends the client, by type. */
export const worldMessageHandlers: Readonly<Record<string, WorldMessageHandler>> = {
  world_ready: {
    currentRoomOnly: true,
    handle(payload, context) {
      const update: Parameters<WorldMessageContext["applyWorldReady"]>[0] = {};
      if (typeof payload.mapId === "string") update.mapId = payload.mapId;
      if (number(payload.channelId) !== undefined) update.channelId = payload.channelId as number;
      if (number(payload.sessionEpoch) !== undefined) update.sessionEpoch = payload.sessionEpoch as number;
      if (boolean(payload.devToolsEnabled) !== undefined) update.devToolsEnabled = payload.devToolsEnabled as boolean;
      context.applyWorldReady(update);
      context.note(
        payload.kickedPreviousSession === true
          ? "已原子顶下异地旧窗口并继承最新落盘坐标"
          : `${context.mapName} · ${context.channelId} 线在线同步中`,
      );
      context.setStatus("connected");
      context.publish();
    },
  },
  move_ack: {
    currentRoomOnly: true,
    handle(payload, context) {
      const where = `(${String(payload.x)}, ${String(payload.y)})`;
      context.note(payload.jumpedLedge === true ? `跨越单向跳台 → ${where}` : `权威坐标 ${where}`);
      context.publish();
    },
  },
  move_rejected: {
    currentRoomOnly: true,
    handle(payload, context) {
      const rejection = moveRejection(payload);
      context.note(
        `移动拦截 (${String(payload.reason)}) → 拉回 (${String(payload.authoritativeX)}, ${String(payload.authoritativeY)})`,
      );
      context.callbacks.onMoveRejected(rejection);
      context.publish();
    },
  },
  map_transfer: {
    currentRoomOnly: true,
    handle: checked(MapTransfer, (transfer, context) => context.startMapTransfer(transfer)),
  },
  channel_switch_error: messageToast("切换分线失败", "warning"),
  channel_switch_noop: {
    handle: (_payload, context) => context.toast(`当前已在 ${context.channelId} 线`, "info"),
  },
  starter_claimed: {
    handle(payload, context) {
      const note = `已从大木博士处领到初始搭档 #${String(payload.speciesId)}，心金跟随已激活！`;
      context.note(note);
      context.toast(note, "success");
      context.publish();
    },
  },
  starter_claim_error: messageToast("无法重复领取御三家", "warning"),
  dev_set_lead_ok: {
    handle(payload, context) {
      const species = String(payload.speciesId);
      const note =
        payload.followerVisible === true
          ? `[DEV] 队首已切换为 #${species}${payload.isShiny === true ? " ★闪光" : ""}（心金地面跟随中）`
          : `[DEV] 队首已切换为合众 #${species}（触发优雅降级：仅 HUD 图标展示）`;
      context.note(note);
      context.toast(note, "info");
      context.publish();
    },
  },
  dev_set_lead_error: messageToast("队首切换被拒绝", "warning"),
  rpg_state: { handle: checked(RpgState, (state, context) => context.callbacks.onRpgStateChange?.(state)) },
  pc_state: { handle: checked(PcState, (state, context) => context.callbacks.onPcStateChange?.(state)) },
  rpg_error: {
    handle(payload, context) {
      context.toast(text(payload.message) ?? "操作未执行", "warning");
      context.callbacks.onRpgError?.();
    },
  },
  npc_dialogue: {
    handle(payload, context) {
      if (payload.roleKind === "nurse_joy" && context.callbacks.isFastTextEnabled?.() === true) return;
      const speaker = text(payload.speaker);
      const line = typeof payload.text === "string" ? payload.text : "";
      context.toast(speaker === undefined ? line : `${speaker}：${line}`, "info");
    },
  },
  chat_history: { handle: checked(ChatHistory, (history, context) => context.callbacks.onChatHistory?.(history.messages)) },
  chat_message: { handle: checked(ChatMessage, (message, context) => context.callbacks.onChatMessage?.(message)) },
  chat_error: messageToast("消息发送失败", "warning"),
  gm_command_result: {
    handle: checked(GmCommandResult, (result, context) => {
      context.callbacks.onGmCommandResult?.(result);
      context.toast(`[GM ${result.verb}] ${result.message}`, result.ok ? "success" : "warning");
    }),
  },
  nurse_joy_healed: {
    handle(payload, context) {
      const count = number(payload.healedCount) ?? 0;
      const note = `乔伊护士已为全部 ${count} 只随身宝可梦恢复满状态！`;
      context.note(note);
      const onHealed = context.callbacks.onNurseJoyHealed;
      if (onHealed !== undefined) onHealed(count);
      else context.toast(note, "success");
    },
  },
  mart_opened: {
    handle: (_payload, context) => context.toast("欢迎光临友好商店！请选择购买或出售道具。", "info"),
  },
  mart_tx_ok: {
    handle(payload, context) {
      const done = payload.mode === "sell" ? "出售完成" : "购买成功";
      const quantity = number(payload.quantity) ?? 1;
      const gold = number(payload.remainingGold) ?? 0;
      context.toast(`${done}（×${quantity}），当前金币 ₽${gold}`, "success");
    },
  },
  bag_item_used: {
    handle(payload, context) {
      const steps = number(payload.repelStepsRemaining);
      context.toast(
        steps !== undefined && steps > 0 ? `已喷洒除虫喷雾（有效步数 ${steps} 步）` : "道具已生效！",
        "success",
      );
    },
  },
  bag_item_destroyed: {
    handle(payload, context) {
      const destroyed = number(payload.destroyedQuantity) ?? 1;
      const remaining = number(payload.remainingQuantity) ?? 0;
      context.toast(`已销毁道具 ×${destroyed}（剩余 ${remaining}）`, "info");
    },
  },
  hotbar_updated: {
    handle(payload, context) {
      const notice = text(payload.notice);
      const battleNotice = text(payload.unboundBattleNotice);
      const line = [notice, battleNotice].filter((part) => part !== undefined).join(" ｜ ");
      if (line !== "") context.toast(line, battleNotice !== undefined ? "warning" : "success");
    },
  },
  party_pokemon_released: messageToast("宝可梦已放生", "info"),
  follower_updated: {
    handle: (payload, context) =>
      context.toast(payload.followerEnabled === true ? "已更新大世界跟随宝可梦！" : "已收回跟随宝可梦。", "success"),
  },
  chat_dnd_state: {
    handle: (payload, context) =>
      context.toast(payload.enabled === true ? "已开启勿扰模式（私聊将自动回复）" : "已关闭勿扰模式", "info"),
  },
  move_learn_resolved: {
    handle: (payload, context) =>
      context.toast(payload.decision === "replace" ? "已成功替换学习新招式！" : "已跳过学习该招式", "info"),
  },
  pvp_challenge_sent: {
    handle: (payload, context) =>
      context.toast(`已向 ${text(payload.targetName) ?? "玩家"} 发出 1v1 切磋邀请，等待对方响应…`, "info"),
  },
  pvp_challenge_invite: {
    handle: checked(PvpChallengeInvite, (invite, context) => context.callbacks.onPvpChallengeInvite?.(invite)),
  },
  pvp_challenge_declined: {
    handle: (payload, context) => context.toast(`${text(payload.targetName) ?? "对方"} 婉拒了你的切磋邀请`, "warning"),
  },
  battle_started: { handle: checked(BattleStarted, (started, context) => context.startBattleJoin(started)) },
  session_kicked: { handle: checked(DuplicateLoginKick, (kick, context) => context.reportKick(kick)) },
  session_reconnected: {
    currentRoomOnly: true,
    handle(_payload, context) {
      context.note("20s 闪断重连恢复成功，分线房间与跟随状态无损续接");
      context.setStatus("connected");
      context.publish();
    },
  },
};
