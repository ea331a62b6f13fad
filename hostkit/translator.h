#pragma once
// The host's translator: English texts to the host language by a message catalog (docs/translation.md).
#include <ComponentDialogs/host/application.h>

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

namespace hostkit {

class Translator : public host::Translator {
public:
    // Loads the catalog of the host language ([General] Language of the host settings; the code passed
    // names the calling product and does not choose the language). English ("ENG") or no language passes
    // every text through. False with a diagnostic when the catalog is missing or malformed; texts then
    // pass through.
    bool Init(const QString &code) override;
    QString Qm_Msg(QString &text) override;
    // Translates the form's caption and every control's caption, tool tip and tab captions in place.
    void TranslateForm(forms::Form &form) override;

    // Loads the catalog of a language code such as "DEU": the site's own catalog in
    // <host settings folder>/catalogs/<code>.txt if there is one, else the one built in.
    bool loadLanguage(const QString &language);
    // The text in the current language, or the text itself.
    QString tr(const QString &text) const;
    // The short form of the text for a place with little room (a tab), else the same as tr().
    QString shortTr(const QString &text) const;
    QString language() const { return language_; }
    int size() const { return static_cast<int>(entries_.size()); }

private:
    bool loadFile(const QString &path);

    QString language_;
    QHash<QString, QString> entries_;
    QHash<QString, QString> shortForms_;
};

// Reads a catalog; false with "line N: reason" for the first malformed line. An entry whose translation is
// blank is left out (the English text stays) and named in *blanks as "line N: \"text\"". An entry's short
// form (after a "/") goes to *shortForms.
bool parseCatalog(const QString &text, QHash<QString, QString> *entries, QString *error, QStringList *blanks = nullptr,
                  QHash<QString, QString> *shortForms = nullptr);

// The one translator of the host kit; the application object hands it out and the host's own windows
// use it.
std::shared_ptr<Translator> sharedTranslator();

} // namespace hostkit
