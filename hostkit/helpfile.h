#pragma once
// The host's help file: the pages of the component dialogs' help and the topic each help context opens,
// in one file in the Help folder of the shared folder. The host kit ships the pages and writes the file.
//
// The file is JSON: {"format": "component-dialogs-help", "version": 1, "title": ..., "contents": page,
// "topics": {"1016": page, ...}, "pages": [{"name": ..., "title": ..., "html": ...}, ...],
// "languages": {"DEU": {"title": ..., "pages": [...]}, ...}}; "languages" may be missing.
#include <QList>
#include <QMap>
#include <QString>

namespace hostkit {

struct HelpPage {
    QString name; // "select-document.html"; links between pages use these names
    QString title;
    QString html;
};

// The help in another language: its title and its pages, named as the English ones.
struct HelpTranslation {
    QString title;
    QList<HelpPage> pages;
};

struct HelpFile {
    QString title;
    QString contents;                         // the page of the default topic
    QMap<int, QString> topics;                // help context -> page
    QList<HelpPage> pages;                    // in the order of the contents
    QMap<QString, HelpTranslation> languages; // by host language code ("DEU")

    const HelpPage *page(const QString &name) const;
    // The help as a host of that language shows it: the language's title and pages where it has them, the
    // English ones elsewhere; links, topics and the order of the contents stay.
    HelpFile inLanguage(const QString &language) const;
    // The page a context opens: its topic's page, the contents for 0 or a context the file lacks.
    QString pageOfContext(int context) const;
};

// The help that ships with the host kit.
HelpFile shippedHelp();
// Reads a help file; false with the reason in *error when it is missing or malformed.
bool readHelpFile(const QString &path, HelpFile *help, QString *error);
// Writes the shipped help as the file at path (its folder must exist); false with the reason otherwise.
bool writeHelpFile(const QString &path, QString *error);

inline const QString HelpFolderName = QStringLiteral("Help");
inline const QString HelpFileName = QStringLiteral("dovcom.chm");

} // namespace hostkit
