import type { FormEvent } from "react";
import type { AuthMode } from "./lobbyState";
import { fieldClass } from "./fieldClass";

export interface SignInFormProps {
  readonly mode: AuthMode;
  readonly username: string;
  readonly password: string;
  readonly busy: boolean;
  readonly onModeChange: (mode: AuthMode) => void;
  readonly onUsernameChange: (text: string) => void;
  readonly onPasswordChange: (text: string) => void;
  readonly onSubmit: (event: FormEvent) => void;
}

function submitLabel(mode: AuthMode, busy: boolean): string {
  if (busy) return "正在校验凭据…";
  return mode === "register" ? "注册并签发 JWT" : "登录进入角色大厅";
}

export function SignInForm(props: SignInFormProps) {
  const modeButton = (mode: AuthMode, label: string) => (
    <button
      type="button"
      aria-pressed={props.mode === mode}
      className={`flex-1 rounded-lg px-3 py-1.5 text-sm font-medium ${
        props.mode === mode ? "bg-sky-600 text-white" : "bg-slate-800 text-slate-300 hover:bg-slate-700"
      }`}
      onClick={() => props.onModeChange(mode)}
    >
      {label}
    </button>
  );
  return (
    <div className="flex flex-col gap-3">
      <div className="flex gap-2">
        {modeButton("login", "登录已有账号")}
        {modeButton("register", "注册新账号")}
      </div>
      <form className="flex flex-col gap-3" onSubmit={props.onSubmit}>
        <label className="flex flex-col gap-1 text-sm">
          <span>账号用户名（3–24 位字母/数字/下划线）</span>
          <input
            type="text"
            required
            minLength={3}
            maxLength={24}
            autoComplete="username"
            className={fieldClass}
            placeholder="red_trainer"
            value={props.username}
            onChange={(event) => props.onUsernameChange(event.target.value)}
          />
        </label>
        <label className="flex flex-col gap-1 text-sm">
          <span>登录密码（至少 8 位，服务端 Argon2id 哈希存储）</span>
          <input
            type="password"
            required
            minLength={8}
            maxLength={128}
            autoComplete={props.mode === "register" ? "new-password" : "current-password"}
            className={fieldClass}
            placeholder="••••••••"
            value={props.password}
            onChange={(event) => props.onPasswordChange(event.target.value)}
          />
        </label>
        <button
          type="submit"
          disabled={props.busy}
          className="rounded-lg bg-emerald-600 px-4 py-2 text-sm font-semibold text-white hover:bg-emerald-500 disabled:cursor-not-allowed disabled:opacity-60"
        >
          {submitLabel(props.mode, props.busy)}
        </button>
      </form>
    </div>
  );
}
