/*
 * Holds what a person types, pastes or commits through an input method to the box's limit, for a
 * single-line and a multi-line box. The key and input method handlers pass an event that fits to
 * Qt unchanged and otherwise hand on only the part that fits; pastes are cut in the same way. A
 * limit_ of 0 means no limit, so it has to be tested before room() is asked. The multi-line box
 * measures its room in characters of its value, where a line break can count as two.
 */
#include "forms/textboxes.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextCursor>
#include <limits>

namespace forms {

namespace {

// Text a key press would type into the box, as Qt's editors decide it (Ctrl and Ctrl+Shift type
// nothing; AltGr does); empty for keys that type nothing.
QString typedText(const QKeyEvent *event, bool multiLine)
{
    // Return arrives with the text "\r", which is not printable and would be taken below for a key
    // that types nothing, although the editor puts in a line break.
    if (multiLine && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) return QStringLiteral("\n");
    const QString text = event->text();
    if (text.isEmpty()) return {};
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const QChar c = text.front();
    // Format characters such as the zero-width joiner go in even with Ctrl+Shift held, so this
    // test stands before the one on the modifiers.
    if (c.category() == QChar::Other_Format) return text;
    if (mods == Qt::ControlModifier || mods == (Qt::ShiftModifier | Qt::ControlModifier)) return {};
    // isPrint() is false for private-use characters and for either half of a surrogate pair, so
    // both are let through by their own tests.
    if (c.isPrint() || c.category() == QChar::Other_PrivateUse
        || (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate()))
        return text;
    return {};
}

} // namespace

int insertionRoom(int limit, int textLength, int selectedLength)
{
    // With a limit of 10, a text of 8 and 3 of them selected, 5 stay and 5 fit. A text of 14 set
    // by code gives -4, which is raised to 0.
    return qMax(0, limit - (textLength - selectedLength));
}

QString fittingPart(const QString &text, int room)
{
    if (room >= text.size()) return text;
    if (room <= 0) return {};
    // The cut falls after character n, where a high surrogate would lose its low half. With room
    // for 1, a text that starts with a pair therefore gives nothing.
    int n = room;
    if (text.at(n - 1).isHighSurrogate()) --n;
    return text.left(n);
}

// ---- single line

TextBoxLine::TextBoxLine(QWidget *parent) : QLineEdit(parent)
{
    // Qt cuts text set by code at its maximum length; the box's own limit is applied to input below.
    QLineEdit::setMaxLength(std::numeric_limits<int>::max());
}

void TextBoxLine::setUserLimit(int limit)
{
    // Text already in the box is not cut when the limit drops; room() is then 0 until enough of it
    // is deleted or selected.
    limit_ = qMax(0, limit);
    // A drop would insert at the pointer, past the checks below; a limited box takes none.
    setAcceptDrops(limit_ == 0);
}

int TextBoxLine::room() const { return insertionRoom(limit_, int(text().size()), int(selectedText().size())); }

// Callers must have seen limit_ > 0: without a limit room() is 0 and the text would be refused
// with a beep. A refused insertion leaves the selection standing, because insert(), which replaces
// it, is not reached.
bool TextBoxLine::insertFitting(const QString &text)
{
    const QString part = fittingPart(text, room());
    if (part.isEmpty()) {
        QApplication::beep();
        return false;
    }
    insert(part);
    return true;
}

void TextBoxLine::pasteFitting(QClipboard::Mode mode)
{
    // Read-only holds back the user, not code, and insert() is a call from code, so the check has
    // to be made here.
    if (isReadOnly()) return;
    const QString clip = QGuiApplication::clipboard()->text(mode);
    // An empty clipboard stays silent; insertFitting would beep as if the box were full.
    if (clip.isEmpty()) return;
    insertFitting(clip);
}

void TextBoxLine::typeReplacing(const QString &text)
{
    // With everything selected nothing of the old text stays, so room() is the whole limit. Unlike
    // setText(), the edits below keep the undo history.
    selectAll();
    if (text.isEmpty())
        del();
    else
        insert(limit_ > 0 ? fittingPart(text, room()) : text);
}

void TextBoxLine::keyPressEvent(QKeyEvent *event)
{
    if (limit_ > 0 && !isReadOnly()) {
        if (event == QKeySequence::Paste) {
            pasteFitting(QClipboard::Clipboard);
            event->accept();
            return;
        }
        const QString typed = typedText(event, false);
        // With room for 1, a character made of a surrogate pair counts 2, so it is stopped here
        // and insertFitting beeps.
        if (!typed.isEmpty() && typed.size() > room()) {
            insertFitting(typed);
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TextBoxLine::inputMethodEvent(QInputMethodEvent *event)
{
    // The characters the event replaces go away with it, so they add to the room: with 2 left and
    // 3 replaced, a commit of 5 passes. An event that only updates the preedit text has an empty
    // commit string and passes too.
    if (limit_ > 0 && !isReadOnly() && event->commitString().size() > room() + event->replacementLength()) {
        // The committed text cut to what fits; the rest of the event stays as it was.
        QInputMethodEvent fitted(event->preeditString(), event->attributes());
        fitted.setCommitString(fittingPart(event->commitString(), room() + event->replacementLength()),
                               event->replacementStart(), event->replacementLength());
        QLineEdit::inputMethodEvent(&fitted);
        event->accept();
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

void TextBoxLine::mouseReleaseEvent(QMouseEvent *event)
{
    // The middle button pastes the selection where the platform has one.
    if (limit_ > 0 && event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        // Without this the paste would replace the selected text instead of going in beside it.
        deselect();
        pasteFitting(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

// The caller has to delete the menu; contextMenuEvent lets it delete itself on closing.
QMenu *TextBoxLine::createLimitedContextMenu()
{
    QMenu *menu = createStandardContextMenu();
    if (limit_ > 0) {
        // The standard Paste entry carries the paste shortcut after a tab (newer Qt also names it).
        const QString pasteKeys =
            QLatin1Char('\t') + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
        for (QAction *action : menu->actions()) {
            if (action->objectName() != QLatin1String("edit-paste") && !action->text().endsWith(pasteKeys)) continue;
            // The entry is cut off from the box first, or one click would paste twice, once whole
            // and once cut.
            action->disconnect(this);
            connect(action, &QAction::triggered, this, [this] { pasteFitting(QClipboard::Clipboard); });
        }
    }
    return menu;
}

void TextBoxLine::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createLimitedContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// ---- multi-line

TextBoxMulti::TextBoxMulti(QWidget *parent) : QPlainTextEdit(parent) {}

// Drops stay allowed here, unlike in the single-line box, because insertFromMimeData cuts them.
void TextBoxMulti::setUserLimit(int limit) { limit_ = qMax(0, limit); }

int TextBoxMulti::valueLength(const QString &documentText) const
{
    return int(documentText.size()) + (crlf_ ? int(documentText.count(QLatin1Char('\n'))) : 0);
}

int TextBoxMulti::room() const
{
    const QTextCursor cursor = textCursor();
    // The document holds a paragraph break as one character (U+2029 in a selection).
    QString selected = cursor.selectedText();
    selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    // Both lengths are counted as the value counts them. With a limit of 10 and "\r\n" breaks,
    // "ab\ncd" counts 6 and a selected "b\nc" 4, so 2 stay and 8 fit.
    return qMax(0, limit_ - (valueLength(toPlainText()) - valueLength(selected)));
}

QString TextBoxMulti::fitting(const QString &text) const
{
    QString plain = text;
    // The pair goes first; if the lone "\r" were replaced before it, each "\r\n" would become two
    // line breaks.
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    int left = room();
    int n = 0;
    while (n < plain.size()) {
        // With "\r\n" breaks and room for 3, "ab\nc" gives "ab": after two letters 1 is left and
        // the break needs 2.
        const int weight = plain.at(n) == QLatin1Char('\n') && crlf_ ? 2 : 1;
        if (weight > left) break;
        left -= weight;
        ++n;
    }
    // n may still end between the halves of a surrogate pair, which fittingPart puts right.
    return fittingPart(plain, n);
}

void TextBoxMulti::typeReplacing(const QString &text)
{
    selectAll();
    if (text.isEmpty())
        textCursor().removeSelectedText();
    else
        insertPlainText(limit_ > 0 ? fitting(text) : text);
}

void TextBoxMulti::keyPressEvent(QKeyEvent *event)
{
    if (limit_ > 0 && !isReadOnly() && !(event == QKeySequence::Paste)) {
        const QString typed = typedText(event, true);
        // The two differ only when something was cut. With "\r\n" breaks and room for 1, Enter
        // gives a beep while a letter still goes in.
        if (!typed.isEmpty() && fitting(typed) != typed) {
            const QString part = fitting(typed);
            if (part.isEmpty())
                QApplication::beep();
            else
                insertPlainText(part);
            event->accept();
            return;
        }
    }
    // Paste goes through insertFromMimeData.
    QPlainTextEdit::keyPressEvent(event);
}

void TextBoxMulti::inputMethodEvent(QInputMethodEvent *event)
{
    if (limit_ > 0 && !isReadOnly() && event->commitString().size() > room() + event->replacementLength()) {
        QInputMethodEvent fitted(event->preeditString(), event->attributes());
        fitted.setCommitString(fittingPart(event->commitString(), room() + event->replacementLength()),
                               event->replacementStart(), event->replacementLength());
        QPlainTextEdit::inputMethodEvent(&fitted);
        event->accept();
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void TextBoxMulti::insertFromMimeData(const QMimeData *source)
{
    if (limit_ <= 0 || !source || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // A drop has already placed the cursor where the text goes.
    const QString part = fitting(source->text());
    if (part.isEmpty()) {
        QApplication::beep();
        return;
    }
    insertPlainText(part);
}

} // namespace forms
