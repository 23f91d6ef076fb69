// The participants-file import panel. Placeholder until its owner's module replaces this file.

export function ParticipantsImport() {
  return null;
}
