import type { LobbyQueue } from "./lobbyState";

export interface LoginQueueBannerProps {
  readonly queue: LobbyQueue;
  readonly onCancel: () => void;
}

export function LoginQueueBanner({ queue, onCancel }: LoginQueueBannerProps) {
  const { position, queueLength, estimatedWaitSeconds } = queue.queued;
  return (
    <section
      role="status"
      aria-label="登录排队"
      className="flex flex-wrap items-center justify-between gap-3 rounded-xl border border-amber-600/60 bg-amber-950/40 p-3 text-sm text-amber-100"
    >
      <div className="flex flex-col gap-1">
        <p className="font-semibold">{"服务器当前满载，正在为角色「" + queue.character.name + "」排队进服…"}</p>
        <p>
          {"当前排位：第 " +
            position +
            " 位 / 队列共" +
            " " +
            queueLength +
            " 人 · 预计等待约" +
            " " +
            estimatedWaitSeconds +
            " 秒（就绪后自动进入）"}
        </p>
      </div>
      <button type="button" className="rounded-lg border border-amber-500 px-3 py-1.5 hover:bg-amber-900/50" onClick={onCancel}>
        取消排队
      </button>
    </section>
  );
}
