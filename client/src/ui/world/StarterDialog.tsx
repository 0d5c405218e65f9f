import { battleFrontSpritePath, ModalFrame, PixelImage } from "../common";

const starterChoices: readonly { readonly speciesId: number; readonly label: string }[] = [
  { speciesId: 1, label: "#001 妙蛙种子（草/毒）" },
  { speciesId: 4, label: "#004 小火龙（火）" },
  { speciesId: 7, label: "#007 杰尼龟（水）" },
];

const title = "大木博士：选择你的第一只关都搭档宝可梦（唯一幂等事务保护）";

export interface StarterDialogProps {
  /** A lock manifest exists, so the choices show their battle sprites. */
  readonly showSprites: boolean;
  readonly onClaimStarter: (speciesId: number) => void;
  readonly onClose: () => void;
}

/** The professor's choice of the first partner; a choice claims it and closes the dialog. */
export function StarterDialog({ showSprites, onClaimStarter, onClose }: StarterDialogProps) {
  return (
    <ModalFrame label={title} onClose={onClose} sizeClassName="max-h-[92dvh] max-w-2xl">
      <div className="mb-3 flex items-start justify-between gap-3">
        <h2 className="text-base font-semibold text-amber-200">{title}</h2>
        <button
          type="button"
          className="shrink-0 rounded-md border border-slate-600 px-2 py-1 text-sm hover:bg-slate-800"
          onClick={onClose}
        >
          关闭
        </button>
      </div>
      <div className="grid gap-3 sm:grid-cols-3">
        {starterChoices.map((choice) => (
          <button
            key={choice.speciesId}
            type="button"
            className="flex flex-col items-center gap-2 rounded-xl border border-slate-700 bg-slate-800 p-3 text-sm hover:border-amber-400 hover:bg-slate-700"
            onClick={() => {
              onClaimStarter(choice.speciesId);
              onClose();
            }}
          >
            {showSprites ? (
              <PixelImage path={battleFrontSpritePath(choice.speciesId)} alt="" className="h-20 w-20 object-contain" />
            ) : null}
            <span>{choice.label}</span>
          </button>
        ))}
      </div>
    </ModalFrame>
  );
}
