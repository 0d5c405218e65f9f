import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import type { WorldViewProps } from "../../../src/ui/world";
import { WorldWindows } from "../../../src/ui/world/WorldWindows";
import { worldViewProps } from "../world/worldViewFixture";

afterEach(cleanup);

describe("the HUD in the world view", () => {
  it("is left out while the interface is hidden", () => {
    const props = worldViewProps();
    render(<WorldWindows {...props} settings={{ ...props.settings, interface: { ...props.settings.interface, hideGui: true } }} />);
    expect(screen.queryByTestId("world-hud")).toBeNull();
  });

  it("sends chat through the session, targets whisper requests and turns A into a context action", () => {
    const props = worldViewProps({ qolPrefs: { ...worldViewProps().qolPrefs, virtualTouchControlsMode: "always" } });
    const view = render(<WorldWindows {...props} />);
    const draft = screen.getByRole("textbox", { name: "聊天消息" });
    fireEvent.change(draft, { target: { value: " 你好 " } });
    fireEvent.submit(draft);
    expect(props.session.sendChatOrGmCommand).toHaveBeenCalledWith("global", "你好", undefined);

    const whispering: WorldViewProps = { ...props, whisperRequest: { seq: 1, name: "小茂" } };
    view.rerender(<WorldWindows {...whispering} />);
    expect(screen.getByPlaceholderText("私聊目标角色名")).toHaveValue("小茂");

    fireEvent.click(screen.getByRole("button", { name: /^A/ }));
    expect(props.onTriggerContextAction).toHaveBeenCalledTimes(1);
  });
});
