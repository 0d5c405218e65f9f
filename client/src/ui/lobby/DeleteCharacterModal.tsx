import type { FormEvent } from "react";
import type { CharacterSummary } from "../../contract";
import { ModalFrame } from "../common";
import { deleteConfirmationMatches } from "./lobbyState";

export interface DeleteCharacterModalProps {
  readonly target: CharacterSummary;
  readonly confirmText: string;
  readonly deleting: boolean;
  readonly onConfirmTextChange: (text: string) => void;
  readonly onSubmit: (event: FormEvent) => void;
  readonly onClose: () => void;
}

export function DeleteCharacterModal(props: DeleteCharacterModalProps) {
  const { target } = props;
  const confirmed = deleteConfirmationMatches(props.confirmText, target.name);
  return (
    <ModalFrame label="永久删除角色确认" onClose={props.onClose} captureEscape cardClassName="max-w-md">
      <form className="flex flex-col gap-3 text-sm" onSubmit={props.onSubmit}>
        <h2 className="text-lg font-semibold text-red-300">永久删除角色确认</h2>
        <p className="leading-relaxed text-slate-300">
          {"此操作将永久删除角色" + " "}
          <strong className="text-slate-100">{target.name}</strong>
          {" " + "及其全部宝可梦、背包、图鉴与训练家名片，无法恢复。请输入完整角色名以确认："}
        </p>
        <input
          type="text"
          required
          autoFocus
          className="w-full rounded-lg border border-slate-700 bg-slate-950 px-3 py-2 text-slate-100 placeholder:text-slate-500 focus:border-red-500 focus:outline-none"
          placeholder={target.name}
          value={props.confirmText}
          onChange={(event) => props.onConfirmTextChange(event.target.value)}
        />
        <div className="flex justify-end gap-2">
          <button type="button" className="rounded-lg border border-slate-600 px-3 py-1.5 hover:bg-slate-800" onClick={props.onClose}>
            取消
          </button>
          <button
            type="submit"
            disabled={!confirmed || props.deleting}
            className="rounded-lg bg-red-600 px-3 py-1.5 font-medium text-white hover:bg-red-500 disabled:cursor-not-allowed disabled:opacity-50"
          >
            {props.deleting ? "删除中..." : "确认永久删除"}
          </button>
        </div>
      </form>
    </ModalFrame>
  );
}
