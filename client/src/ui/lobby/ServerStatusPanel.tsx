import type { ServerStatus } from "../../contract";

export interface ServerStatusPanelProps {
  readonly status: ServerStatus | null;
  readonly loading: boolean;
  readonly preferredChannel: number;
  readonly onChooseChannel: (channelId: number) => void;
  readonly onRefresh: () => void;
}

const fallbackServerName = "关都主服 · Kanto-01";

function statusBadge(status: ServerStatus | null): { text: string; className: string } {
  if (status === null) return { text: "检测中", className: "bg-slate-700 text-slate-200" };
  if (status.status === "full") return { text: "爆满排队", className: "bg-red-600/80 text-white" };
  if (status.status === "busy") return { text: "繁忙", className: "bg-amber-500/80 text-slate-950" };
  return { text: "在线畅通", className: "bg-emerald-600/80 text-white" };
}

export function ServerStatusPanel({ status, loading, preferredChannel, onChooseChannel, onRefresh }: ServerStatusPanelProps) {
  const badge = statusBadge(status);
  return (
    <section className="flex flex-col gap-2 rounded-xl border border-slate-800 bg-slate-900/70 p-3" aria-label="服务器状态">
      <div className="flex flex-wrap items-center gap-2 text-sm">
        <span className="font-semibold">{status?.serverName ?? fallbackServerName}</span>
        <span className={`rounded-full px-2 py-0.5 text-xs font-medium ${badge.className}`}>{badge.text}</span>
        {status !== null && (
          <span className="text-slate-300">
            {"在线 " + status.onlinePlayers + "/" + status.maxConcurrentSessions}
            {status.queueLength > 0 ? " · 排队 " + status.queueLength + " 人" : ""}
          </span>
        )}
      </div>
      <div className="flex flex-wrap items-center gap-2">
        {(status?.channels ?? []).map((channel) => (
          <button
            key={channel.channelId}
            type="button"
            aria-pressed={channel.channelId === preferredChannel}
            className={`rounded-lg px-2.5 py-1 text-xs ${
              channel.channelId === preferredChannel
                ? "bg-sky-600 text-white"
                : "border border-slate-700 text-slate-300 hover:bg-slate-800"
            }`}
            onClick={() => onChooseChannel(channel.channelId)}
          >
            {channel.channelId + "线 " + channel.onlinePlayers + "/" + channel.maxPlayers}
          </button>
        ))}
        <button
          type="button"
          disabled={loading}
          className="rounded-lg border border-slate-600 px-2.5 py-1 text-xs hover:bg-slate-800 disabled:opacity-60"
          onClick={onRefresh}
        >
          {loading ? "刷新中..." : "刷新分线状态"}
        </button>
      </div>
    </section>
  );
}
