const gmTemplates: readonly { readonly label: string; readonly draft: string }[] = [
  { label: "//heal", draft: "//heal" },
  { label: "//givepoke 闪光皮卡丘", draft: "//givepoke 25 25 shiny" },
  { label: "//giveitem 精灵球×10", draft: "//giveitem 4 10" },
  { label: "//setgold 50000", draft: "//setgold 50000" },
  { label: "//tp 尼比市", draft: "//tp PewterCity" },
];

/** The GM's command templates: each fills the draft, nothing is sent. */
export function GmTemplates({ onChooseDraft }: { readonly onChooseDraft: (draft: string) => void }) {
  return (
    <div className="flex flex-wrap items-center gap-1 text-xs">
      <span className="text-amber-200">GM 快捷模板：</span>
      {gmTemplates.map((template) => (
        <button
          key={template.label}
          type="button"
          onClick={() => onChooseDraft(template.draft)}
          className="rounded border border-amber-500/50 px-1.5 py-0.5 font-mono text-amber-100 hover:bg-amber-500/20"
        >
          {template.label}
        </button>
      ))}
    </div>
  );
}
