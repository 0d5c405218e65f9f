export * from "./keyboardInputManager";
