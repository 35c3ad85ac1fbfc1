#pragma once
// The user's language: the program's translations (vellumark_LANG.qm) and Qt's own
// (qtbase_LANG.qm, from Qt's translations folder, where they are installed).

#include <string>
#include <vector>

namespace vmqt {

// The languages the desktop asks for, best first, as gettext reads them: the locale of
// messages is the first set of LC_ALL, LC_MESSAGES and LANG; when it is C or POSIX (or none is
// set) the program speaks English and LANGUAGE is ignored; otherwise LANGUAGE's list (colon
// separated) comes first, then that locale. Each entry gives "de_DE" and then "de"
// (codeset and modifier dropped); "en..." and C end the list.
std::vector<std::string> DesktopLanguages(const char* language, const char* lcAll,
                                          const char* lcMessages, const char* lang);

// The folders the program's translations are looked for in: VELLUMARK_TRANSLATIONS when it
// is set, else the one installed beside the program (../share/vellumark/translations), else
// translations/ beside the program (a build folder).
std::vector<std::string> TranslationFolders();

// Uses the first of languages that the folders hold a translation of, for the program's
// texts (res::Tr) and, once a QCoreApplication exists (InstallQtTranslation), for Qt's own.
// Returns the language used, or "" for English (the texts as res/ has them).
std::string UseLanguage(const std::vector<std::string>& languages,
                        const std::vector<std::string>& folders);
// The desktop's language, from the environment.
std::string UseDesktopLanguage();
// Installs Qt's own translation of the chosen language (its buttons, its file dialog), where
// Qt's translations are installed, into the running QCoreApplication.
void InstallQtTranslation();

}  // namespace vmqt
