// What becomes of the outputs' temporary files when the program ends in a way it does not handle
// (a crash, an abort, a signal it does not catch, a repeated request to end at once). Every
// output being written to a temporary file is listed here while it is; the last-resort handler
// then calls rescueOutputs, which uses async-signal-safe calls only: a temporary file marked kept
// (one written as it goes, a whole frame at a time: the trace, the recording) is renamed into its
// target's place as it stands, every other one (a WAV whose header is not final, a picture half
// written) is removed. Nothing is left behind as a hidden temporary file.
#pragma once

namespace zx::platform {

// Lists a temporary file and the target it replaces; -1 when the list is full (the file is then
// only left behind by an end that is not handled). Not to be called from a signal handler.
int listOutputTemporary(const char* temp, const char* target);
// Marks a listed temporary file as one to keep on an abnormal end.
void keepOutputTemporary(int slot);
// Takes the file off the list (it was renamed or removed by its writer).
void unlistOutputTemporary(int slot);

// Renames the kept temporary files into their targets' places (unless nothing was written to
// them yet) and removes the others, saying
// on `messageFd` which outputs were kept ("zephraxon: PATH keeps what was written before the
// end"). Async-signal-safe; returns how many were kept.
int rescueOutputs(int messageFd);

// Writes `text` whole to `fd` with async-signal-safe calls only (the last resort's messages).
void sayFromSignalHandler(int fd, const char* text);

}  // namespace zx::platform
