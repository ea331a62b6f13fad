// Real message boxes and help, and the scripted answerer of tests and scripted sessions.
#include "forms/answerer.h"

#include "forms/form.h"
#include "forms/platform.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>
#include <QWidget>
#include <utility>

namespace forms {

namespace {

// The buttons of a style: its low three bits.
enum ButtonSet { OkOnly = 0, OkCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };

// For example, style 36 is 0x24: the low bits give 4, a Yes/No box, and the remaining 0x20 is the
// question icon.
int buttonSet(int style) { return style & 0x7; }

// The answer that changes nothing: OK where it is the only button, otherwise No or Cancel.
int harmlessAnswer(int style)
{
    switch (buttonSet(style)) {
    case OkOnly: return vbOK;
    case YesNo: return vbNo;
    // This box has neither a No nor a Cancel button, so Abort takes their place.
    case AbortRetryIgnore: return 3; // Abort
    default: return vbCancel;
    }
}

QString answerText(int result)
{
    switch (result) {
    case vbOK: return QStringLiteral("OK");
    case vbCancel: return QStringLiteral("Cancel");
    case 3: return QStringLiteral("Abort");
    case 4: return QStringLiteral("Retry");
    case 5: return QStringLiteral("Ignore");
    case vbYes: return QStringLiteral("Yes");
    case vbNo: return QStringLiteral("No");
    }
    // Reached only for a number that is no button's result.
    return QString();
}

// The result an answer text stands for, if the box has that button; 0 otherwise.
int resultOf(const QString &answer, int style)
{
    // The answer is checked against the buttons of this box, not against all known texts: "Yes"
    // for a box with only OK gives 0. No button has 0 as its result, so callers can use it to mean
    // no match.
    QList<int> offered;
    switch (buttonSet(style)) {
    case OkOnly: offered = {vbOK}; break;
    case OkCancel: offered = {vbOK, vbCancel}; break;
    case AbortRetryIgnore: offered = {3, 4, 5}; break;
    case YesNoCancel: offered = {vbYes, vbNo, vbCancel}; break;
    case YesNo: offered = {vbYes, vbNo}; break;
    case RetryCancel: offered = {4, vbCancel}; break;
    default: offered = {vbOK}; break;
    }
    // Case and surrounding blanks don't matter: " yes " on a Yes/No box gives vbYes.
    for (int result : offered)
        if (answerText(result).compare(answer.trimmed(), Qt::CaseInsensitive) == 0) return result;
    return 0;
}

QWidget *dialogParent()
{
    // An open modal form comes first, so that a box raised from it belongs to that window. Without
    // one, the active window is used, which may be null; the box then has no parent.
    if (Form *modal = Form::activeModal()) return modal->window();
    return QApplication::activeWindow();
}

std::shared_ptr<Answerer> &current()
{
    // Null until setAnswerer or the first call of answerer() fills it.
    static std::shared_ptr<Answerer> answerer;
    return answerer;
}

} // namespace

// ---- interactive

int InteractiveAnswerer::messageBox(const QString &text, int style, const QString &title)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The icon is held in bits 4 to 6, apart from the buttons: style 20 is 0x14, the critical icon
    // with Yes and No. Any other value in these bits leaves the box without an icon.
    switch (style & 0x70) {
    case vbCritical: icon = QMessageBox::Critical; break;
    case 32: icon = QMessageBox::Question; break;
    case vbExclamation: icon = QMessageBox::Warning; break;
    case vbInformation: icon = QMessageBox::Information; break;
    }
    // Created without buttons, because they are added below from the style.
    QMessageBox box(icon, title.isEmpty() ? defaultTitle() : title, text, QMessageBox::NoButton, dialogParent());
    // Messages carry values from the project (names, ids): shown as they are, never read as markup.
    box.setTextFormat(Qt::PlainText);
    // Pairs each Qt button with the number the caller gets back. The order counts as well: the
    // default button is picked by its position in this list.
    QList<QPair<QMessageBox::StandardButton, int>> buttons;
    switch (buttonSet(style)) {
    case OkCancel: buttons = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}}; break;
    case AbortRetryIgnore:
        buttons = {{QMessageBox::Abort, 3}, {QMessageBox::Retry, 4}, {QMessageBox::Ignore, 5}};
        break;
    case YesNoCancel:
        buttons = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
        break;
    case YesNo: buttons = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}}; break;
    case RetryCancel: buttons = {{QMessageBox::Retry, 4}, {QMessageBox::Cancel, vbCancel}}; break;
    default: buttons = {{QMessageBox::Ok, vbOK}}; break;
    }
    for (const auto &button : std::as_const(buttons)) box.addButton(button.first);
    // Style bits 0x100 and 0x200 pick the second or third button as the default one.
    const int defaultIndex = qMin(int(buttons.size()) - 1, (style >> 8) & 0x3);
    // Style 0x103 is Yes/No/Cancel with index 1, so No is the default. Style 0x204 asks for a
    // third button that a Yes/No box lacks; the index is cut from 2 to 1, which is No.
    box.setDefaultButton(buttons.at(defaultIndex).first);
    for (const auto &button : std::as_const(buttons)) {
        const int result = button.second;
        // Decides what the Escape key and closing the window mean: Cancel where there is one, No
        // in a Yes/No box, and the button itself when it is the only one. With Yes, No and Cancel,
        // No is left out, so that Escape cancels.
        if (result == vbCancel || (result == vbNo && buttonSet(style) == YesNo) || buttons.size() == 1)
            box.setEscapeButton(button.first);
    }
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const auto &button : std::as_const(buttons))
        if (button.first == clicked) return button.second;
    // Reached when the box ended without one of the listed buttons.
    return harmlessAnswer(style);
}

QJsonObject InteractiveAnswerer::prompt(const QString &, const QJsonObject &,
                                        const std::function<QJsonObject()> &interactive)
{
    // With no window to run, the caller gets the same cancel answer that a scripted session gives
    // for an empty queue.
    if (!interactive) return QJsonObject{{QStringLiteral("cancel"), true}};
    return interactive();
}

static HelpViewer &helpViewer()
{
    static HelpViewer viewer;
    return viewer;
}

// An empty function takes the viewer away again, and help goes back to the desktop.
void setHelpViewer(HelpViewer viewer) { helpViewer() = std::move(viewer); }

void InteractiveAnswerer::help(QWidget *window, const QString &path, int command, int context)
{
    // The installed viewer gets the path exactly as passed, backslashes included; only the desktop
    // route below converts them.
    if (const HelpViewer &viewer = helpViewer()) {
        viewer(window, path, command, context);
        return;
    }
    // No compiled-help viewer here: the desktop opens the file if there is one; otherwise say what was asked.
    const QString local = QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
    // When the file exists but the desktop cannot open it, control falls through to the message
    // below.
    if (QFileInfo::exists(local) && QDesktopServices::openUrl(QUrl::fromLocalFile(local))) return;
    // The context number is used only with HH_HELP_CONTEXT; other commands are reported as the
    // default topic.
    const QString topic =
        command == HH_HELP_CONTEXT ? QStringLiteral("Topic %1").arg(context) : QStringLiteral("Default topic");
    QString text = QStringLiteral("Help file: %1\n%2").arg(path, topic);
    // Checked again, so that the note appears for a missing file and not for one the desktop
    // merely failed to open.
    if (!QFileInfo::exists(local)) text += QStringLiteral("\n\nThe help file was not found.");
    QMessageBox box(QMessageBox::Information, defaultTitle(), text, QMessageBox::Ok, window ? window : dialogParent());
    box.exec();
}

// ---- scripted

void ScriptedAnswerer::queueMessageAnswer(const QString &answer) { messageAnswers_.append(answer); }
void ScriptedAnswerer::queuePromptAnswer(const QJsonObject &answer) { promptAnswers_.append(answer); }
int ScriptedAnswerer::pendingMessageAnswers() const { return int(messageAnswers_.size()); }
int ScriptedAnswerer::pendingPromptAnswers() const { return int(promptAnswers_.size()); }
const QList<ScriptedAnswerer::Call> &ScriptedAnswerer::calls() const { return calls_; }

QJsonArray ScriptedAnswerer::callsJson() const
{
    QJsonArray array;
    for (const Call &call : calls_) {
        // Works on a copy, so adding "what" leaves the record itself unchanged.
        QJsonObject object = call.data;
        object.insert(QStringLiteral("what"), call.what);
        array.append(object);
    }
    return array;
}

// Drops answers still waiting as well as the record, so read the pending counts and calls before
// this.
void ScriptedAnswerer::clear()
{
    messageAnswers_.clear();
    promptAnswers_.clear();
    calls_.clear();
}

int ScriptedAnswerer::messageBox(const QString &text, int style, const QString &title)
{
    QJsonObject data{{QStringLiteral("text"), text},
                     {QStringLiteral("style"), style},
                     {QStringLiteral("title"), title.isEmpty() ? defaultTitle() : title}};
    int result = 0;
    // One queued answer is used up per box, even if it doesn't fit. With "Yes" queued for an OK
    // box, the answer is removed, resultOf gives 0, the call is recorded with "invalidAnswer" and
    // "unanswered", and vbOK is returned. The next box gets the next answer.
    if (!messageAnswers_.isEmpty()) {
        const QString queued = messageAnswers_.takeFirst();
        result = resultOf(queued, style);
        if (!result) data.insert(QStringLiteral("invalidAnswer"), queued); // not a button of this box
    }
    if (!result) {
        result = harmlessAnswer(style);
        data.insert(QStringLiteral("unanswered"), true);
    }
    data.insert(QStringLiteral("answer"), answerText(result));
    calls_.append({QStringLiteral("message"), data});
    return result;
}

// The host's real window is never run here. Queued answers are not matched to the kind of prompt,
// so they must be queued in the order in which the prompts come.
QJsonObject ScriptedAnswerer::prompt(const QString &kind, const QJsonObject &request,
                                     const std::function<QJsonObject()> &)
{
    QJsonObject data{{QStringLiteral("kind"), kind}, {QStringLiteral("request"), request}};
    QJsonObject answer;
    if (!promptAnswers_.isEmpty()) {
        answer = promptAnswers_.takeFirst();
    } else {
        answer = QJsonObject{{QStringLiteral("cancel"), true}};
        data.insert(QStringLiteral("unanswered"), true);
    }
    data.insert(QStringLiteral("answer"), answer);
    calls_.append({QStringLiteral("prompt"), data});
    return answer;
}

void ScriptedAnswerer::help(QWidget *window, const QString &path, int command, int context)
{
    // Records the window's name rather than the pointer, so the record can outlive the window.
    calls_.append(
        {QStringLiteral("help"), QJsonObject{{QStringLiteral("window"), window ? window->objectName() : QString()},
                                             {QStringLiteral("path"), path},
                                             {QStringLiteral("command"), command},
                                             {QStringLiteral("context"), context}}});
}

// ---- the answerer in force

Answerer &answerer()
{
    std::shared_ptr<Answerer> &answerer = current();
    // Made on first use, so a setAnswerer before that returns null and one after it returns this
    // object. The reference returned is good only while the answerer stays in force or someone
    // else holds it.
    if (!answerer) answerer = std::make_shared<InteractiveAnswerer>();
    return *answerer;
}

std::shared_ptr<Answerer> setAnswerer(std::shared_ptr<Answerer> answerer)
{
    // Setting null is allowed: the next call of answerer() then makes a new InteractiveAnswerer.
    return std::exchange(current(), std::move(answerer));
}

} // namespace forms
