import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { TrainerCard } from "../../../src/contract";
import { characterId, trainerCard } from "./fixtures";

const api = vi.hoisted(() => ({ fetchTrainerCard: vi.fn(), updateTrainerCard: vi.fn() }));
vi.mock("../../../src/net", async (original) => ({ ...(await original<object>()), ...api }));

const { TrainerCardModal } = await import("../../../src/ui/trainerCard");

afterEach(cleanup);

beforeEach(() => {
  api.fetchTrainerCard.mockReset();
  api.updateTrainerCard.mockReset();
});

async function openCard(card: TrainerCard = trainerCard()) {
  api.fetchTrainerCard.mockResolvedValue(card);
  render(<TrainerCardModal accessToken="token" characterId={characterId} onClose={() => {}} />);
  await screen.findByText("小赤");
}

const favoriteField = () => screen.getByPlaceholderText("展示精灵编号 (1-649)");
const mottoField = () => screen.getByPlaceholderText("写下你的训练家个性签名（最多 120 字）...");

describe("trainer card", () => {
  it("shows the card's texts", async () => {
    await openCard(trainerCard({ favoriteSpeciesId: 25 }));
    for (const text of [
      "TC-0001 · 起始地区：关都（Kanto）",
      "男性训练家 (赤红)",
      "宿敌：青绿",
      "生日（建角）：2026-05-01",
      "游戏时长：1 小时 2 分",
      "持有金币：3000 G",
      "展示：#025 皮卡丘",
      "5 / 9",
      "2 胜 / 1 负",
      "击败训练家 4",
      "★ 0",
      "总遇 40",
      "已获得 0 / 8",
    ]) {
      expect(screen.getByText(text)).toBeInTheDocument();
    }
    expect(favoriteField()).toHaveValue(25);
  });

  it("saves the trimmed motto and the favourite, and shows the answer", async () => {
    await openCard();
    api.updateTrainerCard.mockResolvedValue(trainerCard({ motto: "冲鸭", favoriteSpeciesId: 25 }));
    fireEvent.change(mottoField(), { target: { value: "  冲鸭 " } });
    fireEvent.change(favoriteField(), { target: { value: "25" } });
    fireEvent.click(screen.getByRole("button", { name: "保存名片" }));
    expect(await screen.findByText("名片签名与展示精灵已保存")).toBeInTheDocument();
    expect(api.updateTrainerCard).toHaveBeenCalledWith("token", characterId, { motto: "冲鸭", favoriteSpeciesId: 25 });
    expect(screen.getByText("展示：#025 皮卡丘")).toBeInTheDocument();
  });

  it("sends null for an empty favourite", async () => {
    await openCard(trainerCard({ favoriteSpeciesId: 4 }));
    api.updateTrainerCard.mockResolvedValue(trainerCard());
    fireEvent.change(favoriteField(), { target: { value: "" } });
    fireEvent.click(screen.getByRole("button", { name: "保存名片" }));
    await screen.findByText("名片签名与展示精灵已保存");
    expect(api.updateTrainerCard).toHaveBeenCalledWith("token", characterId, { motto: "", favoriteSpeciesId: null });
  });

  it.each(["0", "650"])("refuses the favourite %s before sending", async (value) => {
    await openCard();
    fireEvent.change(favoriteField(), { target: { value } });
    fireEvent.click(screen.getByRole("button", { name: "保存名片" }));
    expect(await screen.findByText("展示精灵编号须为 1–649 之间的整数，或留空")).toBeInTheDocument();
    expect(api.updateTrainerCard).not.toHaveBeenCalled();
  });

  it("refuses a field the browser marks as bad input instead of clearing the favourite", async () => {
    await openCard(trainerCard({ favoriteSpeciesId: 25 }));
    Object.defineProperty(favoriteField(), "validity", { value: { badInput: true } });
    fireEvent.change(favoriteField(), { target: { value: "" } });
    fireEvent.click(screen.getByRole("button", { name: "保存名片" }));
    expect(await screen.findByText("展示精灵编号须为 1–649 之间的整数，或留空")).toBeInTheDocument();
    expect(api.updateTrainerCard).not.toHaveBeenCalled();
  });

  it("saves once while a save runs, and keeps the fields after a failure", async () => {
    await openCard();
    let fail!: (reason: unknown) => void;
    api.updateTrainerCard.mockReturnValue(new Promise((_resolve, reject) => (fail = reject)));
    fireEvent.change(mottoField(), { target: { value: "新签名" } });
    const button = screen.getByRole("button", { name: "保存名片" });
    act(() => {
      button.click();
      button.click();
    });
    expect(screen.getByRole("button", { name: "保存中..." })).toBeDisabled();
    expect(api.updateTrainerCard).toHaveBeenCalledTimes(1);
    await act(async () => fail(new Error("")));
    expect(screen.getByText("保存名片失败")).toBeInTheDocument();
    expect(mottoField()).toHaveValue("新签名");
  });

  it("shows the load failure in place of the card", async () => {
    api.fetchTrainerCard.mockRejectedValue(new Error("角色不存在"));
    render(<TrainerCardModal accessToken="token" characterId={characterId} onClose={() => {}} />);
    expect(await screen.findByText("角色不存在")).toBeInTheDocument();
  });
});
