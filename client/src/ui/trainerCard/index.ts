export { TrainerCardModal, type TrainerCardModalProps } from "./TrainerCardModal";
