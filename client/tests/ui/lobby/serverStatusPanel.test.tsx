import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { ServerStatus } from "../../../src/contract";
import { ServerStatusPanel } from "../../../src/ui/lobby";
import { serverStatus } from "../shell/fakeShellServices";

afterEach(cleanup);

function renderPanel(status: ServerStatus | null, loading = false) {
  const onChooseChannel = vi.fn();
  render(
    <ServerStatusPanel status={status} loading={loading} preferredChannel={2} onChooseChannel={onChooseChannel} onRefresh={vi.fn()} />,
  );
  return { onChooseChannel };
}

describe("the server status panel", () => {
  it.each<[ServerStatus["status"], string]>([
    ["full", "爆满排队"],
    ["busy", "繁忙"],
    ["online", "在线畅通"],
  ])("reads %s as %s", (status, badge) => {
    renderPanel(serverStatus({ status }));
    expect(screen.getByText(badge)).toBeInTheDocument();
  });

  it("before an answer shows the fallback name and 检测中, and no counts", () => {
    renderPanel(null, true);
    expect(screen.getByText("关都主服 · Kanto-01")).toBeInTheDocument();
    expect(screen.getByText("检测中")).toBeInTheDocument();
    expect(screen.queryByText(/^在线 /)).toBeNull();
    expect(screen.getByRole("button", { name: "刷新中..." })).toBeDisabled();
  });

  it("counts the queue only when someone waits, and chooses a channel", () => {
    const { onChooseChannel } = renderPanel(serverStatus({ queueLength: 4 }));
    expect(screen.getByText("在线 12/180 · 排队 4 人")).toBeInTheDocument();
    cleanup();
    const chosen = renderPanel(serverStatus());
    expect(screen.getByText("在线 12/180")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "2线 2/60" })).toHaveAttribute("aria-pressed", "true");
    fireEvent.click(screen.getByRole("button", { name: "1线 10/60" }));
    expect(chosen.onChooseChannel).toHaveBeenCalledWith(1);
    expect(onChooseChannel).not.toHaveBeenCalled();
  });
});
