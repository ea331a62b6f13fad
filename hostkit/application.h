#pragma once
// The host application object: its translator, the dialog font, the host settings and the shared folder.
#include <ComponentDialogs/host/application.h>

#include <QFont>
#include <QString>
#include <QStringList>

namespace hostkit {

class HostApplication : public host::Application {
public:
    host::TranslatorPtr Translate() override;
    // Loads the form when it is not loaded, then gives its window the dialog font.
    void UpdateFonts(forms::Form &form) override;
    // A value of the host settings file (hostSettingsFile()); "" when the file, the section or the key is
    // missing, or the file is malformed (with a diagnostic).
    QString getqmini(const QString &section, const QString &key) override;
    // [General] NetworkPath of the host settings file, or the host settings folder + "/shared/";
    // always ending with a separator.
    QString NetworkPath() override;
};

// The font the host's dialogs use: a sans-serif face whose captions fit layouts drawn for an 8-point
// dialog font at 15 twips per pixel.
// The dialogs' size in percent from the host settings ([General] FontSize, 100 to 200, "150" or "150 %");
// defaultDialogScale() when unset or unreadable (a diagnostic tells which).
int dialogScaleSetting();
// The size at which the dialogs' text is as large as the message boxes' (100 % without an application).
int defaultDialogScale();
QFont dialogFont();

// A value of the host settings file, as getqmini reads it. Section and key ignore case.
QString hostSetting(const QString &section, const QString &key);

// What is wrong with the host settings that a person must hear of before the host goes on without them:
// a malformed host settings file, a host language without a readable catalog. Empty when all is well.
QStringList hostSettingsProblems();

host::ApplicationPtr newHostApplication();

} // namespace hostkit
