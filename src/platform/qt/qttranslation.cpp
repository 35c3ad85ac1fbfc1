/*
 * Picks the user's language from the environment and loads the matching translations.
 * UseDesktopLanguage() feeds the ordered names from DesktopLanguages() and the paths from
 * TranslationFolders() to UseLanguage(), which loads the first usable file into shared globals and
 * hands Translate() to res. Qt's own translator needs a QCoreApplication, so a caller that chooses
 * the language before creating one has to call InstallQtTranslation() afterwards.
 */
#include "platform/qt/qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QTranslator>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "res/translation.h"

namespace vmqt {
namespace {

// The one context every text of res/ is kept under in the .ts files.
constexpr const char* kContext = "Vellumark";

std::unique_ptr<QTranslator> g_own;
std::unique_ptr<QTranslator> g_qt;
std::string g_language;

// Called by res through the hook set in UseLanguage(). An empty result means there is no
// translation; n selects the plural form.
std::string Translate(const char* english, long n) {
    if (!g_own) return {};
    const QString text = g_own->translate(kContext, english, nullptr, static_cast<int>(n));
    if (text.isEmpty()) return {};
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

bool IsSet(const char* value) {
    return value != nullptr && *value != '\0';
}

// "de_DE.UTF-8@euro" as "de_DE".
std::string WithoutCodeset(std::string entry) {
    // This also turns "C.UTF-8" into "C", which the comparisons in DesktopLanguages() rely on.
    const std::size_t cut = entry.find_first_of(".@");
    if (cut != std::string::npos) entry.resize(cut);
    return entry;
}

bool IsEnglishOrC(const std::string& name) {
    return name == "C" || name == "POSIX" || name == "en" || name.starts_with("en_");
}

}  // namespace

// With LANGUAGE "pt_BR:fr:en:de" and LANG "de_DE.UTF-8" the result is pt_BR, pt, fr: the walk
// stops at "en", so neither "de" nor the locale is reached.
std::vector<std::string> DesktopLanguages(const char* language, const char* lcAll,
                                          const char* lcMessages, const char* lang) {
    const char* locale = IsSet(lcAll) ? lcAll : IsSet(lcMessages) ? lcMessages : lang;
    if (!IsSet(locale)) return {};
    const std::string messages = WithoutCodeset(locale);
    if (messages == "C" || messages == "POSIX") return {};
    std::vector<std::string> entries;
    if (IsSet(language)) {
        const std::string list = language;
        std::size_t start = 0;
        while (start <= list.size()) {
            std::size_t end = list.find(':', start);
            if (end == std::string::npos) end = list.size();
            // Empty elements, as in "de::fr", are skipped.
            if (end > start) entries.push_back(WithoutCodeset(list.substr(start, end - start)));
            start = end + 1;
        }
    }
    entries.push_back(messages);
    std::vector<std::string> languages;
    for (const std::string& entry : entries) {
        if (entry.empty()) continue;
        // English needs no file, so languages ranked below it must not be chosen over it.
        if (IsEnglishOrC(entry)) break;
        // Without an underscore the bare name equals the entry, and the duplicate check below
        // drops it.
        const std::string bare = entry.substr(0, entry.find('_'));
        for (const std::string& name : {entry, bare}) {
            bool known = false;
            for (const std::string& have : languages) known = known || have == name;
            if (!known) languages.push_back(name);
        }
    }
    return languages;
}

std::vector<std::string> TranslationFolders() {
    if (const char* folder = std::getenv("VELLUMARK_TRANSLATIONS"); IsSet(folder)) return {folder};
    std::error_code error;
    // The link gives the program's real path whatever the working directory is: /usr/bin/x leads
    // to /usr/share/vellumark/translations, then /usr/bin/translations.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    const std::filesystem::path dir = program.parent_path();
    return {(dir.parent_path() / "share" / "vellumark" / "translations").string(),
            (dir / "translations").string()};
}

std::string UseLanguage(const std::vector<std::string>& languages,
                        const std::vector<std::string>& folders) {
    if (QCoreApplication* app = QCoreApplication::instance(); app != nullptr) {
        // Taken out of the application while the translator still exists; it is freed below.
        if (g_qt) QCoreApplication::removeTranslator(g_qt.get());
    }
    res::SetTranslator(nullptr);
    g_own.reset();
    g_qt.reset();
    g_language.clear();
    // Languages are the outer loop, so a preferred language in the last folder wins over a lesser
    // one in the first.
    for (const std::string& language : languages) {
        for (const std::string& folder : folders) {
            // The file of exactly this language: "de_DE" is not taken for "de" here, the list
            // names "de" after it.
            const std::filesystem::path file =
                std::filesystem::path(folder) / ("vellumark_" + language + ".qm");
            std::error_code error;
            if (!std::filesystem::is_regular_file(file, error)) continue;
            auto own = std::make_unique<QTranslator>();
            // A file that does not load is passed over and the search goes on.
            if (!own->load(QString::fromStdString(file.string()))) continue;
            g_own = std::move(own);
            g_language = language;
            res::SetTranslator(&Translate);
            auto qt = std::make_unique<QTranslator>();
            // Failure here is no error: the program's texts are translated and Qt's stay as they
            // are. QTranslator also tries shortened names, so qtbase_de.qm can serve "de_DE".
            if (qt->load(QString::fromStdString("qtbase_" + language),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
                g_qt = std::move(qt);
            }
            if (QCoreApplication::instance() != nullptr) InstallQtTranslation();
            return g_language;
        }
    }
    return {};
}

std::string UseDesktopLanguage() {
    return UseLanguage(DesktopLanguages(std::getenv("LANGUAGE"), std::getenv("LC_ALL"),
                                        std::getenv("LC_MESSAGES"), std::getenv("LANG")),
                       TranslationFolders());
}

void InstallQtTranslation() {
    // The locale below is set even when Qt has no translation for the language.
    if (g_qt) QCoreApplication::installTranslator(g_qt.get());
    // Qt's own dialogs follow the language too (their dates, their right-to-left layout).
    if (!g_language.empty()) QLocale::setDefault(QLocale(QString::fromStdString(g_language)));
}

}  // namespace vmqt
