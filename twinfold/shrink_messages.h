#pragma once
// The lines p_ShrinkPAK prints about the archive as a whole. Each names the
// archive as it was given (lower-cased and completed by the front end).

#include <string>

namespace twinfold {

void p_SayCannotShrink(const std::string& name);
void p_SayComparing(std::size_t members);
void p_SayReadOnly(const std::string& name);
// Another program holds the archive's lock.
void p_SayInUse(const std::string& name);
// The name no longer leads to the file that was read, or that file changed.
void p_SayChanged(const std::string& name);
void p_SayTooLarge(const std::string& name);
void p_SayOutOfMemory(const std::string& name);
// The archive shrank, or the disk failed, while it was being folded.
void p_SayLostPages(const std::string& name);
// `member` is the display name of the first member that lies outside.
void p_SayMemberOutside(const std::string& name, const std::string& member);
void p_SayOverlapping(const std::string& name);
void p_SayCannotWrite(const std::string& name, int error);

}  // namespace twinfold
