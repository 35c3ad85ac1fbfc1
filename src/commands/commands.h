#pragma once
// State the editing commands carry between a handler and its dialog, and the column sort.

#include <string>

#include "platform/ground/types.h"

extern std::string g_oldGroupName;
extern std::string g_moveTarget;
extern std::string g_editName;
extern std::string g_editUrl;
extern std::string g_editOldName;
extern int g_editNameChanged;
extern int g_editUrlChanged;
extern int g_sortAscendingName;
extern int g_sortAscendingOther;

// Sorts rows low..high (high −1: the last row) of the bookmark list by a column's text.
BOOL SortRows(int column, BOOL ascending, int low, int high);
// Back to the process-start values.
void ResetCommandState();
