#pragma once
// Whatever a person answers: message boxes, host prompts, the help viewer. Real Qt windows by default;
// a scripted answerer (queue of answers, record of calls) in tests and scripted sessions.
#include <ComponentDialogs/componentdialogs_export.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace forms {

class COMPONENTDIALOGS_EXPORT Answerer {
public:
    virtual ~Answerer() = default;
    // Returns vbOK, vbYes or vbNo.
    virtual int messageBox(const QString &text, int style, const QString &title) = 0;
    // A host prompt of a kind ("tag-number", "tag-picker", "document-viewer", ...). interactive runs the
    // host's real window and returns its answer; a scripted answerer returns its queued answer instead.
    virtual QJsonObject prompt(const QString &kind, const QJsonObject &request,
                               const std::function<QJsonObject()> &interactive) = 0;
    // window: the window that asked for help (its objectName is the form's name), or nullptr.
    virtual void help(QWidget *window, const QString &path, int command, int context) = 0;
};

// Real windows: QMessageBox, the host's prompt windows, the desktop's help viewer.
class COMPONENTDIALOGS_EXPORT InteractiveAnswerer : public Answerer {
public:
    int messageBox(const QString &text, int style, const QString &title) override;
    QJsonObject prompt(const QString &kind, const QJsonObject &request,
                       const std::function<QJsonObject()> &interactive) override;
    void help(QWidget *window, const QString &path, int command, int context) override;
};

// Answers from a queue, and a record of every call.
// Message answers: "OK", "Yes", "No". Prompt answers: a JSON object ({"cancel": true} to cancel).
// With its queue empty it answers OK to an OK box and No to a Yes/No box, so that nothing destructive
// happens unasked, and cancels a prompt; such calls are recorded with "unanswered": true.
class COMPONENTDIALOGS_EXPORT ScriptedAnswerer : public Answerer {
public:
    struct Call {
        QString what; // "message", "prompt" or "help"
        QJsonObject
            data; // message: text, style, title, answer; prompt: kind, request, answer; help: window, path, command, context
    };

    void queueMessageAnswer(const QString &answer);
    void queuePromptAnswer(const QJsonObject &answer);
    int pendingMessageAnswers() const;
    int pendingPromptAnswers() const;
    const QList<Call> &calls() const;
    QJsonArray callsJson() const;
    void clear();

    int messageBox(const QString &text, int style, const QString &title) override;
    QJsonObject prompt(const QString &kind, const QJsonObject &request,
                       const std::function<QJsonObject()> &interactive) override;
    void help(QWidget *window, const QString &path, int command, int context) override;

private:
    QList<QString> messageAnswers_;
    QList<QJsonObject> promptAnswers_;
    QList<Call> calls_;
};

// What shows the help file to a person: the host installs it (the library ships no help viewer of its
// own). Without one, the real answerer hands the file to the desktop.
using HelpViewer = std::function<void(QWidget *window, const QString &path, int command, int context)>;
COMPONENTDIALOGS_EXPORT void setHelpViewer(HelpViewer viewer);

// The answerer in force; InteractiveAnswerer until one is set.
COMPONENTDIALOGS_EXPORT Answerer &answerer();
// Returns the answerer that was in force (null if none was set), so that a caller can put it back.
COMPONENTDIALOGS_EXPORT std::shared_ptr<Answerer> setAnswerer(std::shared_ptr<Answerer> answerer);

} // namespace forms
