#pragma once
// The widgets of text boxes. A text box's maximum length limits what a person types, pastes or
// drops into it; text set by code (a loaded value, a refreshed tag number, a picker's result) is
// kept whole, however long. Qt's own maximum length would cut text set by code, so it is left
// unlimited and the limit is applied here to user input only.
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace forms {

// How much of an insertion fits: the limit less what stays of the text once the selection it
// replaces is gone. Never negative; 0 when there is no limit is not meant (callers check).
int insertionRoom(int limit, int textLength, int selectedLength);
// The first `room` characters of text, without splitting a surrogate pair.
QString fittingPart(const QString &text, int room);

class TextBoxLine : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBoxLine(QWidget *parent);
    void setUserLimit(int limit); // 0: no limit
    int userLimit() const { return limit_; }
    // The standard menu, its Paste held to the limit like Ctrl+V.
    QMenu *createLimitedContextMenu();
    // Replaces the whole text as a person typing it would, within the limit.
    void typeReplacing(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    int room() const;
    // Inserts what fits of a user's insertion; false when nothing did (the box is full).
    bool insertFitting(const QString &text);
    void pasteFitting(QClipboard::Mode mode);
    int limit_ = 0;
};

class TextBoxMulti : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextBoxMulti(QWidget *parent);
    void setUserLimit(int limit); // 0: no limit
    int userLimit() const { return limit_; }
    // Replaces the whole text as a person typing it would, within the limit.
    void typeReplacing(const QString &text);
    // Whether the value's line breaks are "\r\n": each then counts two characters towards the limit,
    // as it does in the value the box gives back.
    void setCrLf(bool on) { crlf_ = on; }
    bool crlf() const { return crlf_; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    // Paste, drop and the context menu's paste all come through here.
    void insertFromMimeData(const QMimeData *source) override;

private:
    int room() const;
    int valueLength(const QString &documentText) const;
    // What fits of an insertion, its line breaks as the document holds them.
    QString fitting(const QString &text) const;
    int limit_ = 0;
    bool crlf_ = false;
};

} // namespace forms
