// The text box: one line or several, with the text limit a person's typing keeps to.
#include "forms/kinds/adapter.h"
#include "forms/kinds/registry.h"
#include "forms/readable.h"
#include "forms/textboxes.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace forms {

namespace {

class TextBoxAdapter final : public KindAdapter {
public:
    using KindAdapter::KindAdapter;

    QWidget *create(const WidgetPlace &place) override
    {
        const ControlDef &def = d.def;
        if (def.flags & MultiLine) {
            multi_ = new TextBoxMulti(place.parent);
            multi_->setUserLimit(def.maxLength);
            multi_->setTabChangesFocus(true);
            watchMouse(multi_->viewport());
            keepBorderVisible(multi_);
            return multi_;
        }
        line_ = new TextBoxLine(place.parent);
        line_->setUserLimit(def.maxLength);
        if (def.flags & RightAlign) line_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        watchMouse(line_);
        keepBorderVisible(line_);
        return line_;
    }

    void wire() override
    {
        if (line_) {
            QObject::connect(line_, &QLineEdit::textChanged, &control, [this] {
                if (!d.quietChange) fire(Event::Change);
            });
            QObject::connect(line_, &QLineEdit::textEdited, &control, [this] { d.editedByPerson = true; });
            return;
        }
        QObject::connect(multi_, &QPlainTextEdit::textChanged, &control, [this] {
            if (!settingText_) {
                textFromCode_ = false;
                d.editedByPerson = true;
            }
            if (!d.quietChange) fire(Event::Change);
        });
    }

    Surface surface() const override { return Surface::Base; }

    void setPlaceholderText(const QString &text) override
    {
        if (line_)
            line_->setPlaceholderText(text);
        else
            multi_->setPlaceholderText(text);
    }
    QString placeholderText() const override { return line_ ? line_->placeholderText() : multi_->placeholderText(); }

    QString text() const override { return line_ ? line_->text() : multiText(); }

    void setText(const QString &text) override
    {
        if (line_) {
            line_->setText(text);
            // A value set by code shows from its start, as a text box does (Qt leaves the caret at the end).
            line_->setCursorPosition(0);
            return;
        }
        if (multiText() == text) return;
        // Set first: a Change handler run by the new text reads it back.
        codeText_ = text;
        textFromCode_ = true;
        settingText_ = true;
        multi_->setCrLf(text.contains(QLatin1String("\r\n")));
        multi_->setPlainText(text);
        settingText_ = false;
    }

    void typeText(const QString &text) override
    {
        if (line_)
            line_->typeReplacing(text);
        else
            multi_->typeReplacing(text);
    }

    int selStart() const override { return line_ ? lineSelStart(line_) : multi_->textCursor().selectionStart(); }

    void setSelStart(int start) override
    {
        if (line_) {
            setLineSelStart(line_, start);
            return;
        }
        QTextCursor cursor = multi_->textCursor();
        cursor.setPosition(qMin(start, int(multi_->toPlainText().size())));
        multi_->setTextCursor(cursor);
    }

    int selLength() const override
    {
        if (line_) return lineSelLength(line_);
        const QTextCursor cursor = multi_->textCursor();
        return cursor.selectionEnd() - cursor.selectionStart();
    }

    void setSelLength(int length) override
    {
        if (line_) {
            setLineSelLength(line_, length);
            return;
        }
        QTextCursor cursor = multi_->textCursor();
        const int start = cursor.selectionStart();
        cursor.setPosition(start);
        cursor.setPosition(qMin(start + length, int(multi_->toPlainText().size())), QTextCursor::KeepAnchor);
        multi_->setTextCursor(cursor);
    }

    void setSelText(const QString &text) override
    {
        if (line_)
            line_->insert(text);
        else
            multi_->insertPlainText(text);
    }

private:
    // A multi-line box gives back the text code set, byte for byte, until the person edits it; an
    // edited text keeps the line breaks of the value it came from ("\r\n" or "\n").
    QString multiText() const
    {
        if (textFromCode_) return codeText_;
        QString text = multi_->toPlainText();
        if (multi_->crlf()) text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        return text;
    }

    TextBoxLine *line_ = nullptr; // exactly one of the two is set
    TextBoxMulti *multi_ = nullptr;
    QString codeText_;
    bool textFromCode_ = false;
    bool settingText_ = false;
};

} // namespace

std::unique_ptr<KindAdapter> makeTextBox(Control &control) { return std::make_unique<TextBoxAdapter>(control); }

} // namespace forms
