#pragma once
// The application: the start of the program (its object, the main window's start-up) and its
// end (the save at exit). Only the program's main and the tools and tests that start the
// program include this.

#include "platform/ui/app.h"

class CBookmarkApp : public CWinApp {
  public:
    BOOL InitInstance() override;
};

// The save sequence at exit: what is not stored yet, the default set file, the settings. When
// the store refuses, an interactive save asks to try again or to save the collection as a set
// file in the state folder; otherwise (the session's end, a signal) that file is written at
// once and named on standard error.
void SaveOnExit(bool interactive);
// At start: each set file an earlier run kept unstored bookmarks in is named, and OK merges it
// (the file goes once its bookmarks are stored); Cancel leaves it.
void OfferKeptBookmarks();
// Gives every global of the program its process-start value.
void ResetProgramState();
