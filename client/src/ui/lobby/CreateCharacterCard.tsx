import type { FormEvent } from "react";
import type { AvatarPreset } from "../../contract";
import { fieldClass } from "./fieldClass";

export interface CreateCharacterCardProps {
  readonly freeSlots: number;
  readonly name: string;
  readonly rival: string;
  readonly avatar: AvatarPreset;
  readonly creating: boolean;
  readonly onNameChange: (text: string) => void;
  readonly onRivalChange: (text: string) => void;
  readonly onAvatarChange: (avatar: AvatarPreset) => void;
  readonly onSubmit: (event: FormEvent) => void;
}

const avatarChoices: readonly { readonly id: AvatarPreset; readonly label: string }[] = [
  { id: "red_male", label: "赤红 (Red)" },
  { id: "leaf_female", label: "叶子 (Leaf)" },
];

export function CreateCharacterCard(props: CreateCharacterCardProps) {
  return (
    <form
      className="flex flex-col gap-2 rounded-xl border border-dashed border-slate-600 bg-slate-900/50 p-3 text-sm"
      aria-label="新建角色"
      onSubmit={props.onSubmit}
    >
      <h3 className="font-semibold">{"+ 新建角色（空余槽位 " + props.freeSlots + " 个）"}</h3>
      <label className="flex flex-col gap-1">
        <span>角色昵称（2–16 位中英文/数字）</span>
        <input
          type="text"
          required
          minLength={2}
          maxLength={16}
          className={fieldClass}
          placeholder="真新镇小智"
          value={props.name}
          onChange={(event) => props.onNameChange(event.target.value)}
        />
      </label>
      <label className="flex flex-col gap-1">
        <span>宿敌名称（1–16 位，默认青绿）</span>
        <input
          type="text"
          minLength={1}
          maxLength={16}
          className={fieldClass}
          placeholder="青绿"
          value={props.rival}
          onChange={(event) => props.onRivalChange(event.target.value)}
        />
      </label>
      <div className="flex flex-col gap-1">
        <span>起始地区</span>
        <div className="flex flex-wrap gap-2">
          <span className="rounded-full bg-sky-600 px-2.5 py-0.5 text-xs text-white">关都（Kanto）</span>
          <span className="rounded-full bg-slate-800 px-2.5 py-0.5 text-xs text-slate-500">
            丰缘 / 城都 / 神奥 / 合众（后续开放）
          </span>
        </div>
      </div>
      <fieldset className="flex flex-col gap-1">
        <legend>初始主角性别外观</legend>
        <div className="flex gap-3">
          {avatarChoices.map((choice) => (
            <label key={choice.id} className="flex items-center gap-1.5">
              <input
                type="radio"
                name="avatar-preset"
                checked={props.avatar === choice.id}
                onChange={() => props.onAvatarChange(choice.id)}
              />
              {choice.label}
            </label>
          ))}
        </div>
      </fieldset>
      <button
        type="submit"
        disabled={props.creating}
        className="rounded-lg bg-sky-600 px-3 py-1.5 font-medium text-white hover:bg-sky-500 disabled:cursor-not-allowed disabled:opacity-60"
      >
        {props.creating ? "创建中…" : "创建角色"}
      </button>
    </form>
  );
}
