// Play time as the character cards and the trainer card show it.

export function formatPlayTime(playTimeSeconds: number): string {
  const total = Number.isFinite(playTimeSeconds) && playTimeSeconds > 0 ? Math.floor(playTimeSeconds) : 0;
  const hours = Math.floor(total / 3600);
  const minutes = Math.floor((total % 3600) / 60);
  const seconds = total % 60;
  if (hours > 0) return `${hours} 小时 ${minutes} 分`;
  if (minutes > 0) return `${minutes} 分 ${seconds} 秒`;
  return `${seconds} 秒`;
}
