#pragma once
// The host's tag-number prompt: one field per part of the tag type's format (a single field when the
// type has none), OK and Cancel. OK asks the validator first and stays open when it objects.
#include "hostkit/tagformat.h"

#include <QDialog>
#include <QJsonObject>
#include <QList>
#include <functional>

class QLabel;
class QLineEdit;

namespace hostkit {

// A part's label from its field name: "TAG_SEQ" reads as "Seq", "LINE_SIZE" as "Line size".
QString tagPartTitle(const QString &name);

class TagNumberPrompt : public QDialog {
    Q_OBJECT
public:
    // "" when the number may be taken; otherwise the message the person is shown.
    using Validator = std::function<QString(const QString &number)>;

    // example: a fitting number to show beside a starting number that does not fit the format (the
    // format's own example when empty).
    TagNumberPrompt(const QString &caption, const TagFormat &format, const QString &initial, Validator validator,
                    QWidget *parent = nullptr, const QString &example = QString());

    // The number as the fields compose it, trimmed.
    QString number() const;
    // The part fields in format order (the single field when the format is unknown).
    QList<QLineEdit *> fields() const { return fields_; }

    // Shows the prompt modally: {"tagno": number} after OK, {"cancel": true} otherwise.
    QJsonObject run();

    void accept() override;

private:
    void updatePreview();
    QStringList partValues() const;

    TagFormat format_;
    bool byParts_ = false;
    Validator validator_;
    QList<QLineEdit *> fields_;
    QLabel *preview_ = nullptr;
};

} // namespace hostkit
