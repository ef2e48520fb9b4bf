#pragma once
// A run stopped by Ctrl-C (SIGINT), SIGTERM or SIGHUP leaves no temporary
// file behind and no file half made: every temporary file this layer creates
// (File::CreateTemporaryBeside, Folder::CreateTemporary) is listed from the
// instant it exists until it is renamed or removed through this layer
// (ReplaceFile, RemoveFile, Folder::Replace, Folder::Remove), and on one of
// these signals each listed file is removed, the terminal is put back as a
// prompt found it, and the process ends by the signal, which a shell shows
// as status 128 + the signal's number (130 for Ctrl-C). Nothing else is
// undone: an old file that a temporary one was to replace stays as it was.
// The callers need do nothing but create and replace their temporary files
// through this layer.

namespace platform {

// Installs the handlers, once, for each of the three signals whose action
// is still the default: an ignored SIGHUP (nohup) stays ignored. Where the
// system has no such signals, it does nothing. Called at start, before any
// file is written.
void RemoveTemporariesOnStop();

}  // namespace platform
