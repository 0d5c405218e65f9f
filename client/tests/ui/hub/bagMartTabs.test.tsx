import { fireEvent, screen, within } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import type { HotbarSlot } from "../../../src/contract";
import { bag, mon, monId, rpg } from "./hubFixtures";
import { renderHub } from "./renderHub";

const hub = renderHub;

const row = (name: string) => screen.getByRole("listitem", { name });
const button = (name: string | RegExp) => screen.getByRole("button", { name });
const pocket = (name: string) => fireEvent.click(screen.getByRole("tab", { name }));
const fourMoves = [10, 33, 45, 22].map((moveId) => ({ moveId, currentPp: 5, maxPp: 10 }));

describe("bag list", () => {
  const slots: HotbarSlot[] = [
    { slotKind: "general", slotIndex: 3, itemId: 17, quantity: 2, category: "medicine", itemInstanceId: null },
    { slotKind: "battle", slotIndex: 5, itemId: 17, quantity: 2, category: "medicine", itemInstanceId: null },
  ];
  const state = rpg({
    bag: [
      bag(17, 2, { category: "medicine", sellUnitPrice: 150 }),
      bag(79, 4, { category: "items" }),
      bag(350, 1, { category: "key_items", destroyable: false, tradeable: false }),
    ],
    hotbarSlots: slots,
    repelStepsRemaining: 37,
  });

  it("shows the pocket's entries with their chips and prices", () => {
    hub({ openTab: "bag", rpgState: state });
    expect(screen.getByText("除虫喷雾剩余 37 步")).toBeInTheDocument();
    expect(screen.getByRole("tab", { name: "活动背包（二期）" })).toBeDisabled();
    expect(within(row("除虫喷雾")).getByText("数量 ×4 · 不可交易/非卖品")).toBeInTheDocument();
    pocket("药品");
    const potion = row("伤药");
    for (const text of ["快捷#3", "对战#5", "数量 ×2 · 回收价 ₽150"]) expect(within(potion).getByText(text)).toBeInTheDocument();
    pocket("树果");
    expect(screen.getByText("该分类口袋暂无道具（右键或点击「操作」可注册热键 / 销毁）。")).toBeInTheDocument();
    pocket("时装");
    expect(screen.getByText("时装口袋（二期开放）")).toBeInTheDocument();
  });

  it("uses a Repel at once, from the list and from the menu; a Potion opens the party picker", () => {
    const view = hub({ openTab: "bag", rpgState: state });
    fireEvent.click(within(row("除虫喷雾")).getByRole("button", { name: "使用" }));
    fireEvent.contextMenu(row("除虫喷雾"));
    fireEvent.click(within(screen.getByRole("dialog", { name: "除虫喷雾 ×4" })).getByRole("button", { name: "使用" }));
    expect(view.spies.onUseBagItem.mock.calls).toEqual([[79], [79]]);
    pocket("药品");
    fireEvent.click(within(row("伤药")).getByRole("button", { name: "使用" }));
    expect(screen.getByText("选择使用「伤药」的随身宝可梦：")).toBeInTheDocument();
    fireEvent.click(button(/^妙蛙种子/));
    expect(view.spies.onUseBagItem).toHaveBeenLastCalledWith(17, monId(2));
    expect(row("伤药")).toBeInTheDocument();
  });

  it("registers hotkeys, marks the held slot and unregisters it", () => {
    const view = hub({ openTab: "bag", rpgState: state });
    pocket("药品");
    fireEvent.keyDown(row("伤药"), { key: "Enter" });
    const menu = screen.getByRole("dialog", { name: "伤药 ×2" });
    expect(within(menu).getAllByRole("button", { name: "3" })[0]).toHaveAttribute("aria-pressed", "true");
    fireEvent.click(within(menu).getAllByRole("button", { name: "7" })[0]!);
    expect(view.spies.onRegisterHotbarSlot).toHaveBeenCalledExactlyOnceWith("general", 7, 17);
    expect(screen.queryByRole("dialog", { name: "伤药 ×2" })).toBeNull();
    fireEvent.contextMenu(row("伤药"));
    fireEvent.click(button("取消注册对战(#5)"));
    expect(view.spies.onUnregisterHotbarSlot).toHaveBeenCalledExactlyOnceWith("battle", 5);
  });

  it("a key item cannot be destroyed, held or registered", () => {
    hub({ openTab: "bag", rpgState: state });
    pocket("重要道具");
    fireEvent.contextMenu(screen.getByRole("listitem"));
    const menu = screen.getByRole("dialog", { name: /×1$/ });
    expect(within(menu).getByText("不可交易")).toBeInTheDocument();
    expect(within(menu).getByRole("button", { name: "不可销毁（重要道具）" })).toBeDisabled();
    expect(within(menu).getByRole("button", { name: /给予（宝可梦携带）/ })).toBeDisabled();
    expect(within(menu).getByText("不可携带")).toBeInTheDocument();
  });

  it("gives a held item through the give picker", () => {
    const view = hub({ openTab: "bag", rpgState: rpg({ bag: [bag(17, 2, { category: "medicine" })], party: [mon(1, { heldItemId: 79 }), mon(2, { speciesId: 1 })] }) });
    pocket("药品");
    fireEvent.contextMenu(row("伤药"));
    fireEvent.click(button(/给予（宝可梦携带）/));
    expect(screen.getByText("选择要携带「伤药」的随身宝可梦：")).toBeInTheDocument();
    expect(screen.getByText("当前携带：除虫喷雾")).toBeInTheDocument();
    expect(screen.getByText("当前携带：无")).toBeInTheDocument();
    fireEvent.click(button(/^妙蛙种子/));
    expect(view.spies.onGiveHeldItem).toHaveBeenCalledExactlyOnceWith(monId(2), 17);
  });
});

describe("TM39", () => {
  it("teaches a member with 3 moves directly and asks for the slot of one with 4", () => {
    const party = [mon(1, { moves: fourMoves.slice(0, 3) }), mon(2, { speciesId: 1, moves: fourMoves })];
    const view = hub({ openTab: "bag", rpgState: rpg({ party, bag: [bag(343, 2)] }) });
    fireEvent.click(within(row("招式学习器３９")).getByRole("button", { name: "使用" }));
    fireEvent.click(button(/^小火龙/));
    expect(view.spies.onUseBagItem).toHaveBeenLastCalledWith(343, monId(1));
    fireEvent.click(within(row("招式学习器３９")).getByRole("button", { name: "使用" }));
    fireEvent.click(button(/^妙蛙种子/));
    expect(screen.getByText("选择要替换遗忘的招式以学习「岩石封锁」：")).toBeInTheDocument();
    fireEvent.click(button("取消"));
    expect(screen.getByText("选择使用「招式学习器３９」的随身宝可梦：")).toBeInTheDocument();
    fireEvent.click(button(/^妙蛙种子/));
    fireEvent.click(button("替换槽位 2：撞击"));
    expect(view.spies.onUseBagItem).toHaveBeenLastCalledWith(343, monId(2), 1);
    expect(row("招式学习器３９")).toBeInTheDocument();
  });
});

describe("destroy dialog", () => {
  function openDestroy(quantity: number) {
    const view = hub({ openTab: "bag", rpgState: rpg({ bag: [bag(79, quantity)] }) });
    fireEvent.contextMenu(row("除虫喷雾"));
    fireEvent.click(button("销毁道具"));
    return { view, field: screen.getByRole("spinbutton") as HTMLInputElement };
  }

  it("clamps on blur, not on each keystroke", () => {
    const { field } = openDestroy(5);
    expect(field.value).toBe("1");
    fireEvent.change(field, { target: { value: "" } });
    expect(field.value).toBe("");
    fireEvent.blur(field);
    expect(field.value).toBe("1");
    for (const [typed, shown] of [["999", "5"], ["0", "1"], ["-2", "1"], ["4", "4"]] as const) {
      fireEvent.change(field, { target: { value: typed } });
      fireEvent.blur(field);
      expect(field.value).toBe(shown);
    }
    fireEvent.click(button("全部 (5)"));
    expect(field.value).toBe("5");
  });

  it("destroys 999 of 5 as 5 after the second step, and closes the menu too", () => {
    const { view, field } = openDestroy(5);
    fireEvent.change(field, { target: { value: "999" } });
    fireEvent.click(button("下一步确认"));
    expect(screen.getByRole("dialog", { name: "二次确认销毁道具" })).toHaveTextContent(
      "确定永久销毁 除虫喷雾 ×5？若归零将同时清空绑定的快捷键槽。",
    );
    fireEvent.click(button("永久销毁"));
    expect(view.spies.onDestroyBagItem).toHaveBeenCalledExactlyOnceWith(79, 5);
    expect(screen.queryByRole("dialog", { name: /除虫喷雾|销毁/ })).toBeNull();
  });

  it("clamps again when a new state lowers the held count", () => {
    const { view, field } = openDestroy(5);
    fireEvent.change(field, { target: { value: "5" } });
    view.update({ rpgState: rpg({ bag: [bag(79, 3)] }) });
    expect(field.value).toBe("3");
    expect(screen.getByText("道具：除虫喷雾 （当前持有 ×3）")).toBeInTheDocument();
  });

  it("Escape closes the dialog before the item menu and the window, also from the quantity field", () => {
    const { view, field } = openDestroy(5);
    const escape = () => fireEvent.keyDown(document.body, { key: "Escape" });
    fireEvent.keyDown(field, { key: "Escape" });
    expect(screen.queryByRole("dialog", { name: "选择销毁数量" })).toBeNull();
    expect(screen.getByRole("dialog", { name: "除虫喷雾 ×5" })).toBeInTheDocument();
    escape();
    expect(screen.queryByRole("dialog", { name: "除虫喷雾 ×5" })).toBeNull();
    expect(view.onChangeTab).not.toHaveBeenCalled();
    escape();
    expect(view.onChangeTab).toHaveBeenCalledExactlyOnceWith(null);
  });
});

describe("mart", () => {
  it("asks to go to a mart elsewhere", () => {
    hub({ openTab: "mart", rpgState: rpg() });
    expect(screen.getByText("请先进入常磐市或尼比市的「友好商店」并走到店员柜台前（服务端启用位置防作弊校验）。")).toBeInTheDocument();
  });

  it("buys ×1 and ×5 and sells only what has a price", () => {
    const state = rpg({
      currentMartItems: [{ itemId: 4, identifier: "poke-ball", unitPriceGold: 200 }],
      bag: [bag(17, 2, { category: "medicine", sellUnitPrice: 150 }), bag(343, 1)],
    });
    const view = hub({ openTab: "mart", rpgState: state, mapId: "MAP_VIRIDIAN_CITY_MART" });
    const shelf = within(screen.getByRole("region", { name: "商店货架（买入）" }));
    expect(shelf.getByText("单价 ₽200")).toBeInTheDocument();
    fireEvent.click(shelf.getByRole("button", { name: "买 ×5" }));
    fireEvent.click(shelf.getByRole("button", { name: "买 ×1" }));
    expect(view.spies.onMartBuy.mock.calls).toEqual([[4, 5], [4, 1]]);
    const tm = within(row("招式学习器３９"));
    expect(tm.getByText("不可出售")).toBeInTheDocument();
    expect(tm.queryByRole("button")).toBeNull();
    fireEvent.click(within(row("伤药")).getByRole("button", { name: "卖 ×1" }));
    expect(view.spies.onMartSell).toHaveBeenCalledExactlyOnceWith(17, 1);
  });
});
