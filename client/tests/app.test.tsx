import { render, screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { App } from "../src/ui/App";

describe("App", () => {
  it("renders the application title", () => {
    render(<App />);
    expect(screen.getByTestId("app-title")).toHaveTextContent("tessarel");
  });
});
