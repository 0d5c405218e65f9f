import { useEffect, useState } from "react";
import { clampedFieldNumber } from "./worldViewModel";

export interface ClampedNumberFieldProps {
  readonly label: string;
  /** The shell's value; the field keeps only the text being typed. */
  readonly value: number;
  readonly min: number;
  readonly max: number;
  /** What a text that is not a number stands for. */
  readonly fallback: number;
  readonly onChange: (value: number) => void;
  readonly className?: string;
}

/** A number field whose value is always a whole number in range, while the text may be mid-edit. */
export function ClampedNumberField({ label, value, min, max, fallback, onChange, className = "" }: ClampedNumberFieldProps) {
  const [text, setText] = useState(String(value));
  useEffect(() => {
    setText((current) => (clampedFieldNumber(current, min, max, fallback) === value ? current : String(value)));
  }, [value, min, max, fallback]);
  return (
    <input
      type="number"
      aria-label={label}
      min={min}
      max={max}
      value={text}
      className={`w-16 rounded-md border border-slate-600 bg-slate-900 px-2 py-1 text-sm text-slate-100 ${className}`}
      onChange={(event) => {
        setText(event.target.value);
        onChange(clampedFieldNumber(event.target.value, min, max, fallback));
      }}
      onBlur={() => setText(String(value))}
    />
  );
}
