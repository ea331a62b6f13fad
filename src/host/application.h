#pragma once
// The host application object, its translator, and the other host services the dialogs call.
#include <ComponentDialogs/automation/variant.h>
#include <ComponentDialogs/componentdialogs_export.h>

#include <QList>
#include <QString>
#include <memory>

namespace forms {
class Form;
}

namespace host {

class COMPONENTDIALOGS_EXPORT Translator : public automation::Object {
public:
    QString typeName() const override { return QStringLiteral("Translator"); }
    virtual bool Init(const QString &code) = 0;
    virtual QString Qm_Msg(QString &text) = 0;
    // Translates the form's captions in place.
    virtual void TranslateForm(forms::Form &form) = 0;
};
using TranslatorPtr = std::shared_ptr<Translator>;

class COMPONENTDIALOGS_EXPORT Application : public automation::Object {
public:
    QString typeName() const override { return QStringLiteral("OrvelApp"); }
    virtual TranslatorPtr Translate() = 0;
    // Applies the host's dialog font; loads the form when it is not loaded.
    virtual void UpdateFonts(forms::Form &form) = 0;
    virtual QString getqmini(const QString &section, const QString &key) = 0;
    // The host's shared folder, ending with a separator.
    virtual QString NetworkPath() = 0;
};
using ApplicationPtr = std::shared_ptr<Application>;

// The tag-number service: a picker over the tag register.
class COMPONENTDIALOGS_EXPORT TagService : public automation::Object {
public:
    QString typeName() const override { return QStringLiteral("TagDlg"); }
    // projectId, "", tagNo (out), keyTag (out), "1038", 0, filter of comma-separated "*" patterns.
    virtual bool GetTag(const QString &projectId, const QString &unused, QString &tagNo, QString &keyTag,
                        const QString &code, int16_t mode, QString &filter) = 0;
};
using TagServicePtr = std::shared_ptr<TagService>;

class COMPONENTDIALOGS_EXPORT DocViewer : public automation::Object {
public:
    QString typeName() const override { return QStringLiteral("Viewer"); }
    virtual void View(const QString &fileName, const automation::Variant &omitted, bool flag) = 0;
};
using DocViewerPtr = std::shared_ptr<DocViewer>;

struct SpecElement {
    QString Name;
};

class COMPONENTDIALOGS_EXPORT SpecServer : public automation::Object {
public:
    QString typeName() const override { return QStringLiteral("KelSpecServer"); }
    virtual void setProjDb(const automation::ObjectPtr &projectDb) = 0;
    virtual QList<SpecElement> Specs() = 0;
};
using SpecServerPtr = std::shared_ptr<SpecServer>;

} // namespace host
