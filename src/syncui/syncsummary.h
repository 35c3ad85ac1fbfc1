#pragma once
// The summary a sync that changed the collection shows after "Synced: ", from its plan's counts.

#include <string>

#include "sync/merge.h"

// "3 added, 1 deleted from laptop; 1 group added from desk; 1 kept as a copy": the files in the
// merge's order, each with what it brought, those that brought nothing left out.
std::string SyncSummary(const vmsync::MergePlan& plan);
