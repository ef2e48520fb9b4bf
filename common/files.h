#pragma once
// File-system lookups shared by both tools. The tools decide whether a file
// exists the way their users' original platform did: only ordinary files
// count (hidden and read-only ones included), never directories or special
// files such as FIFOs and devices, which could block or misbehave when read.

#include <string>
#include <vector>

namespace common {

// True when the name is an ordinary file (symbolic links are followed).
bool u_IsExistingFile(const std::string& name);

// True when the file exists and the user may not write it: no write bit is
// set for anyone, or the system refuses write access. The mode bits count
// even for root, who passes every access check, so that a file made
// read-only with chmod stays protected from the tools whoever runs them.
bool u_IsWriteProtected(const std::string& name);

// The name to open for a file the user named, found folder by folder from
// the start of the name: at each step the exact name wins when it exists (as
// a folder on the way, as a file at the end); otherwise the single entry of
// that folder that matches it with A-Z folded, so that names built in lower
// case still find "My Mod/Head_Red.TGA". Empty when there is no such file,
// or when several entries match at some step.
std::string u_ResolveFileName(const std::string& name);

// What u_ResolveFileName finds, and why it found nothing.
struct FileLookup {
    std::string Path;  // the name to open; empty when there is none
    // When several entries of one folder match a step of the name alike:
    // each of them, with the folders before it, in byte order.
    std::vector<std::string> Clashing;
};
FileLookup u_LookUpFile(const std::string& name);

}  // namespace common
