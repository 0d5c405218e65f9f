export { ClientApp } from "./ClientApp";
export type { ClientAppProps } from "./ClientApp";
export type { FeedItem } from "./feed";
export { maxFeedItems } from "./feed";
export type { ShellServices } from "./shellServices";
export type { ShellToast } from "./toast";
