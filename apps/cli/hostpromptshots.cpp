/*
 * Makes PNG pictures of the host kit's tag-number prompt, two message boxes and the tag picker
 * with nobody at the screen. The prompt and the picker go through save, while the message boxes
 * block their caller and are grabbed from a timer instead. Written files and problems gather in
 * two lists, and problems must point to a list. A missing tag-number object costs the first three
 * pictures but not the picker; an unreadable tag register costs only the picker.
 */
#include "hostpromptshots.h"

#include "hostkit/tagnumber.h"
#include "hostkit/tagpicker.h"
#include "hostkit/tagprompt.h"
#include "hostkit/translator.h"

#include <ComponentDialogs/forms/answerer.h>
#include <ComponentDialogs/forms/platform.h>

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

namespace cli {

namespace {

bool save(QWidget &window, const QString &file, QStringList *written, QStringList *problems)
{
    // The window must be shown and its pending events run before the grab, so that it is laid out
    // at its real size when painted.
    window.show();
    QApplication::processEvents();
    if (!window.grab().save(file)) {
        problems->append(QStringLiteral("cannot write %1").arg(file));
        return false;
    }
    window.hide();
    written->append(file);
    return true;
}

} // namespace

QStringList shootHostPrompts(hostkit::ProjectDatabase &db, const QString &outDir, QStringList *problems)
{
    QStringList written;
    const QDir out(outDir);
    // The host's windows speak the host language, as they do when a dialog opens them.
    hostkit::sharedTranslator()->Init(QString());

    // The pump's number, split by its tag type's format.
    auto *tag = dynamic_cast<hostkit::TagNumber *>(db.TagObject().get());
    if (!tag) {
        problems->append(QStringLiteral("the project has no tag-number object of the host kit"));
    } else {
        // The type is set first because definition() takes no argument and answers for the type
        // the object holds; the format below comes from it.
        tag->setTagType(QStringLiteral("Qm_EqPmp"));
        const hostkit::TagTypeDefinition def = tag->definition();
        const auto translator = hostkit::sharedTranslator();
        hostkit::TagNumberPrompt prompt(translator->tr(QStringLiteral("Edit Tag Number")), def.format,
                                        QStringLiteral("P-101A"), {});
        save(prompt, out.filePath(QStringLiteral("tag-number-prompt.png")), &written, problems);

        // Message boxes as the person sees them: the prompt's refusal of a number that does not fit, and
        // the question before a document link is deleted.
        const struct {
            QString text;
            int style;
            QString file;
        } boxes[] = {
            {tag->refusal(def, QStringLiteral("P101"), QString()), forms::vbExclamation,
             QStringLiteral("message-box.png")},
            {translator->tr(QStringLiteral("Delete document link to [")) + QStringLiteral("DS-P-101]?"),
             forms::vbYesNo | forms::vbExclamation, QStringLiteral("message-box-question.png")},
        };
        for (const auto &b : boxes) {
            const QString file = out.filePath(b.file);
            // The timer is queued before messageBox because that call returns only once the box is
            // closed. It fires inside the box's own event loop, when the box is the active modal
            // widget. Capturing by reference holds because b and file live until messageBox
            // returns.
            QTimer::singleShot(0, [&] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                if (!box) {
                    problems->append(QStringLiteral("the message box did not show"));
                    return;
                }
                if (box->grab().save(file))
                    written.append(file);
                else
                    problems->append(QStringLiteral("cannot write %1").arg(file));
                // Closes the box so that messageBox returns and the loop reaches the next one.
                box->reject();
            });
            forms::InteractiveAnswerer().messageBox(b.text, b.style, QString());
        }
    }

    // The equipment a motor may drive, narrowed by a search.
    QList<hostkit::TagRow> rows;
    QString error;
    if (!hostkit::readTagRegister(db, &rows, &error)) {
        problems->append(QStringLiteral("the tag register cannot be read: %1").arg(error));
        return written;
    }
    const hostkit::TagFilter equipment(QStringLiteral("QM_EQ*"));
    QList<hostkit::TagRow> offered;
    for (const hostkit::TagRow &r : rows)
        if (equipment.matches(r.tagType)) offered.append(r);
    hostkit::TagPickerDialog picker(offered);
    picker.setSearchText(QStringLiteral("10"));
    save(picker, out.filePath(QStringLiteral("tag-picker.png")), &written, problems);
    return written;
}

} // namespace cli
