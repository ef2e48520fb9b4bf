#pragma once
// Loading one block of bytes into a ByteBuffer: a whole plain file, or one
// named member of a PAK archive.

#include <string>

#include "pak/byte_buffer.h"
#include "pak/pak_problem.h"
#include "pak/pak_reader.h"

namespace pak {

// Fills `buffer` with the whole of `file_name` when `member_name` is empty,
// otherwise with the first member of the archive `file_name` whose lookup
// name equals `member_name` (used as given: ask in lower case). A file that
// is absent under its exact name is taken from the single entry of its folder
// that matches in another letter case; the name is looked up once. Returns
// no problem when the buffer was filled; otherwise the problem, with the
// buffer left exactly as it was, naming the file as it was found (or, when
// it was not found, as it was asked for). Prints nothing.
// `found`, when given, receives the name a plain file was opened by.
PakProblem LoadFileChunk(const std::string& file_name, const std::string& member_name,
                         ByteBuffer& buffer, std::string* found = nullptr);

// As LoadFileChunk for one member of an archive its caller has already
// found at `path`, so that the name is not looked up a second time;
// `file_name` names the archive in problems.
PakProblem LoadFoundMember(const std::string& file_name, const std::string& path,
                           const std::string& member_name, ByteBuffer& buffer);

// As LoadFoundMember, from an archive its caller holds open, so that many
// members are read through one opening. Safe to call from several threads
// at once on the same archive.
PakProblem LoadMember(const PakArchive& archive, const std::string& file_name,
                      const std::string& member_name, ByteBuffer& buffer);

}  // namespace pak
