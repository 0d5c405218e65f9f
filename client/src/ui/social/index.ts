export { SocialModal, type SocialModalProps, type SocialTab } from "./SocialModal";
