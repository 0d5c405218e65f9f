// The row controls the settings pages are built from.
import type { ReactNode } from "react";

const rowClass = "flex flex-col gap-1 rounded-lg border border-slate-800 bg-slate-900/60 px-3 py-2";

function Hint({ children }: { children: ReactNode }) {
  return <span className="text-xs text-slate-400">{children}</span>;
}

export function SectionTitle({ children }: { children: ReactNode }) {
  return <h3 className="mt-3 text-sm font-semibold text-slate-200 first:mt-0">{children}</h3>;
}

export function SectionHint({ children }: { children: ReactNode }) {
  return <p className="text-xs text-slate-400">{children}</p>;
}

export interface ToggleRowProps {
  readonly label: string;
  readonly hint?: ReactNode;
  readonly checked: boolean;
  readonly disabled?: boolean;
  readonly onChange: (checked: boolean) => void;
}

export function ToggleRow({ label, hint, checked, disabled = false, onChange }: ToggleRowProps) {
  return (
    <label className={`${rowClass} cursor-pointer ${disabled ? "cursor-not-allowed opacity-60" : ""}`}>
      <span className="flex items-center justify-between gap-3">
        <span className="text-sm text-slate-100">{label}</span>
        <input
          type="checkbox"
          className="h-4 w-4 shrink-0 accent-indigo-500"
          checked={checked}
          disabled={disabled}
          onChange={(event) => onChange(event.target.checked)}
        />
      </span>
      {hint !== undefined && <Hint>{hint}</Hint>}
    </label>
  );
}

export interface PercentSliderRowProps {
  readonly label: string;
  readonly hint?: ReactNode;
  /** Bounds in whole percent. */
  readonly min: number;
  readonly max: number;
  /** The setting's value: the percentage divided by 100. */
  readonly value: number;
  readonly onChange: (value: number) => void;
  readonly children?: ReactNode;
}

export function PercentSliderRow({ label, hint, min, max, value, onChange, children }: PercentSliderRowProps) {
  const percent = Math.round(value * 100);
  return (
    <div className={rowClass}>
      <label className="flex flex-col gap-1">
        <span className="flex items-center justify-between gap-3 text-sm text-slate-100">
          <span>{label}</span>
          <span className="font-mono text-xs text-indigo-200">{percent + "%"}</span>
        </span>
        <input
          type="range"
          className="w-full accent-indigo-500"
          min={min}
          max={max}
          step={1}
          value={percent}
          onChange={(event) => onChange(Number(event.target.value) / 100)}
        />
      </label>
      {hint !== undefined && <Hint>{hint}</Hint>}
      {children}
    </div>
  );
}

export interface SelectOption<T> {
  readonly value: T;
  readonly label: string;
}

export interface SelectRowProps<T extends string | number> {
  readonly label: string;
  readonly hint?: ReactNode;
  /** The list's accessible name; the row label when absent. */
  readonly ariaLabel?: string;
  readonly options: readonly SelectOption<T>[];
  readonly value: T;
  readonly onChange: (value: T) => void;
}

export function SelectRow<T extends string | number>({
  label,
  hint,
  ariaLabel,
  options,
  value,
  onChange,
}: SelectRowProps<T>) {
  const index = options.findIndex((option) => option.value === value);
  return (
    <div className={rowClass}>
      <span className="flex items-center justify-between gap-3">
        <span className="text-sm text-slate-100">{label}</span>
        <select
          aria-label={ariaLabel ?? label}
          className="rounded-md border border-slate-700 bg-slate-800 px-2 py-1 text-sm text-slate-100"
          value={String(Math.max(0, index))}
          onChange={(event) => {
            const picked = options[Number(event.target.value)];
            if (picked !== undefined) onChange(picked.value);
          }}
        >
          {options.map((option, optionIndex) => (
            <option key={String(option.value)} value={String(optionIndex)}>
              {option.label}
            </option>
          ))}
        </select>
      </span>
      {hint !== undefined && <Hint>{hint}</Hint>}
    </div>
  );
}
