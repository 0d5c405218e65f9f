import { act, cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { SpeciesDetail } from "../../../src/contract";
import { deferred } from "../../support/deferred";
import { characterId, entry, overview, speciesDetail } from "./fixtures";

const api = vi.hoisted(() => ({
  fetchPokedex: vi.fn(),
  fetchSpeciesDetail: vi.fn(),
}));
vi.mock("../../../src/net", async (original) => ({ ...(await original<object>()), ...api }));

const { PokedexModal } = await import("../../../src/ui/pokedex");

// The list renders 200 rows; queries by text keep the tests quick on a loaded machine.
vi.setConfig({ testTimeout: 20_000 });

afterEach(cleanup);

beforeEach(() => {
  api.fetchPokedex.mockReset();
  api.fetchSpeciesDetail.mockReset();
});

describe("pokedex window", () => {
  it("selects the first entry's species, shows its detail and the progress line", async () => {
    api.fetchPokedex.mockResolvedValue(overview([entry(25, "2026-05-01T10:00:00.000Z", { seenCount: 3 }), entry(4, null)]));
    api.fetchSpeciesDetail.mockImplementation(async (_token: string, id: number) =>
      speciesDetail(id, id === 25 ? "皮卡丘" : "妙蛙种子"),
    );
    render(<PokedexModal accessToken="token" characterId={characterId} onClose={() => {}} />);
    expect(await screen.findByText("皮卡丘", { selector: "h3" })).toBeInTheDocument();
    expect(screen.getByText("已遇 2 / 649 · 已捕获 1 · 闪光 0")).toBeInTheDocument();
    expect(screen.getByText("遇过 3 次 · 捕获 1 次")).toBeInTheDocument();
    expect(screen.getByText("性别比：♂ 50% / ♀ 50% · 捕获率：190")).toBeInTheDocument();
    expect(screen.getByText("基础经验：112 · 努力值产出：速度+2")).toBeInTheDocument();
    expect(screen.getByText("皮丘 → 皮卡丘（亲密度）")).toBeInTheDocument();
    expect(screen.getByText("避雷针（梦特）")).toBeInTheDocument();
    const row = (id: string) => within(screen.getByRole("list", { name: "物种列表" })).getByText(id).closest("button")!;
    expect(within(row("#025")).getByText("已捕获")).toBeInTheDocument();
    expect(within(row("#004")).getByText("已遇")).toBeInTheDocument();
  });

  it("drops a detail answer for a species no longer selected", async () => {
    api.fetchPokedex.mockResolvedValue(overview([]));
    const slow = deferred<SpeciesDetail>();
    api.fetchSpeciesDetail.mockImplementation((_token: string, id: number) =>
      id === 1 ? slow.promise : Promise.resolve(speciesDetail(id, "小火龙")),
    );
    render(<PokedexModal accessToken="token" characterId={characterId} onClose={() => {}} />);
    fireEvent.click((await screen.findByText("#004")).closest("button")!);
    expect(await screen.findByText("小火龙", { selector: "h3" })).toBeInTheDocument();
    await act(async () => slow.resolve(speciesDetail(1, "妙蛙种子")));
    expect(screen.getByText("小火龙", { selector: "h3" })).toBeInTheDocument();
    expect(screen.queryByText("妙蛙种子", { selector: "h3" })).toBeNull();
  });

  it("keeps the list usable after a failed overview and shows the fallback text", async () => {
    api.fetchPokedex.mockRejectedValue(new Error(""));
    api.fetchSpeciesDetail.mockReturnValue(new Promise(() => {}));
    render(<PokedexModal accessToken="token" characterId={characterId} onClose={() => {}} />);
    expect(await screen.findByText("加载图鉴进度失败")).toBeInTheDocument();
    fireEvent.change(screen.getByPlaceholderText("搜索编号 / 中文名 / 英文名（如 25 / 皮卡丘）..."), {
      target: { value: "zzz" },
    });
    expect(screen.getByText("无匹配物种")).toBeInTheDocument();
    fireEvent.change(screen.getByPlaceholderText("搜索编号 / 中文名 / 英文名（如 25 / 皮卡丘）..."), {
      target: { value: "" },
    });
    expect(screen.getByText("共 649 条结果，已显示前 200 条，请用搜索或世代筛选定位")).toBeInTheDocument();
    fireEvent.click(within(screen.getByRole("group", { name: "按世代筛选" })).getByRole("button", { name: "Gen 5 合众" }));
    expect(screen.queryByText(/已显示前 200 条/)).toBeNull();
    expect(screen.getByText("正在加载 12 维图鉴详情...")).toBeInTheDocument();
  });

  it("closes on Escape from its search field and on the backdrop, not on a click inside", async () => {
    api.fetchPokedex.mockReturnValue(new Promise(() => {}));
    api.fetchSpeciesDetail.mockReturnValue(new Promise(() => {}));
    const onClose = vi.fn();
    render(<PokedexModal accessToken="token" characterId={characterId} onClose={onClose} />);
    expect(screen.getByText("正在同步图鉴记录...")).toBeInTheDocument();
    fireEvent.mouseDown(screen.getByRole("dialog"));
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.keyDown(screen.getByRole("searchbox"), { key: "Escape", code: "Escape" });
    expect(onClose).toHaveBeenCalledTimes(1);
    fireEvent.mouseDown(screen.getByRole("dialog").parentElement!);
    expect(onClose).toHaveBeenCalledTimes(2);
  });

  it("selects a species from its evolution tree", async () => {
    api.fetchPokedex.mockResolvedValue(overview([entry(25, null)]));
    api.fetchSpeciesDetail.mockImplementation(async (_token: string, id: number) =>
      speciesDetail(id, id === 25 ? "皮卡丘" : "皮丘"),
    );
    render(<PokedexModal accessToken="token" characterId={characterId} onClose={() => {}} />);
    await screen.findByText("皮卡丘", { selector: "h3" });
    fireEvent.click(screen.getByText("#172 皮丘"));
    expect(await screen.findByText("皮丘", { selector: "h3" })).toBeInTheDocument();
    await waitFor(() => expect(api.fetchSpeciesDetail).toHaveBeenLastCalledWith("token", 172));
  });
});
