/*
 * Asks the person for a tag number in a modal dialog, either as one field per part of the tag
 * type's format or as one plain field. The constructor settles which of the two applies in
 * byParts_, and the later steps follow that flag: number() composes the parts through format_ or
 * takes the single field as it stands. Each edit refreshes the preview, where there is one, and
 * accept() passes the same number() to the validator before the dialog may close. run() turns the
 * outcome into JSON.
 */
#include "hostkit/tagprompt.h"

#include "hostkit/application.h"
#include "hostkit/translator.h"

#include <ComponentDialogs/forms/platform.h>

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace hostkit {

static QString hostText(const QString &text) { return sharedTranslator()->tr(text); }

QString tagPartTitle(const QString &name)
{
    QString t = name;
    // The prefix is cut while the underscores are still there, as it is matched with its own:
    // "tag_unit_no" becomes "unit_no", then "unit no", then "Unit no".
    if (t.startsWith(QStringLiteral("TAG_"), Qt::CaseInsensitive)) t = t.mid(4);
    t = t.replace(u'_', u' ').toLower();
    // A name of just "TAG_" leaves an empty text, which has no first character to raise.
    if (!t.isEmpty()) t[0] = t[0].toUpper();
    return t;
}

TagNumberPrompt::TagNumberPrompt(const QString &caption, const TagFormat &format, const QString &initial,
                                 Validator validator, QWidget *parent, const QString &example)
    : QDialog(parent), format_(format), validator_(std::move(validator))
{
    setObjectName(QStringLiteral("TagNumberPrompt"));
    setWindowTitle(caption.isEmpty() ? hostText(QStringLiteral("Tag Number")) : caption);
    setFont(dialogFont());
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto *outer = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    outer->addLayout(grid);

    QList<TagFormat::Segment> segs;
    // When the format is empty or gives no segments, the prompt falls back to the single field and
    // initialFits stays false.
    byParts_ = !format.isEmpty() && format.segments(&segs);
    QList<QPair<QString, QString>> initialParts;
    const bool initialFits = byParts_ && format.parse(initial, &initialParts);
    // A number from before the format stays whole, so that it can be kept or typed over.
    QLabel *note = nullptr;
    if (byParts_ && !initial.trimmed().isEmpty() && !initialFits) {
        // Cleared before any field is built, so the single-field branch further down takes over.
        byParts_ = false;
        note = new QLabel(hostText(QStringLiteral("Tag number [%1] does not fit the tag numbers of this type; a "
                                                  "fitting one looks like %2."))
                              .arg(initial.trimmed(), example.isEmpty() ? format.example() : example),
                          this);
        note->setObjectName(QStringLiteral("TagNote"));
        note->setWordWrap(true);
        outer->insertWidget(0, note);
    }

    if (byParts_) {
        int column = 0;
        int field = 0;
        // i counts literals and fields alike, field the parts alone. With a part, "-" and a second
        // part, the second edit has i = 2 and column = 2 but field = 1, its place in initialParts
        // and fields_.
        for (qsizetype i = 0; i < segs.size(); ++i) {
            const TagFormat::Segment &s = segs.at(i);
            if (!s.isField) {
                auto *lit = new QLabel(s.text, this);
                lit->setAlignment(Qt::AlignCenter);
                grid->addWidget(lit, 1, column++);
                continue;
            }
            auto *edit = new QLineEdit(this);
            edit->setObjectName(QStringLiteral("TagPart_") + s.text);
            // What a part cannot hold cannot be typed: digits only, letters only, and a free part never
            // the literal that ends it (nor a control character).
            QString allowed = QStringLiteral("\\P{Cc}*");
            // Each pattern also accepts empty text, so a part can be cleared while typing. The
            // free pattern looks ahead at each character: before the literal "--" the text "A-B"
            // can be typed, "A--B" cannot.
            if (s.kind == TagFormat::FieldKind::Digits)
                allowed = QStringLiteral("[0-9]*");
            else if (s.kind == TagFormat::FieldKind::Letters)
                allowed = QStringLiteral("(?:\\p{L}\\p{M}*)*");
            else if (i + 1 < segs.size())
                allowed = QStringLiteral("(?:(?!%1)\\P{Cc})*").arg(QRegularExpression::escape(segs.at(i + 1).text));
            // A line edit does not own its validator; with the edit as parent both are deleted
            // together.
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression(allowed), edit));
            if (initialFits) edit->setText(initialParts.value(field).second);
            auto *label =
                new QLabel((field == 0 ? QStringLiteral("&") : QString()) + hostText(tagPartTitle(s.text)), this);
            label->setBuddy(edit);
            grid->addWidget(label, 0, column);
            grid->addWidget(edit, 1, column++);
            fields_.append(edit);
            ++field;
        }
        preview_ = new QLabel(this);
        preview_->setObjectName(QStringLiteral("TagPreview"));
        outer->addWidget(preview_);
    }
    if (!byParts_) {
        auto *edit = new QLineEdit(initial.trimmed(), this);
        edit->setObjectName(QStringLiteral("TagNumber"));
        auto *label = new QLabel(QStringLiteral("&") + hostText(QStringLiteral("Tag Number")), this);
        label->setBuddy(edit);
        grid->addWidget(label, 0, 0);
        grid->addWidget(edit, 1, 0);
        fields_.append(edit);
    }
    // Connected after the starting texts are set, so filling the fields triggers nothing; the call
    // of updatePreview() below writes the first preview.
    for (QLineEdit *e : fields_) connect(e, &QLineEdit::textChanged, this, &TagNumberPrompt::updatePreview);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(hostText(QStringLiteral("OK")));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setText(hostText(QStringLiteral("Cancel")));
    connect(buttons, &QDialogButtonBox::accepted, this, &TagNumberPrompt::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TagNumberPrompt::reject);
    outer->addWidget(buttons);

    updatePreview();
    if (!fields_.isEmpty()) fields_.first()->setFocus();
}

QStringList TagNumberPrompt::partValues() const
{
    QStringList values;
    // Composing to NFC makes a letter with a separate accent equal to the single accented
    // character, so accept() compares like with like.
    for (QLineEdit *e : fields_) values.append(e->text().trimmed().normalized(QString::NormalizationForm_C));
    return values;
}

QString TagNumberPrompt::number() const
{
    if (!byParts_)
        return fields_.value(0) ? fields_.first()->text().trimmed().normalized(QString::NormalizationForm_C)
                                : QString();
    return format_.compose(partValues()).trimmed();
}

void TagNumberPrompt::updatePreview()
{
    if (preview_) preview_->setText(hostText(QStringLiteral("Tag Number")) + QStringLiteral(": ") + number());
}

// The validator speaks first; the read-back runs when it has no objection and the number came from
// parts. If "A" and "12" were typed but the composed number parses as "A1" and "2", the lists
// differ and the number is refused.
void TagNumberPrompt::accept()
{
    QString problem = validator_ ? validator_(number()) : QString();
    QList<QPair<QString, QString>> readBack;
    if (problem.isEmpty() && byParts_ && format_.parse(number(), &readBack)) {
        QStringList read;
        for (const auto &p : readBack) read << p.second;
        if (read != partValues())
            problem = hostText(QStringLiteral("Tag number [%1] would not keep its parts as typed; type each part in "
                                              "its own field."))
                          .arg(number());
    }
    if (!problem.isEmpty()) {
        forms::MsgBox(problem, forms::vbExclamation);
        // Leaving without the base class's accept() keeps the dialog open with everything typed
        // still in place.
        return;
    }
    QDialog::accept();
}

QJsonObject TagNumberPrompt::run()
{
    // The fields live as long as the dialog object, so number() can still read them after exec()
    // has returned.
    if (exec() == QDialog::Accepted) return QJsonObject{{QStringLiteral("tagno"), number()}};
    return QJsonObject{{QStringLiteral("cancel"), true}};
}

} // namespace hostkit
