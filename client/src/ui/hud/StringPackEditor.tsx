import { builtinStringPack, type CustomStringPack } from "../../contract";
import { readStringPackText, stringPackText } from "./stringPackText";

export interface StringPackEditorProps {
  readonly text: string;
  readonly error: string;
  readonly packApplied: boolean;
  readonly onChangeText: (text: string) => void;
  readonly onChangeError: (error: string) => void;
  readonly onApplyCustomStringPack: (pack: CustomStringPack | undefined) => void;
  readonly onClose: () => void;
}

const buttonClass = "rounded-md border px-2 py-1 text-xs";

export function StringPackEditor({
  text,
  error,
  packApplied,
  onChangeText,
  onChangeError,
  onApplyCustomStringPack,
  onClose,
}: StringPackEditorProps) {
  const mountSample = () => {
    onChangeText(stringPackText(builtinStringPack));
    onApplyCustomStringPack(builtinStringPack);
  };
  const unmount = () => {
    onApplyCustomStringPack(undefined);
    onClose();
  };
  const validateAndApply = () => {
    onChangeError("");
    const result = readStringPackText(text);
    if (!result.ok) {
      onChangeError(result.error);
      return;
    }
    onApplyCustomStringPack(result.pack);
    onClose();
  };
  return (
    <section
      aria-label="字串包编辑器"
      className="flex flex-col gap-1.5 rounded-lg border border-indigo-500/50 bg-slate-950/90 p-2"
    >
      <h3 className="text-xs font-semibold text-indigo-100">
        外挂自定义 UTF-8 字串包（仅定制客户端文本显示，不篡改服务端权威数值）
      </h3>
      <textarea
        aria-label="字串包 JSON"
        rows={5}
        spellCheck={false}
        value={text}
        onChange={(event) => onChangeText(event.target.value)}
        className="w-full resize-y rounded-md border border-slate-700 bg-slate-900 p-1.5 font-mono text-xs text-slate-100"
      />
      {error !== "" && (
        <p role="alert" className="text-xs text-rose-300">
          校验错误：{error}
        </p>
      )}
      <div className="flex flex-wrap gap-1.5">
        <button type="button" onClick={mountSample} className={`${buttonClass} border-emerald-500/60 text-emerald-100`}>
          一键挂载极简搬砖包
        </button>
        {packApplied && (
          <button type="button" onClick={unmount} className={`${buttonClass} border-amber-500/60 text-amber-100`}>
            卸载恢复默认
          </button>
        )}
        <button type="button" onClick={onClose} className={`${buttonClass} border-slate-600 text-slate-200`}>
          关闭
        </button>
        <button
          type="button"
          onClick={validateAndApply}
          className={`${buttonClass} border-indigo-400/70 bg-indigo-500/20 text-indigo-100`}
        >
          校验并应用 JSON 字串包
        </button>
      </div>
    </section>
  );
}
