// The window in German and French: the language the desktop asks for, the menus, a dialog and
// a box translated, Qt's own buttons too, no two items of a menu on one mnemonic, and English
// again once the language is C.

// The menus' templates come before Qt, whose "slots" would stand for nothing in them.
#include "res/resources.h"
// Then the rest.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "platform/qt/qttranslation.h"
#include "qt/mainwindow_fixture.h"
#include "qt/qttesting.h"
#include "res/displaytexts.h"
#include "res/ids.h"
#include "res/translation.h"

namespace {

using mainwindow_test::MainWindowTest;

const std::vector<std::string> kFolders = {VM_TRANSLATIONS_DIR};

TEST(DesktopLanguages, FollowLanguageThenLcAllLcMessagesAndLangAsGettextDoes) {
    struct Case {
        const char *language, *lcAll, *lcMessages, *lang;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", {"de_DE", "de"}},
        {nullptr, nullptr, "fr_CA.UTF-8", "de_DE.UTF-8", {"fr_CA", "fr"}},
        {nullptr, "fr_FR@euro", "de_DE", "de_DE", {"fr_FR", "fr"}},
        {"fr:de", nullptr, nullptr, "de_AT.UTF-8", {"fr", "de", "de_AT"}},
        // LANGUAGE means nothing while the locale is C, and English ends the list.
        {"de", nullptr, nullptr, "C.UTF-8", {}},
        {"de", "POSIX", nullptr, "de_DE", {}},
        {"de", nullptr, nullptr, nullptr, {}},
        {"en_GB:de", nullptr, nullptr, "de_DE", {}},
        {"", "", "", "fr_BE", {"fr_BE", "fr"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vmqt::DesktopLanguages(c.language, c.lcAll, c.lcMessages, c.lang), c.want)
            << (c.language ? c.language : "-") << " " << (c.lang ? c.lang : "-");
    }
}

TEST(Translation, UsesTheFirstLanguageItHasAndEnglishWithoutOne) {
    EXPECT_EQ(vmqt::UseLanguage({"xx_YY", "xx", "de_DE", "de"}, kFolders), "de");
    EXPECT_EQ(res::Tr("&File"), "&Datei");
    // Templates get their pieces after the translation; a number picks the plural form.
    EXPECT_EQ(res::displaytext::Counts(1, "News"), "1 Lesezeichen in News");
    EXPECT_EQ(vmqt::UseLanguage({"fr"}, kFolders), "fr");
    EXPECT_EQ(res::displaytext::CountsWithTotal(0, "%1 News", 2),
              "0 signet dans %1 News, 2 signets en tout");
    // A text the translations do not hold (a name, an address) stays as it is.
    EXPECT_EQ(res::Tr("BBC News"), "BBC News");
    EXPECT_EQ(vmqt::UseLanguage({}, kFolders), "");
    EXPECT_EQ(res::Tr("&File"), "&File");
    EXPECT_EQ(res::displaytext::Counts(1, "News"), "1 bookmark in News");
    EXPECT_EQ(vmqt::UseLanguage({"de"}, {"/nonexistent"}), "");
    EXPECT_EQ(res::Tr("&File"), "&File");
}

// The mnemonic of a menu text: the letter after a single "&", in lower case, or 0.
QChar MnemonicOf(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return QChar();
}

// Each list of items that one menu shows at once, with its texts as the user's language has
// them: the menu bar's titles, then each popup's items.
void CollectMenus(const std::vector<res::MenuTemplate>& items, const std::string& where,
                  std::map<std::string, std::vector<QString>>& menus) {
    for (const res::MenuTemplate& item : items) {
        if (item.separator) continue;
        menus[where].push_back(QString::fromStdString(res::Tr(item.text)));
        if (!item.items.empty()) CollectMenus(item.items, where + " > " + item.text, menus);
    }
}

TEST(Translation, NoMenuOfAnyLanguageHasTwoItemsOnOneMnemonic) {
    for (const std::string language : {"de", "fr"}) {
        ASSERT_EQ(vmqt::UseLanguage({language}, kFolders), language);
        std::map<std::string, std::vector<QString>> menus;
        for (const int id : {ids::kMainMenu, ids::kItemMenu}) {
            const std::vector<res::MenuTemplate>* menu = res::FindMenu(id);
            ASSERT_NE(menu, nullptr);
            CollectMenus(*menu, std::to_string(id), menus);
        }
        ASSERT_GE(menus.size(), 8u);
        for (const auto& [where, texts] : menus) {
            std::map<QChar, QString> taken;
            for (const QString& text : texts) {
                const QChar key = MnemonicOf(text);
                if (key.isNull()) continue;
                EXPECT_FALSE(taken.count(key))
                    << language << " " << where << ": " << text.toStdString() << " and "
                    << taken[key].toStdString() << " share &" << QString(key).toStdString();
                taken.emplace(key, text);
            }
        }
    }
    vmqt::UseLanguage({}, kFolders);
}

class TranslatedWindowTest : public MainWindowTest {
  protected:
    void TearDown() override {
        vmqt::UseLanguage({}, kFolders);
        MainWindowTest::TearDown();
    }

    static QStringList MenuTitles(QWidget& window) {
        QStringList titles;
        for (QAction* action : window.findChild<QMenuBar*>()->actions()) {
            titles.append(action->text());
        }
        return titles;
    }
    // Opens a dialog by its command, and gives its title and its buttons' texts.
    static QStringList DialogTexts(QWidget& window, UINT command) {
        QStringList texts;
        WhenModal<QDialog>([&](QDialog* dialog) {
            texts.append(dialog->windowTitle());
            for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                texts.append(button->text());
            }
            for (QLabel* label : dialog->findChildren<QLabel*>()) texts.append(label->text());
            dialog->reject();
        });
        Command(window, command)->trigger();
        Settle();
        return texts;
    }
};

TEST_F(TranslatedWindowTest, GermanMenusDialogsAndBoxes) {
    ASSERT_EQ(vmqt::UseLanguage({"de_DE", "de"}, kFolders), "de");
    RunMainWindow([this](QWidget& window) {
        EXPECT_EQ(MenuTitles(window), QStringList({"&Datei", "&Bearbeiten", "&Ansicht", "&Gruppe",
                                                   "&Eintrag", "Ein&stellungen", "&Hilfe"}));
        EXPECT_EQ(Command(window, ids::kExportSet)->text(), "Set e&xportieren...");
        EXPECT_EQ(Command(window, ids::kAddGroup)->statusTip(),
                  "Fügt eine neue Gruppe von Lesezeichen hinzu");
        EXPECT_EQ(Command(window, ids::kFind)->text().section(QLatin1Char('\t'), 0, 0),
                  "&Suchen...");
        const QStringList addGroup = DialogTexts(window, ids::kAddGroup);
        ASSERT_FALSE(addGroup.isEmpty());
        EXPECT_EQ(addGroup.front(), "Gruppe hinzufügen");
        EXPECT_TRUE(addGroup.contains("Abbrechen")) << addGroup.join('|').toStdString();
        EXPECT_TRUE(addGroup.contains("OK"));
        // A label grown to its longer German text still stands beside its field.
        bool laidOut = false;
        WhenModal<QDialog>([&](QDialog* dialog) {
            QLabel* tags = nullptr;
            for (QLabel* label : dialog->findChildren<QLabel*>()) {
                if (label->text() == "Schlagwörter:") tags = label;
            }
            auto* field = dialog->findChild<QWidget*>(ControlName(ids::kTagsEdit));
            if (tags != nullptr && field != nullptr) {
                laidOut = true;
                const QRect a = tags->geometry(), b = field->geometry();
                EXPECT_LE(a.right(), b.left());
                EXPECT_TRUE(a.top() < b.bottom() && b.top() < a.bottom());
                EXPECT_GE(a.width(), tags->fontMetrics().horizontalAdvance(tags->text()));
            }
            dialog->reject();
        });
        Command(window, ids::kAddUrl)->trigger();
        Settle();
        EXPECT_TRUE(laidOut);
        const QStringList rename = DialogTexts(window, ids::kRenameGroup);
        EXPECT_TRUE(rename.contains("Neuer Name:")) << rename.join('|').toStdString();
        // A box: deleting the shown bookmark asks first.
        QAbstractItemView* view = ShownList(window);
        view->setCurrentIndex(view->model()->index(0, 0));
        Settle();
        Command(window, ids::kDeleteUrl)->trigger();
        Settle();
        ASSERT_FALSE(m_boxes.texts.empty());
        EXPECT_EQ(m_boxes.texts.back(), "Die ausgewählte Adresse wird gelöscht...");
        EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("statusCounts"))->text(),
                  "2 Lesezeichen in News, 4 Lesezeichen insgesamt");
    });
}

TEST_F(TranslatedWindowTest, FrenchMenusAndADialog) {
    ASSERT_EQ(vmqt::UseLanguage({"fr"}, kFolders), "fr");
    RunMainWindow([this](QWidget& window) {
        EXPECT_EQ(MenuTitles(window), QStringList({"&Fichier", "É&dition", "&Affichage", "&Groupe",
                                                   "É&lément", "&Paramètres", "A&ide"}));
        EXPECT_EQ(Command(window, ids::kMoveTo)->text(), "&Déplacer vers...");
        const QStringList addGroup = DialogTexts(window, ids::kAddGroup);
        ASSERT_FALSE(addGroup.isEmpty());
        EXPECT_EQ(addGroup.front(), "Ajouter un groupe");
        EXPECT_TRUE(addGroup.contains("Annuler")) << addGroup.join('|').toStdString();
        EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("statusCounts"))->text(),
                  "3 signets dans News, 5 signets en tout");
    });
}

// A text that wraps is shown whole in every language: it gets the height its lines take at the
// width it is given (the German note of Sync Settings is a line longer than the English).
TEST_F(TranslatedWindowTest, WrappedTextsGetTheHeightTheirLinesTake) {
    for (const std::string language : {"de", "fr", ""}) {
        SCOPED_TRACE(language);
        vmqt::UseLanguage(
            language.empty() ? std::vector<std::string>{} : std::vector<std::string>{language},
            kFolders);
        RunMainWindow([](QWidget& window) {
            int wrapped = 0;
            WhenModal<QDialog>([&](QDialog* dialog) {
                Settle();
                for (QLabel* label : dialog->findChildren<QLabel*>()) {
                    if (!label->wordWrap() || label->text().isEmpty()) continue;
                    ++wrapped;
                    EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                        << label->text().left(40).toStdString();
                }
                dialog->reject();
            });
            Command(window, ids::kSyncSettings)->trigger();
            Settle();
            EXPECT_GT(wrapped, 0);
        });
    }
}

TEST_F(TranslatedWindowTest, QtsOwnButtonsFollowTheLanguageWhereQtsTranslationsAreInstalled) {
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFile::exists(qtFolder + QStringLiteral("/qtbase_de.qm"))) {
        GTEST_SKIP() << "qt6-translations-l10n is not installed";
    }
    ASSERT_EQ(vmqt::UseLanguage({"de"}, kFolders), "de");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Abbrechen");
    vmqt::UseLanguage({}, kFolders);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
}

TEST_F(TranslatedWindowTest, EnglishAgainWithoutALanguage) {
    vmqt::UseLanguage(vmqt::DesktopLanguages(nullptr, "C", nullptr, "de_DE.UTF-8"), kFolders);
    RunMainWindow([](QWidget& window) {
        EXPECT_EQ(MenuTitles(window).front(), "&File");
        EXPECT_EQ(Command(window, ids::kAddGroup)->statusTip(), "Adds new group of bookmarks");
    });
}

}  // namespace
