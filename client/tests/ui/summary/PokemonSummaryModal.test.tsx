import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  BagItem,
  BattlePartyMember,
  type BattlePartyMember as BattlePartyMemberRecord,
  PokemonInstance,
  type PokemonInstance as PokemonInstanceRecord,
  SpeciesDetail,
  type SpeciesDetail as SpeciesDetailRecord,
} from "../../../src/contract";
import { createModalLayerStack, ModalLayerProvider, useModalLayer } from "../../../src/ui/common";
import { PokemonSummaryModal, type PokemonSummaryModalProps } from "../../../src/ui/summary";
import { battleState, bagItem, pokemon, speciesDetail } from "../../contract/fixtures";
import { deferred } from "../../support/deferred";

const fetchSpeciesDetail = vi.hoisted(() => vi.fn<(token: string, speciesId: number) => Promise<unknown>>());
vi.mock("../../../src/net", async (importOriginal) => ({
  ...(await importOriginal<typeof import("../../../src/net")>()),
  fetchSpeciesDetail,
}));

function instance(patch: Partial<Record<keyof PokemonInstanceRecord, unknown>> = {}): PokemonInstanceRecord {
  return PokemonInstance.parse({ ...pokemon(), ...patch });
}

function battleMember(patch: Partial<Record<keyof BattlePartyMemberRecord, unknown>> = {}): BattlePartyMemberRecord {
  return BattlePartyMember.parse({ ...battleState().ownParty[0], ...patch });
}

function detailOf(speciesId: number, nameZh: string): SpeciesDetailRecord {
  const base = speciesDetail();
  return SpeciesDetail.parse({
    ...base,
    speciesId,
    nameZh,
    evolutionNodes: [{ ...base.evolutionNodes[0], speciesId, nameZh }],
    evolutionEdges: [],
  });
}

function renderSummary(props: Partial<PokemonSummaryModalProps> = {}) {
  const onClose = vi.fn();
  const all: PokemonSummaryModalProps = { target: { kind: "instance", mon: instance() }, onClose, ...props };
  const view = render(<PokemonSummaryModal {...all} />);
  return { ...view, onClose: all.onClose };
}

function openTab(name: string) {
  fireEvent.click(screen.getByRole("tab", { name }));
}

beforeEach(() => {
  fetchSpeciesDetail.mockReset();
});

afterEach(() => {
  cleanup();
});

describe("PokemonSummaryModal header and HP box", () => {
  it.each([
    { currentHp: 1, maxHp: 3, text: "1 / 3 (33%)", tone: "bg-amber-400", width: "33%" },
    { currentHp: 1, maxHp: 6, text: "1 / 6 (17%)", tone: "bg-rose-500", width: "17%" },
    { currentHp: 2, maxHp: 3, text: "2 / 3 (67%)", tone: "bg-emerald-400", width: "67%" },
    { currentHp: 51, maxHp: 100, text: "51 / 100 (51%)", tone: "bg-emerald-400", width: "51%" },
    { currentHp: 50, maxHp: 100, text: "50 / 100 (50%)", tone: "bg-amber-400", width: "50%" },
    { currentHp: 20, maxHp: 100, text: "20 / 100 (20%)", tone: "bg-rose-500", width: "20%" },
    { currentHp: 0, maxHp: 34, text: "0 / 34 (0%)", tone: "bg-rose-500", width: "0%" },
    { currentHp: 40, maxHp: 34, text: "40 / 34 (100%)", tone: "bg-emerald-400", width: "100%" },
  ])("shows $text with the $tone bar", ({ currentHp, maxHp, text, tone, width }) => {
    renderSummary({ target: { kind: "instance", mon: instance({ currentHp, maxHp }) } });
    expect(screen.getByText(text)).toBeInTheDocument();
    const bar = screen.getByTestId("summary-hp-bar");
    expect(bar).toHaveClass(tone);
    expect(bar.style.width).toBe(width);
  });

  it("shows the species name alone without a nickname, the nickname with it otherwise", () => {
    renderSummary();
    expect(screen.getByRole("heading", { level: 2 })).toHaveTextContent(/^#004 小火龙 ♂$/);
    cleanup();
    renderSummary({ target: { kind: "instance", mon: instance({ nickname: "阿火", gender: "female", isShiny: true }) } });
    expect(screen.getByRole("heading", { level: 2 })).toHaveTextContent("#004 阿火（小火龙） ♀★ 闪光");
    expect(screen.getByRole("dialog", { name: "#004 阿火（小火龙） ♀" })).toBeInTheDocument();
  });

  it("writes the level line of an instance with nature, ability and trainer", () => {
    renderSummary();
    expect(screen.getByText("Lv.12 · 性格 adamant · 特性 猛火 · 初训家 小赤")).toBeInTheDocument();
    expect(screen.getByText("当前经验：1500")).toBeInTheDocument();
    expect(screen.getByText("下一级需：1800")).toBeInTheDocument();
  });
});

describe("PokemonSummaryModal overview defaults", () => {
  it("fills every missing value with its default", () => {
    const bare = PokemonInstance.parse({
      ...pokemon(),
      friendship: undefined,
      originalTrainerName: undefined,
      metMapId: undefined,
      metLevel: undefined,
      createdAtIso: undefined,
      particleEffect: null,
      heldItemId: null,
      gender: "genderless",
    });
    renderSummary({ target: { kind: "instance", mon: bare }, onTakeHeldItem: vi.fn() });
    expect(screen.getByRole("heading", { level: 2 })).toHaveTextContent(/^#004 小火龙 —$/);
    expect(screen.getByText("Lv.12 · 性格 adamant · 特性 猛火 · 初训家 本人")).toBeInTheDocument();
    expect(screen.getByText("70 / 255")).toBeInTheDocument();
    expect(screen.getByTestId("summary-friendship-bar").style.width).toBe("27%");
    expect(screen.getByText("质子特效：无（特效槽位就绪）")).toBeInTheDocument();
    expect(screen.getByText("球种：精灵球 · 初遇等级：Lv.12")).toBeInTheDocument();
    expect(screen.getByText("遇见地点：关都地区")).toBeInTheDocument();
    expect(screen.queryByText(/捕获日期/)).not.toBeInTheDocument();
    expect(screen.getByText("未携带")).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "取下道具" })).not.toBeInTheDocument();
  });

  it("shows the stored origin, the catalogue place and the raw id of an unknown map", () => {
    renderSummary({ target: { kind: "instance", mon: instance({ particleEffect: "sparkle", friendship: 255 }) } });
    expect(screen.getByText("质子特效：sparkle")).toBeInTheDocument();
    expect(screen.getByText("球种：精灵球 · 初遇等级：Lv.5")).toBeInTheDocument();
    expect(screen.getByText("遇见地点：真新镇")).toBeInTheDocument();
    expect(screen.getByText("捕获日期：2024-05-01")).toBeInTheDocument();
    expect(screen.getByTestId("summary-friendship-bar").style.width).toBe("100%");
    cleanup();
    renderSummary({ target: { kind: "instance", mon: instance({ metMapId: "MAP_CERULEAN_CITY" }) } });
    expect(screen.getByText("遇见地点：MAP_CERULEAN_CITY")).toBeInTheDocument();
  });

  it("sums IVs and EVs in the grid and the stats tab", () => {
    renderSummary();
    expect(screen.getByText("IV 合计 75/186 · EV 合计 15/510")).toBeInTheDocument();
    openTab("六维 / IV / EV");
    expect(screen.getByText("IV 75/186 · EV 15/510")).toBeInTheDocument();
    const [hpRow, ...otherRows] = screen.getAllByRole("listitem");
    if (!hpRow) throw new Error("no stat rows");
    expect([hpRow, ...otherRows].map((row) => row.firstChild?.textContent)).toEqual([
      "HP",
      "攻击",
      "防御",
      "特攻",
      "特防",
      "速度",
    ]);
    expect(within(hpRow).getByText("IV 15")).toBeInTheDocument();
    expect(within(hpRow).getByText("EV 5")).toBeInTheDocument();
  });
});

describe("PokemonSummaryModal held item", () => {
  const bag = [
    BagItem.parse(bagItem()),
    BagItem.parse({ ...bagItem(), itemId: 1, quantity: 1, category: "key_items" }),
    BagItem.parse({ ...bagItem(), itemId: 2, quantity: 5, category: "cosmetics" }),
    BagItem.parse({ ...bagItem(), itemId: 4, quantity: 9, category: "items" }),
  ];

  it("offers only items that can be held and sends the chosen one", () => {
    const onGiveHeldItem = vi.fn();
    renderSummary({ bagItems: bag, onGiveHeldItem });
    const select = screen.getByRole("combobox", { name: "选择背包道具交给它携带..." });
    expect(within(select).getAllByRole("option").map((option) => option.textContent)).toEqual([
      "选择背包道具交给它携带...",
      "伤药 (×3)",
      "精灵球 (×9)",
    ]);
    const give = screen.getByRole("button", { name: "给予/更换" });
    expect(give).toBeDisabled();
    fireEvent.change(select, { target: { value: "4" } });
    fireEvent.click(give);
    expect(onGiveHeldItem).toHaveBeenCalledWith(pokemon().id, 4);
    expect(select).toHaveValue("");
    expect(give).toBeDisabled();
  });

  it("takes the held item and leaves out give without its operation", () => {
    const onTakeHeldItem = vi.fn();
    renderSummary({ target: { kind: "instance", mon: instance({ heldItemId: 17 }) }, onTakeHeldItem });
    expect(screen.getByText("伤药")).toBeInTheDocument();
    expect(screen.queryByRole("combobox")).not.toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "取下道具" }));
    expect(onTakeHeldItem).toHaveBeenCalledWith(pokemon().id);
  });
});

describe("PokemonSummaryModal for a member of the own battle party", () => {
  it("previews the header, HP and moves only, and stays offline", () => {
    fetchSpeciesDetail.mockResolvedValue(speciesDetail());
    renderSummary({ target: { kind: "battle_own", mon: battleMember({ currentHp: 1, maxHp: 3 }) } });
    expect(screen.getByText("Lv.12 · 战斗中己方资料预览")).toBeInTheDocument();
    expect(screen.getByText("1 / 3 (33%)")).toBeInTheDocument();
    expect(screen.queryByText(/当前经验/)).not.toBeInTheDocument();
    expect(screen.getByRole("tabpanel")).toBeEmptyDOMElement();
    openTab("六维 / IV / EV");
    expect(screen.getByRole("tabpanel")).toBeEmptyDOMElement();
    openTab("已掌握招式");
    expect(screen.getByText("抓")).toBeInTheDocument();
    expect(screen.getByText("PP 30/35")).toBeInTheDocument();
    openTab("进化树与百科");
    expect(screen.getByText("离线预览模式暂无服务端进化链详情（联网登录后自动展示）。")).toBeInTheDocument();
    expect(fetchSpeciesDetail).not.toHaveBeenCalled();
  });
});

describe("PokemonSummaryModal species detail", () => {
  it("loads with the token and shows the chain with the shown species highlighted", async () => {
    const answer = deferred<unknown>();
    fetchSpeciesDetail.mockReturnValue(answer.promise);
    renderSummary({ accessToken: "token-1", target: { kind: "instance", mon: instance({ speciesId: 1 }) } });
    expect(fetchSpeciesDetail).toHaveBeenCalledWith("token-1", 1);
    openTab("进化树与百科");
    expect(screen.getByText("正在加载进化链数据...")).toBeInTheDocument();
    await act(async () => answer.resolve(SpeciesDetail.parse(speciesDetail())));
    expect(screen.getByText("#001 妙蛙种子")).toHaveAttribute("aria-current", "true");
    expect(screen.getByText("#002 妙蛙草")).not.toHaveAttribute("aria-current");
    expect(screen.getByText("妙蛙种子 → 妙蛙草（等级 16）")).toBeInTheDocument();
    expect(screen.getByText("种族值总和 BST 318 · 蛋组：monster / plant · 捕获率 45")).toBeInTheDocument();
  });

  it("says when the species evolves no further", async () => {
    fetchSpeciesDetail.mockResolvedValue(detailOf(4, "小火龙"));
    renderSummary({ accessToken: "token-1" });
    openTab("进化树与百科");
    expect(await screen.findByText("该物种在 Gen 1–5 无进一步进化。")).toBeInTheDocument();
  });

  it("drops the answer for a species that was replaced meanwhile", async () => {
    const first = deferred<unknown>();
    const second = deferred<unknown>();
    fetchSpeciesDetail.mockReturnValueOnce(first.promise).mockReturnValueOnce(second.promise);
    const onClose = vi.fn();
    const view = render(
      <PokemonSummaryModal accessToken="token-1" target={{ kind: "instance", mon: instance() }} onClose={onClose} />,
    );
    openTab("进化树与百科");
    view.rerender(
      <PokemonSummaryModal
        accessToken="token-1"
        target={{ kind: "instance", mon: instance({ speciesId: 5 }) }}
        onClose={onClose}
      />,
    );
    expect(fetchSpeciesDetail).toHaveBeenLastCalledWith("token-1", 5);
    await act(async () => second.resolve(detailOf(5, "火恐龙")));
    await act(async () => first.resolve(detailOf(4, "小火龙")));
    expect(screen.getByText("#005 火恐龙")).toBeInTheDocument();
    expect(screen.queryByText("#004 小火龙")).not.toBeInTheDocument();
  });

  it("shows the offline text after a failure and never fetches without a token", async () => {
    fetchSpeciesDetail.mockRejectedValue(new Error("offline"));
    renderSummary({ accessToken: "token-1" });
    openTab("进化树与百科");
    expect(await screen.findByText("离线预览模式暂无服务端进化链详情（联网登录后自动展示）。")).toBeInTheDocument();
    cleanup();
    fetchSpeciesDetail.mockClear();
    renderSummary();
    openTab("进化树与百科");
    expect(screen.getByText("离线预览模式暂无服务端进化链详情（联网登录后自动展示）。")).toBeInTheDocument();
    expect(fetchSpeciesDetail).not.toHaveBeenCalled();
  });
});

describe("PokemonSummaryModal closing", () => {
  function HubWindow({ onClose, children }: { onClose: () => void; children: React.ReactNode }) {
    useModalLayer(true, onClose);
    return <div>{children}</div>;
  }

  it("closes alone on Escape, leaving the window under it and the page's key handlers alone", () => {
    const stack = createModalLayerStack();
    const closeHub = vi.fn();
    const closeSummary = vi.fn();
    const pageKeyHandler = vi.fn();
    window.addEventListener("keydown", pageKeyHandler);
    try {
      render(
        <ModalLayerProvider stack={stack}>
          <HubWindow onClose={closeHub}>
            <PokemonSummaryModal target={{ kind: "instance", mon: instance() }} onClose={closeSummary} />
          </HubWindow>
        </ModalLayerProvider>,
      );
      expect(stack.size).toBe(2);
      const event = new KeyboardEvent("keydown", { key: "Escape", code: "Escape", bubbles: true, cancelable: true });
      act(() => void document.body.dispatchEvent(event));
      expect(closeSummary).toHaveBeenCalledTimes(1);
      expect(event.defaultPrevented).toBe(true);
      expect(pageKeyHandler).not.toHaveBeenCalled();
      expect(closeHub).not.toHaveBeenCalled();
      act(() => void stack.closeTop());
      expect(closeSummary).toHaveBeenCalledTimes(2);
      expect(closeHub).not.toHaveBeenCalled();
    } finally {
      window.removeEventListener("keydown", pageKeyHandler);
    }
  });

  it("closes on its button and on the backdrop, not on a click inside the card", () => {
    const { onClose } = renderSummary();
    fireEvent.mouseDown(screen.getByText("当前体力"));
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.click(screen.getByRole("button", { name: "关闭 (Esc)" }));
    expect(onClose).toHaveBeenCalledTimes(1);
    const backdrop = screen.getByRole("dialog").parentElement;
    if (!backdrop) throw new Error("no backdrop");
    fireEvent.mouseDown(backdrop);
    expect(onClose).toHaveBeenCalledTimes(2);
  });
});
