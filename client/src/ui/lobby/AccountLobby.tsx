// The online tab before the world: sign-in and the endpoint editor when signed out;
// server status, the queue, the account line and the characters when signed in.
import { defaultServerEndpoint } from "../../net";
import { CharacterCard } from "./CharacterCard";
import { CreateCharacterCard } from "./CreateCharacterCard";
import { DeleteCharacterModal } from "./DeleteCharacterModal";
import { maxCharacterSlots } from "./lobbyState";
import { LoginQueueBanner } from "./LoginQueueBanner";
import { ServerEndpointEditor } from "./ServerEndpointEditor";
import { ServerStatusPanel } from "./ServerStatusPanel";
import { SignInForm } from "./SignInForm";
import type { AccountLobbyController } from "./useAccountLobby";

export type AccountLobbyProps = AccountLobbyController;

function SignedOutView(props: AccountLobbyProps) {
  const { state } = props;
  return (
    <section
      className="mx-auto flex w-full max-w-xl flex-col gap-4 rounded-2xl border border-slate-800 bg-slate-900/70 p-5"
      aria-label="账号登录"
    >
      <SignInForm
        mode={state.authMode}
        username={state.username}
        password={state.password}
        busy={state.authBusy}
        onModeChange={props.onAuthModeChange}
        onUsernameChange={props.onUsernameChange}
        onPasswordChange={props.onPasswordChange}
        onSubmit={props.onSubmitAuth}
      />
      <ServerEndpointEditor
        currentHttpBaseUrl={state.endpoint.httpBaseUrl}
        defaultHttpBaseUrl={defaultServerEndpoint().httpBaseUrl}
        open={state.editorOpen}
        httpField={state.httpField}
        wsField={state.wsField}
        notice={state.editorNotice}
        onToggle={props.onToggleEndpointEditor}
        onHttpFieldChange={props.onHttpFieldChange}
        onWsFieldChange={props.onWsFieldChange}
        onSave={props.onSaveEndpoint}
        onReset={props.onResetEndpoint}
      />
    </section>
  );
}

function SignedInView(props: AccountLobbyProps) {
  const { state } = props;
  const account = state.account;
  if (account === null) return null;
  const count = state.characters.length;
  const anyEntering = state.enteringCharacterId !== null;
  return (
    <div className="flex flex-col gap-3">
      <ServerStatusPanel
        status={state.serverStatus}
        loading={state.statusLoading}
        preferredChannel={state.preferredChannel}
        onChooseChannel={props.onPreferredChannelChange}
        onRefresh={props.onRefreshServerStatus}
      />
      {state.queue !== null && <LoginQueueBanner queue={state.queue} onCancel={props.onCancelQueue} />}
      <div className="flex flex-wrap items-center gap-3 rounded-xl border border-slate-800 bg-slate-900/70 p-3 text-sm">
        <p className="flex-1" data-testid="account-line">
          {"已登录账号：" +
            account.username +
            "（角色权限：" +
            account.role +
            "）· 角色槽位" +
            " " +
            count +
            "/" +
            maxCharacterSlots}
        </p>
        <label className="flex items-center gap-2">
          <span>首选分线</span>
          <input
            type="number"
            min={1}
            max={99}
            className="w-16 rounded-lg border border-slate-700 bg-slate-950 px-2 py-1 text-slate-100"
            value={state.preferredChannel}
            onChange={(event) => props.onPreferredChannelTextChange(event.target.value)}
          />
        </label>
        <button type="button" className="rounded-lg border border-slate-600 px-3 py-1.5 hover:bg-slate-800" onClick={props.onSignOut}>
          退出账号
        </button>
      </div>
      <div className="grid gap-3 md:grid-cols-3">
        {state.characters.map((character) => (
          <CharacterCard
            key={character.id}
            character={character}
            active={character.id === state.activeCharacterId}
            entering={character.id === state.enteringCharacterId}
            anyEntering={anyEntering}
            onEnter={() => props.onEnterWorld(character)}
            onDelete={() => props.onOpenDelete(character)}
          />
        ))}
        {count < maxCharacterSlots && (
          <CreateCharacterCard
            freeSlots={maxCharacterSlots - count}
            name={state.newName}
            rival={state.newRival}
            avatar={state.newAvatar}
            creating={state.creating}
            onNameChange={props.onNewNameChange}
            onRivalChange={props.onNewRivalChange}
            onAvatarChange={props.onNewAvatarChange}
            onSubmit={props.onSubmitCreate}
          />
        )}
      </div>
    </div>
  );
}

export function AccountLobby(props: AccountLobbyProps) {
  const { state } = props;
  return (
    <div className="flex flex-col gap-3" data-testid="account-lobby">
      {props.signedIn ? <SignedInView {...props} /> : <SignedOutView {...props} />}
      {state.deleteTarget !== null && (
        <DeleteCharacterModal
          target={state.deleteTarget}
          confirmText={state.deleteConfirm}
          deleting={state.deleting}
          onConfirmTextChange={props.onDeleteConfirmChange}
          onSubmit={props.onSubmitDelete}
          onClose={props.onCloseDelete}
        />
      )}
    </div>
  );
}
