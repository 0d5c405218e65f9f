import type { ReactNode } from "react";
import { type HudIconKind, HudIcon } from "../../media";
import type { ServerChange, ServerRecordWindow } from "./useServerRecord";

export const windowButtonClass =
  "rounded-md bg-slate-700 px-2.5 py-1 text-xs hover:bg-slate-600 disabled:cursor-not-allowed disabled:opacity-50";
export const windowPrimaryButtonClass =
  "rounded-md bg-sky-700 px-3 py-1.5 text-sm hover:bg-sky-600 disabled:cursor-not-allowed disabled:opacity-50";
export const windowDangerButtonClass =
  "rounded-md bg-rose-700 px-3 py-1.5 text-sm hover:bg-rose-600 disabled:cursor-not-allowed disabled:opacity-50";
export const windowFieldClass = "min-w-0 flex-1 rounded-md border border-slate-700 bg-slate-950 px-3 py-1.5 text-sm";
export const windowRowClass = "flex flex-wrap items-center justify-between gap-2 rounded-md bg-slate-800/60 px-3 py-2";

export interface WindowHeaderProps {
  readonly icon: HudIconKind;
  readonly title: string;
  readonly badge?: string;
  readonly refreshDisabled: boolean;
  readonly onRefresh: () => void;
  readonly closeLabel: string;
  readonly onClose: () => void;
}

/** Title with icon and badge, "刷新" and the icon close button of a server-backed window. */
export function WindowHeader({ icon, title, badge, refreshDisabled, onRefresh, closeLabel, onClose }: WindowHeaderProps) {
  return (
    <header className="flex flex-wrap items-center justify-between gap-3 border-b border-slate-700 pb-3">
      <div className="flex flex-wrap items-center gap-2">
        <HudIcon kind={icon} size={22} />
        <h2 className="text-lg font-semibold">{title}</h2>
        {badge !== undefined ? <span className="rounded bg-slate-700 px-2 text-xs">{badge}</span> : null}
      </div>
      <div className="flex items-center gap-2">
        <button type="button" className={windowButtonClass} disabled={refreshDisabled} onClick={onRefresh}>
          刷新
        </button>
        <button type="button" aria-label={closeLabel} className={windowButtonClass} onClick={onClose}>
          <HudIcon kind="close" size={14} />
        </button>
      </div>
    </header>
  );
}

export function ErrorLine({ error }: { error: string | undefined }) {
  if (error === undefined) return null;
  return (
    <p role="alert" className="mt-2 rounded-md bg-rose-950/60 px-3 py-1 text-sm text-rose-300">
      {error}
    </p>
  );
}

export interface TextActionFormProps {
  readonly label: string;
  readonly value: string;
  readonly onChange: (value: string) => void;
  readonly placeholder: string;
  readonly maxLength: number;
  readonly submitText: string;
  readonly submitDisabled: boolean;
  readonly onSubmit: () => void;
  readonly children?: ReactNode;
}

/** One text field and its submit button (Enter submits too); extra fields go in as children. */
export function TextActionForm(props: TextActionFormProps) {
  return (
    <form
      className="flex flex-wrap gap-2"
      onSubmit={(event) => {
        event.preventDefault();
        if (!props.submitDisabled) props.onSubmit();
      }}
    >
      <input
        aria-label={props.label}
        className={windowFieldClass}
        maxLength={props.maxLength}
        value={props.value}
        onChange={(event) => props.onChange(event.target.value)}
        placeholder={props.placeholder}
      />
      {props.children}
      <button type="submit" className={windowPrimaryButtonClass} disabled={props.submitDisabled}>
        {props.submitText}
      </button>
    </form>
  );
}

export interface ChangeButtonProps<T, A> {
  readonly record: ServerRecordWindow<T>;
  readonly change: ServerChange<A>;
  readonly className?: string;
  readonly children: ReactNode;
}

/** A button that makes one change of a server-backed window; disabled while any change runs. */
export function ChangeButton<T, A>({ record, change, className = windowButtonClass, children }: ChangeButtonProps<T, A>) {
  return (
    <button type="button" className={className} disabled={record.busy} onClick={() => record.change(change)}>
      {children}
    </button>
  );
}
