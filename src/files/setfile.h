#pragma once
// Set files: a plain-text copy of the whole collection, "[group]" lines each followed by
// "name=url" lines.

#include <string>

// 1 when the last set file read failed or found no group line.
extern int g_setReadFailed;
// 1 when the last set file read changed the collection (a merge that found nothing new, or a
// read of what the collection holds already, leaves it 0).
extern int g_setReadChanged;

// Writes every group with its bookmarks; nothing when there is no group. Throws
// CFileException when the file cannot be written; an existing file is then left as it was.
void WriteSetFile(const std::string& path);
// How a read went: a wrong file was reported already; a file without a group line was not.
enum class SetReadResult { read, wrongFormat, noGroup };

// Replaces the collection with the file's content, all or nothing, group names as the file
// has them.
SetReadResult ReadSetFile(const std::string& path);
// The same for the default set file at a first start: a file that does not exist reads as one
// without a group (g_setReadFailed is 1) and shows no box.
void ReadDefaultSetFile(const std::string& path);
// ReadSetFile with group names the store cannot hold made storable (MakeStorableGroupName): a
// group whose name changed so, and any group equal to that name ignoring case, joins the first
// group of its name, so that what the window lists is what the next start lists.
SetReadResult ImportSetFile(const std::string& path);
// Adds the file's groups and bookmarks that the collection does not hold yet, group names
// made storable as ImportSetFile makes them.
SetReadResult MergeSetFile(const std::string& path);
// Replaces the collection with a set file as Import Set does (the safety backup first), its
// boxes shown; false when the file could not be read.
bool ImportSet(const std::string& path);
// Merges a set file into the collection as Merge Set does, recording only what it adds; false
// when the file could not be read (its box was shown).
bool MergeSet(const std::string& path);
